#include "sync/BNLogbookDocument.h"

#include "Platform/cloud/FileCoordinator.h"
#include "Platform/cloud/FileVersion.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/FileManager.h"
#include "Platform/foundation/KeyedArchive.h"
#include "sync/CloudStorageManager.h"

namespace {
foundation::FileManager& files() { return foundation::FileManager::defaultManager(); }
}  // namespace

BNLogbookDocument::BNLogbookDocument(std::filesystem::path url) : cloud::Document(std::move(url)) {}

std::shared_ptr<cloud::FileWrapper> BNLogbookDocument::logbookEntry() const {
  std::lock_guard<std::mutex> l(mutex_);
  if (!fileWrapper_ || !fileWrapper_->isDirectory()) return nullptr;
  auto it = fileWrapper_->fileWrappers().find(kLogbookEntryName);
  if (it == fileWrapper_->fileWrappers().end() || it->second->isDirectory()) return nullptr;
  return it->second;
}

foundation::Data BNLogbookDocument::binaryContents() const {
  auto entry = logbookEntry();
  return entry ? entry->regularFileContents() : foundation::Data{};
}

bool BNLogbookDocument::writeBinaryContentsToFile(const std::filesystem::path& path, foundation::Error* error) const {
  auto entry = logbookEntry();
  return entry ? entry->writeRegularFileContents(path, error) : files().writeAtomically(path, foundation::Data{}, error);
}

void BNLogbookDocument::setupEmptyDocumentLocked() {
  fileWrapper_ = cloud::FileWrapper::directory({{kLogbookEntryName, cloud::FileWrapper::regularFile({})}});
}

void BNLogbookDocument::setupEmptyDocument() {
  std::lock_guard<std::mutex> l(mutex_);
  setupEmptyDocumentLocked();
}

void BNLogbookDocument::setLogbookEntry(std::shared_ptr<cloud::FileWrapper> entry) {
  std::lock_guard<std::mutex> l(mutex_);
  if (!fileWrapper_ || !fileWrapper_->isDirectory()) fileWrapper_ = cloud::FileWrapper::directory();
  fileWrapper_->removeFileWrapperNamed(kLogbookEntryName);
  fileWrapper_->addFileWrapper(std::move(entry), kLogbookEntryName);
}

void BNLogbookDocument::setBinaryContents(foundation::Data bytes) {
  setLogbookEntry(cloud::FileWrapper::regularFile(std::move(bytes)));
}

void BNLogbookDocument::setBinaryContentsFromFile(std::shared_ptr<const foundation::OpenFile> file) {
  setLogbookEntry(cloud::FileWrapper::regularFileOnDisk(std::move(file)));
}

#define BN_PROPERTY(Type, getter, setter, field)                 \
  Type BNLogbookDocument::getter() const {                       \
    std::lock_guard<std::mutex> l(mutex_);                       \
    return field;                                                \
  }                                                              \
  void BNLogbookDocument::setter(Type v) {                       \
    std::lock_guard<std::mutex> l(mutex_);                       \
    field = std::move(v);                                        \
  }
BN_PROPERTY(std::optional<std::string>, displayName, setDisplayName, displayName_)
BN_PROPERTY(std::optional<foundation::Date>, lastModificationDate, setLastModificationDate, lastModificationDate_)
BN_PROPERTY(std::optional<foundation::Date>, lastSyncTimeStamp, setLastSyncTimeStamp, lastSyncTimeStamp_)
BN_PROPERTY(std::optional<std::string>, logbookUUID, setLogbookUUID, logbookUUID_)
#undef BN_PROPERTY

bool BNLogbookDocument::loadFromContents(const std::shared_ptr<cloud::FileWrapper>& contents, const std::string&,
                                         foundation::Error*) {
  std::lock_guard<std::mutex> l(mutex_);
  if (!contents || !contents->isDirectory()) {
    setupEmptyDocumentLocked();
    return true;
  }
  // The logbook stays where the package holds it (on disk): no copy is made here.
  fileWrapper_ = contents;
  return true;
}

std::shared_ptr<cloud::FileWrapper> BNLogbookDocument::contentsForType(const std::string&, foundation::Error*) {
  std::lock_guard<std::mutex> l(mutex_);
  if (!fileWrapper_) setupEmptyDocumentLocked();
  return cloud::FileWrapper::directory(fileWrapper_->fileWrappers());
}

foundation::Data BNLogbookDocument::previewData() const {
  std::lock_guard<std::mutex> l(mutex_);
  std::string name = displayName_ && !displayName_->empty() ? *displayName_ : foundation::localized("Unknown Name", "MultipleLogbooks");
  foundation::Dictionary d{
      {kDisplayNameKey, foundation::Value(name)},
      {kModificationDateKey, lastModificationDate_ ? foundation::Value(*lastModificationDate_) : foundation::Value()},
      {kLastSyncTimeStampKey, lastSyncTimeStamp_ ? foundation::Value(*lastSyncTimeStamp_) : foundation::Value()},
      {kLogbookUUIDKey, logbookUUID_ ? foundation::Value(*logbookUUID_) : foundation::Value()},
  };
  return foundation::archivedDataWithDictionary(d).value_or(foundation::Data{});
}

std::optional<std::filesystem::path> BNLogbookDocument::previewURLForDocumentURL(const std::filesystem::path& url) {
  auto root = CloudStorageManager::sharedManager().dataDirectoryURL();
  if (!root) return std::nullopt;
  return *root / (url.filename().string() + ".preview");
}

bool BNLogbookDocument::writeContents(const std::shared_ptr<cloud::FileWrapper>& contents, const std::filesystem::path& url,
                                      SaveOperation operation, foundation::Error* error) {
  if (!writeSafely(contents, url, operation, error)) return false;
  auto preview = previewURLForDocumentURL(url);
  if (!preview) return true;
  const foundation::Data data = previewData();
  cloud::FileCoordinator().coordinateWriting(*preview, cloud::FileCoordinator::WritingForReplacing, [&](const std::filesystem::path& at) {
    auto versions = cloud::FileVersion::unresolvedConflictVersionsOfItemAtURL(at);
    for (auto& v : versions) v.setResolved(true);
    if (!versions.empty()) cloud::FileVersion::removeOtherVersionsOfItemAtURL(at);
    files().writeAtomically(at, data);
  });
  return true;
}

bool BNLogbookDocument::removeLogbookWithFileURL(const std::filesystem::path& url) {
  auto preview = previewURLForDocumentURL(url);
  bool removed = false;
  if (!preview) return false;
  cloud::FileCoordinator().coordinateWriting(
      url, cloud::FileCoordinator::WritingForDeleting, *preview, cloud::FileCoordinator::WritingForDeleting,
      [&](const std::filesystem::path& documentAt, const std::filesystem::path& previewAt) {
        if (!files().removeItem(documentAt)) return;
        removed = files().removeItem(previewAt);
      });
  return removed;
}
