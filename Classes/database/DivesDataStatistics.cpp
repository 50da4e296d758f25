// The statistics of DivesData: the logbook summary, the dives counted per record, the dives
// behind each figure (taken from the dive list, so screens share its records), and the dive
// time logged before this logbook began.
#include "database/DivesData.h"

#include <cmath>
#include <unordered_set>

#include "database/BuddyItem.h"
#include "database/CityItem.h"
#include "database/CountryItem.h"
#include "database/DiveItem.h"
#include "database/DiveSiteItem.h"
#include "database/ItemStatsCount.h"
#include "database/PrimaryKeyStatsCount.h"
#include "database/SQLStatement.h"

namespace {

// The offset is read by a subquery of its own: joined with Logbook, as a table, it would be
// NULL whenever Logbook is empty and the total would lose it. The last column tells whether
// the information row exists at all.
constexpr const char* kSummarySQL =
    "SELECT count(Logbook.id), min(Logbook.Number), max(Logbook.Number), "
    "total(Logbook.Divetime) + ifnull((SELECT DivetimeOffset FROM DBInfo WHERE ROWID=1), 0), max(Logbook.Divetime), "
    "max(Logbook.Depth), avg(Logbook.DiveTime), avg(Logbook.Depth), "
    "EXISTS (SELECT 1 FROM DBInfo WHERE ROWID=1) FROM Logbook";

std::optional<DivesData::StatsList> countsOfQuery(sqlite3* db, const char* sql, bool withDetail) {
  SQLStatement rows(db, sql);
  if (!rows) return std::nullopt;
  DivesData::StatsList counts;
  while (rows.stepRow()) {
    ItemStatsCount entry{rows.columnInt64(0), rows.columnString(1), rows.columnInt64(2), std::nullopt};
    if (withDetail) entry.detailText = rows.columnString(3);
    counts.push_back(std::move(entry));
  }
  return counts;
}

}  // namespace

std::optional<foundation::Dictionary> DivesData::basicDiveStatistics() {
  SQLStatement row(commonLogbookDatabaseHandle(), kSummarySQL);
  if (!row) return std::nullopt;
  foundation::Dictionary summary;
  if (!row.stepRow() || row.columnInt64(8) == 0) return summary;
  static constexpr const char* kIntegerKeys[] = {"LogEntryCount", "MinimumDiveNumber", "MaximumDiveNumber"};
  static constexpr const char* kRealKeys[] = {"TotalDiveTime", "MaximumDiveTime", "MaximumDepth", "AverageDiveTime",
                                              "AverageDepth"};
  for (int i = 0; i < 3; ++i)
    if (!row.columnIsNull(i)) summary[kIntegerKeys[i]] = row.columnInt64(i);
  for (int i = 0; i < 5; ++i)
    if (!row.columnIsNull(3 + i)) summary[kRealKeys[i]] = row.columnDouble(3 + i);
  return summary;
}

std::optional<DivesData::StatsList> DivesData::diveSitesInUseWithDiveCount() {
  return countsOfQuery(commonLogbookDatabaseHandle(),
                       "SELECT Place.ID, ifnull(Place.Place, ''), count(lb.ID) FROM (SELECT ID, PlaceID FROM Logbook WHERE "
                       "PlaceID > 0) lb INNER JOIN Place ON Place.ID=lb.PlaceID GROUP BY lb.PlaceID ORDER BY Place.Place ASC",
                       false);
}

std::optional<DivesData::StatsList> DivesData::citesInUseWithDiveCount() {
  return countsOfQuery(commonLogbookDatabaseHandle(),
                       "SELECT City.ID, ifnull(City.City, ''), count(lb.id) FROM (SELECT ID, CityID FROM Logbook WHERE "
                       "CityID > 0) lb INNER JOIN City ON City.ID=lb.CityID GROUP BY lb.CityID ORDER BY City.City ASC",
                       false);
}

