// The statistics of DivesData: the logbook summary, the dives counted per record, the dives
// behind each figure (taken from the dive list, so screens share its records), and the dive
// time logged before this logbook began.
#include "database/DivesData.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "database/BuddyItem.h"
#include "database/CityItem.h"
#include "database/CountryItem.h"
#include "database/DiveItem.h"
#include "database/DiveSiteItem.h"
#include "database/IdListText.h"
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

// --- Dives per record, counted in one pass over the dives ---
//
// Every count answers what a join of Logbook with the record's table would: a link column
// counts the dives whose value is a positive integer naming a row; an id list counts, once per
// dive, every row whose id "contains" finds in it. The statistics screen asks for all the counts
// in a row, so the pass is kept as long as the file is unchanged.

enum LinkColumn { kPlaceLink, kCityLink, kCountryLink, kShopLink, kTripLink, kLinkColumns };
enum ListColumn { kDiveTypeList, kEquipmentList, kBuddyList, kListColumns };

// The summary's columns come after the counted ones.
constexpr const char* kCountingScanSQL =
    "SELECT PlaceID, CityID, CountryID, ShopID, TripID, Divetype, UsedEquip, BuddyIDs, Number, Divetime, Depth "
    "FROM Logbook";
constexpr int kNumberColumn = kLinkColumns + kListColumns;

using CountsByID = std::unordered_map<int64_t, int64_t>;

// The summary aggregates as SQL makes them, for the values SQL compares and sums plainly: the
// numbers integers and the times and depths reals (or NULL). Any other value leaves the summary
// to the aggregate statement.
struct SummaryFigures {
  bool plain = true;
  int64_t dives = 0;
  std::optional<int64_t> minimumNumber, maximumNumber;
  // In row order, as SQL adds them.
  double totalTime = 0, totalDepth = 0;
  int64_t timedDives = 0, depthDives = 0;
  std::optional<double> longest, deepest;

  void add(sqlite3_stmt* row) {
    ++dives;
    switch (sqlite3_column_type(row, kNumberColumn)) {
      case SQLITE_NULL: break;
      case SQLITE_INTEGER: {
        const int64_t number = sqlite3_column_int64(row, kNumberColumn);
        minimumNumber = std::min(minimumNumber.value_or(number), number);
        maximumNumber = std::max(maximumNumber.value_or(number), number);
        break;
      }
      default: plain = false;
    }
    addReal(row, kNumberColumn + 1, totalTime, timedDives, longest);
    addReal(row, kNumberColumn + 2, totalDepth, depthDives, deepest);
  }

private:
  void addReal(sqlite3_stmt* row, int column, double& sum, int64_t& count, std::optional<double>& maximum) {
    switch (sqlite3_column_type(row, column)) {
      case SQLITE_NULL: break;
      case SQLITE_FLOAT: {
        const double value = sqlite3_column_double(row, column);
        sum += value;
        ++count;
        maximum = std::max(maximum.value_or(value), value);
        break;
      }
      default: plain = false;
    }
  }
};

struct DiveCounts {
  std::array<CountsByID, kLinkColumns> links;
  // A link column declared without integer affinity may hold texts that SQL compares with ids
  // by rules of its own; its counts are then left to the join.
  std::array<bool, kLinkColumns> integerLinks{};
  std::array<CountsByID, kListColumns> lists;
  SummaryFigures summary;
};

// What the pass was read from: the connection, and how far the file had changed through it and
// through any other connection.
struct CountsSource {
  uint64_t connection = 0;
  int64_t ownChanges = 0;
  int64_t dataVersion = 0;
  bool operator==(const CountsSource&) const = default;
};

StatementCache::Slot kDataVersion{"PRAGMA data_version"};

std::optional<CountsSource> currentSource(sqlite3* db) {
  SQLStatement version = DivesData::statementCache().statement(kDataVersion, db);
  if (!version || !version.stepRow()) return std::nullopt;
  return CountsSource{LogbookDB::sharedConnectionGeneration(), sqlite3_total_changes64(db), version.columnInt64(0)};
}

bool hasIntegerAffinity(const char* declaredType) {
  if (!declaredType) return false;
  for (const char* c = declaredType; c[0] && c[1] && c[2]; ++c)
    if (std::toupper(static_cast<unsigned char>(c[0])) == 'I' && std::toupper(static_cast<unsigned char>(c[1])) == 'N' &&
        std::toupper(static_cast<unsigned char>(c[2])) == 'T')
      return true;
  return false;
}

StatementCache::Slot kCountingScan{kCountingScanSQL};

