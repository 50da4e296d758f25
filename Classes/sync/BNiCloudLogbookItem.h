// BNiCloudLogbookItem: one logbook document found in the cloud container, as the cloud screen
// lists it; equal to another when their file names are.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/cloud/MetadataQuery.h"
#include "Platform/foundation/Date.h"

class BNiCloudLogbookItem {
public:
  BNiCloudLogbookItem(std::string fileName = {}, std::optional<std::filesystem::path> url = std::nullopt)
      : fileName_(std::move(fileName)), url_(std::move(url)) {}

  const std::string& fileName() const { return fileName_; }
  const std::optional<std::filesystem::path>& url() const { return url_; }
  bool isPlaceholder() const { return fileName_.empty() && !url_; }

  bool loadingPreview = false;
  // The preview was there but could not be read (a failing disk, a refused grant, bytes that are
  // no preview): the row says so rather than waiting for it.
  bool previewUnreadable = false;
  bool disabled = false;
  bool downloaded = false;
  bool downloading = false;
  float downloadProgress = 0;
  std::optional<std::string> displayName;
  std::optional<foundation::Date> lastModificationDate;
  std::optional<foundation::Date> lastSyncTimeStamp;
  std::optional<std::string> logbookUUID;

  bool operator==(const BNiCloudLogbookItem& o) const { return fileName_ == o.fileName_; }

  // What one result of the container listing is.
  struct Listed {
    std::shared_ptr<BNiCloudLogbookItem> item;        // a document
    std::optional<std::filesystem::path> previewURL;  // a preview to read
  };
  static Listed fromListing(const cloud::MetadataQuery::Item& result);

  // Previews larger than this are not read.
  static constexpr size_t kMaxPreviewBytes = 64 * 1024;
  // Reads the preview into the first item of `items` it belongs to (by file name) and answers
  // that item, or nullptr when none is listed. The item's loadingPreview ends either way; a
  // preview that cannot be read (or, `readable` false, could not be reached) marks it unreadable.
  static std::shared_ptr<BNiCloudLogbookItem> applyPreview(const std::filesystem::path& previewURL,
                                                          const std::vector<std::shared_ptr<BNiCloudLogbookItem>>& items,
                                                          bool readable = true);
  // The preview names this logbook.
  bool matchesLogbookUUID(const std::optional<std::string>& activeUUID) const {
    return logbookUUID && activeUUID && *logbookUUID == *activeUUID;
  }

private:
  std::string fileName_;
  std::optional<std::filesystem::path> url_;
};

using BNiCloudLogbookItemRef = std::shared_ptr<BNiCloudLogbookItem>;
