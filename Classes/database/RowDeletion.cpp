#include "database/RowDeletion.h"

#include "database/LogbookDB.h"
#include "database/SQLStatement.h"

bool RowDeletion::deleteRowLoggingUUID(LogbookDB& owner, int64_t primaryKey, const char* deleteSQL,
                                       const char* selectUUIDSQL) {
  sqlite3* db = LogbookDB::commonLogbookDatabaseHandle();
  if (!db) return false;
  SQLStatement remove(db, deleteSQL);
  SQLStatement selectUUID(db, selectUUIDSQL);
  if (!remove || !selectUUID) return false;
  selectUUID.bindInt64(1, primaryKey);
  std::optional<std::string> uuid;
  if (selectUUID.stepRow()) uuid = selectUUID.columnText(0);
  remove.bindInt64(1, primaryKey);
  if (!remove.stepDone()) return false;
  owner.addToDeletedRecordsUUID(uuid);
  return true;
}
