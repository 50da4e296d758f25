#include "Platform/cloud/KeyValueStore.h"

#include "Platform/dispatch/RunLoop.h"
#include "Platform/foundation/FileManager.h"
#include "Platform/foundation/NotificationCenter.h"
#include "Platform/foundation/Paths.h"
#include "Platform/foundation/PropertyList.h"

namespace cloud {

KeyValueStore& KeyValueStore::defaultStore() {
  static auto* store = new KeyValueStore();
  return *store;
}

void KeyValueStore::resetDefaultStore() {
  auto& s = defaultStore();
  std::lock_guard<std::recursive_mutex> l(s.mutex_);
  s.loaded_ = false;
  s.values_.clear();
  s.dirty_ = false;
  s.synchronizeCount_ = 0;
}

std::string KeyValueStore::storagePath() const {
  return (foundation::Paths::library() / "Cloud" / "KeyValueStore.plist").string();
}

void KeyValueStore::loadIfNeeded() const {
  if (loaded_) return;
  loaded_ = true;
  values_.clear();
  auto stored = foundation::readPropertyListFile(storagePath());
  if (stored && stored->dictionaryPtr()) values_ = *stored->dictionaryPtr();
}

std::optional<foundation::Value> KeyValueStore::objectForKey(const std::string& key) const {
  std::lock_guard<std::recursive_mutex> l(mutex_);
  loadIfNeeded();
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

void KeyValueStore::setObject(const std::string& key, const foundation::Value& value) {
  std::lock_guard<std::recursive_mutex> l(mutex_);
  loadIfNeeded();
  if (value.isNull()) {
    values_.erase(key);
  } else {
    values_[key] = value;
  }
  dirty_ = true;
}

void KeyValueStore::removeObjectForKey(const std::string& key) { setObject(key, foundation::Value()); }

foundation::Dictionary KeyValueStore::dictionaryRepresentation() const {
  std::lock_guard<std::recursive_mutex> l(mutex_);
  loadIfNeeded();
  return values_;
}

bool KeyValueStore::writeLocked() {
  std::filesystem::path path = storagePath();
  foundation::FileManager::defaultManager().createDirectory(path.parent_path(), true);
  if (!foundation::writePropertyListFile(path, foundation::Value(values_))) return false;
  dirty_ = false;
  return true;
}

bool KeyValueStore::synchronize() {
  std::lock_guard<std::recursive_mutex> l(mutex_);
  ++synchronizeCount_;
  loadIfNeeded();
  return !dirty_ || writeLocked();
}

int KeyValueStore::synchronizeCount() const {
  std::lock_guard<std::recursive_mutex> l(mutex_);
  return synchronizeCount_;
}

void KeyValueStore::simulateExternalChange(const foundation::Dictionary& values, ChangeReason reason) {
  std::vector<std::string> keys;
  {
    std::lock_guard<std::recursive_mutex> l(mutex_);
    loadIfNeeded();
    for (const auto& [key, value] : values) {
      keys.push_back(key);
      if (value.isNull()) {
        values_.erase(key);
      } else {
        values_[key] = value;
      }
    }
    writeLocked();
  }
  postExternalChangeNotification(static_cast<int64_t>(reason), keys);
}

void KeyValueStore::postExternalChangeNotification(std::optional<int64_t> reason, const std::vector<std::string>& keys) {
  foundation::Dictionary info;
  if (reason) info[kChangeReasonKey] = foundation::Value(*reason);
  foundation::Array changed;
  for (const auto& k : keys) changed.emplace_back(k);
  info[kChangedKeysKey] = foundation::Value(std::move(changed));
  dispatch::RunLoop::main().perform([this, info] {
    foundation::NotificationCenter::defaultCenter().post(DidChangeExternallyNotification, this, info);
  });
}

}  // namespace cloud
