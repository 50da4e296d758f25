// Document: a file or package of the cloud container opened, saved and closed as the platform's
// document class does. Reading and writing run on one file-access queue under coordination;
// the completions arrive on the main queue. Subclasses provide the three content hooks.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "Platform/dispatch/Queue.h"
#include "Platform/foundation/Date.h"
#include "Platform/foundation/Error.h"
#include "Platform/foundation/OpenFile.h"
#include "Platform/foundation/Value.h"

namespace cloud {

// A regular file's bytes or a folder of named entries. A regular file read from disk stays
// there: it is held open (`foundation::OpenFile`) and copied by descriptor when written, so a
// package of any size costs no memory.
class FileWrapper {
public:
  static std::shared_ptr<FileWrapper> regularFile(foundation::Data contents);
  static std::shared_ptr<FileWrapper> regularFileOnDisk(std::shared_ptr<const foundation::OpenFile> file);
  static std::shared_ptr<FileWrapper> directory(std::map<std::string, std::shared_ptr<FileWrapper>> entries = {});

  bool isDirectory() const { return directory_; }
  // A regular file's bytes, read into memory when they are on disk: for small files.
  foundation::Data regularFileContents() const;
  // Writes a regular file's bytes to `p` atomically (`FileManager::writeAtomically` or
  // `writeFileAtomically`), never holding bytes on disk in memory.
  bool writeRegularFileContents(const std::filesystem::path& p, foundation::Error* error = nullptr) const;
  const std::map<std::string, std::shared_ptr<FileWrapper>>& fileWrappers() const { return entries_; }
  // Adds an entry under `preferredName` (a name already taken gets a numbered one); answers the name.
  std::string addFileWrapper(std::shared_ptr<FileWrapper> wrapper, const std::string& preferredName);
  void removeFileWrapperNamed(const std::string& name);

  // Reads a file or folder (symbolic links are refused), its regular files opened, not read;
  // writes one to a path that must not exist.
  static std::shared_ptr<FileWrapper> read(const std::filesystem::path& p, foundation::Error* error = nullptr);
  bool write(const std::filesystem::path& p, foundation::Error* error = nullptr) const;

private:
  bool directory_ = false;
  foundation::Data contents_;
  std::shared_ptr<const foundation::OpenFile> file_;  // the bytes on disk, in place of contents_
  std::map<std::string, std::shared_ptr<FileWrapper>> entries_;
};

class Document : public std::enable_shared_from_this<Document> {
public:
  enum class SaveOperation { ForCreating, ForOverwriting };
  enum State : unsigned { Normal = 0, Closed = 1, InConflict = 2, SavingError = 4, EditingDisabled = 8 };
  using Completion = std::function<void(bool success)>;

  explicit Document(std::filesystem::path url);
  virtual ~Document() = default;

  const std::filesystem::path& fileURL() const { return url_; }
  unsigned documentState() const;
  std::optional<foundation::Date> fileModificationDate() const;

  void openWithCompletionHandler(Completion completion);
  void saveToURL(const std::filesystem::path& url, SaveOperation operation, Completion completion);
  // Why the last save failed (a folder that cannot be written, a disk without room), for its
  // completion to tell; nothing once a save succeeded.
  std::optional<foundation::Error> saveError() const;
  void closeWithCompletionHandler(Completion completion);

  // The hooks. `contents` is nothing for a document with no file.
  virtual bool loadFromContents(const std::shared_ptr<FileWrapper>& contents, const std::string& typeName,
                                foundation::Error* error) = 0;
  virtual std::shared_ptr<FileWrapper> contentsForType(const std::string& typeName, foundation::Error* error) = 0;
  // Runs on the file-access queue under a coordinated write; the default is the safe write.
  virtual bool writeContents(const std::shared_ptr<FileWrapper>& contents, const std::filesystem::path& url,
                             SaveOperation operation, foundation::Error* error);

  // The safe write itself: the contents are written beside the item and renamed into place.
  // A save over an item that others changed since this document read it keeps the replaced
  // bytes as an unresolved conflict version.
  bool writeSafely(const std::shared_ptr<FileWrapper>& contents, const std::filesystem::path& url,
                   SaveOperation operation, foundation::Error* error);

  static std::shared_ptr<dispatch::Queue> fileAccessQueue();

private:
  void refreshState();

  std::filesystem::path url_;
  mutable std::mutex mutex_;
  unsigned state_ = Closed;
  uint64_t openedGeneration_ = 0;
  bool opened_ = false;
  std::optional<foundation::Error> saveError_;
};

}  // namespace cloud
