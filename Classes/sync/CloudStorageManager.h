// CloudStorageManager: whether cloud document storage may be used and where the application's
// container lies.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "Platform/foundation/NotificationCenter.h"

class CloudStorageManager : public std::enable_shared_from_this<CloudStorageManager> {
public:
  // Posted by the shell after every look at the cloud account (object nil). The misspelling is
  // the notification's name as the screens know it.
  static constexpr const char* ICloudAvailabilityStatusChangedNotification = "ICloudAvailabilityStatusChnagedNotification";
  // Posted after the enabled state changed, or the account changed while enabled (object nil).
  static constexpr const char* ICloudStateUpdatedNotification = "ICloudStateUpdatedNotification";
  static constexpr const char* UbiquitousContainerFetchingWillBeginNotification = "UbiquitousContainerFetchingWillBeginNotification";
  static constexpr const char* UbiquitousContainerFetchingDidEndNotification = "UbiquitousContainerFetchingDidEndNotification";

  // Made on first use (on the main thread).
  static CloudStorageManager& sharedManager();
  // Test hook: a fresh manager, as in a new process.
  static void resetSharedManagerForTesting();

  bool isCloudEnabled() const;
  // A changed value is stored, the container is fetched again and
  // ICloudStateUpdatedNotification is posted; the same value does nothing.
  void setIsCloudEnabled(bool enabled);

  // The container's root, and its "Documents" folder: nothing until fetched and while disabled.
  std::optional<std::filesystem::path> dataDirectoryURL() const;
  std::optional<std::filesystem::path> documentsDirectoryURL() const;

  // Forgets the container and, when enabled, fetches it again on a global queue; the end
  // notification and `completion` follow on the main queue.
  void updateFileStorageContainerURL(std::function<void()> completion = {});
  // The account changed.
  void updateICloudEnabled();

private:
  CloudStorageManager() = default;
  void start();

  mutable std::mutex mutex_;
  bool cloudEnabled_ = false;
  std::optional<std::filesystem::path> dataDirectory_;
  // Counts the resets of the container, so that the answer of an earlier fetch is not stored
  // over a later reset.
  uint64_t generation_ = 0;
  foundation::ScopedObserver identityObserver_;
};
