// LogbookDB: the logbook's identity and last synchronisation, the deleted-record log, the
// change lists and the writes that give a row its counterpart's identity and time stamp.
#include "database/LogbookDB.h"

#include <string_view>

#include "database/BNDateFormatter.h"
#include "database/DivesData.h"
#include "database/SQLStatement.h"
#include "Platform/foundation/Log.h"

// --- Logbook identity and last synchronisation -----------------------------------------------

std::optional<std::string> LogbookDB::getLogbookUUID() {
  sqlite3* db = commonLogbookDatabaseHandle();
  if (!db) return std::nullopt;
  return getLogbookUUIDForDatabase(db);
}

std::optional<std::string> LogbookDB::getLogbookUUIDForDatabase(sqlite3* db) {
  SQLStatement select(db, "SELECT UUID FROM DBInfo WHERE ROWID=1");
  if (!select || !select.stepRow()) return std::nullopt;
  return select.columnText(0);
}

bool LogbookDB::setLastSyncTimeStamp() {
  SQLStatement update(commonLogbookDatabaseHandle(), "UPDATE DBInfo SET LastChange=? WHERE ROWID=1");
  if (!update) return false;
  update.bindText(1, extendedTimeStampString());
  return update.stepDone();
}

std::optional<foundation::Date> LogbookDB::getLastSyncTimeStamp() {
  sqlite3* db = commonLogbookDatabaseHandle();
  if (!db) return std::nullopt;
  return getLastSyncTimeStampForDatabase(db);
}

std::optional<foundation::Date> LogbookDB::getLastSyncTimeStampForDatabase(sqlite3* db) {
  SQLStatement select(db, "SELECT LastChange FROM DBInfo WHERE ROWID=1");
  if (!select || !select.stepRow()) return std::nullopt;
  std::optional<std::string> text = select.columnText(0);
  if (!text) return std::nullopt;
  if (auto date = extendedTimeStampFormatter().dateFromString(*text)) return date;
  return timeStampFormatter().dateFromString(*text);
}

// --- Deleted-record log ----------------------------------------------------------------------

namespace {
constexpr const char* kLogDeletionSQL = "INSERT OR IGNORE INTO DeletedRecords (UUID, Updated) VALUES(?, ?)";
StatementCache::Slot kLogDeletion{kLogDeletionSQL};
}

bool LogbookDB::addToDeletedRecordsUUID(const std::optional<std::string>& uuid) {
  if (!uuid) return commonLogbookDatabaseHandle() != nullptr;
  return addToDeletedRecordsUUIDs({*uuid});
}

bool LogbookDB::addToDeletedRecordsUUIDs(const std::vector<std::string>& uuids) {
  sqlite3* db = commonLogbookDatabaseHandle();
  if (!db) return false;
  if (uuids.empty()) return true;
  SQLStatement insert = DivesData::statementCache().statement(kLogDeletion, db);
  if (!insert) return false;
  const std::string stamp = timeStampString();
  bool allLogged = true;
  for (const std::string& uuid : uuids) {
    insert.bindText(1, uuid);
    insert.bindText(2, stamp);
    if (!insert.stepDone()) allLogged = false;
    insert.reset();
  }
  return allLogged;
}

bool LogbookDB::addDeletedRecords(const std::vector<std::shared_ptr<BNDeletedRecordItem>>& items) {
  SQLStatement insert = DivesData::statementCache().statement(kLogDeletion, commonLogbookDatabaseHandle());
  if (!insert) return false;
  bool allLogged = true;
  for (const auto& item : items) {
    if (!item || !item->UUID()) continue;
    insert.bindText(1, *item->UUID());
    insert.bindText(2, timeStampStringForDate(item->updated()));
    if (!insert.stepDone()) allLogged = false;
    insert.reset();
  }
  return allLogged;
}

bool LogbookDB::deletedRecordsContains(const std::string& uuid) {
  SQLStatement select(commonLogbookDatabaseHandle(), "SELECT ID FROM DeletedRecords WHERE UUID=?");
  if (!select) return false;
  select.bindText(1, uuid);
  return select.stepRow() && !select.columnIsNull(0);
}

// --- Change lists and counterpart writes -----------------------------------------------------

