// The dive-type operations of DivesData: the list in the user's order, the types of a dive's id
// list, insert and rename, the reorder in one transaction, and removal while no dive uses it.
#include "database/DivesData.h"

#include <algorithm>
#include <limits>

#include "database/DiveTypeItem.h"
#include "database/IdListText.h"
#include "database/SQLStatement.h"
#include "Platform/foundation/Log.h"
#include "Platform/foundation/UUID.h"

namespace {

// The reorder's transaction statements, kept from their first use.
StatementCache::Slot kBegin{"BEGIN"};
StatementCache::Slot kCommit{"COMMIT"};
StatementCache::Slot kRollback{"ROLLBACK"};

constexpr const char* kTypeColumns = "SELECT ID, ifnull(Typename, ''), SortOrd FROM Divetype";

std::optional<DivesData::DiveTypeList> typesOfQuery(sqlite3* db, const std::string& sql) {
  SQLStatement rows(db, sql);
  if (!rows) return std::nullopt;
  DivesData::DiveTypeList types;
  while (rows.stepRow()) {
    auto type = std::make_shared<DiveTypeItem>(rows.columnInt64(0));
    type->setName(rows.columnString(1));
    type->setSortOrder(static_cast<int32_t>(rows.columnInt64(2)));
    type->setDirty(false);
    types.push_back(std::move(type));
  }
  return types;
}

}  // namespace

std::optional<DivesData::DiveTypeList> DivesData::diveTypeItems() {
  return typesOfQuery(commonLogbookDatabaseHandle(), std::string(kTypeColumns) + " ORDER BY SortOrd ASC");
}

std::optional<DivesData::DiveTypeList> DivesData::diveTypeListForDiveTypeString(const std::optional<std::string>& list) {
  std::optional<std::string> ids = benthar::database::sqlInListForIdList(list);
  if (!ids) return std::nullopt;
  // The ids are numbers written here, so they can stand in the statement's text.
  return typesOfQuery(commonLogbookDatabaseHandle(),
                      std::string(kTypeColumns) + " WHERE ID IN (" + *ids + ") ORDER BY SortOrd ASC");
}

int32_t DivesData::sortOrderAtEndForDiveType() {
  SQLStatement query(commonLogbookDatabaseHandle(), "SELECT max(SortOrd) from Divetype");
  if (!query || !query.stepRow() || query.columnIsNull(0)) return 0;
  return static_cast<int32_t>(query.columnInt64(0) + 1);
}

bool DivesData::updateDiveTypeItem(const std::shared_ptr<DiveTypeItem>& typePtr) {
  DiveTypeItem& type = *typePtr;
  if (!type.dirty()) return true;
  sqlite3* db = commonLogbookDatabaseHandle();
  if (!db) return false;
  // Every statement is done with before an observer hears of the record, since an observer may
  // store another one.
  if (type.primaryKey() < 0) {
    const int32_t order = sortOrderAtEndForDiveType();
    {
      SQLStatement insert(db, "INSERT INTO Divetype (Typename, SortOrd, UUID, Updated) VALUES(?, ?, ?, ?)");
      if (!insert) return false;
      insert.bindText(1, type.name());
      insert.bindInt64(2, int64_t{order});
      insert.bindText(3, foundation::newUUIDString());
      insert.bindText(4, timeStampString());
      if (!insert.stepDone()) return false;
    }
    type.setSortOrder(order);
    type.setPrimaryKey(sqlite3_last_insert_rowid(db));
    type.setDirty(false);
    postOnMainThread(DiveTypeItemAddedNotification, typePtr);
    return true;
  }
  {
    SQLStatement rename(db, "UPDATE Divetype SET Typename=?, Updated=? WHERE ROWID=?");
    if (!rename) return false;
    rename.bindText(1, type.name());
    rename.bindText(2, timeStampString());
    rename.bindInt64(3, type.primaryKey());
    // Observers refresh from the record, so they hear of a rename only once it is stored.
    if (!rename.stepDone()) return false;
  }
  type.setDirty(false);
  postOnMainThread(DiveTypeItemChangedNotification, typePtr);
  return true;
}

bool DivesData::updateDiveTypeItemsSortOrder(const DiveTypeList& items, size_t from, size_t to) {
  const size_t low = std::min(from, to);
  const size_t high = std::max(from, to);
  if (high >= items.size()) return false;
  sqlite3* db = commonLogbookDatabaseHandle();
  if (!db) return false;
  bool committed = false;
  {
    // The transaction's statements are done with before observers hear of the new order.
    SQLStatement begin = statementCache().statement(kBegin, db);
    SQLStatement commit = statementCache().statement(kCommit, db);
    SQLStatement rollback = statementCache().statement(kRollback, db);
    SQLStatement update(db, "UPDATE Divetype SET SortOrd=?, Updated=? WHERE ROWID=?");
    if (!begin || !commit || !rollback || !update) return false;
    if (!begin.stepDone()) return false;

    int32_t next = std::numeric_limits<int32_t>::max();
    std::vector<int32_t> oldOrders;
    for (size_t i = low; i <= high; ++i) {
      oldOrders.push_back(items[i]->sortOrder());
      next = std::min(next, items[i]->sortOrder());
    }
    bool allWritten = true;
    for (size_t i = low; i <= high && allWritten; ++i, ++next) {
      update.bindInt64(1, int64_t{next});
      update.bindText(2, timeStampString());
      update.bindInt64(3, items[i]->primaryKey());
      allWritten = update.stepDone();
      update.reset();
      if (allWritten) items[i]->setSortOrder(next);
    }
    committed = allWritten && commit.stepDone();
    if (!committed) {
      if (!rollback.stepDone())
        BN_LOG_ERROR("Failed to update the possitions in the database with message '%s'.", sqlite3_errmsg(db));
      // The rows keep their old orders, so the records must too, or the next move starts from
      // orders the table never held.
      for (size_t i = low; i <= high; ++i) items[i]->setSortOrder(oldOrders[i - low]);
    }
  }
  if (committed) postOnMainThread(foundation::Notification{DiveTypeItemChangedNotification, nullptr, nullptr, {}});
  return committed;
}

bool DivesData::removeDiveTypeItem(const std::shared_ptr<DiveTypeItem>& typePtr, std::optional<DiveNumbers>* inUseArray) {
  if (inUseArray) inUseArray->reset();
  if (typePtr->primaryKey() < 0) return true;
  if (!noDivesUse("SELECT count(ID) FROM Logbook WHERE contains(?, Divetype)",
                  "SELECT Number FROM Logbook WHERE contains(?, Divetype)", typePtr->primaryKey(), inUseArray))
    return false;
  if (!forciblyRemoveDiveTypeItem(*typePtr)) return false;
  postOnMainThread(DiveTypeItemRemovedNotification, typePtr);
  return true;
}

bool DivesData::forciblyRemoveDiveTypeItem(const DiveTypeItem& type) {
  return removeRowLoggingUUID("Divetype", type.primaryKey());
}
