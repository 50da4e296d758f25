// The tank operations of DivesData: a dive's further tanks, one Tank row each.
#include "database/DivesData.h"

#include "database/SQLStatement.h"
#include "database/TankItem.h"
#include "Platform/foundation/UUID.h"

bool DivesData::loadDataForTankItem(TankItem& tank) {
  SQLStatement row(commonLogbookDatabaseHandle(),
                   "SELECT ID, LogID, TankID, SortOrd, Tanktype, Tanksize, PresS, PresE, PresW, O2, He, DblTank, "
                   "SupplyType, MinPPO2, MaxPPO2 FROM Tank WHERE ID=?");
  if (!row) return false;
  row.bindInt64(1, tank.primaryKey());
  if (!row.stepRow()) return true;
  tank.setLogbookID(row.columnInt64(1));
  tank.setTankID(row.columnInt64(2));
  tank.setSortOrder(static_cast<int32_t>(row.columnInt64(3)));
  tank.setTankType(static_cast<TankType>(row.columnInt64(4)));
  // A NULL measurement leaves what the record already holds.
  auto setIfPresent = [&](int column, void (TankItem::*set)(std::optional<double>)) {
    if (!row.columnIsNull(column)) (tank.*set)(row.columnDouble(column));
  };
  setIfPresent(5, &TankItem::setTankSize);
  setIfPresent(6, &TankItem::setStartPressure);
  setIfPresent(7, &TankItem::setEndingPressure);
  setIfPresent(8, &TankItem::setWorkingPressure);
  setIfPresent(9, &TankItem::setPercentO2);
  setIfPresent(10, &TankItem::setPercentHe);
  tank.setDoubleTanks(row.columnInt64(11) != 0);
  tank.setSupplyType(static_cast<SupplyType>(row.columnInt64(12)));
  setIfPresent(13, &TankItem::setMinPPO2);
  setIfPresent(14, &TankItem::setMaxPPO2);
  tank.setDirty(false);
  return true;
}

bool DivesData::updateTankItem(const std::shared_ptr<TankItem>& tankPtr) {
  TankItem& tank = *tankPtr;
  if (!tank.dirty()) return true;
  sqlite3* db = commonLogbookDatabaseHandle();
  if (!db) return false;
  bool inserted = false;
  if (tank.primaryKey() < 0) {
    static StatementCache::Slot kTankInsert{"INSERT INTO Tank (LogID, TankID, UUID, Updated) VALUES(?, ?, ?, ?)"};
    SQLStatement insert = statementCache().statement(kTankInsert, db);
    if (!insert) return false;
    insert.bindInt64(1, tank.logbookID());
    insert.bindInt64(2, tank.tankID());
    insert.bindText(3, foundation::newUUIDString());
    insert.bindText(4, timeStampString());
    if (!insert.stepDone()) return false;
    tank.setPrimaryKey(sqlite3_last_insert_rowid(db));
    inserted = true;
  }
  {
    static StatementCache::Slot kTankUpdate{
        "UPDATE Tank SET LogID=?, TankID=?, SortOrd=?, Tanktype=?, Tanksize=?,     PresS=?, PresE=?, "
        "PresW=?, O2=?, He=?, DblTank=?, SupplyType=?, MinPPO2=?, MaxPPO2=?, Updated=? WHERE ID=?"};
    SQLStatement update = statementCache().statement(kTankUpdate, db);
    if (!update) return false;
    update.bindInt64(1, tank.logbookID());
    update.bindInt64(2, tank.tankID());
    update.bindInt64(3, int64_t{tank.sortOrder()});
    update.bindInt64(4, int64_t{tank.tankType()});
    update.bindDouble(5, tank.tankSize());
    update.bindDouble(6, tank.startPressure());
    update.bindDouble(7, tank.endingPressure());
    update.bindDouble(8, tank.workingPressure());
    update.bindDouble(9, tank.percentO2());
    update.bindDouble(10, tank.percentHe());
    update.bindInt64(11, int64_t{tank.doubleTanks()});
    update.bindInt64(12, int64_t{tank.supplyType()});
    update.bindDouble(13, tank.minPPO2());
    update.bindDouble(14, tank.maxPPO2());
    update.bindText(15, timeStampString());
    update.bindInt64(16, tank.primaryKey());
    if (!update.stepDone()) return false;
  }
  tank.setDirty(false);
  postOnMainThread(inserted ? TankItemAddedNotification : TankItemChangedNotification, tankPtr);
  return true;
}

bool DivesData::removeTankItem(const std::shared_ptr<TankItem>& tankPtr) {
  TankItem& tank = *tankPtr;
  if (tank.primaryKey() < 0) return true;
  std::optional<std::string> uuid;
  if (!deleteRowReadingUUID(commonLogbookDatabaseHandle(), "Tank", tank.primaryKey(), uuid)) return false;
  addToDeletedRecordsUUID(uuid);
  postOnMainThread(TankItemRemovedNotification, tankPtr);
  return true;
}

bool DivesData::deleteRowReadingUUID(sqlite3* db, const char* table, int64_t rowID, std::optional<std::string>& uuid) {
  SQLStatement remove(db, std::string("DELETE FROM ") + table + " WHERE ROWID=?");
  SQLStatement select(db, std::string("SELECT UUID FROM ") + table + " WHERE ROWID=?");
  if (!remove || !select) return false;
  select.bindInt64(1, rowID);
  uuid = select.stepRow() ? select.columnText(0) : std::nullopt;
  remove.bindInt64(1, rowID);
  return remove.stepDone();
}

