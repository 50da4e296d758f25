#include "database/Savepoint.h"

#include <string>

namespace {

bool execute(sqlite3* db, const std::string& sql) { return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK; }

}  // namespace

bool Savepoint::run(sqlite3* db, const char* name, const std::function<bool()>& work) {
  const std::string savepoint(name);
  if (!db || !execute(db, "SAVEPOINT " + savepoint)) return false;
  if (work() && execute(db, "RELEASE " + savepoint)) return true;
  execute(db, "ROLLBACK TO " + savepoint);
  execute(db, "RELEASE " + savepoint);
  return false;
}
