// The statistics screen over a large logbook: the summary and every count by record through
// DivesData, measured beside the same aggregate statements run with nothing but prepare, step
// and column reads, and beside one scan of Logbook that counts in plain C++; and the opening of
// the list of dives behind a figure beside the bare query of its dives.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <map>
#include <unordered_map>

#include "LargeLogbook.h"
#include "Platform/dispatch/RunLoop.h"
#include "Platform/foundation/NotificationCenter.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/Window.h"
#include "database/DiveItem.h"
#include "statistics/DivesForSubSetKinds.h"
#include "database/DivesData.h"
#include "database/IdListText.h"
#include "database/ItemStatsCount.h"
#include "database/PrimaryKeyStatsCount.h"

namespace {

using benthar::bench::openLargeLogbook;

constexpr const char* kAggregates[] = {
    "SELECT count(id), min(Number), max(Number), total(Divetime), max(Divetime), max(Depth), avg(DiveTime), "
    "avg(Depth) FROM Logbook",
    "SELECT Place.ID, Place.Place, count(lb.ID) FROM (SELECT ID, PlaceID FROM Logbook WHERE PlaceID > 0) lb "
    "INNER JOIN Place ON Place.ID=lb.PlaceID GROUP BY lb.PlaceID ORDER BY Place.Place",
    "SELECT City.ID, City.City, count(lb.id) FROM (SELECT ID, CityID FROM Logbook WHERE CityID > 0) lb "
    "INNER JOIN City ON City.ID=lb.CityID GROUP BY lb.CityID ORDER BY City.City",
    "SELECT Country.ID, Country.Country, count(lb.id) FROM (SELECT ID, CountryID FROM Logbook WHERE CountryID > 0) lb "
    "INNER JOIN Country ON Country.ID=lb.CountryID GROUP BY lb.CountryID ORDER BY Country.Country",
    "SELECT Shop.ID, Shop.ShopName, count(lb.ID) FROM (SELECT ID, ShopID FROM Logbook WHERE ShopID > 0) lb "
    "INNER JOIN Shop ON Shop.ID=lb.ShopID GROUP BY lb.ShopID ORDER BY Shop.ShopName",
    "SELECT Trip.ID, Trip.TripName, count(lb.ID) FROM (SELECT ID, TripID FROM Logbook WHERE TripID > 0) lb "
    "INNER JOIN Trip ON Trip.ID=lb.TripID GROUP BY lb.TripID ORDER BY Trip.TripName",
    "SELECT Divetype.ID, Divetype.Typename, count(Logbook.id) FROM Logbook INNER JOIN Divetype ON "
    "contains(Divetype.ID, Logbook.Divetype) GROUP BY Divetype.ID ORDER BY Divetype.SortOrd",
    "SELECT Equipment.ID, Equipment.Object, count(Logbook.id), Equipment.Manufacturer FROM Logbook INNER JOIN "
    "Equipment ON contains(Equipment.ID, Logbook.UsedEquip) GROUP BY Equipment.ID ORDER BY Equipment.Object",
    "SELECT Buddy.ID, count(Logbook.id) FROM Logbook INNER JOIN Buddy ON contains(Buddy.ID, Logbook.BuddyIDs) "
    "GROUP BY Buddy.ID ORDER BY Buddy.ID",
};

size_t bareAggregates(sqlite3* db) {
  size_t sum = 0;
  for (const char* sql : kAggregates) {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      sum += static_cast<size_t>(sqlite3_column_int64(stmt, 0));
      sum += static_cast<size_t>(sqlite3_column_bytes(stmt, 1));
    }
    sqlite3_finalize(stmt);
  }
  return sum;
}

// Dives per record id, in the order: site, city, country, shop, trip, dive type, equipment,
// buddy.
using Counts = std::array<std::map<int64_t, int64_t>, 8>;

