// The dive operations of DivesData: the sorted dive list, the next number, new dives from a
// template, the loads of a dive's groups, the stores of its dirty groups and its removal.
#include "database/DivesData.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <limits>
#include <unordered_set>

#include "database/BNDateFormatter.h"
#include "database/CityItem.h"
#include "database/CoordinateText.h"
#include "database/CountryItem.h"
#include "database/DamagedLogbook.h"
#include "database/DiveItem.h"
#include "database/DiveListBuilder.h"
#include "database/DiveRowReaders.h"
#include "database/DiveSiteItem.h"
#include "database/LogbookUnavailableAlert.h"
#include "database/ProfilePresence.h"
#include "database/ReadTransaction.h"
#include "database/Savepoint.h"
#include "database/SQLStatement.h"
#include "database/StoredDateText.h"
#include "database/TankItem.h"
#include "Platform/dispatch/RunLoop.h"
#include "Platform/foundation/Log.h"
#include "Platform/foundation/NotificationCenter.h"
#include "Platform/foundation/UUID.h"

namespace {

// --- Kept statements ---

StatementCache::Slot kBaseSelect{
    "SELECT coalesce(Place.Place, Logbook.Place, ''), " BN_PROFILE_MARKER_SQL ", Logbook.Divetime, Logbook.Depth, "
    "Logbook.PlaceID FROM Logbook LEFT JOIN Place on Place.ID=Logbook.PlaceID WHERE Logbook.ID=?"};

StatementCache::Slot kExpandedSelect{benthar::database::kDiveExpandedGroupSQL};

StatementCache::Slot kPlaceSelect{
    "SELECT CountryID, ifnull(Place, ''), Rating, MaxDepth, ifnull(Lat, ''), ifnull(Lon, ''), ifnull(Comments, ''), "
    "Map is NULL, Water, Altitude, WaterName, Difficulty FROM Place WHERE ID=?"};

StatementCache::Slot kCitySelect{
    "SELECT CountryID, ifnull(City, ''), Type, ifnull(Comments, ''), Map is NULL FROM City WHERE ID=?"};

StatementCache::Slot kCountrySelect{
    "SELECT ifnull(Country, ''), Gmt, ifnull(Currency, ''), CurFactor, ifnull(Comments,''), FlagPic is NULL "
    "FROM Country WHERE ID=?"};

// The rows of the dives whose row ids ?1 lists (a JSON array), with the UUIDs of the rows gone.
StatementCache::Slot kDiveRemoval{
    "DELETE FROM Logbook WHERE ROWID IN (SELECT value FROM json_each(?1)) RETURNING UUID"};
StatementCache::Slot kTankRemoval{"DELETE FROM Tank WHERE LogID IN (SELECT value FROM json_each(?1)) RETURNING UUID"};
StatementCache::Slot kPictureRemoval{
    "DELETE FROM Pictures WHERE LogID IN (SELECT value FROM json_each(?1)) RETURNING UUID"};
StatementCache::Slot kUserdefinedRemoval{
    "DELETE FROM Userdefined WHERE LogID IN (SELECT value FROM json_each(?1)) RETURNING UUID"};

StatementCache::Slot kInsert{
    "INSERT INTO Logbook (Number, Divedate, Entrytime, Depth, Divetime, UUID, Updated) VALUES(?, ?, ?, ?, ?, ?, ?)"};

// ?8 tells whether depth and dive time were read from the row: when they were not, a value the
// caller set is written and a missing one keeps what the row holds. ?9 and ?10 tell whether the
// date and the entry time changed since they were read: the row keeps its own text otherwise,
// so that a text the reader took in part (a date with a time, a time with seconds), or not at
// all, or a NULL entry time read as midnight, is never replaced by what the dive made of it.
StatementCache::Slot kBaseUpdate{
    "UPDATE Logbook SET Number=?1, Divedate=CASE WHEN ?9 THEN ?2 ELSE Divedate END, "
    "Entrytime=CASE WHEN ?10 THEN ?3 ELSE Entrytime END, "
    "Depth=CASE WHEN ?8 THEN ?4 ELSE ifnull(?4, Depth) END, "
    "Divetime=CASE WHEN ?8 THEN ?5 ELSE ifnull(?5, Divetime) END, Updated=?6 WHERE ROWID=?7"};

// ?9 tells whether the site fields were read from the row (with the base group), ?10 whether
// the city and country fields were (with the expanded group); unread fields are kept unless the
// caller set them.
StatementCache::Slot kLocationUpdate{
    "UPDATE Logbook SET Place=CASE WHEN ?9 THEN ?1 ELSE ifnull(?1, Place) END, "
    "PlaceID=CASE WHEN ?9 THEN ?2 ELSE ifnull(?2, PlaceID) END, "
    "City=CASE WHEN ?10 THEN ?3 ELSE ifnull(?3, City) END, "
    "CityID=CASE WHEN ?10 THEN ?4 ELSE ifnull(?4, CityID) END, "
    "Country=CASE WHEN ?10 THEN ?5 ELSE ifnull(?5, Country) END, "
    "CountryID=CASE WHEN ?10 THEN ?6 ELSE ifnull(?6, CountryID) END, Updated=?7 WHERE ROWID=?8"};

// The columns of the expanded group in the order of their parameters; then come Updated (47),
// the row id (48) and whether the group was read from the row (49). When it was not, a value the
// caller set is written and a missing one (NULL) keeps what the row holds.
std::string expandedUpdateSQL() {
  static constexpr const char* kColumns[] = {
      "Buddy",    "BuddyIDs",   "Deco",     "Rep",       "Surfint",    "Computer", "Altitude", "Watertemp",
      "Airtemp",  "Gas",        "Decostops", "PresS",    "PresE",      "PresW",    "Tanktype", "Tanksize",
      "Divetype", "Visibility", "Water",    "Entry",     "Weather",    "Divesuit", "Weight",   "UWCurrent",
      "Surface",  "UsedEquip",  "Comments", "DepthAvg",  "Signature",  "VisHor",   "VisVer",   "Rating",
      "Boat",     "Divemaster", "RepNumber", "DblTank",  "PGStart",    "PGEnd",    "O2",       "He",
      "SupplyType", "CNS",      "MinPPO2",  "MaxPPO2",   "ShopID",     "TripID"};
  std::string sql = "UPDATE Logbook SET ";
  int index = 1;
  for (const char* column : kColumns) {
    const std::string p = "?" + std::to_string(index++);
    sql += std::string(column) + "=CASE WHEN ?49 THEN " + p + " ELSE ifnull(" + p + ", " + column + ") END, ";
  }
  return sql + "Updated=?47 WHERE ROWID=?48";
}
const std::string kExpandedUpdateSQL = expandedUpdateSQL();
StatementCache::Slot kExpandedUpdate{kExpandedUpdateSQL.c_str()};

constexpr const char* kListSQL =
    "SELECT Logbook.ID, Logbook.Number, Logbook.Divedate, ifnull(Logbook.Entrytime, '') FROM Logbook "
    "ORDER BY Number ASC, date(Divedate) ASC, Entrytime ASC, ROWID ASC";

// The candidates latest first; the first whose profile is not empty text is the one.
constexpr const char* kLastWithProfileSQL =
    "SELECT Logbook.ID, Logbook.Number, Logbook.Divedate, ifnull(Logbook.Entrytime, ''), " BN_PROFILE_MARKER_SQL
    " FROM Logbook WHERE typeof(Logbook.Profile) <> 'null' ORDER BY Number DESC, date(Divedate) DESC, Entrytime DESC, "
    "ROWID DESC";

// --- Reading ---

// Makes a list entry with `make` from a row of (ID, Number, Divedate, Entrytime).
template <class Make>
decltype(auto) listEntryFromRow(const SQLStatement& row, Make make) {
  sqlite3_stmt* s = row.get();
  auto textOf = [s](int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
    return text ? std::string_view(text, static_cast<size_t>(sqlite3_column_bytes(s, column))) : std::string_view();
  };
  std::optional<foundation::Date> date;
  if (sqlite3_column_type(s, 2) != SQLITE_NULL) date = benthar::database::diveDateFromStoredText(textOf(2));
  return make(row.columnInt64(0), row.columnInt64(1), date, benthar::database::entryTimeFromStoredText(textOf(3)));
}

std::shared_ptr<DiveItem> listEntryFromRow(const SQLStatement& row) {
  return listEntryFromRow(row, [](auto&&... fields) { return std::make_shared<DiveItem>(fields...); });
}

// The dive list of `sql`, whose first four columns are the list's; `readRest`, when given, reads
// the rest of each row into its entry. Nothing when the read broke off.
std::unique_ptr<DivesData::DiveList> readDiveList(sqlite3* db, const char* sql,
                                                  const std::function<void(DiveItem&, const SQLStatement&)>& readRest) {
  if (!db) return nullptr;
  const LogbookDB::OnePassCache cache(db);
  SQLStatement list(db, sql);
  if (!list) return nullptr;
  // The entries are made in blocks: the list holds one record per dive for the whole session.
  benthar::database::DiveListBuilder dives;
  auto add = [&dives](auto&&... fields) -> DiveItem& { return dives.add(fields...); };
  int rc;
  while ((rc = list.step()) == SQLITE_ROW) {
    DiveItem& dive = listEntryFromRow(list, add);
    if (readRest) readRest(dive, list);
  }
  // A read that broke off (a damaged page, a failing disk) gave only some of the dives: shown
  // and kept as the whole logbook, it would pass for a logbook that lost the others.
  if (rc != SQLITE_DONE) {
    const std::string reason = sqlite3_errmsg(db);
    BN_LOG_ERROR("Failed to read the dive list with message '%s'.", reason.c_str());
    if (const int code = sqlite3_extended_errcode(db); LogbookUnavailableAlert::isDamagedResultCode(code)) {
      // The list of a merge's work file or of another connection is said to be damaged too.
      if (!DamagedLogbook::noteDamage(db, code, reason)) {
        const char* file = sqlite3_db_filename(db, "main");
        LogbookUnavailableAlert::showDamaged(std::filesystem::path(file ? file : "").filename().string(), reason);
      }
    } else {
      LogbookUnavailableAlert::show(reason);
    }
    return nullptr;
  }
  return std::make_unique<DivesData::DiveList>(dives.finish());
}

// The row ids of an id list: the runs of decimal digits, in order; empty pieces are skipped.
std::optional<std::vector<int64_t>> idListFromText(const std::string& text) {
  std::vector<int64_t> ids;
  size_t i = 0;
  while (i < text.size()) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) {
      ++i;
      continue;
    }
    int64_t v = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
      // A run too long for a row id saturates rather than wrapping to another row's id.
      const int digit = text[i] - '0';
      v = v > (std::numeric_limits<int64_t>::max() - digit) / 10 ? std::numeric_limits<int64_t>::max() : v * 10 + digit;
    }
    ids.push_back(v);
  }
  if (ids.empty()) return std::nullopt;
  return ids;
}

