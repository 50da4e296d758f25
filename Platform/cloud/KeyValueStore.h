// KeyValueStore: the user's cloud key-value store, kept in the home folder, with changes made
// elsewhere (other devices, the account) announced as the platform does.
#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Platform/foundation/Value.h"

namespace cloud {

// Why the store changed elsewhere; the numbers are the platform's.
enum class ChangeReason : int64_t {
  ServerChange = 0,
  InitialSyncChange = 1,
  QuotaViolationChange = 2,
  AccountChange = 3,
};

class KeyValueStore {
public:
  // Posted on the main thread with the store as object; the user info holds
  // kChangeReasonKey (integer) and kChangedKeysKey (array of strings).
  static constexpr const char* DidChangeExternallyNotification = "UbiquitousKeyValueStoreDidChangeExternallyNotification";
  static constexpr const char* kChangeReasonKey = "UbiquitousKeyValueStoreChangeReasonKey";
  static constexpr const char* kChangedKeysKey = "UbiquitousKeyValueStoreChangedKeysKey";

  // The store of the current home folder: <home>/Library/Cloud/KeyValueStore.plist.
  static KeyValueStore& defaultStore();
  // Test hook: forgets the shared store's contents; the next use reads the current home's file.
  static void resetDefaultStore();

  std::optional<foundation::Value> objectForKey(const std::string& key) const;
  void setObject(const std::string& key, const foundation::Value& value);
  void removeObjectForKey(const std::string& key);
  foundation::Dictionary dictionaryRepresentation() const;
  // Writes what changed here; true on success.
  bool synchronize();
  // How often synchronize was called (tests read it).
  int synchronizeCount() const;

  // Test hook and the executable's: another device changed `values` (a null value removes its
  // key). The store takes them now and posts the notification on the main run loop.
  void simulateExternalChange(const foundation::Dictionary& values, ChangeReason reason);
  // The same notification with any reason and keys, the store's contents untouched.
  void postExternalChangeNotification(std::optional<int64_t> reason, const std::vector<std::string>& keys);

  std::string storagePath() const;

private:
  KeyValueStore() = default;
  void loadIfNeeded() const;
  bool writeLocked();

  mutable std::recursive_mutex mutex_;
  mutable bool loaded_ = false;
  mutable foundation::Dictionary values_;
  bool dirty_ = false;
  int synchronizeCount_ = 0;
};

}  // namespace cloud
