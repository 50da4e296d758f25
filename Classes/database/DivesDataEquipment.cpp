// The equipment operations of DivesData: lists, the photo and thumbnail of one item, the store,
// removal while no dive uses it, and the service-due queries behind the reminders. Logbooks
// older than the next-service column gain it on the first statement that needs it.
#include "database/DivesData.h"

#include <cstdio>

#include "database/BNDateFormatter.h"
#include "database/EquipmentItem.h"
#include "database/IdListText.h"
#include "database/SQLStatement.h"
#include "database/StoredImage.h"
#include "Platform/foundation/Calendar.h"
#include "Platform/foundation/UUID.h"

int addEquipmentServiceDueColumn(sqlite3* db) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, "ALTER TABLE Equipment ADD COLUMN DateRN TEXT", -1, &stmt, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
  sqlite3_finalize(stmt);
  return rc;
}

namespace {

constexpr const char* kItemColumns =
    "SELECT ID, ifnull(Object, ''), ifnull(Manufacturer, ''), ifnull(Serial, ''), Price, ifnull(Warranty, ''), "
    "ifnull(Shop, ''), DateP, DateR, DateRN, ifnull(Comments, ''), Photo is NULL, O2ServiceDate, Inactive, Weight "
    "FROM Equipment";

// A statement on Equipment that names the next-service column: when it does not prepare, the
// column is added once and the statement tried again.
SQLStatement equipmentStatement(sqlite3* db, const std::string& sql) {
  SQLStatement first(db, sql);
  if (first || !db) return first;
  if (addEquipmentServiceDueColumn(db) != SQLITE_DONE) return first;
  return SQLStatement(db, sql);
}

std::optional<foundation::Date> gmtDate(const SQLStatement& row, int column) {
  std::optional<std::string> text = row.columnText(column);
  if (!text) return std::nullopt;
  return LogbookDB::gmtDateIOFormatter().dateFromString(*text);
}

std::shared_ptr<EquipmentItem> itemFromRow(const SQLStatement& row) {
  auto item = std::make_shared<EquipmentItem>(row.columnInt64(0));
  item->setName(row.columnString(1));
  item->setManufacturer(row.columnString(2));
  item->setSerialNumber(row.columnString(3));
  item->setPurchasePrice(row.columnOptionalDouble(4));
  item->setWarranty(row.columnString(5));
  item->setPurchasePlace(row.columnString(6));
  item->setPurchaseDate(gmtDate(row, 7));
  item->setLastServiceDate(gmtDate(row, 8));
  item->setNextServiceDate(gmtDate(row, 9));
  item->setComments(row.columnString(10));
  if (row.columnInt64(11) == 1) {
    item->setPhoto(nullptr);
    item->setHasPhoto(false);
  } else {
    item->setHasPhoto(true);
  }
  item->setCheckedPhoto(true);
  item->setOxygenServiceDate(gmtDate(row, 12));
  item->setInactive(row.columnInt64(13) != 0);
  item->setWeight(row.columnOptionalDouble(14));
  item->setDirty(false);
  item->setImageDataDirty(false);
  return item;
}

std::optional<DivesData::EquipmentList> itemsOfQuery(sqlite3* db, const std::string& sql) {
  SQLStatement rows = equipmentStatement(db, sql);
  if (!rows) return std::nullopt;
  DivesData::EquipmentList items;
  while (rows.stepRow()) items.push_back(itemFromRow(rows));
  return items;
}

void bindGmtDate(SQLStatement& s, int index, const std::optional<foundation::Date>& date) {
  if (!date) return s.bindNull(index);
  s.bindText(index, LogbookDB::gmtDateStringForDate(*date));
}

// Binds the data columns from Object to Weight in the order of the insert (Photo and PhotoPath
// sit between Comments and O2ServiceDate there) or of the updates (they come last).
void bindFields(SQLStatement& s, const EquipmentItem& item, bool insertOrder) {
  s.bindText(1, item.name().value_or(""));
  s.bindText(2, item.manufacturer().value_or(""));
  s.bindText(3, item.serialNumber().value_or(""));
  // The price the user entered, as it is: no narrowing on the way to the file.
  s.bindDouble(4, item.purchasePrice());
  s.bindText(5, item.warranty().value_or(""));
  s.bindText(6, item.purchasePlace().value_or(""));
  bindGmtDate(s, 7, item.purchaseDate());
  bindGmtDate(s, 8, item.lastServiceDate());
  bindGmtDate(s, 9, item.nextServiceDate());
  s.bindText(10, item.comments().value_or(""));
  const int after = insertOrder ? 13 : 11;
  bindGmtDate(s, after, item.oxygenServiceDate());
  s.bindInt64(after + 1, int64_t{item.inactive()});
  s.bindDouble(after + 2, item.weight());
}

// The window's last day is bound as "yyyy-MM-dd" text, the form the next-service column holds.
constexpr const char* kServiceDueCount =
    "select count(*) FROM Equipment where DateRN is not NULL AND date(DateRN) <= ?";
constexpr const char* kServiceDatesAfter =
    "select DateRN FROM Equipment where DateRN is not NULL AND date(DateRN) > ? ORDER BY date(dateRN) ASC";
constexpr const char* kServiceDatesWithin =
    "select DateRN FROM Equipment where DateRN is not NULL AND date(DateRN) <= ? ORDER BY date(dateRN) ASC";

// Today plus `days` on the device's calendar. The C library's zone, which SQLite's own
// 'localtime' reads, need not be the device's.
std::string lastDayOfWindow(uint32_t days) {
  const foundation::Calendar calendar(foundation::TimeZone::local());
  const foundation::DateComponents day =
      calendar.components(calendar.dateByAdding(foundation::CalendarUnit::Day, static_cast<int>(days), foundation::Date::now()));
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", day.year.value_or(1970), day.month.value_or(1), day.day.value_or(1));
  return text;
}

// The local midnight, in the device's zone as it is now, of a "yyyy-MM-dd" text.
std::optional<foundation::Date> localMidnight(const std::string& text) {
  auto gmtMidnight = LogbookDB::gmtDateIOFormatter().dateFromString(text);
  if (!gmtMidnight) return std::nullopt;
  return foundation::Date::fromTimeIntervalSince1970(
      LogbookDB::localTimeInterval1970ForGMTDate(*gmtMidnight, foundation::Date::fromTimeIntervalSince1970(0)));
}

std::optional<std::vector<foundation::Date>> serviceDates(sqlite3* db, const char* sql, uint32_t days) {
  SQLStatement rows = equipmentStatement(db, sql);
  if (!rows) return std::nullopt;
  rows.bindText(1, lastDayOfWindow(days));
  std::vector<foundation::Date> dates;
  while (rows.stepRow()) {
    const std::string text = rows.columnString(0);
    if (text.empty()) continue;
    if (auto date = localMidnight(text)) dates.push_back(*date);
  }
  return dates;
}

}  // namespace

