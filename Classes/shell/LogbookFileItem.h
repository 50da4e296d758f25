// LogbookFileItem: one logbook file on the device, with its owner's name and when it changed.
#pragma once

#include <filesystem>
#include <string>

#include "Platform/foundation/Date.h"

class LogbookFileItem {
public:
  // The date the active logbook carries, so that it sorts before every other file.
  static constexpr foundation::Date kDistantFuture{64092211200.0};  // 4001-01-01 GMT

  LogbookFileItem() = default;

  const std::string& firstName() const { return firstName_; }
  void setFirstName(std::string name) { firstName_ = std::move(name); }
  const std::string& lastName() const { return lastName_; }
  void setLastName(std::string name) { lastName_ = std::move(name); }
  const std::filesystem::path& filePath() const { return filePath_; }
  void setFilePath(std::filesystem::path path) { filePath_ = std::move(path); }
  foundation::Date lastModificationDate() const { return lastModificationDate_; }
  void setLastModificationDate(foundation::Date date) { lastModificationDate_ = date; }

  // Reads the owner of the logbook at `path` and the file's modification date. False, and the
  // item unchanged, when the file is not an openable logbook of an accepted version (reading
  // it brings an older accepted logbook up to the current version).
  bool loadFilePath(const std::filesystem::path& path);

  // The owner as a row shows it: both names trimmed and joined, or "Unknown Name" when both
  // are empty.
  std::string ownerDisplayName() const { return ownerDisplayName(firstName_, lastName_); }
  static std::string ownerDisplayName(const std::string& firstName, const std::string& lastName);

private:
  std::string firstName_;
  std::string lastName_;
  std::filesystem::path filePath_;
  foundation::Date lastModificationDate_;
};