std::optional<std::string> idListText(const std::optional<std::vector<int64_t>>& ids) {
  if (!ids) return std::nullopt;
  std::string text;
  for (size_t i = 0; i < ids->size(); ++i) {
    if (i) text += ',';
    text += std::to_string((*ids)[i]);
  }
  return text;
}

// A link id column where 0 means "no link".
std::optional<int64_t> linkID(const SQLStatement& row, int column) {
  std::optional<int64_t> id = row.columnOptionalInt64(column);
  if (id == 0) return std::nullopt;
  return id;
}

// The picture flags of a location record from a "<picture> is NULL" column.
void setPictureFlags(LocationItem& item, const SQLStatement& row, int column) {
  if (row.columnInt64(column) == 1) {
    item.setPhoto(nullptr);
    item.setHasPhoto(false);
  } else {
    item.setHasPhoto(true);
  }
  item.setCheckedPhoto(true);
}

bool isBlank(const std::optional<std::string>& text) {
  return !text || std::all_of(text->begin(), text->end(), [](unsigned char c) { return std::isspace(c); });
}

// --- Binding ---

void bindDate(SQLStatement& s, int index, const std::optional<foundation::Date>& date,
              std::string (*write)(foundation::Date)) {
  if (!date) return s.bindNull(index);
  s.bindText(index, write(*date));
}