std::optional<DivesData::EquipmentList> DivesData::equipmentItems() {
  return itemsOfQuery(commonLogbookDatabaseHandle(), std::string(kItemColumns) + " ORDER BY Object ASC");
}

std::optional<DivesData::EquipmentList> DivesData::equipmentListForEquipmentString(const std::optional<std::string>& list) {
  std::optional<std::string> ids = benthar::database::sqlInListForIdList(list);
  if (!ids) return std::nullopt;
  // The ids are numbers written here, so they can stand in the statement's text.
  return itemsOfQuery(commonLogbookDatabaseHandle(),
                      std::string(kItemColumns) + " WHERE ID IN (" + *ids + ") ORDER BY Object ASC");
}

bool DivesData::loadStoredPhoto(RecordPhoto& record, int64_t key, const char* sql, bool pathOnlyWithPhoto) {
  SQLStatement row(commonLogbookDatabaseHandle(), sql);
  if (!row) return false;
  row.bindInt64(1, key);
  if (!row.stepRow()) return false;
  if (!row.columnIsNull(0)) {
    StoredImage::Image image = StoredImage::imageWithColumnData(row.columnBlob(0));
    // A photo replaces the thumbnail; the one already made from the same row stays valid.
    StoredImage::Image thumbnail = record.thumbnail();
    record.setPhoto(StoredImage::imageFittingMaxSize(image, StoredImage::kPhotoMaxSize));
    if (record.photo()) record.setThumbnail(thumbnail);
    record.setHasPhoto(record.photo() != nullptr);
    record.setPhotoURL(row.columnText(1));
  } else {
    record.setPhoto(nullptr);
    record.setHasPhoto(false);
    if (!pathOnlyWithPhoto) record.setPhotoURL(row.columnText(1));
  }
  record.setImageDataDirty(false);
  return true;
}

bool DivesData::loadStoredThumbnail(RecordPhoto& record, int64_t key, const char* sql) {
  if (!record.hasPhoto()) {
    record.setThumbnail(nullptr);
    return true;
  }
  StoredImage::Image image = record.photo();
  if (!image) {
    SQLStatement row(commonLogbookDatabaseHandle(), sql);
    if (!row) return false;
    row.bindInt64(1, key);
    if (!row.stepRow()) return false;
    image = StoredImage::imageWithColumnData(row.columnBlob(0));
  }
  record.setThumbnail(StoredImage::imageFittingMaxSize(image, StoredImage::kThumbnailMaxSize));
  return true;
}

void DivesData::bindStoredPhoto(SQLStatement& s, int index, RecordPhoto& record) {
  if (record.photo()) {
    s.bindBlob(index, StoredImage::columnDataForImage(*record.photo()));
    record.setHasPhoto(true);
  } else {
    s.bindNull(index);
    record.setHasPhoto(false);
  }
  s.bindText(index + 1, record.photoURL());
}