std::optional<BNMergeChangeList> LogbookDB::readChangeList(SQLStatement& select, TableType tableType) {
  sqlite3_stmt* row = select.get();
  auto text = [row](int column) {
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
    return t ? std::optional<std::string_view>(std::in_place, t, static_cast<size_t>(sqlite3_column_bytes(row, column)))
             : std::nullopt;
  };
  BNMergeChangeList list(tableType);
  int rc;
  while ((rc = select.step()) == SQLITE_ROW) {
    std::optional<foundation::Date> updated;
    if (std::optional<std::string_view> stamp = text(1)) updated = dateFromTimeStampString(*stamp);
    std::optional<std::string_view> uuid = text(2);
    // A text SQLite could not hand out reads as the empty one, as every column read does.
    if (!uuid && sqlite3_column_type(row, 2) != SQLITE_NULL) uuid.emplace();
    list.add(sqlite3_column_int64(row, 0), updated, uuid);
  }
  if (rc != SQLITE_DONE) return std::nullopt;
  return list;
}

std::optional<std::string> LogbookDB::changeListSQLForTableType(TableType tableType) {
  std::optional<const char*> table = sqlTableNameForTableType(tableType);
  if (!table) return std::nullopt;
  const std::string name = *table;
  const std::string key = tableType == TableType::DBInfo ? "ROWID" : "ID";
  return "SELECT " + key + ", Updated, UUID FROM " + name + " ORDER BY " + name + "." + key + " ASC";
}

std::optional<BNMergeChangeList> LogbookDB::changeListOfStatement(TableType tableType, const std::string& statementSQL) {
  SQLStatement select(commonLogbookDatabaseHandle(), statementSQL);
  if (!select) return std::nullopt;
  std::optional<BNMergeChangeList> list = readChangeList(select, tableType);
  // A read that broke off (a damaged page) is no change list: the records it missed would pass
  // for records this logbook does not have.
  if (!list)
    BN_LOG_ERROR("Failed to read the changes of %s with message '%s'.", statementSQL.c_str(),
                 sqlite3_errmsg(commonLogbookDatabaseHandle()));
  return list;
}

std::unique_ptr<BNMergeUpdatedList> LogbookDB::newUpdatedListByKey(TableType tableType, const std::string& statementSQL) {
  std::optional<BNMergeChangeList> list = changeListOfStatement(tableType, statementSQL);
  return list ? list->updatedList() : nullptr;
}

std::optional<BNMergeChangeList> LogbookDB::changeListForTableType(TableType tableType) {
  std::optional<std::string> sql = changeListSQLForTableType(tableType);
  if (!sql) return std::nullopt;
  return changeListOfStatement(tableType, *sql);
}

std::unique_ptr<BNMergeUpdatedList> LogbookDB::newChangeListForTableType(TableType tableType) {
  std::optional<BNMergeChangeList> list = changeListForTableType(tableType);
  return list ? list->updatedList() : nullptr;
}

bool LogbookDB::updateTableType(TableType tableType, int64_t primaryKey, const std::optional<std::string>& uuid,
                                std::optional<foundation::Date> timeStamp) {
  // The information row keeps the logbook's own identity.
  if (tableType == TableType::DBInfo) return false;
  std::optional<const char*> table = sqlTableNameForTableType(tableType);
  if (!table) return false;
  SQLStatement update = DivesData::statementCache().statement(
      std::string("UPDATE ") + *table + " SET UUID=?, Updated=? WHERE ROWID=?", commonLogbookDatabaseHandle());
  if (!update) return false;
  update.bindText(1, uuid);
  update.bindText(2, timeStampStringForDate(timeStamp));
  update.bindInt64(3, primaryKey);
  return update.stepDone();
}

bool LogbookDB::updateTableType(TableType tableType, int64_t primaryKey, std::optional<foundation::Date> timeStamp) {
  std::optional<const char*> table = sqlTableNameForTableType(tableType);
  if (!table) return false;
  SQLStatement update = DivesData::statementCache().statement(
      std::string("UPDATE ") + *table + " SET Updated=? WHERE ROWID=?", commonLogbookDatabaseHandle());
  if (!update) return false;
  update.bindText(1, timeStampStringForDate(timeStamp));
  update.bindInt64(2, primaryKey);
  return update.stepDone();
}