std::optional<DiveCounts> countDives(sqlite3* db) {
  SQLStatement scan = DivesData::statementCache().statement(kCountingScan, db);
  if (!scan) return std::nullopt;
  sqlite3_stmt* row = scan.get();
  DiveCounts counts;
  for (int link = 0; link < kLinkColumns; ++link)
    counts.integerLinks[static_cast<size_t>(link)] = hasIntegerAffinity(sqlite3_column_decltype(row, link));
  std::vector<int64_t> ids;
  int rc;
  while ((rc = sqlite3_step(row)) == SQLITE_ROW) {
    counts.summary.add(row);
    for (int link = 0; link < kLinkColumns; ++link) {
      if (sqlite3_column_type(row, link) != SQLITE_INTEGER) continue;
      const int64_t id = sqlite3_column_int64(row, link);
      if (id > 0) ++counts.links[static_cast<size_t>(link)][id];
    }
    for (int list = 0; list < kListColumns; ++list) {
      const int column = kLinkColumns + list;
      if (sqlite3_column_type(row, column) == SQLITE_NULL) continue;
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
      if (!text) continue;
      ids.clear();
      benthar::database::forEachContainsToken(
          std::string_view(text, static_cast<size_t>(sqlite3_column_bytes(row, column))), [&](std::string_view token) {
            if (auto id = benthar::database::rowIDOfContainsToken(token)) ids.push_back(*id);
            return false;
          });
      // A dive that lists an id twice is still one dive.
      std::sort(ids.begin(), ids.end());
      ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
      for (int64_t id : ids) ++counts.lists[static_cast<size_t>(list)][id];
    }
  }
  if (rc != SQLITE_DONE) return std::nullopt;
  return counts;
}

// The counts of the file as it is now, from the kept pass when nothing has changed since.
const DiveCounts* diveCounts(sqlite3* db) {
  static std::optional<std::pair<CountsSource, DiveCounts>> kept;
  if (!db) return nullptr;
  std::optional<CountsSource> source = currentSource(db);
  if (!source) return nullptr;
  if (kept && kept->first == *source) return &kept->second;
  kept.reset();
  std::optional<DiveCounts> counts = countDives(db);
  if (!counts) return nullptr;
  kept.emplace(*source, std::move(*counts));
  const DiveCounts* result = &kept->second;
  // Inside a transaction the changes counted so far may still be rolled back: the pass serves
  // this call only.
  if (!sqlite3_get_autocommit(db)) {
    static DiveCounts once;
    once = std::move(kept->second);
    kept.reset();
    result = &once;
  }
  return result;
}

// The records of `recordsSQL` (ID, name and, `withDetail`, the detail text, in the order of the
// result) that `counts` counts dives for.
std::optional<DivesData::StatsList> countsOfRecords(sqlite3* db, StatementCache::Slot& records, const CountsByID& counts,
                                                    bool withDetail) {
  SQLStatement rows = DivesData::statementCache().statement(records, db);
  if (!rows) return std::nullopt;
  DivesData::StatsList result;
  while (rows.stepRow()) {
    auto counted = counts.find(rows.columnInt64(0));
    if (counted == counts.end()) continue;
    ItemStatsCount entry{counted->first, rows.columnString(1), counted->second, std::nullopt};
    if (withDetail) entry.detailText = rows.columnString(2);
    result.push_back(std::move(entry));
  }
  return result;
}

// `records` is the kept statement of the record table's rows.
std::optional<DivesData::StatsList> linkCounts(LinkColumn link, StatementCache::Slot& records, const char* joinSQL) {
  sqlite3* db = DivesData::commonLogbookDatabaseHandle();
  const DiveCounts* counts = diveCounts(db);
  if (!counts || !counts->integerLinks[link]) return countsOfQuery(db, joinSQL, false);
  return countsOfRecords(db, records, counts->links[link], false);
}

std::optional<DivesData::StatsList> listCounts(ListColumn list, StatementCache::Slot& records, const char* joinSQL,
                                               bool withDetail) {
  sqlite3* db = DivesData::commonLogbookDatabaseHandle();
  const DiveCounts* counts = diveCounts(db);
  if (!counts) return countsOfQuery(db, joinSQL, withDetail);
  return countsOfRecords(db, records, counts->lists[list], withDetail);
}

}  // namespace

