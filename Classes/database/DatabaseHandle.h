// DatabaseHandle: an owned SQLite connection, closed when the handle goes away.
#pragma once

#include <sqlite3.h>

#include <memory>

struct DatabaseCloser {
  // sqlite3_close_v2: a connection with statements still prepared closes once they are finalised.
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};

using DatabaseHandle = std::unique_ptr<sqlite3, DatabaseCloser>;
