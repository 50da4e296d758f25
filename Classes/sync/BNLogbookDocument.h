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

  foundation::Data binaryContents() const;
  // Also puts the bytes into the package as its "Logbook.sql".
  void setBinaryContents(foundation::Data bytes);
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

  mutable std::mutex mutex_;
  foundation::Data binaryContents_;
  std::shared_ptr<cloud::FileWrapper> fileWrapper_;
  std::optional<std::string> displayName_;
  std::optional<foundation::Date> lastModificationDate_;
  std::optional<foundation::Date> lastSyncTimeStamp_;
  std::optional<std::string> logbookUUID_;
};
