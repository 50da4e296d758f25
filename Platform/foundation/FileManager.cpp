#include "Platform/foundation/FileManager.h"

#include "Platform/foundation/OpenFile.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace foundation {
namespace fs = std::filesystem;

namespace {

std::atomic<FileManager*>& injectedManager() {
  static std::atomic<FileManager*> m{nullptr};
  return m;
}

// "Could not <what> “<path>”: <reason>." in the POSIX domain with the errno as code.
bool failWithErrno(Error* error, int code, const std::string& what, const fs::path& p) {
  return fail(error, "POSIX", code,
              "Could not " + what + " \u201c" + p.string() + "\u201d: " + std::strerror(code) + ".");
}

bool failWithCode(Error* error, const std::error_code& ec, const std::string& what, const fs::path& p) {
  return failWithErrno(error, ec.value() ? ec.value() : EIO, what, p);
}

bool existsNoFollow(const fs::path& p) {
  struct stat st;
  return ::lstat(p.c_str(), &st) == 0;
}

// Preorder walk with siblings sorted by name, so a folder always precedes its contents.
bool enumerateInto(const fs::path& root, const fs::path& relative, std::vector<fs::path>& out,
                   std::error_code& ec, fs::path& failedAt) {
  const fs::path folder = relative.empty() ? root : root / relative;
  std::vector<std::string> names;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    names.push_back(it->path().filename().string());
  if (ec) {
    failedAt = folder;
    return false;
  }
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    const fs::path child = relative.empty() ? fs::path(name) : relative / name;
    out.push_back(child);
    std::error_code statEc;
    if (fs::is_directory(fs::symlink_status(root / child, statEc)) &&
        !enumerateInto(root, child, out, ec, failedAt))
      return false;
  }
  return true;
}

bool writeAll(int fd, const Data& bytes) { return foundation::writeAll(fd, bytes.data(), bytes.size()); }

// Copies one regular file to a new one with its permissions; 0 or the errno of what failed. The
// library's copy says only "input/output error" of a write cut short, where the system says
// why (a full disk, a file-size limit).
int copyRegularFile(const fs::path& from, const fs::path& to) {
  const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return errno;
  struct stat st;
  if (::fstat(in, &st) != 0) {
    const int code = errno;
    ::close(in);
    return code;
  }
  auto source = OpenFile::adopt(in, from);
  const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, st.st_mode & 07777);
  if (out < 0) return errno;
  int code = source->copyTo(out);
  if (::close(out) != 0 && code == 0) code = errno;
  return code;
}

}  // namespace

FileManager& FileManager::defaultManager() {
  // Never destroyed: worker threads may still read files while the process ends.
  static FileManager* real = new FileManager();
  if (FileManager* m = injectedManager().load()) return *m;
  return *real;
}

void FileManager::setDefaultManagerForTesting(FileManager* manager) { injectedManager().store(manager); }

bool FileManager::fileExists(const fs::path& p) const {
  struct stat st;
  return ::stat(p.c_str(), &st) == 0;
}

