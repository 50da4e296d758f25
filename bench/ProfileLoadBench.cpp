// Loading the profiles of a large logbook through DivesData, measured beside the bare read of the
// same columns of the same rows: 1,000 dives of an hour at one sample a second among the others,
// or every dive with a profile of an hour at one sample every ten seconds.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <memory>
#include <string_view>
#include <vector>

#include "LargeLogbook.h"
#include "database/DiveItem.h"
#include "database/DivesData.h"
#include "database/ProfileText.h"

namespace {

constexpr int kProfiledDives = 1000;

constexpr const char* kProfileSQL =
    "SELECT ProfileInt, Profile, Profile2, Profile3, Profile4, Profile5 FROM Logbook WHERE ID=?";

size_t bareRead(sqlite3* db, const std::vector<int64_t>& ids) {
  size_t bytes = 0;
  sqlite3_stmt* select = nullptr;
  sqlite3_prepare_v2(db, kProfileSQL, -1, &select, nullptr);
  for (int64_t id : ids) {
    sqlite3_bind_int64(select, 1, id);
    if (sqlite3_step(select) == SQLITE_ROW) {
      bytes += static_cast<size_t>(sqlite3_column_int64(select, 0));
      for (int column = 1; column <= 5; ++column) {
        const unsigned char* text = sqlite3_column_text(select, column);
        const int length = sqlite3_column_bytes(select, column);
        bytes += static_cast<size_t>(length) + (text && length > 0 ? text[length - 1] : 0);
      }
    }
    sqlite3_reset(select);
  }
  sqlite3_finalize(select);
  return bytes;
}

// Whether loading each of some dives spread over the logbook gives the blocks its texts decode
// to, every block asked for, and drops them again.
bool loadsAsRead(sqlite3* db, DivesData& data, const std::vector<std::shared_ptr<DiveItem>>& dives) {
  sqlite3_stmt* select = nullptr;
  sqlite3_prepare_v2(db, kProfileSQL, -1, &select, nullptr);
  bool same = true;
  const size_t step = std::max<size_t>(1, dives.size() / 64);
  for (size_t i = 0; same && i < dives.size(); i += step) {
    DiveItem& dive = *dives[i];
    sqlite3_bind_int64(select, 1, dive.primaryKey());
    same = sqlite3_step(select) == SQLITE_ROW && data.loadProfileDataForItem(dive) &&
           dive.profileInterval() == static_cast<uint32_t>(sqlite3_column_int64(select, 0));
    for (int block = 1; same && block <= ProfileText::kBlockCount; ++block) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select, block));
      const std::string_view stored(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(select, block)));
      const DiveItem::ProfileBlock& loaded = dive.profileData(block);
      same = stored.size() < ProfileText::recordWidth(block) ? !loaded
                                                             : loaded && *loaded == ProfileText::decode(block, stored);
    }
    sqlite3_reset(select);
    dive.purgeAdditionalData();
  }
  sqlite3_finalize(select);
  return same;
}

// The ratio must stay within 1.3. The bare read only reads the texts; the load decodes the depth
// and tank blocks, derives the figures from them and keeps the other blocks' texts.
void BM_LoadProfileAgainstBareRead(benchmark::State& state) {
  sqlite3* db = benthar::bench::openLargeLogbook(static_cast<int>(state.range(0)),
                                                  benthar::bench::EntryTimes::TwentyFourHour,
                                                  state.range(1) ? benthar::bench::kEveryDive : kProfiledDives);
  if (!db) return state.SkipWithError("no logbook");
  DivesData& data = DivesData::sharedLogbook();
  data.reloadData();
  std::vector<std::shared_ptr<DiveItem>> dives;
  std::vector<int64_t> ids;
  data.loadBasicDataForAllDiveItems();
  for (const auto& dive : *data.diveList()) {
    if (!dive->hasProfile()) continue;
    dives.push_back(dive);
    ids.push_back(dive->primaryKey());
  }
  if (!loadsAsRead(db, data, dives)) return state.SkipWithError("the load differs from the texts read");
  benthar::bench::measureBesideBaseline(
      state, db, "read", [&](sqlite3* db) { benchmark::DoNotOptimize(bareRead(db, ids)); }, "load",
      // As the profile screen goes from dive to dive: each load, then its blocks dropped.
      [&] {
        size_t loaded = 0;
        for (const auto& dive : dives) {
          loaded += data.loadProfileDataForItem(*dive);
          dive->purgeAdditionalData();
        }
        benchmark::DoNotOptimize(loaded);
      });
  state.counters["dives"] = static_cast<double>(dives.size());
}
BENCHMARK(BM_LoadProfileAgainstBareRead)
    ->ArgNames({"dives", "everyDive"})
    ->ArgsProduct({{1000, 10000, 100000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

}  // namespace
