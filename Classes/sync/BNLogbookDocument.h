// BNLogbookDocument: one whole logbook file in a cloud document package ("Logbook.sql" and
// nothing else), with a small preview file in the container's root beside it.
#pragma once

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>

#include "Platform/cloud/Document.h"
#include "Platform/foundation/Date.h"
#include "Platform/foundation/Value.h"

class BNLogbookDocument : public cloud::Document {
public:
  static constexpr const char* kLogbookEntryName = "Logbook.sql";
  static constexpr const char* kDisplayNameKey = "DisplayName";
  static constexpr const char* kModificationDateKey = "ModificationDate";
  static constexpr const char* kLastSyncTimeStampKey = "LastSyncTimeStamp";
  static constexpr const char* kLogbookUUIDKey = "LogbookUUID";

  explicit BNLogbookDocument(std::filesystem::path url);

  // The package's "Logbook.sql" is where the document holds the logbook, once: in memory when
  // given as bytes, on disk (an open file) when read from the cloud or given as a file.
  // The bytes, read into memory: for small logbooks (the operations copy it by file).
  foundation::Data binaryContents() const;
  void setBinaryContents(foundation::Data bytes);
  // The logbook of `file`, left on disk (a snapshot, so that nothing changes it before the save).
  void setBinaryContentsFromFile(std::shared_ptr<const foundation::OpenFile> file);
  // Writes the logbook to `path` atomically, by descriptor when it is on disk; a package without
  // "Logbook.sql" writes an empty file.
  bool writeBinaryContentsToFile(const std::filesystem::path& path, foundation::Error* error = nullptr) const;
  void setupEmptyDocument();

  std::optional<std::string> displayName() const;
  void setDisplayName(std::optional<std::string> v);
  std::optional<foundation::Date> lastModificationDate() const;
  void setLastModificationDate(std::optional<foundation::Date> v);
  std::optional<foundation::Date> lastSyncTimeStamp() const;
  void setLastSyncTimeStamp(std::optional<foundation::Date> v);
  std::optional<std::string> logbookUUID() const;
  void setLogbookUUID(std::optional<std::string> v);

  // The preview of the current values, encoded.
  foundation::Data previewData() const;

  // X.benthar in the container's documents has the preview X.benthar.preview in its root;
  // nothing while the container is not known.
  static std::optional<std::filesystem::path> previewURLForDocumentURL(const std::filesystem::path& url);
  // Deletes the document, then (only when that worked) its preview; true when both went.
  static bool removeLogbookWithFileURL(const std::filesystem::path& url);

  bool loadFromContents(const std::shared_ptr<cloud::FileWrapper>& contents, const std::string& typeName,
                        foundation::Error* error) override;
  std::shared_ptr<cloud::FileWrapper> contentsForType(const std::string& typeName, foundation::Error* error) override;
  bool writeContents(const std::shared_ptr<cloud::FileWrapper>& contents, const std::filesystem::path& url,
                     SaveOperation operation, foundation::Error* error) override;

private:
  void setupEmptyDocumentLocked();
  void setLogbookEntry(std::shared_ptr<cloud::FileWrapper> entry);
  std::shared_ptr<cloud::FileWrapper> logbookEntry() const;

  mutable std::mutex mutex_;
  std::shared_ptr<cloud::FileWrapper> fileWrapper_;
  std::optional<std::string> displayName_;
  std::optional<foundation::Date> lastModificationDate_;
  std::optional<foundation::Date> lastSyncTimeStamp_;
  std::optional<std::string> logbookUUID_;
};