// Codes whose 0 means "not recorded" are stored as NULL.
void bindCode(SQLStatement& s, int index, int32_t code) {
  if (code == 0) return s.bindNull(index);
  s.bindInt64(index, int64_t{code});
}

// A boolean, or a code whose 0 is a real value, stored as it is when its group was read from the
// row; otherwise its initial value binds NULL, which keeps the row's.
void bindValue(SQLStatement& s, int index, int64_t value, bool groupLoaded) {
  if (!groupLoaded && value == 0) return s.bindNull(index);
  s.bindInt64(index, value);
}

// Binds number, date and entry time (1 to 3), depth and dive time (4, 5) of a dive. Depth and
// dive time are stored as 0 when missing, unless `keepMissing`, where they bind NULL.
void bindBaseFields(SQLStatement& s, const DiveItem& dive, bool keepMissing) {
  s.bindInt64(1, dive.diveNumber().value_or(0));
  bindDate(s, 2, dive.diveDate(), LogbookDB::gmtDateStringForDate);
  bindDate(s, 3, dive.entryTime(), LogbookDB::gmtTimeStringForDate);
  if (keepMissing) {
    s.bindDouble(4, dive.diveDepth());
    s.bindDouble(5, dive.diveTime());
  } else {
    s.bindDouble(4, dive.diveDepth().value_or(0.0));
    s.bindDouble(5, dive.diveTime().value_or(0.0));
  }
}

// List order: number, date, entry time, then row id, as the list query orders the rows.
bool diveListOrder(const std::shared_ptr<DiveItem>& a, const std::shared_ptr<DiveItem>& b) {
  if (a->diveNumber() != b->diveNumber()) return a->diveNumber() < b->diveNumber();
  if (a->diveDate() != b->diveDate()) return a->diveDate() < b->diveDate();
  if (a->entryTime() != b->entryTime()) return a->entryTime() < b->entryTime();
  return a->primaryKey() < b->primaryKey();
}

}  // namespace

void DivesData::postOnMainThread(foundation::Notification notification) {
  if (dispatch::RunLoop::isMainThread()) return foundation::NotificationCenter::defaultCenter().post(notification);
  dispatch::RunLoop::main().perform(
      [notification = std::move(notification)] { foundation::NotificationCenter::defaultCenter().post(notification); });
}

DivesData::DiveList* DivesData::diveList() {
  if (diveList_) return diveList_.get();
  diveList_ = readDiveList(commonLogbookDatabaseHandle(), kListSQL, nullptr);
  return diveList_.get();
}

void DivesData::sortDiveList() {
  if (diveList_) std::stable_sort(diveList_->begin(), diveList_->end(), diveListOrder);
}

std::optional<int64_t> DivesData::nextLargestDiveNumber() {
  SQLStatement query(commonLogbookDatabaseHandle(), "SELECT max(Number) from Logbook ORDER BY Number ASC");
  if (!query || !query.stepRow() || query.columnIsNull(0)) return std::nullopt;
  return query.columnInt64(0) + 1;
}

