// SyncFileStore: the file work of the Wi-Fi sync server in the documents folder — the free
// space, the active logbook sent whole, and a received logbook written as it arrives.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class SyncFileStore {
public:
  // The largest logbook a client may send.
  static constexpr uint64_t kMaximumUploadSize = uint64_t{1} << 30;

  virtual ~SyncFileStore();

  static std::filesystem::path activeLogbookPath();    // "Logbook.sql"
  static std::filesystem::path receivedLogbookPath();  // "New_Logbook.sql"

  // Free bytes of the documents folder's file system (0 when it cannot be told).
  virtual uint64_t freeSpace() const;
  // The size of "Logbook.sql" (0 when it is missing or cannot be read) and its contents.
  virtual uint32_t currentFileSize() const;
  virtual std::optional<std::vector<uint8_t>> currentFileData() const;

  // --- A received logbook, written piece by piece into a temporary file ---
  // Starts one; any unfinished one is discarded.
  virtual bool beginReceivedFile();
  virtual bool appendToReceivedFile(const uint8_t* bytes, size_t length);
  // Makes the temporary file durable and puts it in place of "New_Logbook.sql". On failure the
  // temporary file is gone and so is any older "New_Logbook.sql".
  virtual bool finishReceivedFile();
  // Drops an unfinished file; "New_Logbook.sql" stays as it was.
  virtual void discardReceivedFile();
  // Removes the temporary files of receptions that never ended (the process was killed while a
  // logbook arrived), except `keeping` (a reception under way); a finished "New_Logbook.sql" stays.
  static void removeUnfinishedReceivedFiles(const std::filesystem::path& keeping = {});
  // The temporary file of the reception under way, or an empty path.
  const std::filesystem::path& receivingPath() const { return temporary_; }
  // Whether `fileName` is the name of such a temporary file (".New_Logbook.sql.XXXXXX").
  static bool isUnfinishedReceivedFileName(const std::string& fileName);
  bool isReceiving() const { return fd_ >= 0; }

protected:
  // The raw steps, for tests that make one of them fail.
  virtual ssize_t writeBytes(int fd, const uint8_t* bytes, size_t length);
  virtual bool syncFile(int fd);

private:
  int fd_ = -1;
  std::filesystem::path temporary_;
};
