// Opening the dive list of a large logbook: the sorted list and the base group of every dive,
// measured beside a bare sqlite3_step loop over the same rows of the same statements.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

#include "LargeLogbook.h"
#include "database/DiveItem.h"
#include "database/DivesData.h"

namespace {

using benthar::bench::kDives;
using benthar::bench::openLargeLogbook;

constexpr const char* kListSQL =
    "SELECT Logbook.ID, Logbook.Number, Logbook.Divedate, ifnull(Logbook.Entrytime, '') FROM Logbook "
    "ORDER BY Number ASC, date(Divedate) ASC, Entrytime ASC, ROWID ASC";
constexpr const char* kBaseSQL =
    "SELECT coalesce(Place.Place, Logbook.Place, ''), length(Logbook.Profile), Logbook.Divetime, Logbook.Depth, "
    "Logbook.PlaceID FROM Logbook LEFT JOIN Place on Place.ID=Logbook.PlaceID WHERE Logbook.ID=?";

// The same rows read with nothing but sqlite3_step and column reads.
size_t bareStepLoop(sqlite3* db) {
  size_t sum = 0;
  std::vector<int64_t> ids;
  ids.reserve(kDives);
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

size_t loadDiveList() {
  DivesData& data = DivesData::sharedLogbook();
  data.reloadData();
  size_t loaded = 0;
  for (const auto& dive : *data.diveList()) loaded += data.loadBasicDataForDiveItem(*dive);
  return loaded;
}

// The ratio must stay below 2.
void BM_DiveListAgainstBareStepLoop(benchmark::State& state) {
  benthar::bench::measureBesideBaseline(
      state, "bare", [](sqlite3* db) { benchmark::DoNotOptimize(bareStepLoop(db)); }, "diveList",
      [] { benchmark::DoNotOptimize(loadDiveList()); });
}
BENCHMARK(BM_DiveListAgainstBareStepLoop)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