// Every count and the summary figures from one scan of Logbook, the id lists split in C++.
Counts oneScan(sqlite3* db) {
  std::array<std::unordered_map<int64_t, int64_t>, 8> counting;
  sqlite3_stmt* rows = nullptr;
  sqlite3_prepare_v2(db,
                     "SELECT Number, Divetime, Depth, PlaceID, CityID, CountryID, ShopID, TripID, Divetype, UsedEquip, "
                     "BuddyIDs FROM Logbook",
                     -1, &rows, nullptr);
  int64_t dives = 0, minimum = INT64_MAX, maximum = INT64_MIN;
  double time = 0, deepest = 0, longest = 0, depth = 0;
  while (sqlite3_step(rows) == SQLITE_ROW) {
    ++dives;
    const int64_t number = sqlite3_column_int64(rows, 0);
    minimum = std::min(minimum, number);
    maximum = std::max(maximum, number);
    time += sqlite3_column_double(rows, 1);
    longest = std::max(longest, sqlite3_column_double(rows, 1));
    depth += sqlite3_column_double(rows, 2);
    deepest = std::max(deepest, sqlite3_column_double(rows, 2));
    for (int link = 0; link < 5; ++link) {
      const int64_t id = sqlite3_column_int64(rows, 3 + link);
      if (id > 0) ++counting[static_cast<size_t>(link)][id];
    }
    for (int list = 0; list < 3; ++list) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(rows, 8 + list));
      if (!text) continue;
      if (auto ids = benthar::database::idsOfIdList(text))
        for (int64_t id : *ids) ++counting[static_cast<size_t>(5 + list)][id];
    }
  }
  sqlite3_finalize(rows);
  benchmark::DoNotOptimize(dives + minimum + maximum + static_cast<int64_t>(time + longest + depth + deepest));
  Counts counts;
  for (size_t i = 0; i < counts.size(); ++i) counts[i] = {counting[i].begin(), counting[i].end()};
  return counts;
}

Counts statistics(size_t* sum = nullptr) {
  DivesData& data = DivesData::sharedLogbook();
  Counts counts;
  size_t total = data.basicDiveStatistics()->size();
  size_t kind = 0;
  for (auto of : {&DivesData::diveSitesInUseWithDiveCount, &DivesData::citesInUseWithDiveCount,
                  &DivesData::countriesInUseWithDiveCount, &DivesData::shopsInUseWithDiveCount,
                  &DivesData::tripsInUseWithDiveCount, &DivesData::diveTypesInUseWithDiveCount,
                  &DivesData::equipmentInUseWithDiveCount}) {
    // The counts come back by value: keep each result alive while its rows are read.
    const auto rows = (data.*of)();
    for (const ItemStatsCount& c : *rows) {
      total += static_cast<size_t>(c.count) + c.name.size();
      counts[kind][c.primaryKey] = c.count;
    }
    ++kind;
  }
  const auto buddies = data.buddiesInUseWithDiveCount();
  for (const PrimaryKeyStatsCount& c : *buddies) {
    total += static_cast<size_t>(c.count);
    counts[kind][c.primaryKey] = c.count;
  }
  if (sum) *sum = total;
  return counts;
}

size_t statisticsSum() {
  size_t sum = 0;
  statistics(&sum);
  return sum;
}

// A change to the file, as the screen sees after every edit, so that each round counts afresh.
void touchLogbook(sqlite3* db) { sqlite3_exec(db, "UPDATE DBInfo SET Updated=Updated", nullptr, nullptr, nullptr); }

