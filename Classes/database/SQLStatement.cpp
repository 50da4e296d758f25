#include "database/SQLStatement.h"

#include "database/DamagedLogbook.h"

SQLStatement::SQLStatement(sqlite3* db, const std::string& sql) {
  if (!db) return;
  if (sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &stmt_, nullptr) != SQLITE_OK) {
    sqlite3_finalize(stmt_);
    stmt_ = nullptr;
  }
}

SQLStatement SQLStatement::borrowing(sqlite3_stmt* kept, bool* inUse) {
  SQLStatement borrowed(kept, false);
  if (kept && inUse) {
    *inUse = true;
    borrowed.inUse_ = inUse;
  }
  return borrowed;
}

SQLStatement::~SQLStatement() {
  if (!stmt_) return;
  if (owned_) {
    sqlite3_finalize(stmt_);
    return;
  }
  sqlite3_reset(stmt_);
  sqlite3_clear_bindings(stmt_);
  if (inUse_) *inUse_ = false;
}

SQLStatement::SQLStatement(SQLStatement&& other) noexcept
    : stmt_(other.stmt_), owned_(other.owned_), inUse_(other.inUse_) {
  other.stmt_ = nullptr;
  other.inUse_ = nullptr;
}

void SQLStatement::bindInt64(int index, int64_t value) { sqlite3_bind_int64(stmt_, index, value); }

void SQLStatement::bindInt64(int index, std::optional<int64_t> value) {
  if (!value) return bindNull(index);
  bindInt64(index, *value);
}

void SQLStatement::bindDouble(int index, double value) { sqlite3_bind_double(stmt_, index, value); }

void SQLStatement::bindDouble(int index, std::optional<double> value) {
  if (!value) return bindNull(index);
  bindDouble(index, *value);
}

void SQLStatement::bindText(int index, const std::string& value) {
  sqlite3_bind_text64(stmt_, index, value.data(), value.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

void SQLStatement::bindText(int index, const std::optional<std::string>& value) {
  if (!value) return bindNull(index);
  bindText(index, *value);
}

void SQLStatement::bindBlob(int index, const std::vector<uint8_t>& value) {
  // An empty vector still binds a (zero-length) blob rather than NULL.
  static const uint8_t empty = 0;
  sqlite3_bind_blob64(stmt_, index, value.empty() ? &empty : value.data(), value.size(), SQLITE_TRANSIENT);
}

void SQLStatement::bindBlob(int index, const std::optional<std::vector<uint8_t>>& value) {
  if (!value) return bindNull(index);
  bindBlob(index, *value);
}

void SQLStatement::bindNull(int index) { sqlite3_bind_null(stmt_, index); }

int SQLStatement::step() {
  if (!stmt_) return SQLITE_MISUSE;
  const int rc = sqlite3_step(stmt_);
  // A damaged page of the active logbook, found by whichever read: nothing is written into the
  // file from then on.
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
    sqlite3* db = sqlite3_db_handle(stmt_);
    DamagedLogbook::noteDamage(db, sqlite3_extended_errcode(db), sqlite3_errmsg(db));
  }
  return rc;
}

void SQLStatement::reset() {
  if (stmt_) sqlite3_reset(stmt_);
}

bool SQLStatement::columnIsNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }

int64_t SQLStatement::columnInt64(int column) const { return sqlite3_column_int64(stmt_, column); }

double SQLStatement::columnDouble(int column) const { return sqlite3_column_double(stmt_, column); }

std::optional<std::string> SQLStatement::columnText(int column) const {
  if (columnIsNull(column)) return std::nullopt;
  return columnString(column);
}

std::optional<int64_t> SQLStatement::columnOptionalInt64(int column) const {
  if (columnIsNull(column)) return std::nullopt;
  return columnInt64(column);
}

std::optional<double> SQLStatement::columnOptionalDouble(int column) const {
  if (columnIsNull(column)) return std::nullopt;
  return columnDouble(column);
}

std::string SQLStatement::columnString(int column) const {
  const unsigned char* text = sqlite3_column_text(stmt_, column);
  if (!text) return {};
  return std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(sqlite3_column_bytes(stmt_, column)));
}

std::optional<std::vector<uint8_t>> SQLStatement::columnBlob(int column) const {
  if (columnIsNull(column)) return std::nullopt;
  const auto* bytes = static_cast<const uint8_t*>(sqlite3_column_blob(stmt_, column));
  int size = sqlite3_column_bytes(stmt_, column);
  if (!bytes || size <= 0) return std::vector<uint8_t>{};
  return std::vector<uint8_t>(bytes, bytes + size);
}
