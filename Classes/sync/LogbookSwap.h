// LogbookSwap: the file work of making a received logbook the active one and of going back
// to the logbook that was active before, with no user interface in it. "Logbook.sql" is there
// after every step, whatever fails.
#pragma once

#include <filesystem>
#include <string>

class LogbookSwap {
public:
  enum class Outcome {
    Succeeded,
    NoFile,      // nothing to switch or restore to
    NotValid,    // the file was refused and deleted
    Failed,      // the file could not be read just now, or a copy or a rename failed; the
                 // active logbook is unchanged and the other file kept
  };
  struct Result {
    Outcome outcome = Outcome::Failed;
    // The active logbook file was replaced (the hand-over then ends with the reload).
    bool activeFileReplaced = false;
    // What failed, for the log.
    std::string failure;
  };

  static std::filesystem::path activePath();   // "Logbook.sql"
  static std::filesystem::path receivedPath(); // "New_Logbook.sql"
  static std::filesystem::path backupPath();   // "Backup_Logbook.sql"
  static std::filesystem::path tmpPath();      // "Tmp_Logbook.sql"

  // The received logbook becomes "Logbook.sql"; the one active before becomes the backup.
  static Result switchToReceivedLogbook();
  // The backup becomes "Logbook.sql"; the one active before is deleted.
  static Result restorePreviousLogbook();

  // Copies `from` beside `to` under a temporary name, makes it durable and renames it over
  // `to`: a failed copy leaves what was at `to` as it was.
  // `diskFull`, when given, tells whether it failed for want of room (a full disk, a quota or a
  // file-size limit).
  static bool durableCopy(const std::filesystem::path& from, const std::filesystem::path& to, std::string* failure = nullptr,
                          bool* diskFull = nullptr);
  // Whether a file operation failed for want of room.
  static bool isNoRoomError(int posixCode);

  // Whether a logbook that came from outside may be opened as the active one: it passes the
  // foreign-file check and the version check (which may update it in place). `unavailable`
  // tells a file that could not be read or updated just now from one that is no logbook.
  static bool isAcceptableLogbook(const std::filesystem::path& path, std::string* reason = nullptr,
                                  bool* unavailable = nullptr);
};
