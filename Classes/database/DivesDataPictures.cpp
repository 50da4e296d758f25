// The picture and user-defined field operations of DivesData. No screen shows these rows; the
// merge of two logbooks stores and deletes them through these operations.
#include "database/DivesData.h"

#include "database/PictureItem.h"
#include "database/SQLStatement.h"
#include "database/UserdefinedFieldsItem.h"
#include "Platform/foundation/UUID.h"

namespace {

// Inserts the row of a new picture or field record (LogID, UUID and Updated only, completed by
// the update that follows) and gives the record its row id.
template <class Record>
bool insertRowIfNew(sqlite3* db, const char* sql, Record& record) {
  if (record.primaryKey() >= 0) return true;
  SQLStatement insert(db, sql);
  if (!insert) return false;
  insert.bindInt64(1, record.logbookID());
  insert.bindText(2, foundation::newUUIDString());
  insert.bindText(3, LogbookDB::timeStampString());
  if (!insert.stepDone()) return false;
  record.setPrimaryKey(sqlite3_last_insert_rowid(db));
  return true;
}

// A column name as an SQL identifier: the names come from the file, so they are quoted and
// any quote inside doubled, whatever characters they hold.
std::string quotedIdentifier(const std::string& name) {
  std::string quoted = "\"";
  for (char c : name) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

}  // namespace

bool DivesData::updatePictureItem(PictureItem& picture) {
  if (!picture.dirty()) return true;
  sqlite3* db = commonLogbookDatabaseHandle();
  if (!db) return false;
  if (!insertRowIfNew(db, "INSERT INTO Pictures (LogID, UUID, Updated) VALUES(?, ?, ?)", picture)) return false;
  SQLStatement update(db, "UPDATE Pictures SET LogID=?, Path=?, Description=?, Graphic=?, Updated=? WHERE ID=?");
  if (!update) return false;
  update.bindInt64(1, picture.logbookID());
  update.bindText(2, picture.pictureURL());
  update.bindText(3, picture.pictureDescription());
  if (picture.graphic())
    update.bindBlob(4, *picture.graphic());
  else
    update.bindNull(4);
  update.bindText(5, timeStampString());
  update.bindInt64(6, picture.primaryKey());
  if (!update.stepDone()) return false;
  picture.setDirty(false);
  return true;
}

bool DivesData::removePictureItem(const PictureItem& picture) {
  if (picture.primaryKey() < 0) return true;
  return removeRowLoggingUUID("Pictures", picture.primaryKey());
}

std::optional<std::vector<std::string>> DivesData::userdefinedFieldColumnNames() {
  SQLStatement columns(commonLogbookDatabaseHandle(), "SELECT * FROM Userdefined LIMIT 1");
  if (!columns) return std::nullopt;
  constexpr int kFirstField = 2;  // after ID and LogID
  std::vector<std::string> names;
  const bool hasAllFields = sqlite3_column_count(columns.get()) >= kFirstField + UserdefinedFieldsItem::kFieldCount;
  for (int i = 0; i < UserdefinedFieldsItem::kFieldCount; ++i) {
    const char* name = hasAllFields ? sqlite3_column_name(columns.get(), kFirstField + i) : nullptr;
    names.push_back(name ? std::string(name) : "Field" + std::to_string(i + 1));
  }
  return names;
}

bool DivesData::updateUserdefinedFieldsItem(UserdefinedFieldsItem& fields) {
  if (!fields.dirty()) return true;
  sqlite3* db = commonLogbookDatabaseHandle();
  if (!db) return false;
  if (!insertRowIfNew(db, "INSERT INTO Userdefined (LogID, UUID, Updated) VALUES(?, ?, ?)", fields)) return false;
  std::optional<std::vector<std::string>> names = userdefinedFieldColumnNames();
  if (!names) return false;
  std::string sql = "UPDATE Userdefined SET LogID=?, ";
  for (const std::string& name : *names) sql += quotedIdentifier(name) + "=?, ";
  sql += "Updated=? WHERE ID=?";
  SQLStatement update(db, sql);
  if (!update) return false;
  update.bindInt64(1, fields.logbookID());
  for (int i = 1; i <= UserdefinedFieldsItem::kFieldCount; ++i) update.bindText(1 + i, fields.field(i));
  update.bindText(UserdefinedFieldsItem::kFieldCount + 2, timeStampString());
  update.bindInt64(UserdefinedFieldsItem::kFieldCount + 3, fields.primaryKey());
  if (!update.stepDone()) return false;
  fields.setDirty(false);
  return true;
}

bool DivesData::removeUserdefinedFieldsItem(const UserdefinedFieldsItem& fields) {
  if (fields.primaryKey() < 0) return true;
  return removeRowLoggingUUID("Userdefined", fields.primaryKey());
}