std::shared_ptr<DiveItem> DivesData::newDiveItemFromTemplate(const std::shared_ptr<DiveItem>& templateDive) {
  auto dive = std::make_shared<DiveItem>();
  dive->setDiveNumber(nextLargestDiveNumber().value_or(1));
  dive->setEntryTime(std::nullopt);
  if (!templateDive) return dive;
  DiveItem& t = *templateDive;

  bool outcome = t.baseDataLoaded() || loadBasicDataForDiveItem(t);
  if (outcome) {
    dive->setDiveSite(t.diveSite());
    dive->setDiveSiteID(t.diveSiteID());
    dive->setBaseDataLoaded(true);
  }
  if (!t.expanded()) outcome = loadExpandedDataForItem(t);
  if (!outcome) return nullptr;

  dive->setCountry(t.country());
  dive->setCountryID(t.countryID());
  dive->setCity(t.city());
  dive->setCityID(t.cityID());
  dive->setBuddy(t.buddy());
  dive->setBuddyIDs(t.buddyIDs());
  dive->setWaterType(t.waterType());
  dive->setEntryType(t.entryType());
  dive->setDiveType(t.diveType());
  dive->setTankType(t.tankType());
  dive->setTankSize(t.tankSize());
  dive->setDoubleTanks(t.doubleTanks());
  dive->setStartPressure(t.startPressure());
  dive->setEndingPressure(t.endingPressure());
  dive->setWorkingPressure(t.workingPressure());
  dive->setWeather(t.weather());
  dive->setComputerType(t.computerType());
  dive->setAltitude(t.altitude());
  dive->setWaterTemp(t.waterTemp());
  dive->setAirTemp(t.airTemp());
  dive->setWeight(t.weight());
  dive->setVisibility(t.visibility());
  dive->setHorizontalVisibility(t.horizontalVisibility());
  dive->setVerticalVisibility(t.verticalVisibility());
  dive->setRating(t.rating());
  dive->setDiveSuit(t.diveSuit());
  dive->setComments(t.comments());
  dive->setGas(t.gas());
  dive->setUwCurrent(t.uwCurrent());
  dive->setSurfaceConditions(t.surfaceConditions());
  dive->setEquipment(t.equipment());
  dive->setDiveBoat(t.diveBoat());
  dive->setDivemaster(t.divemaster());
  dive->setPercentO2(t.percentO2());
  dive->setPercentHe(t.percentHe());
  dive->setSupplyType(t.supplyType());
  dive->setMaxPPO2(t.maxPPO2());
  dive->setMinPPO2(t.minPPO2());
  dive->setShopID(t.shopID());
  dive->setTripID(t.tripID());
  dive->setSurfaceInterval(std::string());
  dive->setDecoStops(std::string());
  dive->setDeco(false);
  dive->setRepetitive(false);
  dive->setSignature(std::nullopt);
  dive->setRepetitiveDiveNumber(std::nullopt);
  dive->setStartPressureGroup(std::nullopt);
  dive->setEndPressureGroup(std::nullopt);
  dive->setCNS(std::nullopt);
  dive->setExpanded(true);

  if (!t.tanksUsed()) loadTankDataForItem(t);
  if (t.tanksUsed() && !t.tanksUsed()->empty()) {
    DiveItem::TankList copies;
    for (const auto& tank : *t.tanksUsed()) {
      std::shared_ptr<TankItem> copy = tank->mutableCopy();
      copy->setTankID(tank->tankID());
      copies.push_back(std::move(copy));
    }
    dive->setTanksUsed(std::move(copies));
  }
  return dive;
}

namespace {

// The base group of `dive` from the base SELECT's columns, which start at `first`; `hasProfile`
// is what the profile column tells. False, the dive unchanged, when that cannot be told.
bool readBaseGroup(DiveItem& dive, const SQLStatement& row, int first, std::optional<bool> hasProfile) {
  if (!hasProfile) return false;
  dive.setDiveSite(row.columnString(first));
  dive.setHasProfile(*hasProfile);
  dive.setDiveTime(row.columnOptionalDouble(first + 2));
  dive.setDiveDepth(row.columnOptionalDouble(first + 3));
  dive.setDiveSiteID(row.columnOptionalInt64(first + 4));
  dive.setBaseDataLoaded(true);
  dive.setLocationDataDirty(false);
  dive.setBaseDiveDataDirty(false);
  return true;
}

// As above, with the profile column the marker of BN_PROFILE_MARKER_SQL.
bool readBaseGroup(DiveItem& dive, const SQLStatement& row, int first, ProfilePresence& presence) {
  return readBaseGroup(dive, row, first, presence.hasProfile(dive.primaryKey(), row.columnInt64(first + 1)));
}

// The list's SELECT with the base columns: a list not read yet is read with its base groups in
// one pass over the rows, which for dives with profiles are a page each.
constexpr const char* kListWithBaseSQL =
    "SELECT Logbook.ID, Logbook.Number, Logbook.Divedate, ifnull(Logbook.Entrytime, ''), "
    "coalesce(Place.Place, Logbook.Place, ''), " BN_PROFILE_PRESENT_SQL ", Logbook.Divetime, Logbook.Depth, "
    "Logbook.PlaceID FROM Logbook LEFT JOIN Place on Place.ID=Logbook.PlaceID "
    "ORDER BY Logbook.Number ASC, date(Logbook.Divedate) ASC, Logbook.Entrytime ASC, Logbook.ROWID ASC";

// The base SELECT over every row, by row id.
constexpr const char* kAllBaseSQL =
    "SELECT Logbook.ID, coalesce(Place.Place, Logbook.Place, ''), " BN_PROFILE_MARKER_SQL ", Logbook.Divetime, "
    "Logbook.Depth, Logbook.PlaceID FROM Logbook LEFT JOIN Place on Place.ID=Logbook.PlaceID ORDER BY Logbook.ID";

}  // namespace

bool DivesData::loadBasicDataForDiveItem(DiveItem& dive) {
  ProfilePresence presence(commonLogbookDatabaseHandle());
  return loadBasicData(dive, presence);
}

bool DivesData::loadBasicData(DiveItem& dive, ProfilePresence& presence) {
  SQLStatement row = statementCache().statement(kBaseSelect, commonLogbookDatabaseHandle());
  if (!row) return false;
  row.bindInt64(1, dive.primaryKey());
  if (!row.stepRow()) return false;
  return readBaseGroup(dive, row, 0, presence);
}

bool DivesData::loadBasicDataForDiveItemsInRange(size_t first, size_t last) {
  DiveList* list = diveList();
  if (!list) return false;
  last = std::min(last, list->size());
  if (first >= last) return true;
  sqlite3* db = commonLogbookDatabaseHandle();
  // One read transaction for the whole range rather than one per dive.
  const ReadTransaction read(db);
  if (!read.held()) return false;
  bool allLoaded = true;
  // Held here: an observer may change the list while the range is read.
  const DiveList range(list->begin() + static_cast<std::ptrdiff_t>(first), list->begin() + static_cast<std::ptrdiff_t>(last));
  // Closed before the transaction ends.
  ProfilePresence presence(db);
  for (const auto& dive : range)
    if (!dive->baseDataLoaded() && !loadBasicData(*dive, presence)) allLoaded = false;
  return allLoaded;
}

