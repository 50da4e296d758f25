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

#include "Platform/foundation/Paths.h"
#include "database/DiveItem.h"
#include "database/DivesData.h"

namespace {

constexpr int kDives = 10000;

constexpr const char* kListSQL =
    "SELECT Logbook.ID, Logbook.Number, Logbook.Divedate, ifnull(Logbook.Entrytime, '') FROM Logbook "
    "ORDER BY Number ASC, date(Divedate) ASC, Entrytime ASC, ROWID ASC";
constexpr const char* kBaseSQL =
    "SELECT coalesce(Place.Place, Logbook.Place, ''), length(Logbook.Profile), Logbook.Divetime, Logbook.Depth, "
    "Logbook.PlaceID FROM Logbook LEFT JOIN Place on Place.ID=Logbook.PlaceID WHERE Logbook.ID=?";

// A logbook of kDives dives at 100 sites in a fresh home folder, opened as the shared one.
sqlite3* openLargeLogbook() {
  static sqlite3* db = [] {
    auto home = std::filesystem::temp_directory_path() / ("benthar-bench-" + std::to_string(::getpid()));
    std::filesystem::remove_all(home);
    foundation::Paths::setHome(home);
    sqlite3* shared = LogbookDB::commonLogbookDatabaseHandle();
    if (!shared) return shared;
    sqlite3_exec(shared, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* site = nullptr;
    sqlite3_prepare_v2(shared, "INSERT INTO Place (ID, Place) VALUES (?, ?)", -1, &site, nullptr);
    for (int i = 1; i <= 100; ++i) {
      sqlite3_bind_int(site, 1, i);
      std::string name = "Site " + std::to_string(i);
      sqlite3_bind_text(site, 2, name.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_step(site);
      sqlite3_reset(site);
    }
    sqlite3_finalize(site);
    sqlite3_stmt* dive = nullptr;
    sqlite3_prepare_v2(shared,
                       "INSERT INTO Logbook (Number, Divedate, Entrytime, Depth, Divetime, Place, PlaceID, UUID, "
                       "Updated) VALUES (?, ?, ?, ?, ?, ?, ?, lower(hex(randomblob(16))), '2020-01-01T00:00:00')",
                       -1, &dive, nullptr);
    for (int i = 0; i < kDives; ++i) {
      // Numbers in reverse insertion order, so that the list really sorts.
      sqlite3_bind_int(dive, 1, kDives - i);
      char date[16], time[8];
      std::snprintf(date, sizeof date, "%04d-%02d-%02d", 2000 + i / 365 % 25, 1 + i % 12, 1 + i % 28);
      std::snprintf(time, sizeof time, "%02d:%02d", i % 24, i % 60);
      sqlite3_bind_text(dive, 2, date, -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(dive, 3, time, -1, SQLITE_TRANSIENT);
      sqlite3_bind_double(dive, 4, 10 + i % 30);
      sqlite3_bind_double(dive, 5, 30 + i % 40);
      sqlite3_bind_text(dive, 6, "Own text", -1, SQLITE_STATIC);
      if (i % 3)
        sqlite3_bind_int(dive, 7, 1 + i % 100);
      else
        sqlite3_bind_null(dive, 7);
      sqlite3_step(dive);
      sqlite3_reset(dive);
    }
    sqlite3_finalize(dive);
    sqlite3_exec(shared, "COMMIT", nullptr, nullptr, nullptr);
    return shared;
  }();
  return db;
}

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

double secondsOf(const std::function<void()>& work) {
  auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Each iteration runs the baseline and the dive list back to back, so both see the same
// machine; the ratio of their sums is the figure that matters (it must stay below 2).
void BM_DiveListAgainstBareStepLoop(benchmark::State& state) {
  sqlite3* db = openLargeLogbook();
  if (!db) {
    state.SkipWithError("no logbook");
    return;
  }
  double bare = 0, list = 0;
  for (auto _ : state) {
    bare += secondsOf([&] { benchmark::DoNotOptimize(bareStepLoop(db)); });
    list += secondsOf([&] { benchmark::DoNotOptimize(loadDiveList()); });
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["bare_ms"] = 1000 * bare / n;
  state.counters["diveList_ms"] = 1000 * list / n;
  state.counters["ratio"] = list / bare;
}
BENCHMARK(BM_DiveListAgainstBareStepLoop)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
