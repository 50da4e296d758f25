#include "Platform/cloud/Document.h"

#include <cstring>

#include "Platform/cloud/Downloads.h"
#include "Platform/cloud/FileCoordinator.h"
#include "Platform/cloud/FileVersion.h"
#include "Platform/foundation/FileManager.h"

namespace cloud {
namespace {

foundation::FileManager& files() { return foundation::FileManager::defaultManager(); }

constexpr const char* kTypeName = "package";

}  // namespace

std::shared_ptr<FileWrapper> FileWrapper::regularFile(foundation::Data contents) {
  auto w = std::make_shared<FileWrapper>();
  w->contents_ = std::move(contents);
  return w;
}

std::shared_ptr<FileWrapper> FileWrapper::regularFileOnDisk(std::shared_ptr<const foundation::OpenFile> file) {
  auto w = std::make_shared<FileWrapper>();
  w->file_ = std::move(file);
  return w;
}

foundation::Data FileWrapper::regularFileContents() const {
  if (!file_) return contents_;
  return file_->readAll().value_or(foundation::Data{});
}

bool FileWrapper::writeRegularFileContents(const std::filesystem::path& p, foundation::Error* error) const {
  return file_ ? files().writeFileAtomically(p, *file_, error) : files().writeAtomically(p, contents_, error);
}

std::shared_ptr<FileWrapper> FileWrapper::directory(std::map<std::string, std::shared_ptr<FileWrapper>> entries) {
  auto w = std::make_shared<FileWrapper>();
  w->directory_ = true;
  w->entries_ = std::move(entries);
  return w;
}

std::string FileWrapper::addFileWrapper(std::shared_ptr<FileWrapper> wrapper, const std::string& preferredName) {
  std::string name = preferredName;
  for (int n = 2; entries_.count(name); ++n) name = std::to_string(n) + " " + preferredName;
  entries_[name] = std::move(wrapper);
  return name;
}

void FileWrapper::removeFileWrapperNamed(const std::string& name) { entries_.erase(name); }

std::shared_ptr<FileWrapper> FileWrapper::read(const std::filesystem::path& p, foundation::Error* error) {
  std::error_code ec;
  auto status = std::filesystem::symlink_status(p, ec);
  if (ec || std::filesystem::is_symlink(status) || !std::filesystem::exists(status)) {
    foundation::fail(error, "Cloud", 2, "\"" + p.string() + "\" is not a readable file or folder.");
    return nullptr;
  }
  if (std::filesystem::is_directory(status)) {
    auto names = files().contentsOfDirectory(p, error);
    if (!names) return nullptr;
    auto dir = directory();
    for (const auto& name : *names) {
      auto child = read(p / name, error);
      if (!child) return nullptr;
      dir->entries_[name] = child;
    }
    return dir;
  }
  auto file = foundation::OpenFile::open(p, error);
  if (!file) return nullptr;
  return regularFileOnDisk(std::move(file));
}

bool FileWrapper::write(const std::filesystem::path& p, foundation::Error* error) const {
  if (!directory_) {
    if (files().fileExists(p)) return foundation::fail(error, "POSIX", EEXIST, "\"" + p.string() + "\" exists.");
    return writeRegularFileContents(p, error) && files().synchronizeFile(p, error);
  }
  if (!files().createDirectory(p, false, error)) return false;
  for (const auto& [name, child] : entries_) {
    // An entry name is one path component; anything else would write outside the package.
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos)
      return foundation::fail(error, "Cloud", 3, "The entry name \"" + name + "\" is not allowed.");
    if (!child->write(p / name, error)) return false;
  }
  return true;
}

Document::Document(std::filesystem::path url) : url_(std::move(url)) {}

std::shared_ptr<dispatch::Queue> Document::fileAccessQueue() {
  static std::shared_ptr<dispatch::Queue> queue = dispatch::Queue::serial("document file access");
  return queue;
}

unsigned Document::documentState() const {
  std::lock_guard<std::mutex> l(mutex_);
  return state_;
}

std::optional<foundation::Error> Document::saveError() const {
  std::lock_guard<std::mutex> l(mutex_);
  return saveError_;
}

std::optional<foundation::Date> Document::fileModificationDate() const {
  auto a = files().attributes(url_);
  if (!a) return std::nullopt;
  return a->modificationDate;
}

void Document::refreshState() {
  bool conflict = !FileVersion::unresolvedConflictVersionsOfItemAtURL(url_).empty();
  std::lock_guard<std::mutex> l(mutex_);
  state_ = (state_ & ~static_cast<unsigned>(InConflict)) | (conflict ? InConflict : 0u);
}

