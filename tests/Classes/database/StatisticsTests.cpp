#include <gtest/gtest.h>

#include "Classes/database/RecordStorageSupport.h"
#include "database/BNDateFormatter.h"
#include "database/BuddyItem.h"
#include "database/CityItem.h"
#include "database/CountryItem.h"
#include "database/DBInfoItem.h"
#include "database/DiveItem.h"
#include "database/DiveSiteItem.h"
#include "database/ItemStatsCount.h"
#include "database/PrimaryKeyStatsCount.h"

using namespace benthar::test;

namespace {

class StatisticsTest : public RecordStorageTest {
protected:
  // A small logbook whose figures are worked out by hand in the tests below. Dive 3 has no
  // number, dive 4 names a site that does not exist.
  void makeFixture() {
    exec("INSERT INTO Place (ID, Place) VALUES (1, 'Reef'), (2, 'Arch'), (3, 'Unused');"
         "INSERT INTO City (ID, City) VALUES (1, 'Dahab');"
         "INSERT INTO Country (ID, Country) VALUES (1, 'Egypt');"
         "INSERT INTO Shop (ID, ShopName) VALUES (1, 'Blue');"
         "INSERT INTO Trip (ID, TripName) VALUES (1, 'Sinai');"
         "INSERT INTO Divetype (ID, Typename, SortOrd) VALUES (1, 'Wreck', 1), (2, 'Night', 0), (3, 'Cave', 2);"
         "INSERT INTO Equipment (ID, Object, Manufacturer) VALUES (1, 'Torch', 'Lux'), (2, 'Fins', NULL);"
         "INSERT INTO Buddy (ID) VALUES (3), (12), (112);"
         "INSERT INTO Logbook (ID, Number, Divedate, Entrytime, Divetime, Depth, PlaceID, CityID, CountryID, ShopID, "
         "TripID, Divetype, UsedEquip, BuddyIDs) VALUES "
         "(1, 1, '2020-01-01', '10:00', 30, 18.0, 1, 1, 1, 1, 1, '1,2', '1', '3,12'),"
         "(2, 2, '2020-01-02', '10:00', 46, 18.001, 1, 0, 0, 0, 0, '2', '1,2', '112'),"
         "(3, NULL, '2020-01-03', '10:00', 47, 25.5, 2, NULL, NULL, NULL, NULL, NULL, NULL, '12'),"
         "(4, 5, '2020-01-04', '10:00', 29.5, 17.9994, 9, NULL, NULL, NULL, NULL, '', '', NULL);"
         "UPDATE DBInfo SET DivetimeOffset=600");
  }
  static std::vector<int64_t> keys(const std::optional<DivesData::DiveList>& dives) {
    std::vector<int64_t> result;
    for (const auto& dive : dives.value_or(DivesData::DiveList{})) result.push_back(dive->primaryKey());
    return result;
  }
  static std::string describe(const std::optional<DivesData::StatsList>& counts) {
    std::string text;
    for (const auto& c : counts.value_or(DivesData::StatsList{})) {
      text += (text.empty() ? "" : " ") + std::to_string(c.primaryKey) + ":" + c.name + "=" + std::to_string(c.count);
      if (c.detailText) text += "(" + *c.detailText + ")";
    }
    return text;
  }
};

TEST_F(StatisticsTest, SummaryOfTheFixture) {
  makeFixture();
  auto summary = data().basicDiveStatistics();
  ASSERT_TRUE(summary);
  EXPECT_EQ(summary->size(), 8u);
  auto integer = [&](const char* key) { return summary->at(key).integerValue(-1); };
  auto real = [&](const char* key) { return summary->at(key).doubleValue(-1); };
  EXPECT_EQ(integer("LogEntryCount"), 4);
  EXPECT_EQ(integer("MinimumDiveNumber"), 1) << "the dive without a number is left out";
  EXPECT_EQ(integer("MaximumDiveNumber"), 5);
  EXPECT_DOUBLE_EQ(real("TotalDiveTime"), 30 + 46 + 47 + 29.5 + 600);
  EXPECT_DOUBLE_EQ(real("MaximumDiveTime"), 47);
  EXPECT_DOUBLE_EQ(real("MaximumDepth"), 25.5);
  EXPECT_DOUBLE_EQ(real("AverageDiveTime"), 152.5 / 4);
  EXPECT_DOUBLE_EQ(real("AverageDepth"), (18.0 + 18.001 + 25.5 + 17.9994) / 4);
}

// The summary comes from the pass that counts dives per record; whatever the columns hold, it
// must be what the aggregates of SQL make of them.
TEST_F(StatisticsTest, SummaryIsWhatTheAggregatesMakeOfAnyValue) {
  const char* const changes[] = {
      "",
      "UPDATE Logbook SET Number='7' WHERE ID=2",
      "UPDATE Logbook SET Number='seven' WHERE ID=2",
      "UPDATE Logbook SET Number=2.5 WHERE ID=2",
      "UPDATE Logbook SET Divetime='12 minutes' WHERE ID=1",
      "UPDATE Logbook SET Depth=x'3235' WHERE ID=3",
      "UPDATE Logbook SET Divetime=NULL, Depth=NULL",
      "UPDATE DBInfo SET DivetimeOffset='15'",
  };
  for (const char* change : changes) {
    for (const char* table : {"Logbook", "Place", "City", "Country", "Shop", "Trip", "Divetype", "Equipment", "Buddy"})
      exec(std::string("DELETE FROM ") + table);
    makeFixture();
    exec(change);
    for (bool inTransaction : {false, true}) {
      if (inTransaction) exec("BEGIN");
      const auto expected = rows(
          "SELECT count(id), min(Number), max(Number), total(Divetime) + ifnull((SELECT DivetimeOffset FROM DBInfo), 0), "
          "max(Divetime), max(Depth), avg(Divetime), avg(Depth) FROM Logbook")[0];
      const auto summary = data().basicDiveStatistics();
      if (inTransaction) exec("COMMIT");
      ASSERT_TRUE(summary) << change;
      const char* keys[] = {"LogEntryCount", "MinimumDiveNumber", "MaximumDiveNumber", "TotalDiveTime",
                            "MaximumDiveTime", "MaximumDepth",     "AverageDiveTime",   "AverageDepth"};
      for (size_t i = 0; i < 8; ++i) {
        SCOPED_TRACE(std::string(change) + " " + keys[i]);
        if (expected[i] == "NULL") {
          EXPECT_FALSE(summary->contains(keys[i]));
        } else if (i < 3) {
          EXPECT_EQ(summary->at(keys[i]).integerValue(-1), std::stoll(value(
                                                               std::string("SELECT CAST(") +
                                                               (i == 0 ? "count(id)" : i == 1 ? "min(Number)" : "max(Number)") +
                                                               " AS INTEGER) FROM Logbook")));
        } else {
          EXPECT_DOUBLE_EQ(summary->at(keys[i]).doubleValue(-1), std::stod(expected[i]));
        }
      }
    }
  }
}

TEST_F(StatisticsTest, SummaryOfAnEmptyLogbookCarriesTheOffset) {
  struct Case {
    const char* setup;
    foundation::Dictionary expected;
  };
  const Case cases[] = {
      {"UPDATE DBInfo SET DivetimeOffset=600", {{"LogEntryCount", int64_t{0}}, {"TotalDiveTime", 600.0}}},
      {"UPDATE DBInfo SET DivetimeOffset=NULL", {{"LogEntryCount", int64_t{0}}, {"TotalDiveTime", 0.0}}},
      {"DELETE FROM DBInfo", {}},
  };
  for (const auto& c : cases) {
    exec(c.setup);
    auto summary = data().basicDiveStatistics();
    ASSERT_TRUE(summary) << c.setup;
    EXPECT_EQ(*summary, c.expected) << c.setup;
  }
}

// The figures are kept between calls while the file is unchanged; every change to it, also to
// the records alone or through another connection, is in the next figures, and reading them
// leaves no transaction open and ends none of the caller's.
TEST_F(StatisticsTest, KeptFiguresFollowEveryChangeOfTheFile) {
  makeFixture();
  sqlite3* db = LogbookDB::commonLogbookDatabaseHandle();
  auto total = [&] {
    const auto summary = data().basicDiveStatistics();
    return summary && summary->contains("TotalDiveTime") ? summary->at("TotalDiveTime").doubleValue(-1) : -1;
  };
  auto sites = [&] { return describe(data().diveSitesInUseWithDiveCount()); };
  for (int round = 0; round < 2; ++round) {
    EXPECT_DOUBLE_EQ(total(), 152.5 + 600);
    EXPECT_EQ(sites(), "2:Arch=1 1:Reef=2");
    EXPECT_NE(sqlite3_get_autocommit(db), 0) << "round " << round;
  }

  execOnFile(LogbookDB::activeLogbookPath(),
             "UPDATE Place SET Place='Zulu' WHERE ID=2; UPDATE DBInfo SET DivetimeOffset=60");
  EXPECT_EQ(sites(), "1:Reef=2 2:Zulu=1") << "a record renamed by another connection";
  EXPECT_DOUBLE_EQ(total(), 152.5 + 60);
  ASSERT_TRUE(data().updateDiveTimeOffset(0));
  EXPECT_DOUBLE_EQ(total(), 152.5);
  exec("UPDATE Equipment SET Manufacturer='Flap' WHERE ID=2");
  EXPECT_EQ(describe(data().equipmentInUseWithDiveCount()), "2:Fins=1(Flap) 1:Torch=2(Lux)");

  exec("BEGIN; UPDATE Logbook SET Divetime=0, PlaceID=2 WHERE ID=1");
  EXPECT_DOUBLE_EQ(total(), 122.5);
  EXPECT_EQ(sites(), "1:Reef=1 2:Zulu=2");
  EXPECT_EQ(sqlite3_get_autocommit(db), 0) << "the caller's transaction stays open";
  exec("ROLLBACK");
  EXPECT_DOUBLE_EQ(total(), 152.5);
  EXPECT_EQ(sites(), "1:Reef=2 2:Zulu=1");
}

TEST_F(StatisticsTest, CountsPerRecordLeaveOutUnusedAndMissingRows) {
  makeFixture();
  EXPECT_EQ(describe(data().diveSitesInUseWithDiveCount()), "2:Arch=1 1:Reef=2");
  EXPECT_EQ(describe(data().citesInUseWithDiveCount()), "1:Dahab=1");
  EXPECT_EQ(describe(data().countriesInUseWithDiveCount()), "1:Egypt=1");
  EXPECT_EQ(describe(data().shopsInUseWithDiveCount()), "1:Blue=1");
  EXPECT_EQ(describe(data().tripsInUseWithDiveCount()), "1:Sinai=1");
  EXPECT_EQ(describe(data().diveTypesInUseWithDiveCount()), "2:Night=2 1:Wreck=1");
  EXPECT_EQ(describe(data().equipmentInUseWithDiveCount()), "2:Fins=1() 1:Torch=2(Lux)");
  auto buddies = data().buddiesInUseWithDiveCount();
  ASSERT_TRUE(buddies);
  std::vector<std::pair<int64_t, int64_t>> pairs;
  for (const auto& b : *buddies) pairs.emplace_back(b.primaryKey, b.count);
  EXPECT_EQ(pairs, (std::vector<std::pair<int64_t, int64_t>>{{3, 1}, {12, 2}, {112, 1}}));
}

TEST_F(StatisticsTest, DivesBehindEachFigureComeFromTheDiveListInItsOrder) {
  makeFixture();
  DiveSiteItem reef(1);
  CityItem dahab(1);
  CountryItem egypt(1);
  struct Case {
    const char* what;
    std::optional<DivesData::DiveList> dives;
    std::vector<int64_t> expected;
  };
  // The dive without a number leads the list.
  const Case cases[] = {
      {"site", data().logItemsForDiveSiteItem(reef), {1, 2}},
      {"city", data().logItemsForCityItem(dahab), {1}},
      {"country", data().logItemsForCountryItem(egypt), {1}},
      {"buddy 12, not 112", data().logItemsForBuddyPrimaryKey(12), {3, 1}},
      {"buddy record 12", data().logItemsForBuddyItem(BuddyItem(12)), {3, 1}},
      {"buddy record 112", data().logItemsForBuddyItem(BuddyItem(112)), {2}},
      {"dive type", data().logItemsForDiveTypePrimaryKey(2), {1, 2}},
      {"equipment", data().logItemsForEquipmentPrimaryKey(1), {1, 2}},
      {"30.4 to 45.2 minutes: 30 to 46", data().logItemsForDiveTimeBetween(30.4, 45.2), {1, 2}},
      {"18.0004 to 18.0006 m: 18.000 to 18.001", data().logItemsForDiveDepthBetween(18.0004, 18.0006), {1, 2}},
      {"nothing", data().logItemsForDiveTypePrimaryKey(3), {}},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(c.dives) << c.what;
    EXPECT_EQ(keys(c.dives), c.expected) << c.what;
  }
  // The same records the dive list holds.
  auto dives = data().logItemsForDiveSiteItem(reef);
  EXPECT_EQ(dives->front().get(), (*data().diveList())[1].get());
}

TEST_F(StatisticsTest, NoDiveIsDroppedWhereTheListAndTheQueryOrderDiffer) {
  // An entry time older versions wrote in the 12-hour form sorts as text before "13:00" but is
  // 14:05 in the list once the list is sorted in memory after a store.
  exec("INSERT INTO Place (ID, Place) VALUES (1, 'Reef');"
       "INSERT INTO Logbook (ID, Number, Divedate, Entrytime, PlaceID) VALUES "
       "(1, 7, '2020-01-01', '02:05 PM', 1), (2, 7, '2020-01-01', '13:00', 1), (3, 8, '2020-01-02', '09:00', 1)");
  ASSERT_TRUE(data().diveList());
  auto added = std::make_shared<DiveItem>();
  added->setDiveNumber(7);
  added->setDiveDate(*LogbookDB::gmtDateIOFormatter().dateFromString("2020-01-01"));
  added->setEntryTime(LogbookDB::gmtDateForTimeString("13:30"));
  added->setDiveSiteID(1);
  ASSERT_TRUE(data().updateDiveItemValues(added));
  const int64_t id = added->primaryKey();
  ASSERT_EQ(keys(*data().diveList()), (std::vector<int64_t>{2, id, 1, 3}));

  EXPECT_EQ(keys(data().logItemsForDiveSiteItem(DiveSiteItem(1))), (std::vector<int64_t>{2, id, 1, 3}));
  EXPECT_EQ(keys(data().logItemsForDiveNumber(7)), (std::vector<int64_t>{2, id, 1}));
  EXPECT_EQ(keys(data().logItemsForDiveNumber(8)), (std::vector<int64_t>{3}));
  EXPECT_EQ(keys(data().logItemsForDiveNumber(9)), (std::vector<int64_t>{}));
  EXPECT_EQ(keys(data().logItemsForDiveNumber(std::nullopt)), (std::vector<int64_t>{}));
}

TEST_F(StatisticsTest, DiveTimeOffsetIsKeptInTheInformationRow) {
  EXPECT_EQ(data().diveTimeOffset(), 0.0);
  exec("UPDATE DBInfo SET Updated='old'");
  ASSERT_TRUE(data().updateDiveTimeOffset(1234.5));
  EXPECT_EQ(data().diveTimeOffset(), 1234.5);
  EXPECT_NE(value("SELECT Updated FROM DBInfo"), "old");
  ASSERT_TRUE(data().updateDiveTimeOffset(std::nullopt));
  EXPECT_EQ(value("SELECT DivetimeOffset FROM DBInfo"), "0.0");
  exec("DELETE FROM DBInfo");
  EXPECT_EQ(data().diveTimeOffset(), std::nullopt);
}

}  // namespace
