// CloudStorageManager: the shared state of cloud document storage.
#pragma once

#include <filesystem>
#include <mutex>
#include <optional>

class CloudStorageManager {
public:
  // Posted by the shell after every look at the cloud account (object nil). The misspelling is
  // the notification's name as the screens know it.
  static constexpr const char* ICloudAvailabilityStatusChangedNotification = "ICloudAvailabilityStatusChnagedNotification";
  // Posted after the enabled state changed (object nil).
  static constexpr const char* ICloudStateUpdatedNotification = "ICloudStateUpdatedNotification";

  // Made on first use.
  static CloudStorageManager& sharedManager();
  // Test hook: back to the state of a fresh process.
  static void resetSharedManagerForTesting();

  bool isCloudEnabled() const;
  // A changed value is stored, the container is looked up again off the main thread and
  // ICloudStateUpdatedNotification is posted; the same value does nothing.
  void setIsCloudEnabled(bool enabled);

  // The folder of the cloud documents, when enabled and resolved.
  std::optional<std::filesystem::path> containerPath() const;

private:
  CloudStorageManager() = default;
  void resolveContainer();

  mutable std::mutex mutex_;
  bool cloudEnabled_ = false;
  std::optional<std::filesystem::path> container_;
  uint64_t generation_ = 0;
};
