#include "sync/SyncPairingStore.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <mutex>
#include <random>

#include "Platform/foundation/Log.h"
#include "Platform/foundation/Paths.h"
#include "Platform/foundation/UserDefaults.h"

namespace {

// The per-installation key for the stored hashes. Not in the defaults, which are a plain
// property list that backups and other tools read.
constexpr const char* kKeyFileName = "SyncPairingKey";

bool sodiumReady() {
  static const bool ready = sodium_init() >= 0;
  return ready;
}

bool readAll(int fd, unsigned char* out, size_t n) {
  size_t done = 0;
  while (done < n) {
    ssize_t r = ::read(fd, out + done, n - done);
    if (r <= 0) return false;
    done += static_cast<size_t>(r);
  }
  return true;
}

// Loads the key, making it when there is none. Answers false when neither works.
bool installationKey(unsigned char key[crypto_auth_KEYBYTES]) {
  static std::mutex mutex;
  std::lock_guard<std::mutex> l(mutex);
  if (!sodiumReady()) return false;
  const std::filesystem::path path = foundation::Paths::library() / kKeyFileName;
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd >= 0) {
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && st.st_size == static_cast<off_t>(crypto_auth_KEYBYTES) && readAll(fd, key, crypto_auth_KEYBYTES);
    ::close(fd);
    if (ok) return true;
    BN_LOG_ERROR("%s", "The sync pairing key is damaged; a new one is made and earlier pairings are forgotten");
  }
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  crypto_auth_keygen(key);
  const std::filesystem::path temporary = path.string() + ".new";
  fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  bool ok = ::write(fd, key, crypto_auth_KEYBYTES) == static_cast<ssize_t>(crypto_auth_KEYBYTES) && ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  if (!ok || ::rename(temporary.c_str(), path.c_str()) != 0) {
    ::unlink(temporary.c_str());
    return false;
  }
  return true;
}

std::vector<std::string> storedEntries(const char* key) {
  std::vector<std::string> out;
  if (auto array = foundation::UserDefaults::standard().arrayForKey(key))
    for (const auto& v : *array)
      if (auto* s = v.stringPtr()) out.push_back(*s);
  return out;
}

void appendEntry(const char* key, const std::string& text) {
  auto stored = SyncPairingStore::storedForm(text);
  if (!stored) {
    BN_LOG_ERROR("%s", "Sync pairing not remembered: no key for the stored form");
    return;
  }
  auto entries = storedEntries(key);
  entries.push_back(*stored);
  if (entries.size() > SyncPairingStore::kRememberedEntries)
    entries.erase(entries.begin(), entries.end() - static_cast<std::ptrdiff_t>(SyncPairingStore::kRememberedEntries));
  foundation::Array array;
  for (auto& e : entries) array.push_back(foundation::Value(e));
  foundation::UserDefaults::standard().setObject(key, foundation::Value(array));
}

bool containsEntry(const char* key, const std::string& text) {
  auto stored = SyncPairingStore::storedForm(text);
  if (!stored) return false;
  bool found = false;
  // Every entry is compared, so the time taken tells nothing of where a match is.
  for (const auto& entry : storedEntries(key))
    if (entry.size() == stored->size() && sodium_memcmp(entry.data(), stored->data(), entry.size()) == 0) found = true;
  return found;
}

}  // namespace

namespace {
uint32_t systemDigit() {
  static std::random_device source;
  return std::uniform_int_distribution<uint32_t>(0, 9)(source);
}
}  // namespace

std::string SyncPairingStore::newPairingCode() {
  std::string code;
  do {
    code.clear();
    // Without libsodium the system's own entropy source draws the digits: a fixed code would let
    // anyone pair.
    for (int i = 0; i < 4; ++i) code += static_cast<char>('0' + (sodiumReady() ? randombytes_uniform(10) : systemDigit()));
  } while (code == "0000");
  return code;
}

std::optional<std::string> SyncPairingStore::storedForm(const std::string& text) {
  unsigned char key[crypto_auth_KEYBYTES];
  if (!installationKey(key)) return std::nullopt;
  unsigned char mac[crypto_auth_BYTES];
  crypto_auth(mac, reinterpret_cast<const unsigned char*>(text.data()), text.size(), key);
  sodium_memzero(key, sizeof key);
  char hex[crypto_auth_BYTES * 2 + 1];
  sodium_bin2hex(hex, sizeof hex, mac, sizeof mac);
  return std::string(hex);
}

bool SyncPairingStore::isRememberedClient(const std::string& description) { return containsEntry(RememberedSyncClientsKey, description); }
bool SyncPairingStore::isPairedCode(const std::string& code) { return containsEntry(PairedSyncClientsKey, code); }
void SyncPairingStore::rememberClient(const std::string& description) { appendEntry(RememberedSyncClientsKey, description); }
void SyncPairingStore::rememberPairedCode(const std::string& code) { appendEntry(PairedSyncClientsKey, code); }
bool SyncPairingStore::hasPairedCodes() { return !storedEntries(PairedSyncClientsKey).empty(); }
