#include "database/ProfilePresence.h"

#include <string>

#include "database/SQLStatement.h"

namespace {

thread_local ProfilePresence* tScanPresence = nullptr;

void profilePresentFunction(sqlite3_context* context, int, sqlite3_value** argv) {
  const int64_t rowID = sqlite3_value_int64(argv[0]);
  const int64_t marker = sqlite3_value_int64(argv[1]);
  sqlite3* db = sqlite3_context_db_handle(context);
  std::optional<bool> present;
  if (tScanPresence && tScanPresence->database() == db) {
    present = tScanPresence->hasProfile(rowID, marker);
  } else {
    ProfilePresence own(db);
    present = own.hasProfile(rowID, marker);
  }
  if (present)
    sqlite3_result_int(context, *present ? 1 : 0);
  else
    sqlite3_result_null(context);
}

}  // namespace

bool ProfilePresence::registerFunction(sqlite3* db) {
  // Not deterministic: the answer is the row's, which the arguments only name.
  return sqlite3_create_function(db, "profile_present", 2, SQLITE_UTF8 | SQLITE_DIRECTONLY, nullptr,
                                 profilePresentFunction, nullptr, nullptr) == SQLITE_OK;
}

ProfilePresence::Scan::Scan(ProfilePresence& presence) : previous_(tScanPresence) { tScanPresence = &presence; }

ProfilePresence::Scan::~Scan() { tScanPresence = previous_; }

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
