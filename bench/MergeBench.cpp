// Merging one logbook into another copy of itself: two copies of a logbook of 10,000 or 100,000
// dives (two tanks, a profile, a site and buddies per dive), the other with 1% of the dives
// changed later, 1% new and 1% deleted (and logged). The whole merge (opening and checking the
// other file included) is measured beside a bare UUID join (a hash join of plain reads) of the
// same fifteen tables of the same two files.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string_view>
#include <unordered_map>
#include <vector>
#include <string>

#include "LargeLogbook.h"
#include "Platform/foundation/Paths.h"
#include "database/BuddyData.h"
#include "database/DivesData.h"
#include "database/PersonalData.h"
#include "sync/BNMergeDataController.h"

namespace {


constexpr std::array<const char*, 15> kTables = {"Logbook", "Buddy", "Place",    "City",     "Country",
                                                 "Divetype", "Equipment", "Brevets", "Personal", "Shop",
                                                 "Trip",    "Tank",  "DBInfo",   "Pictures", "Userdefined"};

void exec(sqlite3* db, const std::string& sql) {
  char* message = nullptr;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
    std::fprintf(stderr, "merge bench: %s\n%s\n", message ? message : "", sql.c_str());
    sqlite3_free(message);
  }
}

void closeSharedLogbook() {
  DivesData::finalizeStatements();
  BuddyData::finalizeStatements();
  PersonalData::finalizeStatements();
  DivesData::sharedLogbook().reloadData();
  BuddyData::sharedBuddyData().reloadData();
  LogbookDB::closeDB();
}

// A profile of 60 samples of the stored record width.
std::string profileText() {
  std::string text;
  for (int i = 0; i < 60; ++i) {
    char record[16];
    std::snprintf(record, sizeof record, "%06d%06d", i * 10, 100 + i);
    text += record;
  }
  return text;
}

void insertDives(sqlite3* db, int first, int count, const char* stamp) {
  sqlite3_stmt* dive = nullptr;
  sqlite3_prepare_v2(db,
                     "INSERT INTO Logbook (Number, Divedate, Entrytime, Depth, Divetime, Place, PlaceID, BuddyIDs, "
                     "Comments, ProfileInt, Profile, UUID, Updated) VALUES (?, '2020-05-06', '10:00', 20, 45, 'Site', "
                     "?, ?, 'Dive', 10, ?, lower(hex(randomblob(16))), ?)",
                     -1, &dive, nullptr);
  sqlite3_stmt* tank = nullptr;
  sqlite3_prepare_v2(db,
                     "INSERT INTO Tank (LogID, TankID, Tanksize, PresS, PresE, UUID, Updated) VALUES "
                     "(?, ?, 12, 200, 50, lower(hex(randomblob(16))), ?)",
                     -1, &tank, nullptr);
  const std::string profile = profileText();
  for (int i = first; i < first + count; ++i) {
    char buddies[16];
    std::snprintf(buddies, sizeof buddies, "%d,%d", 1 + i % 60, 1 + (i + 31) % 60);
    sqlite3_bind_int(dive, 1, i + 1);
    sqlite3_bind_int(dive, 2, 1 + i % 100);
    sqlite3_bind_text(dive, 3, buddies, -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(dive, 4, profile.c_str(), -1, SQLITE_STATIC);
    sqlite3_bind_text(dive, 5, stamp, -1, SQLITE_STATIC);
    sqlite3_step(dive);
    sqlite3_reset(dive);
    const int64_t id = sqlite3_last_insert_rowid(db);
    for (int t = 1; t <= 2; ++t) {
      sqlite3_bind_int64(tank, 1, id);
      sqlite3_bind_int(tank, 2, t);
      sqlite3_bind_text(tank, 3, stamp, -1, SQLITE_STATIC);
      sqlite3_step(tank);
      sqlite3_reset(tank);
    }
  }
  sqlite3_finalize(dive);
  sqlite3_finalize(tank);
}

struct MergePair {
  std::filesystem::path home, pristine, other;
};

// Built once per size: the active logbook's pristine copy and the other file.
const MergePair& mergePair(int dives) {
  static std::map<int, MergePair> pairs;
  if (auto made = pairs.find(dives); made != pairs.end()) return made->second;
  const int changed = dives / 100;
  const MergePair& pair = pairs[dives] = [&] {
    MergePair p;
    p.home = benthar::bench::benchFolder() / ("merge-" + std::to_string(dives));
    std::filesystem::remove_all(p.home);
    p.pristine = p.home / "Pristine.sql";
    p.other = p.home / "Other.sql";
    closeSharedLogbook();
    foundation::Paths::setHome(p.home);
    sqlite3* db = LogbookDB::commonLogbookDatabaseHandle();
    exec(db, "BEGIN");
    for (const char* table : {"Place", "City", "Country", "Shop", "Trip", "Divetype", "Equipment", "Buddy"})
      for (int i = 1; i <= (std::string(table) == "Place" ? 100 : 60); ++i)
        exec(db, std::string("INSERT INTO ") + table + " (ID, UUID, Updated) VALUES (" + std::to_string(i) +
                     ", lower(hex(randomblob(16))), '2020-01-01T00:00:00')");
    exec(db, "UPDATE Place SET Place='Site ' || ID; UPDATE Buddy SET FirstName='Buddy', LastName='No ' || ID");
    exec(db, "INSERT INTO Personal (FirstName, UUID, Updated) VALUES ('Owner', 'owner', '2020-01-01T00:00:00')");
    insertDives(db, 0, dives, "2020-01-01T00:00:00");
    exec(db, "COMMIT");
    closeSharedLogbook();
    std::filesystem::copy_file(LogbookDB::activeLogbookPath(), p.pristine);
    std::filesystem::copy_file(LogbookDB::activeLogbookPath(), p.other);

    sqlite3* other = nullptr;
    sqlite3_open(p.other.c_str(), &other);
    exec(other, "BEGIN");
    exec(other, "UPDATE Logbook SET Comments='Changed there', Updated='2021-01-01T00:00:00' WHERE ID % 100 = 1");
    exec(other, "INSERT INTO DeletedRecords (UUID, Updated) SELECT UUID, '2021-01-01T00:00:00' FROM Tank WHERE "
                "LogID IN (SELECT ID FROM Logbook WHERE ID % 100 = 2)");
    exec(other, "INSERT INTO DeletedRecords (UUID, Updated) SELECT UUID, '2021-01-01T00:00:00' FROM Logbook WHERE "
                "ID % 100 = 2");
    exec(other, "DELETE FROM Tank WHERE LogID IN (SELECT ID FROM Logbook WHERE ID % 100 = 2)");
    exec(other, "DELETE FROM Logbook WHERE ID % 100 = 2");
    insertDives(other, dives, changed, "2021-01-01T00:00:00");
    exec(other, "COMMIT");
    sqlite3_close(other);
    return p;
  }();
  return pair;
}

// A table's rows as (key, Updated, UUID).
struct KeyedRow {
  int64_t key;
  std::string updated, uuid;
};

std::vector<KeyedRow> keyedRows(sqlite3* db, const std::string& schema, const char* table) {
  const std::string key = std::string(table) == "DBInfo" ? "ROWID" : "ID";
  const std::string sql = "SELECT " + key + ", Updated, UUID FROM " + schema + "." + table;
  std::vector<KeyedRow> rows;
  sqlite3_stmt* select = nullptr;
  sqlite3_prepare_v2(db, sql.c_str(), -1, &select, nullptr);
  auto text = [select](int column) {
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(select, column));
    return t ? std::string(t, static_cast<size_t>(sqlite3_column_bytes(select, column))) : std::string();
  };
  while (sqlite3_step(select) == SQLITE_ROW) rows.push_back({sqlite3_column_int64(select, 0), text(1), text(2)});
  sqlite3_finalize(select);
  return rows;
}

