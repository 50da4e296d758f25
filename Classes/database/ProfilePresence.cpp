#include "database/ProfilePresence.h"

#include <string>

#include "database/SQLStatement.h"

ProfilePresence::~ProfilePresence() {
  if (blob_) sqlite3_blob_close(blob_);
}

std::optional<bool> ProfilePresence::hasProfile(int64_t rowID, int64_t marker) {
  if (marker != -1) return marker != 0;
  if (blob_ && sqlite3_blob_reopen(blob_, rowID) != SQLITE_OK) {
    // A handle that failed to move is aborted for good.
    sqlite3_blob_close(blob_);
    blob_ = nullptr;
  }
  if (!blob_ && sqlite3_blob_open(db_, schema_, "Logbook", "Profile", rowID, 0, &blob_) != SQLITE_OK) {
    if (blob_) sqlite3_blob_close(blob_);
    blob_ = nullptr;
    // The row changed under the caller, or the handle cannot be had: the text itself tells.
    SQLStatement row(db_, std::string("SELECT length(Profile) FROM \"") + schema_ + "\".Logbook WHERE ROWID=?");
    if (!row) return std::nullopt;
    row.bindInt64(1, rowID);
    if (!row.stepRow()) return std::nullopt;
    return row.columnInt64(0) != 0;
  }
  return sqlite3_blob_bytes(blob_) > 0;
}
