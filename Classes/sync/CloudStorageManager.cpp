#include "sync/CloudStorageManager.h"

#include "Platform/cloud/Container.h"
#include "Platform/cloud/UbiquityIdentity.h"
#include "Platform/dispatch/Queue.h"

namespace {
std::shared_ptr<CloudStorageManager>& instance() {
  static std::shared_ptr<CloudStorageManager> m;
  return m;
}
}  // namespace

CloudStorageManager& CloudStorageManager::sharedManager() {
  auto& m = instance();
  if (!m) {
    m = std::shared_ptr<CloudStorageManager>(new CloudStorageManager());
    m->start();
  }
  return *m;
}

void CloudStorageManager::resetSharedManagerForTesting() {
  if (auto& m = instance()) {
    m->identityObserver_.reset();
    std::lock_guard<std::mutex> l(m->mutex_);
    ++m->generation_;
  }
  instance().reset();
  sharedManager();
}

void CloudStorageManager::start() {
  std::weak_ptr<CloudStorageManager> weak = weak_from_this();
  identityObserver_ = foundation::ScopedObserver(cloud::UbiquityIdentity::DidChangeNotification, nullptr,
                                                 [weak](const foundation::Notification&) {
                                                   if (auto self = weak.lock()) self->updateICloudEnabled();
                                                 });
  updateFileStorageContainerURL();
}

bool CloudStorageManager::isCloudEnabled() const {
  std::lock_guard<std::mutex> l(mutex_);
  return cloudEnabled_;
}

std::optional<std::filesystem::path> CloudStorageManager::dataDirectoryURL() const {
  std::lock_guard<std::mutex> l(mutex_);
  return dataDirectory_;
}

std::optional<std::filesystem::path> CloudStorageManager::documentsDirectoryURL() const {
  auto root = dataDirectoryURL();
  if (!root) return std::nullopt;
  return *root / "Documents";
}

void CloudStorageManager::setIsCloudEnabled(bool enabled) {
  {
    std::lock_guard<std::mutex> l(mutex_);
    if (cloudEnabled_ == enabled) return;
    cloudEnabled_ = enabled;
  }
  updateFileStorageContainerURL();
  foundation::NotificationCenter::defaultCenter().post(ICloudStateUpdatedNotification);
}

void CloudStorageManager::updateFileStorageContainerURL(std::function<void()> completion) {
  std::unique_lock<std::mutex> l(mutex_);
  dataDirectory_.reset();
  const uint64_t generation = ++generation_;
  if (!cloudEnabled_) return;
  l.unlock();
  foundation::NotificationCenter::defaultCenter().post(UbiquitousContainerFetchingWillBeginNotification);
  l.lock();
  auto self = shared_from_this();
  dispatch::Queue::global()->async([self, generation, completion] {
    auto found = cloud::Container::ubiquityContainerURL();
    {
      std::lock_guard<std::mutex> g(self->mutex_);
      if (generation == self->generation_ && self->cloudEnabled_) self->dataDirectory_ = found;
    }
    dispatch::Queue::mainQueue()->sync([completion] {
      foundation::NotificationCenter::defaultCenter().post(UbiquitousContainerFetchingDidEndNotification);
      if (completion) completion();
    });
  });
}

void CloudStorageManager::updateICloudEnabled() {
  if (!cloud::UbiquityIdentity::currentToken()) {
    setIsCloudEnabled(false);
    return;
  }
  if (isCloudEnabled()) foundation::NotificationCenter::defaultCenter().post(ICloudStateUpdatedNotification);
}
