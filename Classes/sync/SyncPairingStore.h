// SyncPairingStore: the desktop clients the user chose to remember and the pairing codes that
// once paired, kept in the user defaults as keyed hashes rather than as the texts themselves.
#pragma once

#include <optional>
#include <string>
#include <vector>

class SyncPairingStore {
public:
  static constexpr const char* RememberedSyncClientsKey = "RememberedSyncClients";
  static constexpr const char* PairedSyncClientsKey = "PairedSyncClients";
  // How many entries each list keeps; the oldest go first.
  static constexpr size_t kRememberedEntries = 5;

  // A new four-digit code from the system's cryptographic source; never "0000".
  static std::string newPairingCode();

  // Whether `description` (or `code`) is among the remembered entries. Compared in constant
  // time against every entry.
  static bool isRememberedClient(const std::string& description);
  static bool isPairedCode(const std::string& code);
  // Appends the entry, even when an equal one is kept, and keeps the last five.
  static void rememberClient(const std::string& description);
  static void rememberPairedCode(const std::string& code);
  static bool hasPairedCodes();

  // The keyed hash an entry is stored as (hex). The key is made once per installation and kept
  // in a file under Library that only the user may read.
  static std::optional<std::string> storedForm(const std::string& text);
};