bool DivesData::loadBasicDataForAllDiveItems() {
  if (!diveList_) {
    sqlite3* db = commonLogbookDatabaseHandle();
    ProfilePresence presence(db);
    const ProfilePresence::Scan scan(presence);
    bool allRead = true;
    diveList_ = readDiveList(db, kListWithBaseSQL, [&](DiveItem& dive, const SQLStatement& row) {
      const std::optional<bool> hasProfile =
          row.columnIsNull(5) ? std::nullopt : std::optional<bool>(row.columnInt64(5) != 0);
      if (!readBaseGroup(dive, row, 4, hasProfile)) allRead = false;
    });
    return diveList_ && allRead;
  }
  DiveList* list = diveList_.get();
  std::vector<std::shared_ptr<DiveItem>> pending;
  for (const auto& dive : *list)
    if (!dive->baseDataLoaded()) pending.push_back(dive);
  if (pending.empty()) return true;
  sqlite3* db = commonLogbookDatabaseHandle();
  SQLStatement rows(db, kAllBaseSQL);
  if (!rows) return false;
  ProfilePresence presence(db);
  // Both walk by row id, so one pass pairs every row with its dive.
  std::sort(pending.begin(), pending.end(), [](const auto& a, const auto& b) { return a->primaryKey() < b->primaryKey(); });
  size_t next = 0;
  while (next < pending.size() && rows.stepRow()) {
    const int64_t id = rows.columnInt64(0);
    while (next < pending.size() && pending[next]->primaryKey() < id) ++next;
    // Two records of one row (none in the list) would each be read.
    while (next < pending.size() && pending[next]->primaryKey() == id) readBaseGroup(*pending[next++], rows, 1, presence);
  }
  return std::all_of(pending.begin(), pending.end(), [](const auto& dive) { return dive->baseDataLoaded(); });
}

bool DivesData::loadExpandedDataForItem(DiveItem& dive) {
  SQLStatement row = statementCache().statement(kExpandedSelect, commonLogbookDatabaseHandle());
  if (!row) return false;
  const bool locationWasDirty = dive.locationDataDirty();
  row.bindInt64(1, dive.primaryKey());
  const bool found = row.stepRow();
  if (found) benthar::database::readDiveExpandedGroup(dive, row);
  dive.setLocationDataDirty(locationWasDirty);
  dive.setExpandedDataDirty(false);
  dive.setExpanded(found);
  return found;
}

namespace {

// Reads the linked row `id` of a location table through `row` into a stored record filled by
// `fill`. A record it cannot read is made from the dive's own text instead (none when that is
// blank) and `clearLink` drops a link to a row that is gone. False when the statement cannot be
// prepared or the row is missing.
template <class Record, class Fill, class ClearLink>
bool readLinkedRecord(SQLStatement row, const std::optional<int64_t>& id, const std::optional<std::string>& ownText,
                      std::shared_ptr<Record>& record, Fill fill, ClearLink clearLink) {
  bool outcome = true;
  if (id) {
    if (!row) {
      outcome = false;
    } else {
      row.bindInt64(1, *id);
      if (row.stepRow()) {
        record = std::make_shared<Record>(*id);
        fill(*record, row);
        // As stored: filling it touched no dive's copy of the name and changed nothing.
        record->setDirty(false);
        record->setImageDataDirty(false);
        record->setNameChanged(false);
      } else {
        clearLink();
        outcome = false;
      }
    }
  }
  if (!record && !isBlank(ownText)) {
    record = std::make_shared<Record>();
    record->setName(ownText);
  }
  return outcome;
}

}  // namespace

bool DivesData::loadLocationDataForItem(DiveItem& dive) {
  sqlite3* db = commonLogbookDatabaseHandle();
  if (!db) return false;
  bool outcome = true;

  std::shared_ptr<DiveSiteItem> site = dive.diveSiteItem();
  outcome &= readLinkedRecord(
      statementCache().statement(kPlaceSelect, db), dive.diveSiteID(), dive.diveSite(), site,
      [&](DiveSiteItem& s, const SQLStatement& row) {
        s.setDefaultCityID(row.columnInt64(0));
        s.setName(row.columnString(1));
        s.setRating(row.columnOptionalInt64(2));
        s.setMaxDepth(row.columnOptionalDouble(3));
        s.setComments(row.columnString(6));
        setPictureFlags(s, row, 7);
        s.setWaterType(static_cast<int32_t>(row.columnInt64(8)));
        s.setAltitude(row.columnText(9));
        s.setWaterName(row.columnText(10));
        s.setDifficulty(row.columnText(11));
        s.setGpsLocation(CoordinateText::positionFromTexts(row.columnString(4), row.columnString(5)));
        dive.setDiveSite(s.name());
      },
      [&] { dive.setDiveSiteID(std::nullopt); });
  dive.setDiveSiteItem(std::move(site));

  std::shared_ptr<CityItem> city = dive.cityItem();
  outcome &= readLinkedRecord(
      statementCache().statement(kCitySelect, db), dive.cityID(), dive.city(), city,
      [&](CityItem& c, const SQLStatement& row) {
        c.setDefaultCountryID(row.columnInt64(0));
        c.setName(row.columnString(1));
        c.setCityType(row.columnIsNull(2) ? CityTypeNone : static_cast<int32_t>(row.columnInt64(2)));
        c.setComments(row.columnString(3));
        setPictureFlags(c, row, 4);
        dive.setCity(c.name());
      },
      [&] { dive.setCityID(std::nullopt); });
  dive.setCityItem(std::move(city));

  std::shared_ptr<CountryItem> country = dive.countryItem();
  outcome &= readLinkedRecord(
      statementCache().statement(kCountrySelect, db), dive.countryID(), dive.country(), country,
      [&](CountryItem& c, const SQLStatement& row) {
        c.setName(row.columnString(0));
        c.setGmtOffset(row.columnOptionalInt64(1));
        c.setCurrency(row.columnString(2));
        c.setExchangeRate(row.columnOptionalDouble(3));
        c.setComments(row.columnString(4));
        setPictureFlags(c, row, 5);
        dive.setCountry(c.name());
      },
      [&] { dive.setCountryID(std::nullopt); });
  dive.setCountryItem(std::move(country));

  dive.setExpandedLocationData(true);
  return outcome;
}

