#include "sync/BNiCloudLogbookItem.h"

#include "Platform/cloud/Downloads.h"
#include "Platform/foundation/FileManager.h"
#include "Platform/foundation/KeyedArchive.h"
#include "Platform/foundation/Log.h"
#include "sync/BNLogbookDocument.h"

BNiCloudLogbookItem::Listed BNiCloudLogbookItem::fromListing(const cloud::MetadataQuery::Item& result) {
  Listed out;
  const std::string extension = result.url.extension().string();
  if (extension == ".preview") {
    out.previewURL = result.url;
  } else if (extension == ".benthar") {
    auto item = std::make_shared<BNiCloudLogbookItem>(result.url.stem().string(), result.url);
    item->loadingPreview = true;
    item->downloaded = result.downloadingStatus == cloud::Downloads::StatusCurrent;
    item->downloading = result.isDownloading;
    item->downloadProgress = result.isDownloading ? static_cast<float>(result.percentDownloaded / 100.0) : 0.f;
    out.item = std::move(item);
  }
  return out;
}

std::shared_ptr<BNiCloudLogbookItem> BNiCloudLogbookItem::applyPreview(
    const std::filesystem::path& previewURL, const std::vector<std::shared_ptr<BNiCloudLogbookItem>>& items, bool readable) {
  // X.benthar.preview belongs to the item X.
  const std::string name = previewURL.stem().stem().string();
  std::shared_ptr<BNiCloudLogbookItem> item;
  for (const auto& candidate : items)
    if (candidate && candidate->fileName() == name) {
      item = candidate;
      break;
    }
  if (!item) return nullptr;
  item->loadingPreview = false;
  item->previewUnreadable = true;
  auto& files = foundation::FileManager::defaultManager();
  auto attributes = readable ? files.attributes(previewURL) : std::nullopt;
  if (!attributes || attributes->isDirectory || attributes->size > kMaxPreviewBytes) {
    BN_LOG_ERROR("The preview %s was not read.", previewURL.filename().string().c_str());
    return item;
  }
  foundation::Error error;
  auto bytes = files.readFile(previewURL, &error);
  if (!bytes) {
    BN_LOG_ERROR("The preview %s could not be read: %s", previewURL.filename().string().c_str(), error.description.c_str());
    return item;
  }
  auto preview = foundation::unarchivedDictionary(*bytes, kMaxPreviewBytes);
  if (!preview) return item;
  item->previewUnreadable = false;
  auto stringOf = [&](const char* key) -> std::optional<std::string> {
    auto it = preview->find(key);
    if (it == preview->end() || !it->second.isString()) return std::nullopt;
    return it->second.stringValue();
  };
  auto dateOf = [&](const char* key) -> std::optional<foundation::Date> {
    auto it = preview->find(key);
    if (it == preview->end() || !it->second.isDate()) return std::nullopt;
    return it->second.dateValue();
  };
  item->displayName = stringOf(BNLogbookDocument::kDisplayNameKey);
  item->lastModificationDate = dateOf(BNLogbookDocument::kModificationDateKey);
  item->lastSyncTimeStamp = dateOf(BNLogbookDocument::kLastSyncTimeStampKey);
  item->logbookUUID = stringOf(BNLogbookDocument::kLogbookUUIDKey);
  return item;
}
