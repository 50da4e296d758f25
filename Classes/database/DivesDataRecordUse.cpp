// What the removals of dive types, equipment, trips, pictures and user-defined fields share: the
// test whether dives still use a record, and the deletion that logs the row's UUID.
#include "database/DivesData.h"

#include "database/SQLStatement.h"

bool DivesData::removeRowLoggingUUID(const char* table, int64_t rowID) {
  std::optional<std::string> uuid;
  if (!deleteRowReadingUUID(commonLogbookDatabaseHandle(), table, rowID, uuid)) return false;
  addToDeletedRecordsUUID(uuid);
  return true;
}

bool DivesData::noDivesUse(const char* countSQL, const char* numbersSQL, int64_t key,
                           std::optional<DiveNumbers>* inUseArray) {
  sqlite3* db = commonLogbookDatabaseHandle();
  SQLStatement count(db, countSQL);
  if (!count) return false;
  count.bindInt64(1, key);
  if (!count.stepRow()) return false;
  if (count.columnInt64(0) == 0) return true;
  if (!inUseArray) return false;
  SQLStatement numbers(db, numbersSQL);
  if (!numbers) return false;
  numbers.bindInt64(1, key);
  DiveNumbers found;
  while (numbers.stepRow()) found.push_back(numbers.columnInt64(0));
  *inUseArray = std::move(found);
  return false;
}
