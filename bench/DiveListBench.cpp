// Opening the dive list of a large logbook: the sorted list and the base group of every dive,
// and the list alone, each measured beside the plainest SQLite reading of the same rows, and
// the memory the list entries take beside the bare rows.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sqlite3.h>

#include <optional>
#include <string>
#include <vector>

#include "LargeLogbook.h"
#include "Platform/foundation/Date.h"
#include "database/DiveItem.h"
#include "database/DivesData.h"

namespace {

using benthar::bench::EntryTimes;
using benthar::bench::openLargeLogbook;

constexpr const char* kListSQL =
    "SELECT Logbook.ID, Logbook.Number, Logbook.Divedate, ifnull(Logbook.Entrytime, '') FROM Logbook "
    "ORDER BY Number ASC, date(Divedate) ASC, Entrytime ASC, ROWID ASC";
constexpr const char* kBaseSQL =
    "SELECT coalesce(Place.Place, Logbook.Place, ''), length(Logbook.Profile), Logbook.Divetime, Logbook.Depth, "
    "Logbook.PlaceID FROM Logbook LEFT JOIN Place on Place.ID=Logbook.PlaceID WHERE Logbook.ID=?";
constexpr const char* kJoinedSQL =
    "SELECT Logbook.ID, Logbook.Number, Logbook.Divedate, ifnull(Logbook.Entrytime, ''), "
    "coalesce(Place.Place, Logbook.Place, ''), length(Logbook.Profile), Logbook.Divetime, Logbook.Depth, "
    "Logbook.PlaceID FROM Logbook LEFT JOIN Place on Place.ID=Logbook.PlaceID "
    "ORDER BY Logbook.Number ASC, date(Logbook.Divedate) ASC, Logbook.Entrytime ASC, Logbook.ROWID ASC";

std::string textOf(sqlite3_stmt* s, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
  return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(s, column))) : std::string();
}

// The list and the base groups read with nothing but sqlite3_step and column reads: the list
// query, then the base query once per dive.
size_t bareStepLoop(sqlite3* db) {
  size_t sum = 0;
  std::vector<int64_t> ids;
  sqlite3_stmt* list = nullptr;
  sqlite3_prepare_v2(db, kListSQL, -1, &list, nullptr);
  while (sqlite3_step(list) == SQLITE_ROW) {
    ids.push_back(sqlite3_column_int64(list, 0));
    sum += static_cast<size_t>(sqlite3_column_int64(list, 1));
    sum += static_cast<size_t>(sqlite3_column_bytes(list, 2) + sqlite3_column_bytes(list, 3));
  }
  sqlite3_finalize(list);
  sqlite3_stmt* base = nullptr;
  sqlite3_prepare_v2(db, kBaseSQL, -1, &base, nullptr);
  for (int64_t id : ids) {
    sqlite3_bind_int64(base, 1, id);
    if (sqlite3_step(base) == SQLITE_ROW) {
      sum += static_cast<size_t>(sqlite3_column_bytes(base, 0) + sqlite3_column_int64(base, 1));
      sum += static_cast<size_t>(sqlite3_column_double(base, 2) + sqlite3_column_double(base, 3));
      sum += static_cast<size_t>(sqlite3_column_int64(base, 4));
    }
    sqlite3_reset(base);
  }
  sqlite3_finalize(base);
  return sum;
}

// A list entry with its base group, as plain values.
struct PlainDive {
  int64_t id, number;
  std::string date, entryTime, site;
  int64_t profileLength;
  double diveTime, depth;
  std::optional<int64_t> siteID;
};

// One joined, sorted SELECT of the same columns, stepped into plain structs.
size_t joinedSelect(sqlite3* db) {
  std::vector<PlainDive> dives;
  sqlite3_stmt* rows = nullptr;
  sqlite3_prepare_v2(db, kJoinedSQL, -1, &rows, nullptr);
  while (sqlite3_step(rows) == SQLITE_ROW) {
    dives.push_back({sqlite3_column_int64(rows, 0), sqlite3_column_int64(rows, 1), textOf(rows, 2), textOf(rows, 3),
                     textOf(rows, 4), sqlite3_column_int64(rows, 5), sqlite3_column_double(rows, 6),
                     sqlite3_column_double(rows, 7),
                     sqlite3_column_type(rows, 8) == SQLITE_NULL ? std::nullopt
                                                                 : std::optional<int64_t>(sqlite3_column_int64(rows, 8))});
  }
  sqlite3_finalize(rows);
  return dives.size();
}

size_t freshList() {
  DivesData& data = DivesData::sharedLogbook();
  data.reloadData();
  return data.diveList()->size();
}

size_t loadOneByOne() {
  DivesData& data = DivesData::sharedLogbook();
  data.reloadData();
  size_t loaded = 0;
  for (const auto& dive : *data.diveList()) loaded += data.loadBasicDataForDiveItem(*dive);
  return loaded;
}

size_t loadAll() {
  DivesData& data = DivesData::sharedLogbook();
  data.reloadData();
  return data.loadBasicDataForAllDiveItems() ? data.diveList()->size() : 0;
}

size_t loadAsOneRange() {
  DivesData& data = DivesData::sharedLogbook();
  data.reloadData();
  return data.loadBasicDataForDiveItemsInRange(0, data.diveList()->size()) ? data.diveList()->size() : 0;
}

template <class Work>
void inOneTransaction(sqlite3* db, Work work) {
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  benchmark::DoNotOptimize(work());
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
}

