// ReadTransaction: one read transaction over the statements run on the shared logbook
// connection while it lives, so that they see one state of the file and take its lock once.
// Inside a transaction the caller holds, the statements simply join it.
#pragma once

#include <sqlite3.h>

class ReadTransaction {
public:
  explicit ReadTransaction(sqlite3* db);
  ~ReadTransaction();
  ReadTransaction(const ReadTransaction&) = delete;
  ReadTransaction& operator=(const ReadTransaction&) = delete;

  // False when the connection held no transaction and none could be begun.
  bool held() const { return held_; }

private:
  sqlite3* db_;
  bool own_ = false;
  bool held_ = true;
};
