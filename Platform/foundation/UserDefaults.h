// UserDefaults: settings in a registration domain (never stored) over a persistent domain
// stored as a property list in the home folder's Library/Preferences.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

#include "Platform/foundation/Value.h"

namespace foundation {

class UserDefaults {
public:
  // The shared defaults, stored in Paths::preferences()/<domain>.plist.
  static UserDefaults& standard();
  // Test hook: forgets the shared instance's both domains (nothing is written); the next use
  // reads the persistent domain again from the current home folder.
  static void resetStandard();

  explicit UserDefaults(std::string domainName);

  void registerDefaults(const Dictionary& defaults);

  // Persistent domain first, then the registration domain.
  std::optional<Value> objectForKey(const std::string& key) const;
  bool boolForKey(const std::string& key) const;          // NO when missing
  int64_t integerForKey(const std::string& key) const;    // 0 when missing
  double doubleForKey(const std::string& key) const;      // 0 when missing
  std::optional<std::string> stringForKey(const std::string& key) const;  // numbers as text too
  std::optional<Array> arrayForKey(const std::string& key) const;
  std::optional<Dictionary> dictionaryForKey(const std::string& key) const;
  std::optional<Data> dataForKey(const std::string& key) const;

  void setObject(const std::string& key, const Value& value);
  void setBool(const std::string& key, bool v) { setObject(key, Value(v)); }
  void setInteger(const std::string& key, int64_t v) { setObject(key, Value(v)); }
  void setDouble(const std::string& key, double v) { setObject(key, Value(v)); }
  void setString(const std::string& key, const std::string& v) { setObject(key, Value(v)); }
  void removeObjectForKey(const std::string& key);

  // The persistent domain alone (what is stored).
  Dictionary persistentDomain() const;
  bool hasPersistentValue(const std::string& key) const;

  // Writes the persistent domain atomically when it changed; true on success. A stored file
  // that could not be read or did not hold a dictionary is first moved aside beside itself as
  // "<domain>-unreadable-<time>.plist", never written over; when that move fails nothing is
  // written.
  bool synchronize();

  std::string storagePath() const;

private:
  void loadIfNeeded() const;
  bool setAsideUnreadableFile();
  std::string domain_;
  mutable std::recursive_mutex mutex_;
  mutable bool loaded_ = false;
  mutable Dictionary persistent_;
  mutable bool storedFileUnreadable_ = false;  // a file is there that the domain was not read from
  Dictionary registration_;
  bool dirty_ = false;
};

}  // namespace foundation