bool FileManager::isDirectory(const fs::path& p) const {
  struct stat st;
  return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool FileManager::createDirectory(const fs::path& p, bool intermediates, Error* error) {
  if (intermediates) {
    std::error_code ec;
    fs::create_directories(p, ec);
    if (ec) return failWithCode(error, ec, "create the folder", p);
    if (!isDirectory(p)) return failWithErrno(error, EEXIST, "create the folder", p);
    return true;
  }
  if (::mkdir(p.c_str(), 0777) != 0) return failWithErrno(error, errno, "create the folder", p);
  return true;
}

std::optional<std::vector<fs::path>> FileManager::enumerate(const fs::path& p, Error* error) const {
  std::vector<fs::path> out;
  std::error_code ec;
  fs::path failedAt;
  if (!enumerateInto(p, {}, out, ec, failedAt)) {
    failWithCode(error, ec, "list the folder", failedAt);
    return std::nullopt;
  }
  return out;
}

std::optional<std::vector<std::string>> FileManager::contentsOfDirectory(const fs::path& p, Error* error) const {
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(p, ec), end; !ec && it != end; it.increment(ec))
    names.push_back(it->path().filename().string());
  if (ec) {
    failWithCode(error, ec, "list the folder", p);
    return std::nullopt;
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::optional<FileAttributes> FileManager::attributes(const fs::path& p, Error* error) const {
  struct stat st;
  if (::stat(p.c_str(), &st) != 0) {
    failWithErrno(error, errno, "read the attributes of", p);
    return std::nullopt;
  }
  FileAttributes a;
  a.size = static_cast<uint64_t>(st.st_size);
  a.isDirectory = S_ISDIR(st.st_mode);
  a.modificationDate = Date::fromTimeIntervalSince1970(static_cast<double>(st.st_mtim.tv_sec) +
                                                       static_cast<double>(st.st_mtim.tv_nsec) / 1e9);
  return a;
}

bool FileManager::copyItem(const fs::path& from, const fs::path& to, Error* error) {
  if (!existsNoFollow(from)) return failWithErrno(error, ENOENT, "copy", from);
  if (existsNoFollow(to)) return failWithErrno(error, EEXIST, "copy to", to);
  struct stat st;
  if (::lstat(from.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
    const int code = copyRegularFile(from, to);
    if (code == 0) return true;
    if (code != EEXIST) ::unlink(to.c_str());  // nothing half-copied
    return failWithErrno(error, code, "copy \u201c" + from.string() + "\u201d to", to);
  }
  std::error_code ec;
  fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::copy_symlinks, ec);
  if (ec) {
    // Leave nothing half-copied behind.
    std::error_code ignored;
    fs::remove_all(to, ignored);
    return failWithCode(error, ec, "copy \u201c" + from.string() + "\u201d to", to);
  }
  return true;
}

bool FileManager::moveItem(const fs::path& from, const fs::path& to, Error* error) {
  if (!existsNoFollow(from)) return failWithErrno(error, ENOENT, "move", from);
  if (existsNoFollow(to)) return failWithErrno(error, EEXIST, "move to", to);
  if (::rename(from.c_str(), to.c_str()) == 0) return true;
  if (errno != EXDEV) return failWithErrno(error, errno, "move \u201c" + from.string() + "\u201d to", to);
  // Another file system: copy, then remove the original.
  if (!copyItem(from, to, error)) return false;
  std::error_code ec;
  fs::remove_all(from, ec);
  if (ec) return failWithCode(error, ec, "remove the moved original", from);
  return true;
}

std::optional<fs::path> FileManager::moveItemAside(const fs::path& p, const std::string& why, Error* error) {
  // "2026-01-01T12-00-00": a time that sorts, in characters every file system takes.
  const std::time_t now = static_cast<std::time_t>(Date::now().timeIntervalSince1970());
  std::tm parts{};
  gmtime_r(&now, &parts);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H-%M-%S", &parts);
  const std::string base = p.stem().string() + "-" + why + "-" + stamp;
  for (int attempt = 1; attempt <= 100; ++attempt) {
    const fs::path destination =
        p.parent_path() / (base + (attempt == 1 ? "" : "-" + std::to_string(attempt)) + p.extension().string());
    if (fileExists(destination)) continue;
    if (!moveItem(p, destination, error)) return std::nullopt;
    return destination;
  }
  failWithErrno(error, EEXIST, "find a free name beside", p);
  return std::nullopt;
}

bool FileManager::removeItem(const fs::path& p, Error* error) {
  if (!existsNoFollow(p)) return failWithErrno(error, ENOENT, "remove", p);
  std::error_code ec;
  fs::remove_all(p, ec);
  if (ec) return failWithCode(error, ec, "remove", p);
  return true;
}

bool FileManager::replaceItem(const fs::path& from, const fs::path& to, Error* error) {
  if (!existsNoFollow(from)) return failWithErrno(error, ENOENT, "replace with", from);
  if (::rename(from.c_str(), to.c_str()) != 0) return failWithErrno(error, errno, "replace \u201c" + to.string() + "\u201d with", from);
  return true;
}

bool FileManager::synchronizeFile(const fs::path& p, Error* error) {
  int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return failWithErrno(error, errno, "synchronise", p);
  int code = ::fsync(fd) == 0 ? 0 : errno;
  ::close(fd);
  if (code != 0) return failWithErrno(error, code, "synchronise", p);
  return true;
}

namespace {

// Writes through a temporary file beside `p` (given p's mode, or the usual one) and a rename:
// `fill` writes the bytes and answers 0 or the errno of what failed.
template <class Fill>
bool writeThroughTemporary(const fs::path& p, Error* error, const Fill& fill) {
  const fs::path folder = p.has_parent_path() ? p.parent_path() : fs::path(".");
  std::string temp = (folder / ("." + p.filename().string() + ".XXXXXX")).string();
  int fd = ::mkstemp(temp.data());
  if (fd < 0) return failWithErrno(error, errno, "write", p);
  // mkstemp creates the file private; keep an existing file's mode, else the usual one.
  struct stat st;
  ::fchmod(fd, ::stat(p.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0644);
  int code = fill(fd);
  if (code == 0 && ::fsync(fd) != 0) code = errno;
  if (::close(fd) != 0 && code == 0) code = errno;
  if (code == 0 && ::rename(temp.c_str(), p.c_str()) != 0) code = errno;
  if (code != 0) {
    ::unlink(temp.c_str());
    return failWithErrno(error, code, "write", p);
  }
  return true;
}

}  // namespace

bool FileManager::writeAtomically(const fs::path& p, const Data& bytes, Error* error) {
  return writeThroughTemporary(p, error, [&](int fd) { return writeAll(fd, bytes) ? 0 : errno; });
}

bool FileManager::writeFileAtomically(const fs::path& p, const OpenFile& contents, Error* error) {
  return writeThroughTemporary(p, error, [&](int fd) { return contents.copyTo(fd); });
}

std::shared_ptr<const OpenFile> FileManager::snapshot(const fs::path& p, Error* error) {
  auto source = OpenFile::open(p, error);
  if (!source) return nullptr;
  const fs::path folder = p.has_parent_path() ? p.parent_path() : fs::path(".");
  std::string temp = (folder / ("." + p.filename().string() + ".snapshot.XXXXXX")).string();
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) {
    failWithErrno(error, errno, "copy", p);
    return nullptr;
  }
  // Named by nothing from here on: a crash leaves no file behind.
  ::unlink(temp.c_str());
  const int code = source->copyTo(fd);
  if (code != 0) {
    ::close(fd);
    failWithErrno(error, code, "copy", p);
    return nullptr;
  }
  return OpenFile::adopt(fd, p);
}

std::optional<Data> FileManager::readFile(const fs::path& p, Error* error) const {
  int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    failWithErrno(error, errno, "read", p);
    return std::nullopt;
  }
  Data out;
  uint8_t buffer[64 * 1024];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      int code = errno;
      ::close(fd);
      failWithErrno(error, code, "read", p);
      return std::nullopt;
    }
    out.insert(out.end(), buffer, buffer + n);
  }
  ::close(fd);
  return out;
}

}  // namespace foundation
