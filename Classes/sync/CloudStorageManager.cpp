#include "sync/CloudStorageManager.h"

#include "Platform/cloud/UbiquityIdentity.h"
#include "Platform/dispatch/Queue.h"
#include "Platform/foundation/NotificationCenter.h"
#include "Platform/foundation/Paths.h"

CloudStorageManager& CloudStorageManager::sharedManager() {
  static auto* manager = new CloudStorageManager();
  return *manager;
}

void CloudStorageManager::resetSharedManagerForTesting() {
  auto& m = sharedManager();
  std::lock_guard<std::mutex> l(m.mutex_);
  m.cloudEnabled_ = false;
  m.container_.reset();
  ++m.generation_;
}

bool CloudStorageManager::isCloudEnabled() const {
  std::lock_guard<std::mutex> l(mutex_);
  return cloudEnabled_;
}

std::optional<std::filesystem::path> CloudStorageManager::containerPath() const {
  std::lock_guard<std::mutex> l(mutex_);
  return container_;
}

void CloudStorageManager::setIsCloudEnabled(bool enabled) {
  {
    std::lock_guard<std::mutex> l(mutex_);
    if (cloudEnabled_ == enabled) return;
    cloudEnabled_ = enabled;
    ++generation_;
  }
  resolveContainer();
  foundation::NotificationCenter::defaultCenter().post(ICloudStateUpdatedNotification);
}

void CloudStorageManager::resolveContainer() {
  uint64_t generation;
  bool enabled;
  {
    std::lock_guard<std::mutex> l(mutex_);
    generation = generation_;
    enabled = cloudEnabled_;
  }
  // The home folder is read here, on the main thread, where tests and the executable set it.
  std::filesystem::path documents = foundation::Paths::library() / "Cloud" / "Documents";
  dispatch::Queue::global()->async([this, generation, enabled, documents] {
    std::optional<std::filesystem::path> found;
    if (enabled && cloud::UbiquityIdentity::currentToken()) found = documents;
    std::lock_guard<std::mutex> l(mutex_);
    // A later change looks again; this answer is stale.
    if (generation == generation_) container_ = found;
  });
}