void Document::openWithCompletionHandler(Completion completion) {
  auto self = shared_from_this();
  fileAccessQueue()->async([self, completion] {
    bool ok = false;
    FileCoordinator().coordinateReading(self->url_, 0, [&](const std::filesystem::path& at) {
      foundation::Error error;
      auto contents = FileWrapper::read(at, &error);
      if (!contents) return;
      uint64_t generation = FileVersion::generationOfItemAtURL(at);
      ok = self->loadFromContents(contents, kTypeName, &error);
      if (ok) {
        Downloads::noteCurrent(at, generation);
        std::lock_guard<std::mutex> l(self->mutex_);
        self->openedGeneration_ = generation;
        self->opened_ = true;
        self->state_ = Normal;
      }
    });
    if (ok) self->refreshState();
    dispatch::Queue::mainQueue()->async([completion, ok] {
      if (completion) completion(ok);
    });
  });
}

void Document::saveToURL(const std::filesystem::path& url, SaveOperation operation, Completion completion) {
  auto self = shared_from_this();
  fileAccessQueue()->async([self, url, operation, completion] {
    foundation::Error error;
    bool ok = false;
    auto contents = self->contentsForType(kTypeName, &error);
    if (contents) ok = self->writeContents(contents, url, operation, &error);
    {
      std::lock_guard<std::mutex> l(self->mutex_);
      if (ok) {
        self->url_ = url;
        self->state_ &= ~static_cast<unsigned>(SavingError | Closed);
        self->saveError_.reset();
      } else {
        self->state_ |= SavingError;
        self->saveError_ = error;
      }
    }
    self->refreshState();
    dispatch::Queue::mainQueue()->async([completion, ok] {
      if (completion) completion(ok);
    });
  });
}

void Document::closeWithCompletionHandler(Completion completion) {
  auto self = shared_from_this();
  fileAccessQueue()->async([self, completion] {
    {
      std::lock_guard<std::mutex> l(self->mutex_);
      self->state_ = Closed;
      self->opened_ = false;
    }
    dispatch::Queue::mainQueue()->async([completion] {
      if (completion) completion(true);
    });
  });
}

bool Document::writeContents(const std::shared_ptr<FileWrapper>& contents, const std::filesystem::path& url,
                             SaveOperation operation, foundation::Error* error) {
  return writeSafely(contents, url, operation, error);
}

bool Document::writeSafely(const std::shared_ptr<FileWrapper>& contents, const std::filesystem::path& url,
                           SaveOperation operation, foundation::Error* error) {
  bool ok = false;
  FileCoordinator coordinator;
  bool granted = coordinator.coordinateWriting(url, FileCoordinator::WritingForReplacing, [&](const std::filesystem::path& at) {
    const bool exists = files().fileExists(at);
    if (operation == SaveOperation::ForCreating && exists) {
      foundation::fail(error, "POSIX", EEXIST, "\"" + at.string() + "\" exists already.");
      return;
    }
    const std::filesystem::path saving = at.parent_path() / ("." + at.filename().string() + ".saving");
    const std::filesystem::path leaving = at.parent_path() / ("." + at.filename().string() + ".leaving");
    files().removeItem(saving);
    files().removeItem(leaving);
    if (!files().createDirectory(at.parent_path(), true, error) || !contents->write(saving, error)) {
      files().removeItem(saving);
      return;
    }
    uint64_t generation;
    bool openedHere;
    {
      std::lock_guard<std::mutex> l(mutex_);
      generation = openedGeneration_;
      openedHere = opened_ && url == url_;
    }
    if (exists) {
      // The item changed since this document read it (or it never read it): what is there is
      // another device's work and stays as a conflict version.
      const bool changedElsewhere = !openedHere || FileVersion::generationOfItemAtURL(at) != generation;
      if (changedElsewhere) {
        if (!FileVersion::keepAsConflictVersion(at, error)) {
          files().removeItem(saving);
          return;
        }
      } else if (!files().moveItem(at, leaving, error)) {
        files().removeItem(saving);
        return;
      }
    }
    if (!files().moveItem(saving, at, error)) {
      // Put back what was there.
      if (files().fileExists(leaving)) files().moveItem(leaving, at);
      files().removeItem(saving);
      return;
    }
    files().removeItem(leaving);
    uint64_t next = FileVersion::bumpGenerationOfItemAtURL(at);
    Downloads::noteCurrent(at, next);
    std::lock_guard<std::mutex> l(mutex_);
    openedGeneration_ = next;
    opened_ = true;
    ok = true;
  });
  if (!granted && coordinator.refusalError() != 0)
    return foundation::fail(error, "POSIX", coordinator.refusalError(),
                            "No access to \"" + url.string() + "\" was granted: " + std::strerror(coordinator.refusalError()) + ".");
  if (!granted) return foundation::fail(error, "Cloud", 4, "No access to \"" + url.string() + "\" was granted.");
  return ok;
}

}  // namespace cloud