bool DivesData::loadImageDataForEquipmentItem(EquipmentItem& item) {
  return loadStoredPhoto(item, item.primaryKey(), "SELECT Photo, PhotoPath FROM Equipment WHERE ID=?", false);
}

bool DivesData::loadThumbnailForEquipmentItem(EquipmentItem& item) {
  return loadStoredThumbnail(item, item.primaryKey(), "SELECT Photo FROM Equipment WHERE ID=?");
}

bool DivesData::updateEquipmentItem(const std::shared_ptr<EquipmentItem>& itemPtr) {
  EquipmentItem& item = *itemPtr;
  if (!item.dirty() && !item.imageDataDirty()) return true;
  sqlite3* db = commonLogbookDatabaseHandle();
  if (!db) return false;
  const char* notification = EquipmentItemChangedNotification;
  // Each statement is done with (its scope closed) before the notification is posted.
  if (item.primaryKey() < 0) {
    SQLStatement insert = equipmentStatement(
        db,
        "INSERT INTO Equipment (Object, Manufacturer, Serial, Price, Warranty, Shop, DateP, DateR, DateRN, Comments, "
        "Photo, PhotoPath, O2ServiceDate, Inactive, Weight, UUID, Updated) "
        "VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    if (!insert) return false;
    bindFields(insert, item, true);
    bindStoredPhoto(insert, 11, item);
    insert.bindText(16, foundation::newUUIDString());
    insert.bindText(17, timeStampString());
    if (!insert.stepDone()) return false;
    item.setPrimaryKey(sqlite3_last_insert_rowid(db));
    notification = EquipmentItemAddedNotification;
  } else {
    constexpr const char* kFields =
        "UPDATE Equipment SET Object=?, Manufacturer=?, Serial=?, Price=?, Warranty=?, Shop=?, DateP=?, DateR=?, "
        "DateRN=?, Comments=?, O2ServiceDate=?, Inactive=?, Weight=?, ";
    std::string sql = item.dirty() ? std::string(kFields) : std::string("UPDATE Equipment SET ");
    if (item.imageDataDirty()) sql += "Photo=?, PhotoPath=?, ";
    sql += "Updated=? WHERE ROWID=?";
    SQLStatement update = equipmentStatement(db, sql);
    if (!update) return false;
    int next = 1;
    if (item.dirty()) {
      bindFields(update, item, false);
      next = 14;
    }
    if (item.imageDataDirty()) {
      bindStoredPhoto(update, next, item);
      next += 2;
    }
    update.bindText(next, timeStampString());
    update.bindInt64(next + 1, item.primaryKey());
    if (!update.stepDone()) return false;
  }
  item.setDirty(false);
  item.setImageDataDirty(false);
  postOnMainThread(notification, itemPtr);
  return true;
}

bool DivesData::possibleToRemoveEquipmentItem(const EquipmentItem& item, std::optional<DiveNumbers>* inUseArray) {
  if (inUseArray) inUseArray->reset();
  if (item.primaryKey() < 0) return true;
  return noDivesUse("SELECT count(ID) FROM Logbook WHERE contains(?, UsedEquip)",
                    "SELECT Number FROM Logbook WHERE contains(?, UsedEquip)", item.primaryKey(), inUseArray);
}

bool DivesData::forciblyRemoveEquipmentItem(const EquipmentItem& item) {
  return removeRowLoggingUUID("Equipment", item.primaryKey());
}

bool DivesData::removeEquipmentItem(const std::shared_ptr<EquipmentItem>& item, std::optional<DiveNumbers>* inUseArray) {
  if (!possibleToRemoveEquipmentItem(*item, inUseArray)) return false;
  if (!forciblyRemoveEquipmentItem(*item)) return false;
  postOnMainThread(EquipmentItemRemovedNotification, item);
  return true;
}

uint32_t DivesData::countOfEquipmentItemsDueForServiceWithin(uint32_t days) {
  SQLStatement count = equipmentStatement(commonLogbookDatabaseHandle(), kServiceDueCount);
  if (!count) return kServiceCountFailed;
  count.bindText(1, lastDayOfWindow(days));
  if (!count.stepRow()) return kServiceCountFailed;
  return static_cast<uint32_t>(count.columnInt64(0));
}

std::optional<std::vector<foundation::Date>> DivesData::datesForEquipmentItemsDueForServiceAfter(uint32_t days) {
  return serviceDates(commonLogbookDatabaseHandle(), kServiceDatesAfter, days);
}

std::optional<std::vector<foundation::Date>> DivesData::datesForEquipmentItemsDueForServiceWithin(uint32_t days) {
  return serviceDates(commonLogbookDatabaseHandle(), kServiceDatesWithin, days);
}