namespace {

constexpr const char* kIntegerKeys[] = {"LogEntryCount", "MinimumDiveNumber", "MaximumDiveNumber"};
constexpr const char* kRealKeys[] = {"TotalDiveTime", "MaximumDiveTime", "MaximumDepth", "AverageDiveTime",
                                     "AverageDepth"};

std::optional<foundation::Dictionary> summaryOfAggregates(sqlite3* db) {
  SQLStatement row(db, kSummarySQL);
  if (!row) return std::nullopt;
  foundation::Dictionary summary;
  if (!row.stepRow() || row.columnInt64(8) == 0) return summary;
  for (int i = 0; i < 3; ++i)
    if (!row.columnIsNull(i)) summary[kIntegerKeys[i]] = row.columnInt64(i);
  for (int i = 0; i < 5; ++i)
    if (!row.columnIsNull(3 + i)) summary[kRealKeys[i]] = row.columnDouble(3 + i);
  return summary;
}

// The summary from the counting pass; the offset is added by SQL, which converts it as the
// aggregate statement would.
StatementCache::Slot kSummaryInfo{
    "SELECT ?1 + ifnull((SELECT DivetimeOffset FROM DBInfo WHERE ROWID=1), 0), EXISTS (SELECT 1 FROM DBInfo WHERE ROWID=1)"};

std::optional<foundation::Dictionary> summaryOfFigures(sqlite3* db, const SummaryFigures& figures) {
  SQLStatement info = DivesData::statementCache().statement(kSummaryInfo, db);
  if (!info) return std::nullopt;
  info.bindDouble(1, figures.totalTime);
  foundation::Dictionary summary;
  if (!info.stepRow() || info.columnInt64(1) == 0) return summary;
  const std::optional<int64_t> integers[] = {figures.dives, figures.minimumNumber, figures.maximumNumber};
  for (int i = 0; i < 3; ++i)
    if (integers[i]) summary[kIntegerKeys[i]] = *integers[i];
  auto mean = [](double sum, int64_t count) {
    return count ? std::optional<double>(sum / static_cast<double>(count)) : std::nullopt;
  };
  const std::optional<double> reals[] = {info.columnDouble(0), figures.longest, figures.deepest,
                                         mean(figures.totalTime, figures.timedDives),
                                         mean(figures.totalDepth, figures.depthDives)};
  for (int i = 0; i < 5; ++i)
    if (reals[i]) summary[kRealKeys[i]] = *reals[i];
  return summary;
}

}  // namespace

std::optional<foundation::Dictionary> DivesData::basicDiveStatistics() {
  sqlite3* db = commonLogbookDatabaseHandle();
  // The counts the screen asks for next come from the same pass.
  const DiveCounts* counts = diveCounts(db);
  if (counts && counts->summary.plain) return summaryOfFigures(db, counts->summary);
  return summaryOfAggregates(db);
}

std::optional<DivesData::StatsList> DivesData::diveSitesInUseWithDiveCount() {
  static StatementCache::Slot records{"SELECT ID, ifnull(Place, '') FROM Place ORDER BY Place ASC"};
  return linkCounts(kPlaceLink, records,
                    "SELECT Place.ID, ifnull(Place.Place, ''), count(lb.ID) FROM (SELECT ID, PlaceID FROM Logbook WHERE "
                    "PlaceID > 0) lb INNER JOIN Place ON Place.ID=lb.PlaceID GROUP BY lb.PlaceID ORDER BY Place.Place ASC");
}

std::optional<DivesData::StatsList> DivesData::citesInUseWithDiveCount() {
  static StatementCache::Slot records{"SELECT ID, ifnull(City, '') FROM City ORDER BY City ASC"};
  return linkCounts(kCityLink, records,
                    "SELECT City.ID, ifnull(City.City, ''), count(lb.id) FROM (SELECT ID, CityID FROM Logbook WHERE "
                    "CityID > 0) lb INNER JOIN City ON City.ID=lb.CityID GROUP BY lb.CityID ORDER BY City.City ASC");
}

std::optional<DivesData::StatsList> DivesData::countriesInUseWithDiveCount() {
  static StatementCache::Slot records{"SELECT ID, ifnull(Country, '') FROM Country ORDER BY Country ASC"};
  return linkCounts(kCountryLink, records,
                    "SELECT Country.ID, ifnull(Country.Country, ''), count(lb.id) FROM (SELECT ID, CountryID FROM "
                    "Logbook WHERE CountryID > 0) lb INNER JOIN Country ON Country.ID=lb.CountryID GROUP BY "
                    "lb.CountryID ORDER BY Country.Country ASC");
}

