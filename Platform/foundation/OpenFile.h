// OpenFile: a regular file held open for reading, so that what it holds is copied later by its
// descriptor rather than carried in memory. A rename, a replacement or a removal of the path it
// was opened at leaves it as it was (a write into that same file would show through);
// `FileManager::snapshot` makes one that no path names, which nothing else can change.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

#include "Platform/foundation/Error.h"
#include "Platform/foundation/Value.h"

namespace foundation {

// Writes all `size` bytes to `fd` (a write cut short is carried on); false with errno set.
bool writeAll(int fd, const uint8_t* bytes, size_t size);

class OpenFile {
public:
  // Nothing (with the error) when `p` is no regular file that can be read; a symbolic link is
  // not followed.
  static std::shared_ptr<const OpenFile> open(const std::filesystem::path& p, Error* error = nullptr);
  // Takes over `descriptor` (open for reading); `p` names it in messages.
  static std::shared_ptr<const OpenFile> adopt(int descriptor, std::filesystem::path p);
  ~OpenFile();
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;

  int descriptor() const { return fd_; }
  const std::filesystem::path& path() const { return path_; }
  // Its size now; nothing when it cannot be told.
  std::optional<uint64_t> size() const;
  // The whole file read into memory: for small files only.
  std::optional<Data> readAll(Error* error = nullptr) const;
  // Writes all of it, from its start, to `out` at out's offset; 0 or the errno of what failed.
  // The descriptor's own offset is not used, so copies may run on several threads at once.
  int copyTo(int out) const;

private:
  OpenFile(int fd, std::filesystem::path p) : fd_(fd), path_(std::move(p)) {}
  int fd_;
  std::filesystem::path path_;
};

}  // namespace foundation
