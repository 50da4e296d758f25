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
  // The largest file the protocol's four-byte sizes carry, either way.
  static constexpr uint64_t kLargestTransferSize = UINT32_MAX;

  virtual ~SyncFileStore();

  static std::filesystem::path activeLogbookPath();    // "Logbook.sql"
  static std::filesystem::path receivedLogbookPath();  // "New_Logbook.sql"

  // Free bytes of the documents folder's file system (0 when it cannot be told).
  virtual uint64_t freeSpace() const;
  // The size of "Logbook.sql"; 0 when it is missing or cannot be read.
  virtual uint64_t currentFileSize() const;
  // Appends the whole of "Logbook.sql" to `buffer`, read straight into it (the logbook is held
  // once), and answers its size. Nothing is appended when it is missing, cannot be read whole,
  // or is larger than `largest`: never a part of it.
  virtual std::optional<size_t> appendCurrentFileData(std::vector<uint8_t>& buffer, uint64_t largest) const;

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
