// SQLStatement: one prepared statement with typed binds and column reads. It either owns the
// statement (prepared for one call, finalised when it goes away) or borrows a kept statement
// (reset and unbound when it goes away, so the cache can hand it out again).
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class SQLStatement {
public:
  // Prepares `sql` on `db` (a null db prepares nothing); test isPrepared() before use.
  SQLStatement(sqlite3* db, const std::string& sql);
  // Borrows a statement kept elsewhere; a null statement gives an unprepared SQLStatement.
  // `inUse`, when given, is set while the statement is borrowed and cleared once it has been
  // reset and unbound on the way back.
  static SQLStatement borrowing(sqlite3_stmt* kept, bool* inUse = nullptr);

  ~SQLStatement();
  SQLStatement(SQLStatement&& other) noexcept;
  SQLStatement& operator=(SQLStatement&&) = delete;
  SQLStatement(const SQLStatement&) = delete;
  SQLStatement& operator=(const SQLStatement&) = delete;

  bool isPrepared() const { return stmt_ != nullptr; }
  explicit operator bool() const { return isPrepared(); }
  sqlite3_stmt* get() const { return stmt_; }

  // Binds, with 1-based indexes as SQLite counts them. A missing optional binds NULL.
  void bindInt64(int index, int64_t value);
  void bindInt64(int index, std::optional<int64_t> value);
  void bindDouble(int index, double value);
  void bindDouble(int index, std::optional<double> value);
  void bindText(int index, const std::string& value);
  void bindText(int index, const std::optional<std::string>& value);
  void bindBlob(int index, const std::vector<uint8_t>& value);
  void bindBlob(int index, const std::optional<std::vector<uint8_t>>& value);
  void bindNull(int index);

  // Steps once and answers SQLite's result code.
  int step();
  // Steps once; true when a row came back.
  bool stepRow() { return step() == SQLITE_ROW; }
  // Steps once; true when the statement ran to completion.
  bool stepDone() { return step() == SQLITE_DONE; }
  // Makes the statement ready to run again with new binds.
  void reset();

  // Column reads, 0-based as SQLite counts them.
  bool columnIsNull(int column) const;
  int64_t columnInt64(int column) const;
  double columnDouble(int column) const;
  // NULL reads as nothing.
  std::optional<std::string> columnText(int column) const;
  std::optional<int64_t> columnOptionalInt64(int column) const;
  std::optional<double> columnOptionalDouble(int column) const;
  // NULL reads as the empty text.
  std::string columnString(int column) const;
  std::optional<std::vector<uint8_t>> columnBlob(int column) const;

private:
  SQLStatement(sqlite3_stmt* stmt, bool owned) : stmt_(stmt), owned_(owned) {}
  sqlite3_stmt* stmt_ = nullptr;
  bool owned_ = true;
  bool* inUse_ = nullptr;
};
