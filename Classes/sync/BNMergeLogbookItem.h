// BNMergeLogbookItem: one logbook file taking part in a synchronisation.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>

#include "Platform/foundation/Date.h"

class BNMergeLogbookItem {
public:
  const std::optional<foundation::Date>& lastSyncTime() const { return lastSyncTime_; }
  void setLastSyncTime(std::optional<foundation::Date> time) { lastSyncTime_ = time; }
  const std::filesystem::path& path() const { return path_; }
  void setPath(std::filesystem::path path) { path_ = std::move(path); }
  // A version of a cloud document; held for the caller, never set by the merge.
  const std::shared_ptr<const void>& fileVersion() const { return fileVersion_; }
  void setFileVersion(std::shared_ptr<const void> version) { fileVersion_ = std::move(version); }

private:
  std::optional<foundation::Date> lastSyncTime_;
  std::filesystem::path path_;
  std::shared_ptr<const void> fileVersion_;
};
