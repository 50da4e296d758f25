// Opening the dive list of a large logbook: the sorted list and the base group of every dive,
// and the list alone, each measured beside the plainest SQLite reading of the same rows of the
// same file into plain values (checked to give the list's answers), and the memory the list
// entries take, with and without their base groups, beside the same values as plain rows.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sqlite3.h>

#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "LargeLogbook.h"
#include "Platform/foundation/Date.h"
#include "database/DiveItem.h"
#include "database/DivesData.h"

namespace {

using benthar::bench::EntryTimes;
using benthar::bench::kEveryDive;
using benthar::bench::openLargeLogbook;

constexpr const char* kListSQL =
    "SELECT Logbook.ID, Logbook.Number, Logbook.Divedate, ifnull(Logbook.Entrytime, '') FROM Logbook "
    "ORDER BY Number ASC, date(Divedate) ASC, Entrytime ASC, ROWID ASC";
// Whether a dive has a profile, told by the type of Profile and, for a text, by its size in
// the record header (a blob handle) as the scan reads the row: length() would read every
// profile's text, and a handle moved to each row after the sort would fetch its page again.
constexpr const char* kJoinedSQL =
    "SELECT Logbook.ID, Logbook.Number, Logbook.Divedate, ifnull(Logbook.Entrytime, ''), "
    "coalesce(Place.Place, Logbook.Place, ''), CASE typeof(Logbook.Profile) WHEN 'null' THEN 0 WHEN 'text' THEN "
    "bench_text_size(Logbook.ID) ELSE 1 END, Logbook.Divetime, Logbook.Depth, "
    "Logbook.PlaceID FROM Logbook LEFT JOIN Place on Place.ID=Logbook.PlaceID "
    "ORDER BY Logbook.Number ASC, date(Logbook.Divedate) ASC, Logbook.Entrytime ASC, Logbook.ROWID ASC";

// bench_text_size(rowID): the size of the row's Profile text, through the one handle `blob`.
sqlite3_blob* gProfileBlob = nullptr;
void benchTextSize(sqlite3_context* context, int, sqlite3_value** argv) {
  sqlite3* db = sqlite3_context_db_handle(context);
  const int64_t id = sqlite3_value_int64(argv[0]);
  if (!gProfileBlob ? sqlite3_blob_open(db, "main", "Logbook", "Profile", id, 0, &gProfileBlob) == SQLITE_OK
                    : sqlite3_blob_reopen(gProfileBlob, id) == SQLITE_OK)
    sqlite3_result_int(context, sqlite3_blob_bytes(gProfileBlob));
  else
    sqlite3_result_int(context, 0);
}

sqlite3* logbookOf(const benchmark::State& state) {
  return openLargeLogbook(static_cast<int>(state.range(0)), EntryTimes::TwentyFourHour,
                          state.range(1) ? kEveryDive : 0);
}

std::string textOf(sqlite3_stmt* s, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
  return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(s, column))) : std::string();
}

std::optional<double> optionalDouble(sqlite3_stmt* s, int column) {
  if (sqlite3_column_type(s, column) == SQLITE_NULL) return std::nullopt;
  return sqlite3_column_double(s, column);
}

