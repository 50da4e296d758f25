// The trip operations of DivesData: the list, one trip, its photo and thumbnail, the store and
// removal while no dive belongs to the trip.
#include "database/DivesData.h"

#include "database/BNDateFormatter.h"
#include "database/IdListText.h"
#include "database/SQLStatement.h"
#include "database/TripItem.h"
#include "Platform/foundation/UUID.h"

namespace {

constexpr const char* kTripColumns =
    "SELECT ID, ifnull(TripName,''), Rating, ShopID, CityID, CountryID,     StartDate, EndDate, BuddyIDs, Comments, "
    "Photo is NULL FROM Trip";

std::optional<foundation::Date> gmtDate(const SQLStatement& row, int column) {
  std::optional<std::string> text = row.columnText(column);
  if (!text) return std::nullopt;
  return LogbookDB::gmtDateIOFormatter().dateFromString(*text);
}

std::shared_ptr<TripItem> tripFromRow(const SQLStatement& row) {
  auto trip = std::make_shared<TripItem>(row.columnInt64(0));
  trip->setName(row.columnString(1));
  trip->setRating(row.columnOptionalInt64(2));
  trip->setShopID(row.columnOptionalInt64(3));
  trip->setCityID(row.columnOptionalInt64(4));
  trip->setCountryID(row.columnOptionalInt64(5));
  trip->setStartDate(gmtDate(row, 6));
  trip->setEndDate(gmtDate(row, 7));
  if (std::optional<std::string> buddies = row.columnText(8)) trip->setBuddyIDs(benthar::database::idsOfIdList(*buddies));
  trip->setComments(row.columnText(9));
  if (row.columnInt64(10) == 1) {
    trip->setPhoto(nullptr);
    trip->setHasPhoto(false);
  } else {
    trip->setHasPhoto(true);
  }
  trip->setDirty(false);
  trip->setImageDataDirty(false);
  return trip;
}

void bindGmtDate(SQLStatement& s, int index, const std::optional<foundation::Date>& date) {
  if (!date) return s.bindNull(index);
  s.bindText(index, LogbookDB::gmtDateStringForDate(*date));
}

// TripName to Comments at 1 to 9. A new trip without buddies stores NULL; a stored trip whose
// buddies were all taken off stores the empty list, so that a merge sees the change.
void bindFields(SQLStatement& s, const TripItem& trip, bool inserting) {
  s.bindText(1, trip.name().value_or(""));
  s.bindInt64(2, trip.rating());
  s.bindInt64(3, trip.shopID());
  s.bindInt64(4, trip.cityID());
  s.bindInt64(5, trip.countryID());
  bindGmtDate(s, 6, trip.startDate());
  bindGmtDate(s, 7, trip.endDate());
  const auto& buddies = trip.buddyIDs();
  if (!buddies || (inserting && buddies->empty()))
    s.bindNull(8);
  else
    s.bindText(8, benthar::database::idListText(*buddies));
  s.bindText(9, trip.comments());
}

}  // namespace

std::optional<DivesData::TripList> DivesData::tripItems() {
  SQLStatement rows(commonLogbookDatabaseHandle(), std::string(kTripColumns) + " ORDER BY TripName ASC");
  if (!rows) return std::nullopt;
  TripList trips;
  while (rows.stepRow()) trips.push_back(tripFromRow(rows));
  return trips;
}

std::shared_ptr<TripItem> DivesData::newTripItemForID(int64_t primaryKey) {
  SQLStatement row(commonLogbookDatabaseHandle(), std::string(kTripColumns) + " WHERE ID=?");
  if (!row) return nullptr;
  row.bindInt64(1, primaryKey);
  if (!row.stepRow()) return nullptr;
  return tripFromRow(row);
}

bool DivesData::loadImageDataForTripItem(TripItem& trip) {
  return loadStoredPhoto(trip, trip.primaryKey(), "SELECT Photo, PhotoPath FROM Trip WHERE ID=?", true);
}

bool DivesData::loadThumbnailForTripItem(TripItem& trip) {
  return loadStoredThumbnail(trip, trip.primaryKey(), "SELECT Photo FROM Trip WHERE ID=?");
}

bool DivesData::updateTripItem(const std::shared_ptr<TripItem>& tripPtr) {
  TripItem& trip = *tripPtr;
  if (!trip.dirty() && !trip.imageDataDirty()) return true;
  sqlite3* db = commonLogbookDatabaseHandle();
  if (!db) return false;
  bool stored = false;
  bool inserted = false;
  if (trip.primaryKey() < 0) {
    SQLStatement insert(db,
                        "INSERT INTO Trip (TripName, Rating, ShopID, CityID, CountryID, StartDate, EndDate, BuddyIDs, "
                        "Comments, Photo, PhotoPath, UUID, Updated)         VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    if (!insert) return false;
    bindFields(insert, trip, true);
    bindStoredPhoto(insert, 10, trip);
    insert.bindText(12, foundation::newUUIDString());
    insert.bindText(13, timeStampString());
    stored = insert.stepDone();
    if (stored) {
      trip.setPrimaryKey(sqlite3_last_insert_rowid(db));
      trip.setDirty(false);
      trip.setImageDataDirty(false);
      inserted = true;
    }
  } else {
    std::string sql = "UPDATE Trip SET ";
    if (trip.dirty())
      sql += "TripName=?, Rating=?, ShopID=?, CityID=?, CountryID=?, StartDate=?, EndDate=?, BuddyIDs=?, Comments=?, ";
    if (trip.imageDataDirty()) sql += "Photo=?, PhotoPath=?, ";
    sql += "Updated=? WHERE ROWID=?";
    SQLStatement update(db, sql);
    if (!update) return false;
    int next = 1;
    if (trip.dirty()) {
      bindFields(update, trip, false);
      next = 10;
    }
    if (trip.imageDataDirty()) {
      bindStoredPhoto(update, next, trip);
      next += 2;
    }
    update.bindText(next, timeStampString());
    update.bindInt64(next + 1, trip.primaryKey());
    stored = update.stepDone();
    if (stored) {
      trip.setDirty(false);
      trip.setImageDataDirty(false);
    }
  }
  // Observers refresh from the record, so they hear of a change only once it is stored, and
  // only once this store's statement is done with.
  if (inserted) postOnMainThread(TripItemAddedNotification, tripPtr);
  if (stored) postOnMainThread(TripItemChangedNotification, tripPtr);
  return stored;
}

bool DivesData::possibleToRemoveTripItem(const TripItem& trip, std::optional<DiveNumbers>* inUseArray) {
  if (inUseArray) inUseArray->reset();
  if (trip.primaryKey() < 0) return true;
  return noDivesUse("SELECT count(ID) FROM Logbook WHERE TripID=?", "SELECT Number FROM Logbook WHERE TripID=?",
                    trip.primaryKey(), inUseArray);
}

bool DivesData::forciblyRemoveTripItem(const TripItem& trip) {
  return removeRowLoggingUUID("Trip", trip.primaryKey());
}

bool DivesData::removeTripItem(const std::shared_ptr<TripItem>& trip, std::optional<DiveNumbers>* inUseArray) {
  if (!possibleToRemoveTripItem(*trip, inUseArray)) return false;
  if (!forciblyRemoveTripItem(*trip)) return false;
  postOnMainThread(TripItemRemovedNotification, trip);
  return true;
}