// The list with a base-group load per dive, each in a transaction of its own.
void BM_DiveListAgainstBareStepLoop(benchmark::State& state) {
  benthar::bench::measureBesideBaseline(
      state, openLargeLogbook(static_cast<int>(state.range(0))), "bare",
      [](sqlite3* db) { benchmark::DoNotOptimize(bareStepLoop(db)); }, "diveList",
      [] { benchmark::DoNotOptimize(loadOneByOne()); });
}
BENCHMARK(BM_DiveListAgainstBareStepLoop)->Apply(benthar::bench::logbookSizes)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The same loads of one range in one read transaction, beside the bare loop in one transaction.
void BM_DiveListRangeAgainstBareLoopInOneTransaction(benchmark::State& state) {
  benthar::bench::measureBesideBaseline(
      state, openLargeLogbook(static_cast<int>(state.range(0))), "bare",
      [](sqlite3* db) { inOneTransaction(db, [&] { return bareStepLoop(db); }); }, "diveList",
      [] { benchmark::DoNotOptimize(loadAsOneRange()); });
}
BENCHMARK(BM_DiveListRangeAgainstBareLoopInOneTransaction)
    ->Apply(benthar::bench::logbookSizes)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

// The list and every base group at once; the ratio must stay within 1.5.
void BM_DiveListWithBaseGroupsAgainstJoinedSelect(benchmark::State& state) {
  benthar::bench::measureBesideBaseline(
      state, openLargeLogbook(static_cast<int>(state.range(0))), "joined",
      [](sqlite3* db) { benchmark::DoNotOptimize(joinedSelect(db)); }, "diveList",
      [] { benchmark::DoNotOptimize(loadAll()); });
}
BENCHMARK(BM_DiveListWithBaseGroupsAgainstJoinedSelect)
    ->Apply(benthar::bench::logbookSizes)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

// A list row as plain values.
struct PlainEntry {
  int64_t id, number;
  std::string date, entryTime;
};

size_t bareList(sqlite3* db) {
  std::vector<PlainEntry> entries;
  sqlite3_stmt* rows = nullptr;
  sqlite3_prepare_v2(db, kListSQL, -1, &rows, nullptr);
  while (sqlite3_step(rows) == SQLITE_ROW)
    entries.push_back({sqlite3_column_int64(rows, 0), sqlite3_column_int64(rows, 1), textOf(rows, 2), textOf(rows, 3)});
  sqlite3_finalize(rows);
  return entries.size();
}

// The list alone of a logbook with 12-hour entry times, beside the bare loop over the same
// logbook with 24-hour ones (on a connection of its own); the ratio must stay within 1.5.
void BM_TwelveHourDiveListAgainstBareLoop(benchmark::State& state) {
  const int dives = static_cast<int>(state.range(0));
  if (!openLargeLogbook(dives)) return state.SkipWithError("no logbook");
  sqlite3* twentyFourHour = nullptr;
  sqlite3_open_v2(LogbookDB::activeLogbookPath().c_str(), &twentyFourHour, SQLITE_OPEN_READONLY, nullptr);
  benthar::bench::measureBesideBaseline(
      state, openLargeLogbook(dives, EntryTimes::TwelveHour), "bare24h",
      [twentyFourHour](sqlite3*) { benchmark::DoNotOptimize(bareList(twentyFourHour)); }, "diveList12h",
      [] { benchmark::DoNotOptimize(freshList()); });
  sqlite3_close(twentyFourHour);
}
BENCHMARK(BM_TwelveHourDiveListAgainstBareLoop)
    ->Apply(benthar::bench::logbookSizes)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

// Bytes of the heap in use.
size_t heapInUse() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

// A list row as the list needs it, parsed.
struct BareRow {
  int64_t id, number;
  std::optional<foundation::Date> date, entryTime;
};

// The heap the list entries take beside a vector of the bare rows; the ratio must stay within 2.
void BM_DiveListMemoryAgainstBareRows(benchmark::State& state) {
  sqlite3* db = openLargeLogbook(static_cast<int>(state.range(0)));
  if (!db) return state.SkipWithError("no logbook");
  DivesData& data = DivesData::sharedLogbook();
  size_t listBytes = 0, bareBytes = 0, entries = 0;
  // The page cache fills first, so that neither figure counts it.
  benchmark::DoNotOptimize(bareList(db));
  for (auto _ : state) {
    data.reloadData();
    malloc_trim(0);
    size_t before = heapInUse();
    entries = data.diveList()->size();
    listBytes = heapInUse() - before;
    data.reloadData();
    before = heapInUse();
    {
      std::vector<BareRow> rows;
      sqlite3_stmt* list = nullptr;
      sqlite3_prepare_v2(db, kListSQL, -1, &list, nullptr);
      while (sqlite3_step(list) == SQLITE_ROW)
        rows.push_back({sqlite3_column_int64(list, 0), sqlite3_column_int64(list, 1),
                        foundation::Date{static_cast<double>(sqlite3_column_bytes(list, 2))},
                        foundation::Date{static_cast<double>(sqlite3_column_bytes(list, 3))}});
      sqlite3_finalize(list);
      rows.shrink_to_fit();
      bareBytes = heapInUse() - before;
      benchmark::DoNotOptimize(rows.data());
    }
  }
  state.counters["entries"] = static_cast<double>(entries);
  state.counters["list_bytes_per_entry"] = static_cast<double>(listBytes) / static_cast<double>(entries);
  state.counters["bare_bytes_per_entry"] = static_cast<double>(bareBytes) / static_cast<double>(entries);
  state.counters["ratio"] = static_cast<double>(listBytes) / static_cast<double>(bareBytes);
}
BENCHMARK(BM_DiveListMemoryAgainstBareRows)->Apply(benthar::bench::logbookSizes)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