std::optional<DivesData::StatsList> DivesData::countriesInUseWithDiveCount() {
  return countsOfQuery(commonLogbookDatabaseHandle(),
                       "SELECT Country.ID, ifnull(Country.Country, ''), count(lb.id) FROM (SELECT ID, CountryID FROM "
                       "Logbook WHERE CountryID > 0) lb INNER JOIN Country ON Country.ID=lb.CountryID GROUP BY "
                       "lb.CountryID ORDER BY Country.Country ASC",
                       false);
}

std::optional<DivesData::StatsList> DivesData::shopsInUseWithDiveCount() {
  return countsOfQuery(commonLogbookDatabaseHandle(),
                       "SELECT Shop.ID, ifnull(Shop.ShopName, ''), count(lb.ID) FROM (SELECT ID, ShopID FROM Logbook WHERE "
                       "ShopID > 0) lb INNER JOIN Shop ON Shop.ID=lb.ShopID GROUP BY lb.ShopID ORDER BY Shop.ShopName ASC",
                       false);
}

std::optional<DivesData::StatsList> DivesData::tripsInUseWithDiveCount() {
  return countsOfQuery(commonLogbookDatabaseHandle(),
                       "SELECT Trip.ID, ifnull(Trip.TripName, ''), count(lb.ID) FROM (SELECT ID, TripID FROM Logbook WHERE "
                       "TripID > 0) lb INNER JOIN Trip ON Trip.ID=lb.TripID GROUP BY lb.TripID ORDER BY Trip.TripName ASC",
                       false);
}

std::optional<DivesData::StatsList> DivesData::diveTypesInUseWithDiveCount() {
  return countsOfQuery(commonLogbookDatabaseHandle(),
                       "SELECT Divetype.ID, ifnull(Divetype.Typename, ''), count(Logbook.id) FROM Logbook INNER JOIN "
                       "Divetype ON contains(Divetype.ID, Logbook.Divetype) GROUP BY Divetype.ID ORDER BY "
                       "Divetype.SortOrd ASC",
                       false);
}

std::optional<DivesData::StatsList> DivesData::equipmentInUseWithDiveCount() {
  return countsOfQuery(commonLogbookDatabaseHandle(),
                       "SELECT Equipment.ID, ifnull(Equipment.Object, ''), count(Logbook.id), "
                       "ifnull(Equipment.Manufacturer, '') FROM Logbook INNER JOIN Equipment ON contains(Equipment.ID, "
                       "Logbook.UsedEquip) GROUP BY Equipment.ID ORDER BY Equipment.Object ASC",
                       true);
}

std::optional<std::vector<PrimaryKeyStatsCount>> DivesData::buddiesInUseWithDiveCount() {
  SQLStatement rows(commonLogbookDatabaseHandle(),
                    "SELECT Buddy.ID, count(Logbook.id) FROM Logbook INNER JOIN Buddy ON contains(Buddy.ID, "
                    "Logbook.BuddyIDs) GROUP BY Buddy.ID ORDER BY Buddy.ID");
  if (!rows) return std::nullopt;
  std::vector<PrimaryKeyStatsCount> counts;
  while (rows.stepRow()) counts.push_back({rows.columnInt64(0), rows.columnInt64(1)});
  return counts;
}

std::optional<DivesData::DiveList> DivesData::diveListEntriesForIDs(const std::string& idSQL,
                                                                    const std::function<void(SQLStatement&)>& bind) {
  DiveList* list = diveList();
  if (!list) return std::nullopt;
  SQLStatement rows(commonLogbookDatabaseHandle(), idSQL);
  if (!rows) return std::nullopt;
  bind(rows);
  std::unordered_set<int64_t> ids;
  while (rows.stepRow()) ids.insert(rows.columnInt64(0));
  // By row id rather than by walking both orders side by side: the list sorts missing dates
  // and 12-hour entry times its own way, and a walk that lost step would drop every later dive.
  DiveList dives;
  for (const auto& dive : *list)
    if (ids.count(dive->primaryKey())) dives.push_back(dive);
  return dives;
}

