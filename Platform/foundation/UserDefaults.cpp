#include "Platform/foundation/UserDefaults.h"

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <ctime>

#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Date.h"
#include "Platform/foundation/FileManager.h"
#include "Platform/foundation/Log.h"
#include "Platform/foundation/Paths.h"
#include "Platform/foundation/PropertyList.h"

namespace foundation {

namespace {

// A string's truth as the platform reads it: after blanks, a sign and leading zeros, one of
// "Y", "y", "T", "t" or a digit 1 to 9.
bool stringIsTrue(const std::string& s) {
  size_t i = 0;
  while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  while (i < s.size() && s[i] == '0') ++i;
  if (i >= s.size()) return false;
  const char c = s[i];
  return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
}

std::string numberAsText(const Value& v) {
  if (v.isBool()) return v.boolValue() ? "1" : "0";
  if (v.isInteger()) return std::to_string(v.integerValue());
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v.doubleValue());
  return ec == std::errc() ? std::string(buffer, end) : std::string();
}

}  // namespace

UserDefaults& UserDefaults::standard() {
  static UserDefaults defaults(Bundle::main().bundleIdentifier());
  return defaults;
}

void UserDefaults::resetStandard() {
  UserDefaults& d = standard();
  std::lock_guard<std::recursive_mutex> lock(d.mutex_);
  d.loaded_ = false;
  d.persistent_.clear();
  d.registration_.clear();
  d.dirty_ = false;
  d.storedFileUnreadable_ = false;
}

UserDefaults::UserDefaults(std::string domainName) : domain_(std::move(domainName)) {}

std::string UserDefaults::storagePath() const { return (Paths::preferences() / (domain_ + ".plist")).string(); }

void UserDefaults::loadIfNeeded() const {
  if (loaded_) return;
  loaded_ = true;
  const std::string path = storagePath();
  if (!FileManager::defaultManager().fileExists(path)) return;
  Error error;
  std::optional<Value> stored = readPropertyListFile(path, &error);
  if (!stored) {
    BN_LOG_ERROR("Ignoring unreadable defaults until the next write sets them aside: %s", error.description.c_str());
    storedFileUnreadable_ = true;
    return;
  }
  if (!stored->isDictionary()) {
    BN_LOG_ERROR("Ignoring defaults file %s until the next write sets it aside: it does not hold a dictionary",
                 path.c_str());
    storedFileUnreadable_ = true;
    return;
  }
  persistent_ = *stored->dictionaryPtr();
}

void UserDefaults::registerDefaults(const Dictionary& defaults) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  for (const auto& [key, value] : defaults) registration_[key] = value;
}

std::optional<Value> UserDefaults::objectForKey(const std::string& key) const {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  loadIfNeeded();
  if (auto it = persistent_.find(key); it != persistent_.end()) return it->second;
  if (auto it = registration_.find(key); it != registration_.end()) return it->second;
  return std::nullopt;
}

bool UserDefaults::boolForKey(const std::string& key) const {
  std::optional<Value> v = objectForKey(key);
  if (!v) return false;
  if (v->isString()) return stringIsTrue(*v->stringPtr());
  return v->boolValue(false);
}

int64_t UserDefaults::integerForKey(const std::string& key) const {
  std::optional<Value> v = objectForKey(key);
  if (!v) return 0;
  if (v->isString()) return std::strtoll(v->stringPtr()->c_str(), nullptr, 10);
  return v->integerValue(0);
}

double UserDefaults::doubleForKey(const std::string& key) const {
  std::optional<Value> v = objectForKey(key);
  if (!v) return 0;
  if (v->isString()) return std::strtod(v->stringPtr()->c_str(), nullptr);
  return v->doubleValue(0);
}

std::optional<std::string> UserDefaults::stringForKey(const std::string& key) const {
  std::optional<Value> v = objectForKey(key);
  if (!v) return std::nullopt;
  if (v->isString()) return *v->stringPtr();
  if (v->isNumber()) return numberAsText(*v);
  return std::nullopt;
}

std::optional<Array> UserDefaults::arrayForKey(const std::string& key) const {
  std::optional<Value> v = objectForKey(key);
  if (!v || !v->isArray()) return std::nullopt;
  return *v->arrayPtr();
}

std::optional<Dictionary> UserDefaults::dictionaryForKey(const std::string& key) const {
  std::optional<Value> v = objectForKey(key);
  if (!v || !v->isDictionary()) return std::nullopt;
  return *v->dictionaryPtr();
}

std::optional<Data> UserDefaults::dataForKey(const std::string& key) const {
  std::optional<Value> v = objectForKey(key);
  if (!v || !v->isData()) return std::nullopt;
  return *v->dataPtr();
}

void UserDefaults::setObject(const std::string& key, const Value& value) {
  // Setting nothing removes the key, as a nil object does on the platform.
  if (value.isNull()) return removeObjectForKey(key);
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  loadIfNeeded();
  auto it = persistent_.find(key);
  if (it != persistent_.end() && it->second == value) return;
  persistent_[key] = value;
  dirty_ = true;
}

void UserDefaults::removeObjectForKey(const std::string& key) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  loadIfNeeded();
  if (persistent_.erase(key) > 0) dirty_ = true;
}

Dictionary UserDefaults::persistentDomain() const {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  loadIfNeeded();
  return persistent_;
}

bool UserDefaults::hasPersistentValue(const std::string& key) const {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  loadIfNeeded();
  return persistent_.count(key) > 0;
}

bool UserDefaults::setAsideUnreadableFile() {
  FileManager& files = FileManager::defaultManager();
  const std::filesystem::path path = storagePath();
  if (!files.fileExists(path)) {
    storedFileUnreadable_ = false;
    return true;
  }
  Error error;
  const std::optional<std::filesystem::path> destination = files.moveItemAside(path, "unreadable", &error);
  if (!destination) {
    BN_LOG_ERROR("Could not set aside the unreadable defaults file, so it is not written over: %s",
                 error.description.c_str());
    return false;
  }
  BN_LOG_ERROR("The unreadable defaults file was set aside as %s.", destination->c_str());
  storedFileUnreadable_ = false;
  return true;
}

bool UserDefaults::synchronize() {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  if (!dirty_) return true;
  loadIfNeeded();
  // Still dirty when this fails, so the next synchronise tries again.
  if (storedFileUnreadable_ && !setAsideUnreadableFile()) return false;
  const std::filesystem::path path = storagePath();
  Error error;
  if (!FileManager::defaultManager().createDirectory(path.parent_path(), true, &error) ||
      !writePropertyListFile(path, Value(persistent_), PropertyListFormat::XML, &error)) {
    // Still dirty, so the next synchronise tries again.
    BN_LOG_ERROR("Could not store the defaults: %s", error.description.c_str());
    return false;
  }
  dirty_ = false;
  return true;
}

}  // namespace foundation