// The value of the `n` digits at `text`, or -1.
int digits(const char* text, int n) {
  int value = 0;
  for (int i = 0; i < n; ++i) {
    if (text[i] < '0' || text[i] > '9') return -1;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

// Seconds since 1970 of a "YYYY-MM-DD" date at midnight GMT.
std::optional<double> plainDate(const char* text, int length) {
  if (!text || length != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  int y = digits(text, 4);
  const int m = digits(text + 5, 2), d = digits(text + 8, 2);
  if (y < 0 || m < 1 || d < 1) return std::nullopt;
  // Days from the civil date.
  y -= m <= 2;
  const int era = (y >= 0 ? y : y - 399) / 400;
  const int yoe = y - era * 400;
  const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return 86400.0 * (era * 146097 + doe - 719468);
}

// Seconds since midnight of an "HH:MM" entry time, or of the old "hh:mm AM" form.
std::optional<double> plainTime(const char* text, int length) {
  if (!text || length < 5 || text[2] != ':') return std::nullopt;
  int h = digits(text, 2);
  const int m = digits(text + 3, 2);
  if (h < 0 || m < 0) return std::nullopt;
  if (length > 5) {
    static const std::string pm = " " + LogbookDB::badGmtTimeIOFormatter().pmSymbol();
    static const std::string am = " " + LogbookDB::badGmtTimeIOFormatter().amSymbol();
    const std::string_view suffix(text + 5, static_cast<size_t>(length - 5));
    if (suffix == pm)
      h = h % 12 + 12;
    else if (suffix == am)
      h %= 12;
    else
      return std::nullopt;
  }
  return 60.0 * (h * 60 + m);
}

std::optional<double> dateColumn(sqlite3_stmt* s, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
  return plainDate(text, sqlite3_column_bytes(s, column));
}

std::optional<double> timeColumn(sqlite3_stmt* s, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
  return plainTime(text, sqlite3_column_bytes(s, column));
}

// A list entry, with its base group when read, as plain values.
struct PlainDive {
  int64_t id, number;
  std::optional<double> date, entryTime;
  std::string site;
  bool hasProfile = false;
  std::optional<double> diveTime, depth;
  std::optional<int64_t> siteID;
};

// One joined, sorted SELECT of the list and the base columns, stepped into plain structs.
std::vector<PlainDive> joinedSelect(sqlite3* db) {
  std::vector<PlainDive> dives;
  sqlite3_stmt* rows = nullptr;
  // Once a connection: replacing a function would make every statement prepared on it stale.
  static uint64_t registeredOn = 0;
  if (registeredOn != LogbookDB::sharedConnectionGeneration()) {
    sqlite3_create_function(db, "bench_text_size", 1, SQLITE_UTF8, nullptr, benchTextSize, nullptr, nullptr);
    registeredOn = LogbookDB::sharedConnectionGeneration();
  }
  sqlite3_prepare_v2(db, kJoinedSQL, -1, &rows, nullptr);
  while (sqlite3_step(rows) == SQLITE_ROW) {
    const int64_t id = sqlite3_column_int64(rows, 0);
    dives.push_back({id, sqlite3_column_int64(rows, 1), dateColumn(rows, 2), timeColumn(rows, 3), textOf(rows, 4),
                     sqlite3_column_int64(rows, 5) > 0, optionalDouble(rows, 6), optionalDouble(rows, 7),
                     sqlite3_column_type(rows, 8) == SQLITE_NULL ? std::nullopt
                                                                 : std::optional<int64_t>(sqlite3_column_int64(rows, 8))});
  }
  sqlite3_blob_close(gProfileBlob);
  gProfileBlob = nullptr;
  sqlite3_finalize(rows);
  return dives;
}

// The list alone, read and parsed as plain values.
std::vector<PlainDive> bareList(sqlite3* db) {
  std::vector<PlainDive> entries;
  sqlite3_stmt* rows = nullptr;
  sqlite3_prepare_v2(db, kListSQL, -1, &rows, nullptr);
  while (sqlite3_step(rows) == SQLITE_ROW)
    entries.push_back({sqlite3_column_int64(rows, 0), sqlite3_column_int64(rows, 1), dateColumn(rows, 2),
                       timeColumn(rows, 3), {}, false, {}, {}, {}});
  sqlite3_finalize(rows);
  return entries;
}

std::optional<double> secondsOf(const std::optional<foundation::Date>& date) {
  return date ? std::optional<double>(date->timeIntervalSince1970()) : std::nullopt;
}

// Whether the shared logbook's list (with its base groups when `withBase`) holds what `plain` does.
bool listMatches(const std::vector<PlainDive>& plain, bool withBase) {
  const DivesData::DiveList* list = DivesData::sharedLogbook().diveList();
  if (!list || list->size() != plain.size()) return false;
  for (size_t i = 0; i < plain.size(); ++i) {
    const DiveItem& dive = *(*list)[i];
    const PlainDive& p = plain[i];
    if (dive.primaryKey() != p.id || dive.diveNumber() != p.number || secondsOf(dive.diveDate()) != p.date ||
        secondsOf(dive.entryTime()) != p.entryTime)
      return false;
    if (withBase && (dive.diveSite() != p.site || dive.hasProfile() != p.hasProfile || dive.diveTime() != p.diveTime ||
                     dive.diveDepth() != p.depth || dive.diveSiteID() != p.siteID))
      return false;
  }
  return true;
}

size_t freshList() {
  DivesData& data = DivesData::sharedLogbook();
  data.reloadData();
  return data.diveList()->size();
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

// The list and every base group at once, without profiles and with one on every dive.
void BM_DiveListWithBaseGroupsAgainstJoinedSelect(benchmark::State& state) {
  sqlite3* db = logbookOf(state);
  if (db && (loadAll(), !listMatches(joinedSelect(db), true)))
    return state.SkipWithError("the list differs from the joined select");
  benthar::bench::measureBesideBaseline(
      state, db, "joined", [](sqlite3* db) { benchmark::DoNotOptimize(joinedSelect(db)); }, "diveList",
      [] { benchmark::DoNotOptimize(loadAll()); });
}
BENCHMARK(BM_DiveListWithBaseGroupsAgainstJoinedSelect)
    ->Apply(benthar::bench::logbookSizesAndProfiles)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

// The list and every base group of the logbook with a profile on every dive, beside the same
// of the logbook without profiles, taking turns, each from a connection opened afresh (as after
// launch). No profile text is read, but each row with a profile fills a leaf page of its own
// (about 24 times as many pages), and the one pass over the rows reads every one of them: a
// few microseconds a page, from the system's cache, which no plain read of the file avoids.
void BM_ProfiledDiveListAgainstUnprofiled(benchmark::State& state) {
  const int dives = static_cast<int>(state.range(0));
  double plain = 0, profiled = 0;
  for (auto _ : state) {
    if (!openLargeLogbook(dives)) return state.SkipWithError("no logbook");
    plain += benthar::bench::secondsOf([] { benchmark::DoNotOptimize(loadAll()); });
    if (!openLargeLogbook(dives, EntryTimes::TwentyFourHour, kEveryDive)) return state.SkipWithError("no logbook");
    profiled += benthar::bench::secondsOf([] { benchmark::DoNotOptimize(loadAll()); });
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["unprofiled_ms"] = 1000 * plain / n;
  state.counters["profiled_ms"] = 1000 * profiled / n;
  state.counters["ratio"] = profiled / plain;
}
BENCHMARK(BM_ProfiledDiveListAgainstUnprofiled)
    ->Apply(benthar::bench::logbookSizes)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

// The loads a screen makes for the rows it shows, of the whole list as one range in one read
// transaction, beside the joined select.
void BM_DiveListRangeAgainstJoinedSelect(benchmark::State& state) {
  benthar::bench::measureBesideBaseline(
      state, logbookOf(state), "joined", [](sqlite3* db) { benchmark::DoNotOptimize(joinedSelect(db)); },
      "diveList", [] { benchmark::DoNotOptimize(loadAsOneRange()); });
}
BENCHMARK(BM_DiveListRangeAgainstJoinedSelect)
    ->Apply(benthar::bench::logbookSizes)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

// The list alone, with 24-hour and with 12-hour entry times, each beside the bare read of the
// same file; the ratio must stay within 1.5.
void BM_DiveListAgainstBareList(benchmark::State& state) {
  sqlite3* db = openLargeLogbook(static_cast<int>(state.range(0)),
                                 state.range(1) ? EntryTimes::TwelveHour : EntryTimes::TwentyFourHour);
  if (db && (freshList(), !listMatches(bareList(db), false)))
    return state.SkipWithError("the list differs from the bare read");
  benthar::bench::measureBesideBaseline(
      state, db, "bare", [](sqlite3* db) { benchmark::DoNotOptimize(bareList(db)); }, "diveList",
      [] { benchmark::DoNotOptimize(freshList()); });
}
BENCHMARK(BM_DiveListAgainstBareList)
    ->ArgNames({"dives", "twelveHour"})
    ->ArgsProduct({{1000, 10000, 100000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

// Bytes of the heap in use.
size_t heapInUse() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

// Bytes per dive the heap grows by while `make` runs and its result lives.
template <class Make>
double bytesPerDive(Make make, size_t dives) {
  malloc_trim(0);
  const size_t before = heapInUse();
  auto made = make();
  const size_t after = heapInUse();
  benchmark::DoNotOptimize(made);
  return static_cast<double>(after - before) / static_cast<double>(dives);
}

// A list row as plain values: as the list needs it, then with the base group.
struct BareRow {
  int64_t id, number;
  std::optional<foundation::Date> date, entryTime;
};
struct BareRowWithBase : BareRow {
  std::string site;
  bool hasProfile;
  std::optional<double> diveTime, depth;
  std::optional<int64_t> siteID;
};

// The heap the list entries take beside a vector of the same values as plain rows, the entries
// alone and with their base groups (the ratios must stay within 1.5 and 2). Each entry is a
// shared record the screens hold: its slot in the list and its record in a block of records.
void BM_DiveListMemoryAgainstBareRows(benchmark::State& state) {
  sqlite3* db = openLargeLogbook(static_cast<int>(state.range(0)));
  if (!db) return state.SkipWithError("no logbook");
  DivesData& data = DivesData::sharedLogbook();
  // The page cache fills first, so that no figure counts it.
  const std::vector<PlainDive> plain = joinedSelect(db);
  const size_t dives = plain.size();
  double list = 0, bare = 0, listWithBase = 0, bareWithBase = 0;
  for (auto _ : state) {
    data.reloadData();
    list = bytesPerDive([&] { return data.diveList()->size(); }, dives);
    listWithBase = list + bytesPerDive([&] { return data.loadBasicDataForAllDiveItems(); }, dives);
    data.reloadData();
    bare = bytesPerDive(
        [&] {
          std::vector<BareRow> rows;
          for (const PlainDive& p : plain)
            rows.push_back({p.id, p.number, foundation::Date{*p.date}, foundation::Date{*p.entryTime}});
          rows.shrink_to_fit();
          return rows;
        },
        dives);
    bareWithBase = bytesPerDive(
        [&] {
          std::vector<BareRowWithBase> rows;
          for (const PlainDive& p : plain)
            rows.push_back({{p.id, p.number, foundation::Date{*p.date}, foundation::Date{*p.entryTime}},
                            p.site, p.hasProfile, p.diveTime, p.depth, p.siteID});
          rows.shrink_to_fit();
          return rows;
        },
        dives);
  }
  state.counters["list_bytes_per_entry"] = list;
  state.counters["bare_bytes_per_entry"] = bare;
  state.counters["ratio"] = list / bare;
  state.counters["with_base_list_bytes"] = listWithBase;
  state.counters["with_base_bare_bytes"] = bareWithBase;
  state.counters["with_base_ratio"] = listWithBase / bareWithBase;
}
BENCHMARK(BM_DiveListMemoryAgainstBareRows)->Apply(benthar::bench::logbookSizes)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
