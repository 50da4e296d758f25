#include "Platform/foundation/OpenFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace foundation {
namespace {

bool failWithErrno(Error* error, int code, const std::filesystem::path& p) {
  return fail(error, "POSIX", code, "Could not read \u201c" + p.string() + "\u201d: " + std::strerror(code) + ".");
}

// The copy through a buffer of our own, from `offset` on: where the kernel cannot copy between
// the two files itself.
int copyThroughBuffer(int in, off_t offset, int out) {
  uint8_t buffer[64 * 1024];
  for (;;) {
    const ssize_t n = ::pread(in, buffer, sizeof buffer, offset);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return 0;
    if (!writeAll(out, buffer, static_cast<size_t>(n))) return errno;
    offset += n;
  }
}

}  // namespace

bool writeAll(int fd, const uint8_t* bytes, size_t size) {
  size_t done = 0;
  while (done < size) {
    ssize_t n = ::write(fd, bytes + done, size - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

std::shared_ptr<const OpenFile> OpenFile::open(const std::filesystem::path& p, Error* error) {
  const int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) {
    failWithErrno(error, errno, p);
    return nullptr;
  }
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    const int code = S_ISREG(st.st_mode) ? errno : EINVAL;
    ::close(fd);
    failWithErrno(error, code, p);
    return nullptr;
  }
  return adopt(fd, p);
}

std::shared_ptr<const OpenFile> OpenFile::adopt(int descriptor, std::filesystem::path p) {
  return std::shared_ptr<const OpenFile>(new OpenFile(descriptor, std::move(p)));
}

OpenFile::~OpenFile() {
  if (fd_ >= 0) ::close(fd_);
}

std::optional<uint64_t> OpenFile::size() const {
  struct stat st;
  if (::fstat(fd_, &st) != 0) return std::nullopt;
  return static_cast<uint64_t>(st.st_size);
}

std::optional<Data> OpenFile::readAll(Error* error) const {
  Data out(size().value_or(0));
  size_t done = 0;
  for (;;) {
    if (done == out.size()) out.resize(out.size() + 64 * 1024);  // it grew meanwhile
    const ssize_t n = ::pread(fd_, out.data() + done, out.size() - done, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      failWithErrno(error, errno, path_);
      return std::nullopt;
    }
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  out.resize(done);
  return out;
}

int OpenFile::copyTo(int out) const {
  off_t offset = 0;
  for (;;) {
    const ssize_t n = ::copy_file_range(fd_, &offset, out, nullptr, size_t{1} << 30, 0);
    if (n > 0) continue;
    if (n == 0) return 0;
    if (errno == EINTR) continue;
    // Files the kernel cannot copy between (other file systems on older kernels, some special
    // ones) go through a buffer from where the kernel stopped.
    if (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP || errno == EBADF)
      return copyThroughBuffer(fd_, offset, out);
    return errno;
  }
}

}  // namespace foundation
