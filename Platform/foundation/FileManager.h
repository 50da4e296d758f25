// FileManager: file and folder operations that report what failed and why.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/foundation/Date.h"
#include "Platform/foundation/Error.h"
#include "Platform/foundation/Value.h"

namespace foundation {

class OpenFile;

struct FileAttributes {
  uint64_t size = 0;
  Date modificationDate;
  bool isDirectory = false;
};

// Every operation answers false (or nothing) on failure and then fills *error, when given,
// with a description naming the path and the system's reason.
class FileManager {
public:
  static FileManager& defaultManager();
  virtual ~FileManager() = default;

  virtual bool fileExists(const std::filesystem::path& p) const;
  virtual bool isDirectory(const std::filesystem::path& p) const;
  virtual bool createDirectory(const std::filesystem::path& p, bool intermediates, Error* error = nullptr);
  // Paths of everything below `p`, relative to it, folders before their contents, sorted by name.
  virtual std::optional<std::vector<std::filesystem::path>> enumerate(const std::filesystem::path& p, Error* error = nullptr) const;
  // The entries directly in `p`, sorted by name.
  virtual std::optional<std::vector<std::string>> contentsOfDirectory(const std::filesystem::path& p, Error* error = nullptr) const;
  virtual std::optional<FileAttributes> attributes(const std::filesystem::path& p, Error* error = nullptr) const;
  // Copy and move fail when the destination exists.
  virtual bool copyItem(const std::filesystem::path& from, const std::filesystem::path& to, Error* error = nullptr);
  virtual bool moveItem(const std::filesystem::path& from, const std::filesystem::path& to, Error* error = nullptr);
  virtual bool removeItem(const std::filesystem::path& p, Error* error = nullptr);
  // Renames a file over `to`, replacing what is there in one step (same file system only).
  virtual bool replaceItem(const std::filesystem::path& from, const std::filesystem::path& to, Error* error = nullptr);
  // Makes a file's contents durable on disk.
  virtual bool synchronizeFile(const std::filesystem::path& p, Error* error = nullptr);
  // Writes through a temporary file in the same folder and a rename, so readers see the old
  // or the new contents, never a part.
  virtual bool writeAtomically(const std::filesystem::path& p, const Data& bytes, Error* error = nullptr);
  // The same with the bytes of an open file, copied by descriptor: never whole in memory.
  virtual bool writeFileAtomically(const std::filesystem::path& p, const OpenFile& contents, Error* error = nullptr);
  virtual std::optional<Data> readFile(const std::filesystem::path& p, Error* error = nullptr) const;
  // A private copy of the regular file `p`, made in its folder and named by no path: it stays as
  // `p` is now whatever is done to `p` later, and its room is given back with its last holder.
  virtual std::shared_ptr<const OpenFile> snapshot(const std::filesystem::path& p, Error* error = nullptr);

  // Moves a file that cannot be used out of the way, beside itself, under a name that says why
  // and when: "<stem>-<why>-2026-01-01T12-00-00<extension>" (GMT), with "-2", "-3", ... when
  // that name is taken. Answers the new path, or nothing (with the error) when the file stays.
  std::optional<std::filesystem::path> moveItemAside(const std::filesystem::path& p, const std::string& why,
                                                     Error* error = nullptr);

  // Test hook: replaces the shared manager (for injected failures); nullptr restores the real one.
  static void setDefaultManagerForTesting(FileManager* manager);
};

}  // namespace foundation
