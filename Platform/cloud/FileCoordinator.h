// FileCoordinator: reads and writes of cloud files that exclude each other across threads and
// processes. The grant is a lock (`flock`) on a file in the container's private folder: shared
// for reads, exclusive for writes. Files outside a container lock a file beside them. In a
// folder that can only be read, reads are granted (under the lock where one was made before)
// and writes are refused.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>

namespace cloud {

class FileCoordinator {
public:
  enum ReadingOptions : unsigned { ReadingWithoutChanges = 1, ReadingImmediately = 2 };
  enum WritingOptions : unsigned { WritingForDeleting = 1, WritingForMoving = 2, WritingForReplacing = 8 };

  using Accessor = std::function<void(const std::filesystem::path&)>;
  using Accessor2 = std::function<void(const std::filesystem::path&, const std::filesystem::path&)>;

  // Each blocks until granted, then runs the accessor on the calling thread with the path to
  // use, and answers false only when no grant could be had (the accessor then does not run).
  bool coordinateReading(const std::filesystem::path& url, unsigned options, const Accessor& accessor);
  bool coordinateWriting(const std::filesystem::path& url, unsigned options, const Accessor& accessor);
  bool coordinateWriting(const std::filesystem::path& url1, unsigned options1, const std::filesystem::path& url2,
                         unsigned options2, const Accessor2& accessor);

  static std::filesystem::path lockFileFor(const std::filesystem::path& url);

  // Why this coordinator's last grant was refused (the errno of the lock file's opening or
  // locking: EROFS for a folder that can only be read), 0 when it was not.
  int refusalError() const { return refusal_; }

  // Test hook: opens the lock files in place of open(2), failing with errno set as it does
  // (a folder that can only be read, where tests run with rights that ignore permissions);
  // an empty function restores the system's.
  using LockOpener = std::function<int(const std::filesystem::path&, int flags, mode_t mode)>;
  static void setLockOpenerForTesting(LockOpener opener);

private:
  int refusal_ = 0;
};

}  // namespace cloud
