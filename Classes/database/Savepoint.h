// Savepoint: runs a group of writes all or nothing. A savepoint rather than BEGIN, so that the
// group nests inside a transaction the caller may hold.
#pragma once

#include <sqlite3.h>

#include <functional>

class Savepoint {
public:
  // Runs `work` inside the savepoint `name` (a fixed identifier): its writes stay only when it
  // answers true and the savepoint is released; otherwise every one of them is rolled back.
  // What made a run fail, taken before the rollback answers codes of its own: SQLite's extended
  // result code and the system's errno of the work's last statement or of the release.
  struct Failure {
    int code = SQLITE_OK;
    int systemErrno = 0;
  };
  static bool run(sqlite3* db, const char* name, const std::function<bool()>& work, Failure* failure = nullptr);
};