bool DivesData::loadTankDataForItem(DiveItem& dive) {
  SQLStatement rows(commonLogbookDatabaseHandle(), "SELECT ID, LogID FROM Tank WHERE LogID=? ORDER BY TankID ASC");
  if (!rows) return false;
  rows.bindInt64(1, dive.primaryKey());
  std::vector<std::pair<int64_t, int64_t>> ids;
  while (rows.stepRow()) ids.emplace_back(rows.columnInt64(0), rows.columnInt64(1));
  DiveItem::TankList tanks;
  bool allLoaded = true;
  for (const auto& [id, logID] : ids) {
    auto tank = std::make_shared<TankItem>(id);
    tank->setLogbookID(logID);
    if (!loadDataForTankItem(*tank)) allLoaded = false;
    tanks.push_back(std::move(tank));
  }
  dive.setTanksUsed(std::move(tanks));
  return allLoaded;
}

std::shared_ptr<DiveItem> DivesData::lastDiveItemWithProfile() {
  sqlite3* db = commonLogbookDatabaseHandle();
  SQLStatement rows(db, kLastWithProfileSQL);
  if (!rows) return nullptr;
  ProfilePresence presence(db);
  while (rows.stepRow())
    if (presence.hasProfile(rows.columnInt64(0), rows.columnInt64(4)).value_or(false)) return listEntryFromRow(rows);
  return nullptr;
}

bool DivesData::updateDiveItemValues(const std::shared_ptr<DiveItem>& divePtr) {
  DiveItem& dive = *divePtr;
  if (!dive.locationDataDirty() && !dive.baseDiveDataDirty() && !dive.expandedDataDirty()) return true;
  sqlite3* db = commonLogbookDatabaseHandle();
  if (!db) return false;

  bool result = true;
  // Whether any statement of this call changed the row; only then do observers hear of it.
  bool wrote = false;
  // A row inserted by this call holds nothing to keep: every group is written as it is.
  bool inserted = false;

  if (!dive.isStored()) {
    {
      SQLStatement insert = statementCache().statement(kInsert, db);
      if (!insert) return false;
      bindBaseFields(insert, dive, false);
      insert.bindText(6, foundation::newUUIDString());
      insert.bindText(7, timeStampString());
      if (!insert.stepDone()) return false;
    }
    dive.setPrimaryKey(sqlite3_last_insert_rowid(db));
    dive.setBaseDiveDataDirty(false);
    dive.setBaseDataLoaded(true);
    dive.setDiveItemSortOrderChanged(0);
    inserted = true;
    if (diveList_) {
      diveList_->push_back(divePtr);
      sortDiveList();
    }
    wrote = true;
    postOnMainThread(DiveItemAddedNotification, divePtr);
  } else if (dive.baseDiveDataDirty()) {
    bool updated;
    {
      SQLStatement update = statementCache().statement(kBaseUpdate, db);
      if (!update) return false;
      const bool loaded = dive.baseDataLoaded();
      bindBaseFields(update, dive, !loaded);
      update.bindText(6, timeStampString());
      update.bindInt64(7, dive.primaryKey());
      update.bindInt64(8, int64_t{loaded});
      const int32_t changed = dive.diveItemSortOrderChanged();
      update.bindInt64(9, int64_t{(changed & kDiveDateSortChanged) != 0});
      update.bindInt64(10, int64_t{(changed & kEntryTimeSortChanged) != 0});
      updated = update.stepDone();
    }
    if (updated) {
      dive.setBaseDiveDataDirty(false);
      wrote = true;
      // The list follows the stored order; a failed write leaves both the list and the sort
      // bits as they were, so the next store re-sorts.
      if (dive.diveItemSortOrderChanged() != 0) {
        sortDiveList();
        postOnMainThread(DiveItemSortOrderChangedNotification, divePtr);
        dive.setDiveItemSortOrderChanged(0);
      }
    } else {
      result = false;
    }
  }

  if (dive.locationDataDirty()) {
    SQLStatement update = statementCache().statement(kLocationUpdate, db);
    if (!update) return false;
    const bool siteLoaded = dive.baseDataLoaded();
    // An unread site name is the empty text of a new record, not the row's.
    if (siteLoaded || !dive.diveSite() || !dive.diveSite()->empty())
      update.bindText(1, dive.diveSite());
    else
      update.bindNull(1);
    update.bindInt64(2, dive.diveSiteID());
    update.bindText(3, dive.city());
    update.bindInt64(4, dive.cityID());
    update.bindText(5, dive.country());
    update.bindInt64(6, dive.countryID());
    update.bindText(7, timeStampString());
    update.bindInt64(8, dive.primaryKey());
    update.bindInt64(9, int64_t{siteLoaded});
    update.bindInt64(10, int64_t{dive.expanded() || inserted});
    if (update.stepDone()) {
      dive.setLocationDataDirty(false);
      wrote = true;
    } else {
      result = false;
    }
  }

  if (dive.expandedDataDirty()) {
    SQLStatement update = statementCache().statement(kExpandedUpdate, db);
    if (!update) return false;
    const bool loaded = dive.expanded() || inserted;
    update.bindText(1, dive.buddy());
    update.bindText(2, idListText(dive.buddyIDs()));
    bindValue(update, 3, dive.deco(), loaded);
    bindValue(update, 4, dive.repetitive(), loaded);
    update.bindText(5, dive.surfaceInterval());
    update.bindText(6, dive.computerType());
    update.bindText(7, dive.altitude());
    update.bindDouble(8, dive.waterTemp());
    update.bindDouble(9, dive.airTemp());
    update.bindText(10, dive.gas());
    update.bindText(11, dive.decoStops());
    update.bindDouble(12, dive.startPressure());
    update.bindDouble(13, dive.endingPressure());
    update.bindDouble(14, dive.workingPressure());
    bindCode(update, 15, dive.tankType());
    update.bindDouble(16, dive.tankSize());
    update.bindText(17, dive.diveType());
    bindCode(update, 18, dive.visibility());
    bindCode(update, 19, dive.waterType());
    bindCode(update, 20, dive.entryType());
    update.bindText(21, dive.weather());
    update.bindText(22, dive.diveSuit());
    update.bindDouble(23, dive.weight());
    update.bindText(24, dive.uwCurrent());
    update.bindText(25, dive.surfaceConditions());
    update.bindText(26, dive.equipment());
    update.bindText(27, dive.comments());
    update.bindDouble(28, dive.storedAverageDepth());
    update.bindText(29, dive.signature());
    update.bindText(30, dive.horizontalVisibility());
    update.bindText(31, dive.verticalVisibility());
    update.bindInt64(32, dive.rating());
    update.bindText(33, dive.diveBoat());
    update.bindText(34, dive.divemaster());
    update.bindInt64(35, dive.repetitiveDiveNumber());
    bindValue(update, 36, dive.doubleTanks(), loaded);
    update.bindText(37, dive.startPressureGroup());
    update.bindText(38, dive.endPressureGroup());
    update.bindDouble(39, dive.percentO2());
    update.bindDouble(40, dive.percentHe());
    bindValue(update, 41, dive.supplyType(), loaded);
    update.bindText(42, dive.CNS());
    update.bindDouble(43, dive.minPPO2());
    update.bindDouble(44, dive.maxPPO2());
    update.bindInt64(45, dive.shopID());
    update.bindInt64(46, dive.tripID());
    update.bindText(47, timeStampString());
    update.bindInt64(48, dive.primaryKey());
    update.bindInt64(49, int64_t{loaded});
    if (update.stepDone()) {
      dive.setExpandedDataDirty(false);
      wrote = true;
    } else {
      result = false;
    }
  }

  if (wrote) postOnMainThread(DiveItemChangedNotification, divePtr);
  return result;
}