std::optional<DivesData::StatsList> DivesData::shopsInUseWithDiveCount() {
  static StatementCache::Slot records{"SELECT ID, ifnull(ShopName, '') FROM Shop ORDER BY ShopName ASC"};
  return linkCounts(kShopLink, records,
                    "SELECT Shop.ID, ifnull(Shop.ShopName, ''), count(lb.ID) FROM (SELECT ID, ShopID FROM Logbook WHERE "
                    "ShopID > 0) lb INNER JOIN Shop ON Shop.ID=lb.ShopID GROUP BY lb.ShopID ORDER BY Shop.ShopName ASC");
}

std::optional<DivesData::StatsList> DivesData::tripsInUseWithDiveCount() {
  static StatementCache::Slot records{"SELECT ID, ifnull(TripName, '') FROM Trip ORDER BY TripName ASC"};
  return linkCounts(kTripLink, records,
                    "SELECT Trip.ID, ifnull(Trip.TripName, ''), count(lb.ID) FROM (SELECT ID, TripID FROM Logbook WHERE "
                    "TripID > 0) lb INNER JOIN Trip ON Trip.ID=lb.TripID GROUP BY lb.TripID ORDER BY Trip.TripName ASC");
}

std::optional<DivesData::StatsList> DivesData::diveTypesInUseWithDiveCount() {
  static StatementCache::Slot records{"SELECT ID, ifnull(Typename, '') FROM Divetype ORDER BY SortOrd ASC"};
  return listCounts(kDiveTypeList, records,
                    "SELECT Divetype.ID, ifnull(Divetype.Typename, ''), count(Logbook.id) FROM Logbook INNER JOIN "
                    "Divetype ON contains(Divetype.ID, Logbook.Divetype) GROUP BY Divetype.ID ORDER BY "
                    "Divetype.SortOrd ASC",
                    false);
}

std::optional<DivesData::StatsList> DivesData::equipmentInUseWithDiveCount() {
  static StatementCache::Slot records{
      "SELECT ID, ifnull(Object, ''), ifnull(Manufacturer, '') FROM Equipment ORDER BY Object ASC"};
  return listCounts(kEquipmentList, records,
                    "SELECT Equipment.ID, ifnull(Equipment.Object, ''), count(Logbook.id), "
                    "ifnull(Equipment.Manufacturer, '') FROM Logbook INNER JOIN Equipment ON contains(Equipment.ID, "
                    "Logbook.UsedEquip) GROUP BY Equipment.ID ORDER BY Equipment.Object ASC",
                    true);
}

std::optional<std::vector<PrimaryKeyStatsCount>> DivesData::buddiesInUseWithDiveCount() {
  sqlite3* db = commonLogbookDatabaseHandle();
  if (const DiveCounts* counts = diveCounts(db)) {
    static StatementCache::Slot buddyRows{"SELECT ID FROM Buddy ORDER BY ID"};
    SQLStatement rows = statementCache().statement(buddyRows, db);
    if (!rows) return std::nullopt;
    std::vector<PrimaryKeyStatsCount> result;
    const CountsByID& buddies = counts->lists[kBuddyList];
    while (rows.stepRow()) {
      auto counted = buddies.find(rows.columnInt64(0));
      if (counted != buddies.end()) result.push_back({counted->first, counted->second});
    }
    return result;
  }
  SQLStatement rows(db,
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
  std::vector<int64_t> ids;
  while (rows.stepRow()) ids.push_back(rows.columnInt64(0));
  // By row id rather than by walking both orders side by side: the list sorts missing dates
  // and 12-hour entry times its own way, and a walk that lost step would drop every later dive.
  DiveList dives;
  if (ids.empty()) return dives;
  dives.reserve(ids.size());
  const auto [low, high] = std::minmax_element(ids.begin(), ids.end());
  const int64_t first = *low;
  const uint64_t span = static_cast<uint64_t>(*high) - static_cast<uint64_t>(first);
  // Row ids are mostly dense: one flag per id in their range, else a sorted search.
  if (span <= 8 * ids.size() + 4096) {
    std::vector<bool> selected(span + 1);
    for (int64_t id : ids) selected[static_cast<uint64_t>(id) - static_cast<uint64_t>(first)] = true;
    for (const auto& dive : *list) {
      const uint64_t at = static_cast<uint64_t>(dive->primaryKey()) - static_cast<uint64_t>(first);
      if (at <= span && selected[at]) dives.push_back(dive);
    }
    return dives;
  }
  std::sort(ids.begin(), ids.end());
  for (const auto& dive : *list)
    if (std::binary_search(ids.begin(), ids.end(), dive->primaryKey())) dives.push_back(dive);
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
