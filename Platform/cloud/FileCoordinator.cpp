#include "Platform/cloud/FileCoordinator.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <optional>

#include "Platform/cloud/Container.h"

namespace cloud {
namespace {

// One grant at a time inside the process as well: a second descriptor of the same lock file
// would wait on the first one's lock, and a nested coordination on one thread would wait on
// itself; the recursive mutex lets the nested one through.
std::recursive_mutex& processLock() {
  static std::recursive_mutex m;
  return m;
}

FileCoordinator::LockOpener& lockOpener() {
  static FileCoordinator::LockOpener opener;
  return opener;
}

int openLockFile(const std::filesystem::path& lockFile, int flags, mode_t mode) {
  if (const auto& opener = lockOpener()) return opener(lockFile, flags, mode);
  return ::open(lockFile.c_str(), flags, mode);
}

bool refusedForWriting(int error) { return error == EROFS || error == EACCES || error == EPERM; }

class Grant {
public:
  Grant(const std::filesystem::path& lockFile, bool exclusive) : guard_(processLock()) {
    fd_ = openLockFile(lockFile, O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // In a folder that can only be read, a lock file made earlier still locks when opened for
    // reading (flock does not care how a file was opened).
    if (fd_ < 0 && refusedForWriting(errno)) fd_ = openLockFile(lockFile, O_RDONLY | O_CLOEXEC, 0);
    if (fd_ < 0) {
      // Where no lock file exists nor can be made, nobody can write there either: reads go
      // ahead without one, writes cannot be granted.
      error_ = errno;
      unlocked_ = !exclusive && (error_ == ENOENT || refusedForWriting(error_));
      return;
    }
    int rc;
    do rc = ::flock(fd_, exclusive ? LOCK_EX : LOCK_SH);
    while (rc != 0 && errno == EINTR);
    if (rc != 0) {
      error_ = errno;
      ::close(fd_);
      fd_ = -1;
    }
  }
  ~Grant() {
    if (fd_ >= 0) {
      ::flock(fd_, LOCK_UN);
      ::close(fd_);
    }
  }
  bool granted() const { return fd_ >= 0 || unlocked_; }
  int error() const { return error_; }

private:
  std::lock_guard<std::recursive_mutex> guard_;
  int fd_ = -1;
  bool unlocked_ = false;
  int error_ = 0;
};

}  // namespace

void FileCoordinator::setLockOpenerForTesting(LockOpener opener) { lockOpener() = std::move(opener); }

std::filesystem::path FileCoordinator::lockFileFor(const std::filesystem::path& url) {
  if (auto root = Container::rootContaining(url)) return Container::privateFolder(*root) / "coordination.lock";
  return url.parent_path() / ".coordination.lock";
}

bool FileCoordinator::coordinateReading(const std::filesystem::path& url, unsigned, const Accessor& accessor) {
  Grant grant(lockFileFor(url), false);
  refusal_ = grant.granted() ? 0 : grant.error();
  if (!grant.granted()) return false;
  accessor(url);
  return true;
}

bool FileCoordinator::coordinateWriting(const std::filesystem::path& url, unsigned, const Accessor& accessor) {
  Grant grant(lockFileFor(url), true);
  refusal_ = grant.granted() ? 0 : grant.error();
  if (!grant.granted()) return false;
  accessor(url);
  return true;
}

bool FileCoordinator::coordinateWriting(const std::filesystem::path& url1, unsigned, const std::filesystem::path& url2,
                                        unsigned, const Accessor2& accessor) {
  // Both files lie in one container in every use; one grant covers them.
  Grant grant(lockFileFor(url1), true);
  refusal_ = grant.granted() ? 0 : grant.error();
  if (!grant.granted()) return false;
  std::optional<Grant> second;
  if (lockFileFor(url2) != lockFileFor(url1)) {
    second.emplace(lockFileFor(url2), true);
    refusal_ = second->granted() ? 0 : second->error();
    if (!second->granted()) return false;
  }
  accessor(url1, url2);
  return true;
}

}  // namespace cloud