bool DivesData::updateDiveItemTanks(DiveItem& dive) {
  if (!dive.tanksUsed()) return true;
  bool allStored = true;
  for (const auto& tank : *dive.tanksUsed()) {
    tank->setLogbookID(dive.primaryKey());
    if (!updateTankItem(tank)) allStored = false;
  }
  return allStored;
}

namespace {

// The row ids as a JSON array, for json_each.
std::string rowIDListText(const std::vector<int64_t>& keys) {
  std::string text = "[";
  for (int64_t key : keys) {
    if (text.size() > 1) text += ',';
    text += std::to_string(key);
  }
  return text + "]";
}

}  // namespace

bool DivesData::deleteRowsReadingUUIDs(sqlite3* db, StatementCache::Slot& removal, const std::string& keyList,
                                       std::vector<std::string>& uuids) {
  SQLStatement rows = statementCache().statement(removal, db);
  if (!rows) return false;
  rows.bindText(1, keyList);
  int rc;
  while ((rc = rows.step()) == SQLITE_ROW)
    if (auto uuid = rows.columnText(0)) uuids.push_back(std::move(*uuid));
  return rc == SQLITE_DONE;
}

bool DivesData::removeTanksWithLogID(int64_t logID) {
  std::vector<std::string> uuids;
  if (!deleteRowsReadingUUIDs(commonLogbookDatabaseHandle(), kTankRemoval, rowIDListText({logID}), uuids)) return false;
  return addToDeletedRecordsUUIDs(uuids);
}

bool DivesData::removeDiveItem(const std::shared_ptr<DiveItem>& dive) { return removeDiveItems({dive}); }

bool DivesData::removeDiveItems(const std::vector<std::shared_ptr<DiveItem>>& dives) {
  std::vector<int64_t> keys;
  for (const auto& dive : dives)
    if (dive->isStored()) keys.push_back(dive->primaryKey());
  if (keys.empty()) return true;
  sqlite3* db = commonLogbookDatabaseHandle();
  if (!db) return false;

  // The dives, their tanks, pictures and user-defined rows and the log of their UUIDs go
  // together or not at all, so that no row is left pointing at a row id a later dive may reuse.
  // One statement per table for all the dives: LogID is not indexed, so each is a scan.
  const std::string keyList = rowIDListText(keys);
  const bool removed = Savepoint::run(db, "removeDiveItem", [&] {
    std::vector<std::string> logged;
    for (StatementCache::Slot* removal : {&kDiveRemoval, &kTankRemoval, &kPictureRemoval, &kUserdefinedRemoval})
      if (!deleteRowsReadingUUIDs(db, *removal, keyList, logged)) return false;
    return addToDeletedRecordsUUIDs(logged);
  });
  if (!removed) return false;

  if (diveList_) {
    const std::unordered_set<int64_t> gone(keys.begin(), keys.end());
    std::erase_if(*diveList_, [&](const auto& listed) { return gone.contains(listed->primaryKey()); });
  }
  for (const auto& dive : dives)
    if (dive->isStored()) postOnMainThread(DiveItemRemovedNotification, dive);
  return true;
}

