// The statistics screen over a large logbook: the summary and every count by record through
// DivesData, measured beside the same aggregate statements run with nothing but prepare, step
// and column reads.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include "LargeLogbook.h"
#include "database/DivesData.h"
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

size_t statistics() {
  DivesData& data = DivesData::sharedLogbook();
  size_t sum = data.basicDiveStatistics()->size();
  for (auto counts : {&DivesData::diveSitesInUseWithDiveCount, &DivesData::citesInUseWithDiveCount,
                      &DivesData::countriesInUseWithDiveCount, &DivesData::shopsInUseWithDiveCount,
                      &DivesData::tripsInUseWithDiveCount, &DivesData::diveTypesInUseWithDiveCount,
                      &DivesData::equipmentInUseWithDiveCount}) {
    // The counts come back by value: keep each result alive while its rows are read.
    const auto rows = (data.*counts)();
    for (const ItemStatsCount& c : *rows) sum += static_cast<size_t>(c.count) + c.name.size();
  }
  const auto buddies = data.buddiesInUseWithDiveCount();
  for (const PrimaryKeyStatsCount& c : *buddies) sum += static_cast<size_t>(c.count);
  return sum;
}

// The ratio must stay below 1.5.
void BM_StatisticsAgainstBareAggregates(benchmark::State& state) {
  benthar::bench::measureBesideBaseline(
      state, "bare", [](sqlite3* db) { benchmark::DoNotOptimize(bareAggregates(db)); }, "statistics",
      [] { benchmark::DoNotOptimize(statistics()); });
}
BENCHMARK(BM_StatisticsAgainstBareAggregates)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
