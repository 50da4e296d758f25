// LargeLogbook: the logbooks the benchmarks measure, each made once per run in a folder of its
// own and opened as the shared one: `dives` dives at 100 sites, each with a city, country, shop
// and trip (most of them), two dive types, three pieces of equipment and two buddies; entry
// times in the 24-hour form or the old 12-hour one; and optionally some dives with a profile of
// an hour at one sample a second in all five blocks, or every dive (kEveryDive) with a profile
// of an hour at one sample every ten seconds, as a dive computer fills a logbook (about 24 KB a
// row: 2.4 GB at 100,000 dives).
//
// Benchmarks take the number of dives as their argument (1,000, 10,000 and 100,000); run one
// size with e.g. --benchmark_filter=/10000/.
#pragma once

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "Platform/foundation/Paths.h"
#include "database/BNDateFormatter.h"
#include "database/DivesData.h"
#include "database/Profile1Sample.h"
#include "database/Profile2Sample.h"
#include "database/Profile3Sample.h"
#include "database/Profile4Sample.h"
#include "database/Profile5Sample.h"
#include "database/ProfileText.h"

namespace benthar::bench {

// The sizes every benchmark runs at.
inline void logbookSizes(benchmark::internal::Benchmark* b) { b->Arg(1000)->Arg(10000)->Arg(100000); }
// The sizes, each without profiles (second argument 0) and with one on every dive (1).
inline void logbookSizesAndProfiles(benchmark::internal::Benchmark* b) {
  b->ArgNames({"dives", "profiled"});
  for (int dives : {1000, 10000, 100000})
    for (int profiled : {0, 1}) b->Args({dives, profiled});
}

// As `profiledDives`: every dive has a profile, of an hour at one sample every ten seconds.
inline constexpr int kEveryDive = -1;
inline constexpr uint32_t kEveryDiveInterval = 10;

enum class EntryTimes { TwentyFourHour, TwelveHour };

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

inline constexpr size_t kSamplesPerProfile = 3600;
inline constexpr size_t kSamplesPerEveryDiveProfile = kSamplesPerProfile / kEveryDiveInterval;
using ProfileTexts = std::array<std::string, ProfileText::kBlockCount>;

template <class Sample>
void appendSample(foundation::Data& bytes, const Sample& sample) {
  const size_t at = bytes.size();
  bytes.resize(at + sizeof(Sample));
  std::memcpy(bytes.data() + at, &sample, sizeof(Sample));
}

// The texts of one dive of `samples` samples: a random walk down and back up on two tanks.
inline ProfileTexts makeProfileTexts(std::mt19937& random, size_t samples = kSamplesPerProfile) {
  std::array<foundation::Data, ProfileText::kBlockCount> blocks;
  std::uniform_real_distribution<float> step(-0.3f, 0.3f);
  float depth = 0, temperature = 24, pressure = 210;
  for (size_t i = 0; i < samples; ++i) {
    const float target = i < samples / 2 ? 35.0f : 0.0f;
    depth = std::clamp(depth + step(random) + (target - depth) * 0.01f, 0.0f, 60.0f);
    temperature = std::clamp(temperature + step(random) * 0.1f, -2.0f, 30.0f);
    pressure = std::max(pressure - 0.05f, 20.0f);
    Profile1Sample s1;
    s1.depth = depth;
    s1.deco = (i % 97) == 0;
    s1.code1 = static_cast<char>('A' + i % 26);
    appendSample(blocks[0], s1);
    appendSample(blocks[1], Profile2Sample{temperature, pressure, i < samples / 3 ? 0 : 1,
                                           static_cast<int32_t>(i % 200)});
    appendSample(blocks[2], Profile3Sample{depth * 2, pressure, static_cast<int32_t>(i % 1000), 12});
    appendSample(blocks[3], Profile4Sample{static_cast<int32_t>(i % 99), 3, 6});
    appendSample(blocks[4], Profile5Sample{1.21f, 0.5f, 0.79f, depth, pressure, 1.4f});
  }
  ProfileTexts texts;
  for (size_t b = 0; b < texts.size(); ++b) texts[b] = ProfileText::encode(static_cast<int>(b + 1), blocks[b]);
  return texts;
}

inline void fillLogbook(sqlite3* db, int dives, EntryTimes times, int profiledDives) {
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  insertNamedRows(db, "Place", "Place", "Site", 100);
  insertNamedRows(db, "City", "City", "City", 30);
  insertNamedRows(db, "Country", "Country", "Country", 10);
  insertNamedRows(db, "Shop", "ShopName", "Shop", 5);
  insertNamedRows(db, "Trip", "TripName", "Trip", 50);
  insertNamedRows(db, "Divetype", "Typename", "Type", 8);
  insertNamedRows(db, "Equipment", "Object", "Item", 40);
  insertNamedRows(db, "Buddy", "LastName", "Buddy", 60);
  sqlite3_exec(db, "UPDATE Divetype SET SortOrd=ID; UPDATE Equipment SET Manufacturer='Maker'", nullptr, nullptr,
               nullptr);
  std::vector<ProfileTexts> profiles;
  std::mt19937 random(1);
  const bool everyDive = profiledDives == kEveryDive;
  if (everyDive) profiledDives = dives;
  if (profiledDives > 0)
    for (int i = 0; i < 8; ++i)
      profiles.push_back(makeProfileTexts(random, everyDive ? kSamplesPerEveryDiveProfile : kSamplesPerProfile));
  const int profileEvery = profiledDives > 0 ? std::max(1, dives / profiledDives) : 0;
  const BNDateFormatter& twelveHour = LogbookDB::badGmtTimeIOFormatter();
  sqlite3_stmt* dive = nullptr;
  sqlite3_prepare_v2(db,
                     "INSERT INTO Logbook (Number, Divedate, Entrytime, Depth, Divetime, Place, PlaceID, CityID, "
                     "CountryID, ShopID, TripID, Divetype, UsedEquip, BuddyIDs, ProfileInt, Profile, Profile2, "
                     "Profile3, Profile4, Profile5, UUID, Updated) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                     "?, ?, ?, ?, ?, ?, lower(hex(randomblob(16))), '2020-01-01T00:00:00')",
                     -1, &dive, nullptr);
  int profiled = 0;
  for (int i = 0; i < dives; ++i) {
    // Numbers in reverse insertion order, so that the list really sorts.
    sqlite3_bind_int(dive, 1, dives - i);
    char date[16], time[32], types[16], equipment[24], buddies[16];
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", 2000 + i / 365 % 25, 1 + i % 12, 1 + i % 28);
    const int hour = i % 24, minute = i % 60;
    if (times == EntryTimes::TwelveHour)
      std::snprintf(time, sizeof time, "%02d:%02d %s", hour % 12 == 0 ? 12 : hour % 12, minute,
                    (hour < 12 ? twelveHour.amSymbol() : twelveHour.pmSymbol()).c_str());
    else
      std::snprintf(time, sizeof time, "%02d:%02d", hour, minute);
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
    sqlite3_bind_int(dive, 10, i % 6);   // 0: no shop
    sqlite3_bind_int(dive, 11, i % 51);  // 0: no trip
    sqlite3_bind_text(dive, 12, types, -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(dive, 13, equipment, -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(dive, 14, buddies, -1, SQLITE_TRANSIENT);
    if (profileEvery && i % profileEvery == 0 && profiled < profiledDives) {
      const ProfileTexts& texts = profiles[static_cast<size_t>(profiled++) % profiles.size()];
      sqlite3_bind_int(dive, 15, everyDive ? static_cast<int>(kEveryDiveInterval) : 1);
      for (size_t b = 0; b < texts.size(); ++b)
        sqlite3_bind_text(dive, 16 + static_cast<int>(b), texts[b].data(), static_cast<int>(texts[b].size()),
                          SQLITE_STATIC);
    } else {
      for (int column = 15; column <= 20; ++column) sqlite3_bind_null(dive, column);
    }
    sqlite3_step(dive);
    sqlite3_reset(dive);
  }
  sqlite3_finalize(dive);
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
}

inline std::filesystem::path benchFolder() {
  // Never destroyed: the removal at exit still reads it.
  static const std::filesystem::path* folder = [] {
    auto* path = new std::filesystem::path(std::filesystem::temp_directory_path() /
                                           ("benthar-bench-" + std::to_string(::getpid())));
    std::filesystem::remove_all(*path);
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(benchFolder(), ec);
    });
    return path;
  }();
  return *folder;
}

