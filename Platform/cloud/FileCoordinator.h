// FileCoordinator: reads and writes of cloud files that exclude each other across threads and
// processes. The grant is a lock (`flock`) on a file in the container's private folder: shared
// for reads, exclusive for writes. Files outside a container lock a file beside them.
#pragma once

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
};

}  // namespace cloud
