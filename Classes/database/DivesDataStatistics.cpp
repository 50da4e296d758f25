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
#include "database/ReadTransaction.h"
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
// dive, every row whose id "contains" finds in it. The statistics screens ask for the summary
// and the counts one after another, so the pass, the summary and every list of records are
// made together, in one read transaction, and kept as long as the file is unchanged.

enum LinkColumn { kPlaceLink, kCityLink, kCountryLink, kShopLink, kTripLink, kLinkColumns };
enum ListColumn { kDiveTypeList, kEquipmentList, kBuddyList, kListColumns };

// The summary's columns come after the counted ones.
constexpr const char* kCountingScanSQL =
    "SELECT PlaceID, CityID, CountryID, ShopID, TripID, Divetype, UsedEquip, BuddyIDs, Number, Divetime, Depth "
    "FROM Logbook";
constexpr int kNumberColumn = int{kLinkColumns} + int{kListColumns};
constexpr int kSummaryColumns = 3;

// Dives per record id. Records' ids are row ids, mostly small and dense, so those are counted
// in a table by id and any other (0, negative or far beyond) in a map.
class CountsByID {
public:
  void add(int64_t id) {
    if (!inTable(id)) {
      ++others_[id];
      return;
    }
    const auto at = static_cast<size_t>(id);
    if (at >= table_.size()) table_.resize(std::min(std::max(at + 1, 2 * table_.size()), kTableLimit));
    ++table_[at];
  }
  // The dives counted for `id`: 0 when none.
  int64_t count(int64_t id) const {
    if (inTable(id)) return static_cast<size_t>(id) < table_.size() ? table_[static_cast<size_t>(id)] : 0;
    const auto counted = others_.find(id);
    return counted == others_.end() ? 0 : counted->second;
  }

private:
  static constexpr size_t kTableLimit = size_t{1} << 16;
  static bool inTable(int64_t id) { return id > 0 && static_cast<uint64_t>(id) < kTableLimit; }
  std::vector<int64_t> table_;
  std::unordered_map<int64_t, int64_t> others_;
};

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

  // `values` are the row's columns from the number on.
  void add(sqlite3_value* const* values) {
    ++dives;
    switch (sqlite3_value_type(values[0])) {
      case SQLITE_NULL: break;
      case SQLITE_INTEGER: {
        const int64_t number = sqlite3_value_int64(values[0]);
        minimumNumber = std::min(minimumNumber.value_or(number), number);
        maximumNumber = std::max(maximumNumber.value_or(number), number);
        break;
      }
      default: plain = false;
    }
    addReal(values[1], totalTime, timedDives, longest);
    addReal(values[2], totalDepth, depthDives, deepest);
  }

