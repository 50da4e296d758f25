// LargeLogbook: the logbook every benchmark measures, made once per run in a fresh home folder
// and opened as the shared one: kDives dives at 100 sites, each with a city, country, shop and
// trip (most of them), two dive types, three pieces of equipment and two buddies.
#pragma once

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "Platform/foundation/Paths.h"
#include "database/DivesData.h"

namespace benthar::bench {

inline constexpr int kDives = 10000;

// Wall-clock seconds of one run of `work`.
inline double secondsOf(const std::function<void()>& work) {
  auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Rows 1 to `count` of `table` named "<prefix> <n>" in `column`.
inline void insertNamedRows(sqlite3* db, const char* table, const char* column, const char* prefix, int count) {
  const std::string sql = std::string("INSERT INTO ") + table + " (ID, " + column + ") VALUES (?, ?)";
  sqlite3_stmt* row = nullptr;
  sqlite3_prepare_v2(db, sql.c_str(), -1, &row, nullptr);
  for (int i = 1; i <= count; ++i) {
    sqlite3_bind_int(row, 1, i);
    const std::string name = std::string(prefix) + " " + std::to_string(i);
    sqlite3_bind_text(row, 2, name.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_step(row);
    sqlite3_reset(row);
  }
  sqlite3_finalize(row);
}

// The folder of the large logbook; a benchmark that works in a folder of its own comes back here
// by opening the large logbook again.
inline const std::filesystem::path& largeLogbookHome() {
  static const std::filesystem::path home =
      std::filesystem::temp_directory_path() / ("benthar-bench-" + std::to_string(::getpid()));
  return home;
}

inline sqlite3* openLargeLogbook() {
  // Another benchmark may have closed the shared connection and gone elsewhere: the large logbook
  // is built once and opened again whenever asked for.
  static const bool built = [] {
    std::filesystem::remove_all(largeLogbookHome());
    foundation::Paths::setHome(largeLogbookHome());
    sqlite3* shared = LogbookDB::commonLogbookDatabaseHandle();
    if (!shared) return false;
    sqlite3_exec(shared, "BEGIN", nullptr, nullptr, nullptr);
    insertNamedRows(shared, "Place", "Place", "Site", 100);
    insertNamedRows(shared, "City", "City", "City", 30);
    insertNamedRows(shared, "Country", "Country", "Country", 10);
    insertNamedRows(shared, "Shop", "ShopName", "Shop", 5);
    insertNamedRows(shared, "Trip", "TripName", "Trip", 50);
    insertNamedRows(shared, "Divetype", "Typename", "Type", 8);
    insertNamedRows(shared, "Equipment", "Object", "Item", 40);
    insertNamedRows(shared, "Buddy", "LastName", "Buddy", 60);
    sqlite3_exec(shared, "UPDATE Divetype SET SortOrd=ID; UPDATE Equipment SET Manufacturer='Maker'", nullptr, nullptr,
                 nullptr);
    sqlite3_stmt* dive = nullptr;
    sqlite3_prepare_v2(shared,
                       "INSERT INTO Logbook (Number, Divedate, Entrytime, Depth, Divetime, Place, PlaceID, CityID, "
                       "CountryID, ShopID, TripID, Divetype, UsedEquip, BuddyIDs, UUID, Updated) VALUES (?, ?, ?, ?, ?, "
                       "?, ?, ?, ?, ?, ?, ?, ?, ?, lower(hex(randomblob(16))), '2020-01-01T00:00:00')",
                       -1, &dive, nullptr);
    for (int i = 0; i < kDives; ++i) {
      // Numbers in reverse insertion order, so that the list really sorts.
      sqlite3_bind_int(dive, 1, kDives - i);
      char date[16], time[8], types[16], equipment[24], buddies[16];
      std::snprintf(date, sizeof date, "%04d-%02d-%02d", 2000 + i / 365 % 25, 1 + i % 12, 1 + i % 28);
      std::snprintf(time, sizeof time, "%02d:%02d", i % 24, i % 60);
      std::snprintf(types, sizeof types, "%d,%d", 1 + i % 8, 1 + (i + 3) % 8);
      std::snprintf(equipment, sizeof equipment, "%d,%d,%d", 1 + i % 40, 1 + (i + 7) % 40, 1 + (i + 19) % 40);
      std::snprintf(buddies, sizeof buddies, "%d,%d", 1 + i % 60, 1 + (i + 31) % 60);
      sqlite3_bind_text(dive, 2, date, -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(dive, 3, time, -1, SQLITE_TRANSIENT);
      sqlite3_bind_double(dive, 4, 10 + i % 30);
      sqlite3_bind_double(dive, 5, 30 + i % 40);
      sqlite3_bind_text(dive, 6, "Own text", -1, SQLITE_STATIC);
      if (i % 3)
        sqlite3_bind_int(dive, 7, 1 + i % 100);
      else
        sqlite3_bind_null(dive, 7);
      sqlite3_bind_int(dive, 8, 1 + i % 30);
      sqlite3_bind_int(dive, 9, 1 + i % 10);
      sqlite3_bind_int(dive, 10, i % 6);  // 0: no shop
      sqlite3_bind_int(dive, 11, i % 51);  // 0: no trip
      sqlite3_bind_text(dive, 12, types, -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(dive, 13, equipment, -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(dive, 14, buddies, -1, SQLITE_TRANSIENT);
      sqlite3_step(dive);
      sqlite3_reset(dive);
    }
    sqlite3_finalize(dive);
    sqlite3_exec(shared, "COMMIT", nullptr, nullptr, nullptr);
    return true;
  }();
  if (!built) return nullptr;
  if (foundation::Paths::home() != largeLogbookHome()) foundation::Paths::setHome(largeLogbookHome());
  return LogbookDB::commonLogbookDatabaseHandle();
}

// Runs `baseline` and `work` back to back in each iteration, so both see the same machine, and
// reports their mean times as "<baselineName>_ms" and "<workName>_ms" with the ratio of their
// sums, the figure that matters.
inline void measureBesideBaseline(benchmark::State& state, const std::string& baselineName,
                                  const std::function<void(sqlite3*)>& baseline, const std::string& workName,
                                  const std::function<void()>& work) {
  sqlite3* db = openLargeLogbook();
  if (!db) {
    state.SkipWithError("no logbook");
    return;
  }
  double base = 0, measured = 0;
  for (auto _ : state) {
    base += secondsOf([&] { baseline(db); });
    measured += secondsOf(work);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters[baselineName + "_ms"] = 1000 * base / n;
  state.counters[workName + "_ms"] = 1000 * measured / n;
  state.counters["ratio"] = measured / base;
}

}  // namespace benthar::bench