// The shared connection to the logbook of that shape, made on first use; the one opened before
// is closed. nullptr when it cannot be had.
inline sqlite3* openLargeLogbook(int dives, EntryTimes times = EntryTimes::TwentyFourHour, int profiledDives = 0) {
  static std::tuple<int, EntryTimes, int> open{-1, EntryTimes::TwentyFourHour, 0};
  const std::tuple<int, EntryTimes, int> wanted{dives, times, profiledDives};
  const auto home = benchFolder() / (std::to_string(dives) + (times == EntryTimes::TwelveHour ? "-12h" : "-24h") + "-" +
                                     std::to_string(profiledDives));
  // Another benchmark (the merge) may have moved the home since.
  if (open == wanted && LogbookDB::activeLogbookPath().parent_path().parent_path() == home)
    return LogbookDB::commonLogbookDatabaseHandle();
  DivesData::finalizeStatements();
  LogbookDB::closeDB();
  DivesData::sharedLogbook().reloadData();
  const bool made = std::filesystem::exists(home);
  foundation::Paths::setHome(home);
  sqlite3* db = LogbookDB::commonLogbookDatabaseHandle();
  if (!db) return nullptr;
  if (!made) fillLogbook(db, dives, times, profiledDives);
  open = wanted;
  return db;
}

// Runs `baseline` and `work` back to back in each iteration, so both see the same machine, and
// reports their mean times as "<baselineName>_ms" and "<workName>_ms" with the ratio of their
// sums, the figure that matters. `prepare` runs before each iteration, outside both timings.
inline void measureBesideBaseline(benchmark::State& state, sqlite3* db, const std::string& baselineName,
                                  const std::function<void(sqlite3*)>& baseline, const std::string& workName,
                                  const std::function<void()>& work, const std::function<void()>& prepare = {}) {
  if (!db) {
    state.SkipWithError("no logbook");
    return;
  }
  double base = 0, measured = 0;
  for (auto _ : state) {
    if (prepare) prepare();
    base += secondsOf([&] { baseline(db); });
    measured += secondsOf(work);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters[baselineName + "_ms"] = 1000 * base / n;
  state.counters[workName + "_ms"] = 1000 * measured / n;
  state.counters["ratio"] = measured / base;
}

}  // namespace benthar::bench
