// StatementCache: the kept statements of one data-access singleton. A statement of a frequent
// operation is prepared at its first use, handed out again (reset) on every later use, and
// finalised by finalizeStatements() before the logbook file is closed or replaced.
//
// Each source file declares its kept statements as static slots, so new queries need no change
// to a central list:
//
//   namespace { StatementCache::Slot kCountryCount{"SELECT count(ID) FROM Country"}; }
//   ...
//   SQLStatement stmt = DivesData::statementCache().statement(kCountryCount, db);
//   if (!stmt) return std::nullopt;  // a failed prepare keeps nothing; the next use tries again
#pragma once

#include <sqlite3.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "database/SQLStatement.h"

class StatementCache {
public:
  class Slot {
  public:
    explicit constexpr Slot(const char* sql) : sql_(sql) {}
    Slot(const Slot&) = delete;
    Slot& operator=(const Slot&) = delete;
    const char* sql() const { return sql_; }
    bool isPrepared() const { return stmt_ != nullptr; }
    // A caller holds the kept statement now.
    bool isInUse() const { return inUse_; }

  private:
    friend class StatementCache;
    const char* sql_;
    sqlite3_stmt* stmt_ = nullptr;
    bool registered_ = false;
    bool inUse_ = false;
  };

  // The slot's statement on `db`, prepared when the slot is empty (or was prepared on another
  // connection). The returned statement is reset and unbound when it goes away. While it is
  // out, a second request for the slot (a store re-entered from an observer) gets a statement
  // of its own, prepared for that one use: the kept one still holds the first caller's binds.
  SQLStatement statement(Slot& slot, sqlite3* db);
  // The same for a statement made at run time (a table's name in it), kept by its text: for the
  // writes a merge repeats for every record.
  SQLStatement statement(const std::string& sql, sqlite3* db);

  // Finalises every prepared slot and empties it.
  void finalizeStatements();

  // The number of slots holding a prepared statement.
  size_t preparedCount() const;

private:
  std::vector<Slot*> slots_;
  // Slots of their own, each with the text it keeps.
  struct TextSlot {
    explicit TextSlot(std::string text) : sql(std::move(text)), slot(sql.c_str()) {}
    std::string sql;
    Slot slot;
  };
  std::unordered_map<std::string, std::unique_ptr<TextSlot>> textSlots_;
};
