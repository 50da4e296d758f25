#include "sync/LogbookSwap.h"

#include <cerrno>

#include "Platform/foundation/FileManager.h"
#include "Platform/foundation/Log.h"
#include "Platform/foundation/Paths.h"
#include "database/LogbookDB.h"

namespace {

foundation::FileManager& files() { return foundation::FileManager::defaultManager(); }

LogbookSwap::Result failed(const foundation::Error& error) {
  LogbookSwap::Result r;
  r.outcome = LogbookSwap::Outcome::Failed;
  r.failure = error.description;
  return r;
}

bool copyDurably(const std::filesystem::path& from, const std::filesystem::path& to, foundation::Error& error) {
  const std::filesystem::path temporary = to.parent_path() / ("." + to.filename().string() + ".new");
  if (files().fileExists(temporary)) files().removeItem(temporary);
  if (!files().copyItem(from, temporary, &error)) return false;
  if (files().synchronizeFile(temporary, &error) && files().replaceItem(temporary, to, &error)) return true;
  files().removeItem(temporary);
  return false;
}

}  // namespace

std::filesystem::path LogbookSwap::activePath() { return foundation::Paths::documents() / "Logbook.sql"; }
std::filesystem::path LogbookSwap::receivedPath() { return foundation::Paths::documents() / "New_Logbook.sql"; }
std::filesystem::path LogbookSwap::backupPath() { return foundation::Paths::documents() / "Backup_Logbook.sql"; }
std::filesystem::path LogbookSwap::tmpPath() { return foundation::Paths::documents() / "Tmp_Logbook.sql"; }

bool LogbookSwap::durableCopy(const std::filesystem::path& from, const std::filesystem::path& to, std::string* failure,
                              bool* diskFull) {
  foundation::Error error;
  if (diskFull) *diskFull = false;
  if (copyDurably(from, to, error)) return true;
  if (failure) *failure = error.description;
  if (diskFull) *diskFull = error.domain == "POSIX" && isNoRoomError(error.code);
  return false;
}

bool LogbookSwap::isNoRoomError(int posixCode) { return posixCode == ENOSPC || posixCode == EFBIG || posixCode == EDQUOT; }

bool LogbookSwap::isAcceptableLogbook(const std::filesystem::path& path, std::string* reason, bool* unavailable) {
  if (unavailable) *unavailable = false;
  // Checked before the version check, which opens the file for writing and updates it.
  if (!LogbookDB::isSafeForeignLogbookAtPath(path, reason, unavailable)) return false;
  LogbookVersionFailure failure = LogbookVersionFailure::None;
  if (!LogbookDB::isValidDatabaseForFileAtPath(path, &failure)) {
    if (failure == LogbookVersionFailure::Unavailable) {
      if (unavailable) *unavailable = true;
      if (reason) *reason = "the logbook could not be read or updated just now";
    } else if (reason) {
      *reason = "not a logbook of a version this application reads";
    }
    return false;
  }
  return true;
}

LogbookSwap::Result LogbookSwap::switchToReceivedLogbook() {
  Result r;
  if (!files().fileExists(receivedPath())) {
    r.outcome = Outcome::NoFile;
    return r;
  }
  std::string reason;
  bool unavailable = false;
  if (!isAcceptableLogbook(receivedPath(), &reason, &unavailable)) {
    // A file that could not be read just now (another program's lock, a full disk) may well be
    // a good logbook, and for the backup the only copy of the user's previous one: it stays.
    if (unavailable) {
      r.failure = reason;
      return r;
    }
    BN_LOG_ERROR("The received logbook was refused: %s", reason.c_str());
    files().removeItem(receivedPath());
    r.outcome = Outcome::NotValid;
    r.failure = reason;
    return r;
  }
  // The active logbook is copied, not moved, to the backup: until the received file is in its
  // place by one rename, "Logbook.sql" stays where it is.
  foundation::Error error;
  if (!copyDurably(activePath(), backupPath(), error)) return failed(error);
  if (!files().replaceItem(receivedPath(), activePath(), &error)) return failed(error);
  r.outcome = Outcome::Succeeded;
  r.activeFileReplaced = true;
  return r;
}

LogbookSwap::Result LogbookSwap::restorePreviousLogbook() {
  Result r;
  if (!files().fileExists(backupPath())) {
    r.outcome = Outcome::NoFile;
    return r;
  }
  std::string reason;
  bool unavailable = false;
  if (!isAcceptableLogbook(backupPath(), &reason, &unavailable)) {
    // A file that could not be read just now (another program's lock, a full disk) may well be
    // a good logbook, and for the backup the only copy of the user's previous one: it stays.
    if (unavailable) {
      r.failure = reason;
      return r;
    }
    BN_LOG_ERROR("The previous logbook was refused: %s", reason.c_str());
    files().removeItem(backupPath());
    r.outcome = Outcome::NotValid;
    r.failure = reason;
    return r;
  }
  if (files().fileExists(tmpPath())) files().removeItem(tmpPath());
  foundation::Error error;
  if (!files().copyItem(activePath(), tmpPath(), &error)) return failed(error);
  if (!files().replaceItem(backupPath(), activePath(), &error)) {
    files().removeItem(tmpPath());
    return failed(error);
  }
  files().removeItem(tmpPath());
  r.outcome = Outcome::Succeeded;
  r.activeFileReplaced = true;
  return r;
}