void BM_StatisticsAgainstBareAggregates(benchmark::State& state) {
  sqlite3* db = openLargeLogbook(static_cast<int>(state.range(0)));
  benthar::bench::measureBesideBaseline(
      state, db, "bare", [](sqlite3* db) { benchmark::DoNotOptimize(bareAggregates(db)); }, "statistics",
      [] { benchmark::DoNotOptimize(statisticsSum()); }, [db] { touchLogbook(db); });
}
BENCHMARK(BM_StatisticsAgainstBareAggregates)->Apply(benthar::bench::logbookSizes)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The ratio must stay within 2, and the time at 100,000 dives within 12 times that at 10,000.
void BM_StatisticsAgainstOneScan(benchmark::State& state) {
  static std::map<int64_t, double> millisecondsBySize;
  sqlite3* db = openLargeLogbook(static_cast<int>(state.range(0)));
  if (db && oneScan(db) != statistics()) return state.SkipWithError("the counts differ from those of the scan");
  benthar::bench::measureBesideBaseline(
      state, db, "scan", [](sqlite3* db) { benchmark::DoNotOptimize(oneScan(db)); }, "statistics",
      [] { benchmark::DoNotOptimize(statisticsSum()); }, [db] { touchLogbook(db); });
  millisecondsBySize[state.range(0)] = state.counters["statistics_ms"];
  if (auto smaller = millisecondsBySize.find(state.range(0) / 10); smaller != millisecondsBySize.end())
    state.counters["growth_per_10x"] = millisecondsBySize[state.range(0)] / smaller->second;
}
BENCHMARK(BM_StatisticsAgainstOneScan)->Apply(benthar::bench::logbookSizes)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// --- The list of dives behind a figure ---

// The statement of the deepest-dives list over the whole depth range of the logbook (all of its
// dives), run with nothing but prepare, step and column reads.
size_t bareSubsetQuery(sqlite3* db) {
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(db,
                     "SELECT Logbook.ID FROM Logbook WHERE Depth >= ? AND Depth <= ?",
                     -1, &stmt, nullptr);
  sqlite3_bind_double(stmt, 1, 10);
  sqlite3_bind_double(stmt, 2, 39);
  size_t sum = 0;
  while (sqlite3_step(stmt) == SQLITE_ROW) sum += static_cast<size_t>(sqlite3_column_int64(stmt, 0));
  sqlite3_finalize(stmt);
  return sum;
}

// Opens the list as a person does: pushed, loaded after its delay, the first screen of rows laid
// out (each row reading its dive's basic group), then one dive of it changes.
size_t openSubsetList(ui::Window& window) {
  auto list = std::make_shared<DivesForDiveDepthsController>();
  list->setSubsetTitle("Deepest Dives");
  list->setStartDepth(10);
  list->setEndDepth(39);
  auto nav = std::make_shared<ui::NavigationController>(list);
  window.setRootViewController(nav);
  window.layoutIfNeeded();
  dispatch::RunLoop::main().advance(DivesForSubSetController::kLoadDelay);
  window.layoutIfNeeded();
  size_t shown = list->dives() ? list->dives()->size() : 0;
  if (shown) {
    auto changed = list->dives()->back();
    foundation::NotificationCenter::defaultCenter().post(DiveItemChangedNotification, changed);
  }
  window.setRootViewController(nullptr);
  return shown;
}

// At 10,000 dives the list's opening must stay within 1.5 times the bare query.
void BM_SubsetListAgainstBareQuery(benchmark::State& state) {
  dispatch::RunLoop::resetForTesting();
  sqlite3* db = openLargeLogbook(static_cast<int>(state.range(0)));
  auto window = std::make_shared<ui::Window>();
  window->makeKeyAndVisible();
  DivesData::sharedLogbook().diveList();
  benthar::bench::measureBesideBaseline(
      state, db, "query", [](sqlite3* db) { benchmark::DoNotOptimize(bareSubsetQuery(db)); }, "list",
      [&window] { benchmark::DoNotOptimize(openSubsetList(*window)); },
      [] {
        // Every round reads the rows' basic groups afresh.
        if (auto* dives = DivesData::sharedLogbook().diveList())
          for (const auto& dive : *dives) dive->purgeAdditionalData();
      });
  state.counters["dives"] = static_cast<double>(openSubsetList(*window));
}
BENCHMARK(BM_SubsetListAgainstBareQuery)->Arg(10000)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