std::string DivesData::_latitudeToCoordinateString(double latitude) {
  return CoordinateText::latitudeToCoordinateString(latitude);
}

std::string DivesData::_longitudeToCoordinateString(double longitude) {
  return CoordinateText::longitudeToCoordinateString(longitude);
}

std::optional<double> DivesData::_coordinateStringToDegrees(const std::string& text) {
  return CoordinateText::coordinateStringToDegrees(text);
}

namespace benthar::database {

const char* const kDiveExpandedGroupSQL =
    "SELECT ifnull(Logbook.Surfint, ''), coalesce(Country.Country, Logbook.Country, ''), Logbook.CountryID, "
    "coalesce(City.City, Logbook.City, ''), Logbook.CityID, ifnull(Logbook.Buddy, ''), ifnull(Logbook.BuddyIDs, ''), "
    "Logbook.Water, Logbook.Entry, ifnull(Logbook.Divetype, ''), Logbook.Tanktype, Logbook.Tanksize, Logbook.PresS, "
    "Logbook.PresE, Logbook.PresW, ifnull(Logbook.Weather, ''), Logbook.Deco, Logbook.Rep, ifnull(Logbook.Computer, ''), "
    "ifnull(Logbook.Altitude, ''), Logbook.Watertemp, Logbook.Airtemp, Logbook.Weight, Logbook.Visibility, "
    "ifnull(Logbook.Divesuit, ''), Logbook.DepthAvg, ifnull(Logbook.Comments, ''), ifnull(Logbook.Decostops, ''), "
    "ifnull(Logbook.Gas, ''), ifnull(Logbook.UWCurrent, ''), ifnull(Logbook.Surface, ''), ifnull(Logbook.UsedEquip, ''), "
    "Logbook.Signature, Logbook.VisHor, Logbook.VisVer, Logbook.Rating, Logbook.Boat, Logbook.Divemaster, "
    "Logbook.RepNumber, Logbook.DblTank, Logbook.PGStart, Logbook.PGEnd, Logbook.O2, Logbook.He, Logbook.SupplyType, "
    "Logbook.CNS, Logbook.MinPPO2, Logbook.MaxPPO2, Logbook.ShopID, Logbook.TripID "
    "FROM Logbook LEFT JOIN Country ON Country.ID=Logbook.CountryID LEFT JOIN City ON City.ID=Logbook.CityID "
    "WHERE Logbook.ID=?";

void readDiveExpandedGroup(DiveItem& dive, const SQLStatement& row) {
  dive.setSurfaceInterval(row.columnString(0));
  dive.setCountry(row.columnString(1));
  dive.setCountryID(linkID(row, 2));
  dive.setCity(row.columnString(3));
  dive.setCityID(linkID(row, 4));
  dive.setBuddy(row.columnString(5));
  dive.setBuddyIDs(idListFromText(row.columnString(6)));
  dive.setWaterType(static_cast<WaterType>(row.columnInt64(7)));
  dive.setEntryType(static_cast<EntryType>(row.columnInt64(8)));
  dive.setDiveType(row.columnString(9));
  dive.setTankType(static_cast<TankType>(row.columnInt64(10)));
  dive.setTankSize(row.columnOptionalDouble(11));
  dive.setStartPressure(row.columnOptionalDouble(12));
  dive.setEndingPressure(row.columnOptionalDouble(13));
  dive.setWorkingPressure(row.columnOptionalDouble(14));
  dive.setWeather(row.columnString(15));
  dive.setDeco(row.columnInt64(16) != 0);
  dive.setRepetitive(row.columnInt64(17) != 0);
  dive.setComputerType(row.columnString(18));
  dive.setAltitude(row.columnString(19));
  dive.setWaterTemp(row.columnOptionalDouble(20));
  dive.setAirTemp(row.columnOptionalDouble(21));
  dive.setWeight(row.columnOptionalDouble(22));
  dive.setVisibility(static_cast<VisibilityType>(row.columnInt64(23)));
  dive.setDiveSuit(row.columnString(24));
  dive.setStoredAverageDepth(row.columnOptionalDouble(25));
  dive.setComments(row.columnString(26));
  dive.setDecoStops(row.columnString(27));
  dive.setGas(row.columnString(28));
  dive.setUwCurrent(row.columnString(29));
  dive.setSurfaceConditions(row.columnString(30));
  dive.setEquipment(row.columnString(31));
  dive.setSignature(row.columnText(32));
  dive.setHorizontalVisibility(row.columnText(33));
  dive.setVerticalVisibility(row.columnText(34));
  dive.setRating(row.columnOptionalInt64(35));
  dive.setDiveBoat(row.columnText(36));
  dive.setDivemaster(row.columnText(37));
  dive.setRepetitiveDiveNumber(row.columnOptionalInt64(38));
  dive.setDoubleTanks(row.columnInt64(39) != 0);
  dive.setStartPressureGroup(row.columnText(40));
  dive.setEndPressureGroup(row.columnText(41));
  dive.setPercentO2(row.columnOptionalDouble(42));
  dive.setPercentHe(row.columnOptionalDouble(43));
  dive.setSupplyType(static_cast<SupplyType>(row.columnInt64(44)));
  dive.setCNS(row.columnText(45));
  dive.setMinPPO2(row.columnOptionalDouble(46));
  dive.setMaxPPO2(row.columnOptionalDouble(47));
  dive.setShopID(row.columnOptionalInt64(48));
  dive.setTripID(row.columnOptionalInt64(49));
}

}  // namespace benthar::database
