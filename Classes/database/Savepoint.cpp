#include "database/Savepoint.h"

#include <string>

namespace {

bool execute(sqlite3* db, const std::string& sql) { return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK; }

}  // namespace

bool Savepoint::run(sqlite3* db, const char* name, const std::function<bool()>& work, Failure* failure) {
  const std::string savepoint(name);
  if (!db || !execute(db, "SAVEPOINT " + savepoint)) return false;
  if (work() && execute(db, "RELEASE " + savepoint)) return true;
  // The release of the outermost savepoint is the commit, where most of a large group's pages
  // reach the disk: a full disk is often found only there.
  if (failure) *failure = {sqlite3_extended_errcode(db), sqlite3_system_errno(db)};
  execute(db, "ROLLBACK TO " + savepoint);
  execute(db, "RELEASE " + savepoint);
  return false;
}
