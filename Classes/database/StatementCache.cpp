#include "database/StatementCache.h"

SQLStatement StatementCache::statement(Slot& slot, sqlite3* db) {
  if (!db) return SQLStatement::borrowing(nullptr);
  if (slot.inUse_) return SQLStatement(db, slot.sql_);
  if (slot.stmt_ && sqlite3_db_handle(slot.stmt_) != db) {
    // Kept from a connection that has since been replaced: the old one stays a zombie until
    // this statement goes, so finalise it now.
    sqlite3_finalize(slot.stmt_);
    slot.stmt_ = nullptr;
  }
  if (!slot.stmt_) {
    if (sqlite3_prepare_v2(db, slot.sql_, -1, &slot.stmt_, nullptr) != SQLITE_OK) {
      sqlite3_finalize(slot.stmt_);
      slot.stmt_ = nullptr;
      return SQLStatement::borrowing(nullptr);
    }
    if (!slot.registered_) {
      slots_.push_back(&slot);
      slot.registered_ = true;
    }
  }
  return SQLStatement::borrowing(slot.stmt_, &slot.inUse_);
}

SQLStatement StatementCache::statement(const std::string& sql, sqlite3* db) {
  auto kept = textSlots_.find(sql);
  if (kept == textSlots_.end()) kept = textSlots_.emplace(sql, std::make_unique<TextSlot>(sql)).first;
  return statement(kept->second->slot, db);
}

void StatementCache::finalizeStatements() {
  for (Slot* slot : slots_) {
    if (!slot->stmt_) continue;
    sqlite3_finalize(slot->stmt_);
    slot->stmt_ = nullptr;
  }
}

size_t StatementCache::preparedCount() const {
  size_t n = 0;
  for (const Slot* slot : slots_)
    if (slot->stmt_) ++n;
  return n;
}