// The same two files joined by UUID, table by table: each table read once from each file with
// nothing but sqlite3_step, and the rows paired in a hash table, as the cheapest join of rows
// without an index on their UUIDs.
size_t bareUUIDJoin(const MergePair& pair) {
  size_t sum = 0;
  sqlite3* db = nullptr;
  sqlite3_open_v2(pair.pristine.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* attach = nullptr;
  sqlite3_prepare_v2(db, "ATTACH DATABASE ? AS other", -1, &attach, nullptr);
  sqlite3_bind_text(attach, 1, pair.other.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_step(attach);
  sqlite3_finalize(attach);
  for (const char* table : kTables) {
    const std::vector<KeyedRow> mine = keyedRows(db, "main", table);
    const std::vector<KeyedRow> theirs = keyedRows(db, "other", table);
    std::unordered_map<std::string_view, const KeyedRow*> byUUID;
    byUUID.reserve(mine.size());
    for (const KeyedRow& row : mine) byUUID.emplace(row.uuid, &row);
    for (const KeyedRow& row : theirs)
      if (auto found = byUUID.find(row.uuid); found != byUUID.end())
        sum += static_cast<size_t>(found->second->key + static_cast<int64_t>(found->second->updated.size()) + row.key +
                                   static_cast<int64_t>(row.updated.size()));
  }
  sqlite3_close(db);
  return sum;
}

// The ratio must stay at or below 2.5.
void BM_MergeAgainstBareUUIDJoin(benchmark::State& state) {
  const MergePair& pair = mergePair(static_cast<int>(state.range(0)));
  double base = 0, measured = 0;
  bool allMerged = true;
  for (auto _ : state) {
    closeSharedLogbook();
    std::filesystem::copy_file(pair.pristine, LogbookDB::activeLogbookPath(),
                               std::filesystem::copy_options::overwrite_existing);
    if (!LogbookDB::commonLogbookDatabaseHandle()) {
      state.SkipWithError("no logbook");
      break;
    }
    base += benthar::bench::secondsOf([&] { benchmark::DoNotOptimize(bareUUIDJoin(pair)); });
    measured += benthar::bench::secondsOf([&] {
      BNMergeDataController controller;
      controller.setMergeFilename(pair.other);
      allMerged = controller.compareToBenthar() && allMerged;
    });
  }
  closeSharedLogbook();
  if (!allMerged) state.SkipWithError("a merge failed");
  const double n = static_cast<double>(state.iterations());
  state.counters["join_ms"] = 1000 * base / n;
  state.counters["merge_ms"] = 1000 * measured / n;
  state.counters["ratio"] = measured / base;
}
BENCHMARK(BM_MergeAgainstBareUUIDJoin)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