private:
  void addReal(sqlite3_value* value, double& sum, int64_t& count, std::optional<double>& maximum) {
    switch (sqlite3_value_type(value)) {
      case SQLITE_NULL: break;
      case SQLITE_FLOAT: {
        const double real = sqlite3_value_double(value);
        sum += real;
        ++count;
        maximum = std::max(maximum.value_or(real), real);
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
  // The columns are taken as values, one call into the connection each rather than two or
  // three. SQLite leaves the reads of such a value unguarded, which is sound here: only this
  // statement steps the row, and the shared connection is the main thread's alone.
  std::array<sqlite3_value*, kSummaryColumns> summaryValues;
  while ((rc = sqlite3_step(row)) == SQLITE_ROW) {
    for (int column = 0; column < kSummaryColumns; ++column)
      summaryValues[static_cast<size_t>(column)] = sqlite3_column_value(row, kNumberColumn + column);
    counts.summary.add(summaryValues.data());
    for (int link = 0; link < kLinkColumns; ++link) {
      sqlite3_value* value = sqlite3_column_value(row, link);
      if (sqlite3_value_type(value) != SQLITE_INTEGER) continue;
      const int64_t id = sqlite3_value_int64(value);
      if (id > 0) counts.links[static_cast<size_t>(link)].add(id);
    }
    for (int list = 0; list < kListColumns; ++list) {
      sqlite3_value* value = sqlite3_column_value(row, kLinkColumns + list);
      if (sqlite3_value_type(value) == SQLITE_NULL) continue;
      // Read as text, as "contains" reads it.
      const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
      if (!text) continue;
      ids.clear();
      benthar::database::forEachContainsToken(
          std::string_view(text, static_cast<size_t>(sqlite3_value_bytes(value))), [&](std::string_view token) {
            if (auto id = benthar::database::rowIDOfContainsToken(token)) ids.push_back(*id);
            return false;
          });
      // A dive that lists an id twice is still one dive.
      if (ids.size() > 1) {
        std::sort(ids.begin(), ids.end());
        ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
      }
      for (int64_t id : ids) counts.lists[static_cast<size_t>(list)].add(id);
    }
  }
  if (rc != SQLITE_DONE) return std::nullopt;
  return counts;
}

// The lists of records with their dives, in the order of the screens' functions below.
enum RecordList { kSites, kCities, kCountries, kShops, kTrips, kDiveTypes, kEquipment, kRecordLists };

// How a list is made: the kept statement of the records' rows (ID, name and, with the detail,
// the detail text, in the list's order), the counts of the pass it takes, and the join that
// gives the same counts where the pass cannot.
struct RecordListSource {
  StatementCache::Slot records;
  bool fromLink;
  int column;
  bool withDetail;
  const char* joinSQL;
};

RecordListSource kRecordListSources[kRecordLists] = {
    {StatementCache::Slot{"SELECT ID, ifnull(Place, '') FROM Place ORDER BY Place ASC"}, true, kPlaceLink, false,
     "SELECT Place.ID, ifnull(Place.Place, ''), count(lb.ID) FROM (SELECT ID, PlaceID FROM Logbook WHERE PlaceID > 0) "
     "lb INNER JOIN Place ON Place.ID=lb.PlaceID GROUP BY lb.PlaceID ORDER BY Place.Place ASC"},
    {StatementCache::Slot{"SELECT ID, ifnull(City, '') FROM City ORDER BY City ASC"}, true, kCityLink, false,
     "SELECT City.ID, ifnull(City.City, ''), count(lb.id) FROM (SELECT ID, CityID FROM Logbook WHERE CityID > 0) lb "
     "INNER JOIN City ON City.ID=lb.CityID GROUP BY lb.CityID ORDER BY City.City ASC"},
    {StatementCache::Slot{"SELECT ID, ifnull(Country, '') FROM Country ORDER BY Country ASC"}, true, kCountryLink, false,
     "SELECT Country.ID, ifnull(Country.Country, ''), count(lb.id) FROM (SELECT ID, CountryID FROM Logbook WHERE "
     "CountryID > 0) lb INNER JOIN Country ON Country.ID=lb.CountryID GROUP BY lb.CountryID ORDER BY Country.Country "
     "ASC"},
    {StatementCache::Slot{"SELECT ID, ifnull(ShopName, '') FROM Shop ORDER BY ShopName ASC"}, true, kShopLink, false,
     "SELECT Shop.ID, ifnull(Shop.ShopName, ''), count(lb.ID) FROM (SELECT ID, ShopID FROM Logbook WHERE ShopID > 0) lb "
     "INNER JOIN Shop ON Shop.ID=lb.ShopID GROUP BY lb.ShopID ORDER BY Shop.ShopName ASC"},
    {StatementCache::Slot{"SELECT ID, ifnull(TripName, '') FROM Trip ORDER BY TripName ASC"}, true, kTripLink, false,
     "SELECT Trip.ID, ifnull(Trip.TripName, ''), count(lb.ID) FROM (SELECT ID, TripID FROM Logbook WHERE TripID > 0) lb "
     "INNER JOIN Trip ON Trip.ID=lb.TripID GROUP BY lb.TripID ORDER BY Trip.TripName ASC"},
    {StatementCache::Slot{"SELECT ID, ifnull(Typename, '') FROM Divetype ORDER BY SortOrd ASC"}, false, kDiveTypeList,
     false,
     "SELECT Divetype.ID, ifnull(Divetype.Typename, ''), count(Logbook.id) FROM Logbook INNER JOIN Divetype ON "
     "contains(Divetype.ID, Logbook.Divetype) GROUP BY Divetype.ID ORDER BY Divetype.SortOrd ASC"},
    {StatementCache::Slot{"SELECT ID, ifnull(Object, ''), ifnull(Manufacturer, '') FROM Equipment ORDER BY Object ASC"},
     false, kEquipmentList, true,
     "SELECT Equipment.ID, ifnull(Equipment.Object, ''), count(Logbook.id), ifnull(Equipment.Manufacturer, '') FROM "
     "Logbook INNER JOIN Equipment ON contains(Equipment.ID, Logbook.UsedEquip) GROUP BY Equipment.ID ORDER BY "
     "Equipment.Object ASC"},
};

// The records of `source` that `counts` counts dives for, in the list's order.
std::optional<DivesData::StatsList> countsOfRecords(sqlite3* db, RecordListSource& source, const DiveCounts& counts) {
  const CountsByID& byID = source.fromLink ? counts.links[static_cast<size_t>(source.column)]
                                           : counts.lists[static_cast<size_t>(source.column)];
  SQLStatement rows = DivesData::statementCache().statement(source.records, db);
  if (!rows) return std::nullopt;
  DivesData::StatsList result;
  while (rows.stepRow()) {
    const int64_t id = rows.columnInt64(0);
    const int64_t count = byID.count(id);
    if (!count) continue;
    ItemStatsCount entry{id, rows.columnString(1), count, std::nullopt};
    if (source.withDetail) entry.detailText = rows.columnString(2);
    result.push_back(std::move(entry));
  }
  return result;
}

StatementCache::Slot kBuddyRows{"SELECT ID FROM Buddy ORDER BY ID"};

std::optional<std::vector<PrimaryKeyStatsCount>> countsOfBuddies(sqlite3* db, const DiveCounts& counts) {
  SQLStatement rows = DivesData::statementCache().statement(kBuddyRows, db);
  if (!rows) return std::nullopt;
  std::vector<PrimaryKeyStatsCount> result;
  const CountsByID& buddies = counts.lists[kBuddyList];
  while (rows.stepRow()) {
    const int64_t id = rows.columnInt64(0);
    if (const int64_t count = buddies.count(id)) result.push_back({id, count});
  }
  return result;
}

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

// Everything the statistics screens show, from one pass. A part left empty is made when it is
// asked for: the summary when the pass found values only the aggregates read right, a list
// whose records could not be read just then, and the counts of a link column that the join
// must make.
struct Statistics {
  DiveCounts counts;
  std::optional<foundation::Dictionary> summary;
  std::array<std::optional<DivesData::StatsList>, kRecordLists> lists;
  std::optional<std::vector<PrimaryKeyStatsCount>> buddies;
};

std::optional<Statistics> statisticsOfFile(sqlite3* db) {
  std::optional<DiveCounts> counts = countDives(db);
  if (!counts) return std::nullopt;
  Statistics statistics{std::move(*counts), std::nullopt, {}, std::nullopt};
  if (statistics.counts.summary.plain) statistics.summary = summaryOfFigures(db, statistics.counts.summary);
  for (size_t list = 0; list < kRecordLists; ++list) {
    RecordListSource& source = kRecordListSources[list];
    if (source.fromLink && !statistics.counts.integerLinks[static_cast<size_t>(source.column)]) continue;
    statistics.lists[list] = countsOfRecords(db, source, statistics.counts);
  }
  statistics.buddies = countsOfBuddies(db, statistics.counts);
  return statistics;
}

// The statistics of the file as it is now, kept from the last time they were made when nothing
// has changed since.
const Statistics* currentStatistics(sqlite3* db) {
  static std::optional<std::pair<CountsSource, Statistics>> kept;
  if (!db) return nullptr;
  const bool ownTransaction = sqlite3_get_autocommit(db) != 0;
  ReadTransaction read(db);
  std::optional<CountsSource> source = currentSource(db);
  if (!source) return nullptr;
  if (kept && kept->first == *source) return &kept->second;
  kept.reset();
  std::optional<Statistics> statistics = statisticsOfFile(db);
  if (!statistics) return nullptr;
  // Inside the caller's transaction the changes counted so far may still be rolled back: the
  // statistics serve this call only.
  if (!ownTransaction) {
    static Statistics once;
    once = std::move(*statistics);
    return &once;
  }
  kept.emplace(*source, std::move(*statistics));
  return &kept->second;
}

std::optional<DivesData::StatsList> recordCounts(RecordList list) {
  sqlite3* db = DivesData::commonLogbookDatabaseHandle();
  RecordListSource& source = kRecordListSources[list];
  const Statistics* statistics = currentStatistics(db);
  if (!statistics || (source.fromLink && !statistics->counts.integerLinks[static_cast<size_t>(source.column)]))
    return countsOfQuery(db, source.joinSQL, source.withDetail);
  if (statistics->lists[list]) return statistics->lists[list];
  return countsOfRecords(db, source, statistics->counts);
}

}  // namespace

std::optional<foundation::Dictionary> DivesData::basicDiveStatistics() {
  sqlite3* db = commonLogbookDatabaseHandle();
  const Statistics* statistics = currentStatistics(db);
  if (statistics && statistics->summary) return statistics->summary;
  if (statistics && statistics->counts.summary.plain) return summaryOfFigures(db, statistics->counts.summary);
  return summaryOfAggregates(db);
}

std::optional<DivesData::StatsList> DivesData::diveSitesInUseWithDiveCount() { return recordCounts(kSites); }

std::optional<DivesData::StatsList> DivesData::citesInUseWithDiveCount() { return recordCounts(kCities); }

std::optional<DivesData::StatsList> DivesData::countriesInUseWithDiveCount() { return recordCounts(kCountries); }

std::optional<DivesData::StatsList> DivesData::shopsInUseWithDiveCount() { return recordCounts(kShops); }

std::optional<DivesData::StatsList> DivesData::tripsInUseWithDiveCount() { return recordCounts(kTrips); }

std::optional<DivesData::StatsList> DivesData::diveTypesInUseWithDiveCount() { return recordCounts(kDiveTypes); }

std::optional<DivesData::StatsList> DivesData::equipmentInUseWithDiveCount() { return recordCounts(kEquipment); }

std::optional<std::vector<PrimaryKeyStatsCount>> DivesData::buddiesInUseWithDiveCount() {
  sqlite3* db = commonLogbookDatabaseHandle();
  if (const Statistics* statistics = currentStatistics(db)) {
    if (statistics->buddies) return statistics->buddies;
    return countsOfBuddies(db, statistics->counts);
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
