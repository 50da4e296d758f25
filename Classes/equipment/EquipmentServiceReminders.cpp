#include "equipment/EquipmentServiceReminders.h"

#include "database/LogbookDB.h"
#include "database/SQLStatement.h"

int64_t EquipmentServiceReminders::countOfEquipmentItemsDueForServiceWithin(int64_t days) {
  sqlite3* db = LogbookDB::commonLogbookDatabaseHandle();
  if (!db) return kCountFailed;
  SQLStatement count(db,
                     "select count(*) FROM Equipment where DateRN is not NULL AND "
                     "date(DateRN) <= date('now', 'localtime', '+' || ? || ' day')");
  if (!count) return kCountFailed;
  count.bindInt64(1, days);
  if (!count.stepRow()) return kCountFailed;
  return count.columnOptionalInt64(0).value_or(0);
}
