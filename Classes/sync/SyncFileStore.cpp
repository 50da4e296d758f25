#include "sync/SyncFileStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string_view>

#include "Platform/foundation/FileManager.h"
#include "Platform/foundation/Log.h"
#include "Platform/foundation/Paths.h"

SyncFileStore::~SyncFileStore() { discardReceivedFile(); }

std::filesystem::path SyncFileStore::activeLogbookPath() { return foundation::Paths::documents() / "Logbook.sql"; }
std::filesystem::path SyncFileStore::receivedLogbookPath() { return foundation::Paths::documents() / "New_Logbook.sql"; }

uint64_t SyncFileStore::freeSpace() const {
  struct statvfs st {};
  std::error_code ec;
  std::filesystem::create_directories(foundation::Paths::documents(), ec);
  if (::statvfs(foundation::Paths::documents().c_str(), &st) != 0) return 0;
  return static_cast<uint64_t>(st.f_bavail) * st.f_frsize;
}

uint64_t SyncFileStore::currentFileSize() const {
  auto attributes = foundation::FileManager::defaultManager().attributes(activeLogbookPath());
  return attributes ? attributes->size : 0;
}

std::optional<size_t> SyncFileStore::appendCurrentFileData(std::vector<uint8_t>& buffer, uint64_t largest) const {
  const int fd = ::open(activeLogbookPath().c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || static_cast<uint64_t>(st.st_size) > largest) {
    ::close(fd);
    return std::nullopt;
  }
  const size_t size = static_cast<size_t>(st.st_size), start = buffer.size();
  buffer.resize(start + size);
  size_t done = 0;
  while (done < size) {
    const ssize_t n = ::pread(fd, buffer.data() + start + done, size - done, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  ::close(fd);
  if (done == size) return size;
  buffer.resize(start);
  return std::nullopt;
}

namespace {

// The temporary name of a logbook as it arrives: mkostemp's six characters replace the X's.
constexpr std::string_view kUnfinishedPrefix = ".New_Logbook.sql.";
constexpr size_t kUniqueCharacters = 6;

}  // namespace

bool SyncFileStore::isUnfinishedReceivedFileName(const std::string& fileName) {
  return fileName.size() == kUnfinishedPrefix.size() + kUniqueCharacters && fileName.compare(0, kUnfinishedPrefix.size(), kUnfinishedPrefix) == 0;
}

void SyncFileStore::removeUnfinishedReceivedFiles(const std::filesystem::path& keeping) {
  auto& files = foundation::FileManager::defaultManager();
  auto names = files.contentsOfDirectory(foundation::Paths::documents());
  if (!names) return;
  for (const auto& name : *names) {
    const std::filesystem::path path = foundation::Paths::documents() / name;
    if (!isUnfinishedReceivedFileName(name) || path == keeping) continue;
    foundation::Error error;
    if (!files.removeItem(path, &error)) BN_LOG_ERROR("An unfinished received logbook stays: %s", error.description.c_str());
  }
}

bool SyncFileStore::beginReceivedFile() {
  discardReceivedFile();
  std::error_code ec;
  std::filesystem::create_directories(foundation::Paths::documents(), ec);
  std::string pattern = (foundation::Paths::documents() / (std::string(kUnfinishedPrefix) + "XXXXXX")).string();
  fd_ = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd_ < 0) return false;
  temporary_ = pattern;
  return true;
}

ssize_t SyncFileStore::writeBytes(int fd, const uint8_t* bytes, size_t length) { return ::write(fd, bytes, length); }

bool SyncFileStore::syncFile(int fd) { return ::fsync(fd) == 0; }

bool SyncFileStore::appendToReceivedFile(const uint8_t* bytes, size_t length) {
  if (fd_ < 0) return false;
  size_t done = 0;
  while (done < length) {
    ssize_t n = writeBytes(fd_, bytes + done, length - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

bool SyncFileStore::finishReceivedFile() {
  if (fd_ < 0) return false;
  bool ok = syncFile(fd_);
  ok = ::close(fd_) == 0 && ok;
  fd_ = -1;
  auto& files = foundation::FileManager::defaultManager();
  // The older file goes even when this one failed: a failed upload leaves none behind.
  if (files.fileExists(receivedLogbookPath())) ok = files.removeItem(receivedLogbookPath()) && ok;
  if (ok) ok = ::rename(temporary_.c_str(), receivedLogbookPath().c_str()) == 0;
  if (!ok) ::unlink(temporary_.c_str());
  temporary_.clear();
  return ok;
}

void SyncFileStore::discardReceivedFile() {
  if (fd_ < 0) return;
  ::close(fd_);
  fd_ = -1;
  ::unlink(temporary_.c_str());
  temporary_.clear();
}