std::optional<DivesData::DiveList> DivesData::logItemsForDiveNumber(std::optional<int64_t> number) {
  DiveList* list = diveList();
  if (!list) return std::nullopt;
  DiveList dives;
  if (!number) return dives;
  for (const auto& dive : *list)
    if (dive->diveNumber() == number) dives.push_back(dive);
  return dives;
}

namespace {

std::function<void(SQLStatement&)> bindingKey(int64_t key) {
  return [key](SQLStatement& s) { s.bindInt64(1, key); };
}

std::function<void(SQLStatement&)> bindingRange(double low, double high) {
  return [low, high](SQLStatement& s) {
    s.bindDouble(1, low);
    s.bindDouble(2, high);
  };
}

}  // namespace

std::optional<DivesData::DiveList> DivesData::logItemsForDiveSiteItem(const DiveSiteItem& site) {
  return diveListEntriesForIDs("SELECT Logbook.ID FROM Logbook WHERE PlaceID = ?", bindingKey(site.primaryKey()));
}

std::optional<DivesData::DiveList> DivesData::logItemsForCityItem(const CityItem& city) {
  return diveListEntriesForIDs("SELECT Logbook.ID FROM Logbook WHERE CityID = ?", bindingKey(city.primaryKey()));
}

std::optional<DivesData::DiveList> DivesData::logItemsForCountryItem(const CountryItem& country) {
  return diveListEntriesForIDs("SELECT Logbook.ID FROM Logbook WHERE CountryID = ?", bindingKey(country.primaryKey()));
}

std::optional<DivesData::DiveList> DivesData::logItemsForBuddyItem(const BuddyItem& buddy) {
  return logItemsForBuddyPrimaryKey(buddy.primaryKey());
}

std::optional<DivesData::DiveList> DivesData::logItemsForBuddyPrimaryKey(int64_t buddyKey) {
  return diveListEntriesForIDs("SELECT Logbook.ID FROM Logbook WHERE contains(?, BuddyIDs)", bindingKey(buddyKey));
}

std::optional<DivesData::DiveList> DivesData::logItemsForDiveTypePrimaryKey(int64_t key) {
  return diveListEntriesForIDs("SELECT Logbook.ID FROM Logbook WHERE contains(?, Divetype)", bindingKey(key));
}

std::optional<DivesData::DiveList> DivesData::logItemsForEquipmentPrimaryKey(int64_t key) {
  return diveListEntriesForIDs("SELECT Logbook.ID FROM Logbook WHERE contains(?, UsedEquip)", bindingKey(key));
}

std::optional<DivesData::DiveList> DivesData::logItemsForDiveTimeBetween(double low, double high) {
  return diveListEntriesForIDs("SELECT Logbook.ID FROM Logbook WHERE Divetime >= ? AND Divetime <= ?",
                               bindingRange(std::floor(low), std::ceil(high)));
}

std::optional<DivesData::DiveList> DivesData::logItemsForDiveDepthBetween(double low, double high) {
  return diveListEntriesForIDs("SELECT Logbook.ID FROM Logbook WHERE Depth >= ? AND Depth <= ?",
                               bindingRange(std::floor(low * 1000) / 1000, std::ceil(high * 1000) / 1000));
}

std::optional<double> DivesData::diveTimeOffset() {
  SQLStatement row(commonLogbookDatabaseHandle(), "SELECT ifnull(DBInfo.DivetimeOffset,0) FROM DBInfo WHERE ROWID=1");
  if (!row || !row.stepRow()) return std::nullopt;
  return row.columnDouble(0);
}

bool DivesData::updateDiveTimeOffset(std::optional<double> minutes) {
  SQLStatement update(commonLogbookDatabaseHandle(), "UPDATE DBInfo SET DivetimeOffset=?, Updated=? WHERE ROWID=1");
  if (!update) return false;
  update.bindDouble(1, minutes.value_or(0.0));
  update.bindText(2, timeStampString());
  return update.stepDone();
}
