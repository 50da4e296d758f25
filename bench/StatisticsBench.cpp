// The statistics screen over a large logbook: the summary and every count by record through
// DivesData, measured beside one scan of Logbook that makes the same figures in plain C++ (and is
// checked to give the same ones), on logbooks without profiles and with one on every dive; and
// the opening of the list of dives behind a figure beside the bare query of its dives.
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

// Dives per record id, in the order: site, city, country, shop, trip, dive type, equipment,
// buddy; then the summary's figures by key.
struct Counts {
  std::array<std::map<int64_t, int64_t>, 8> byRecord;
  std::map<std::string, double> summary;
  bool operator==(const Counts&) const = default;
};

// Every count and the summary figures from one scan of Logbook, the id lists split in C++.
Counts oneScan(sqlite3* db) {
  std::array<std::unordered_map<int64_t, int64_t>, 8> counting;
  sqlite3_stmt* rows = nullptr;
  sqlite3_prepare_v2(db,
                     "SELECT Number, Divetime, Depth, PlaceID, CityID, CountryID, ShopID, TripID, Divetype, UsedEquip, "
                     "BuddyIDs FROM Logbook",
                     -1, &rows, nullptr);
  // Every dive of the benchmark logbooks has a number, a time and a depth.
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
  Counts counts;
  for (size_t i = 0; i < counts.byRecord.size(); ++i) counts.byRecord[i] = {counting[i].begin(), counting[i].end()};
  counts.summary = {{"LogEntryCount", static_cast<double>(dives)},
                    {"MinimumDiveNumber", static_cast<double>(minimum)},
                    {"MaximumDiveNumber", static_cast<double>(maximum)},
                    {"TotalDiveTime", time},
                    {"MaximumDiveTime", longest},
                    {"MaximumDepth", deepest},
                    {"AverageDiveTime", time / static_cast<double>(dives)},
                    {"AverageDepth", depth / static_cast<double>(dives)}};
  return counts;
}

Counts statistics(size_t* sum = nullptr) {
  DivesData& data = DivesData::sharedLogbook();
  Counts counts;
  const auto summary = data.basicDiveStatistics();
  size_t total = summary->size();
  for (const auto& [key, value] : *summary) counts.summary[key] = value.doubleValue();
  size_t kind = 0;
  for (auto of : {&DivesData::diveSitesInUseWithDiveCount, &DivesData::citesInUseWithDiveCount,
                  &DivesData::countriesInUseWithDiveCount, &DivesData::shopsInUseWithDiveCount,
                  &DivesData::tripsInUseWithDiveCount, &DivesData::diveTypesInUseWithDiveCount,
                  &DivesData::equipmentInUseWithDiveCount}) {
    // The counts come back by value: keep each result alive while its rows are read.
    const auto rows = (data.*of)();
    for (const ItemStatsCount& c : *rows) {
      total += static_cast<size_t>(c.count) + c.name.size();
      counts.byRecord[kind][c.primaryKey] = c.count;
    }
    ++kind;
  }
  const auto buddies = data.buddiesInUseWithDiveCount();
  for (const PrimaryKeyStatsCount& c : *buddies) {
    total += static_cast<size_t>(c.count);
    counts.byRecord[kind][c.primaryKey] = c.count;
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

// The ratio must stay within 1.3, and the time at 100,000 dives within 12 times that at 10,000.
void BM_StatisticsAgainstOneScan(benchmark::State& state) {
  static std::map<std::pair<int64_t, int64_t>, double> millisecondsBySize;
  sqlite3* db = openLargeLogbook(static_cast<int>(state.range(0)), benthar::bench::EntryTimes::TwentyFourHour,
                                 state.range(1) ? benthar::bench::kEveryDive : 0);
  if (db && oneScan(db) != statistics()) return state.SkipWithError("the counts differ from those of the scan");
  benthar::bench::measureBesideBaseline(
      state, db, "scan", [](sqlite3* db) { benchmark::DoNotOptimize(oneScan(db)); }, "statistics",
      [] { benchmark::DoNotOptimize(statisticsSum()); }, [db] { touchLogbook(db); });
  const std::pair<int64_t, int64_t> size{state.range(0), state.range(1)};
  millisecondsBySize[size] = state.counters["statistics_ms"];
  if (auto smaller = millisecondsBySize.find({size.first / 10, size.second}); smaller != millisecondsBySize.end())
    state.counters["growth_per_10x"] = millisecondsBySize[size] / smaller->second;
}
BENCHMARK(BM_StatisticsAgainstOneScan)
    ->Apply(benthar::bench::logbookSizesAndProfiles)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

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
