// The dive list, the base groups, the counts by record and the entry times read through the
// paths built for large logbooks, each checked against what the plain per-dive loads and the
// joins with "contains" give on one fixture logbook.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/database/RecordStorageSupport.h"
#include "database/BNDateFormatter.h"
#include "database/DiveItem.h"
#include "database/ItemStatsCount.h"
#include "database/PrimaryKeyStatsCount.h"
#include "database/ProfileFigures.h"
#include "database/ProfilePresence.h"
#include "database/ProfileText.h"

using namespace benthar::test;

namespace {

using Rows = std::vector<std::vector<std::string>>;

// The counts as single joins over Logbook give them.
constexpr const char* kJoinCounts[] = {
    "SELECT Place.ID, ifnull(Place.Place, ''), count(lb.ID) FROM (SELECT ID, PlaceID FROM Logbook WHERE PlaceID > 0) lb "
    "INNER JOIN Place ON Place.ID=lb.PlaceID GROUP BY lb.PlaceID ORDER BY Place.Place ASC",
    "SELECT City.ID, ifnull(City.City, ''), count(lb.id) FROM (SELECT ID, CityID FROM Logbook WHERE CityID > 0) lb "
    "INNER JOIN City ON City.ID=lb.CityID GROUP BY lb.CityID ORDER BY City.City ASC",
    "SELECT Country.ID, ifnull(Country.Country, ''), count(lb.id) FROM (SELECT ID, CountryID FROM Logbook WHERE "
    "CountryID > 0) lb INNER JOIN Country ON Country.ID=lb.CountryID GROUP BY lb.CountryID ORDER BY Country.Country ASC",
    "SELECT Shop.ID, ifnull(Shop.ShopName, ''), count(lb.ID) FROM (SELECT ID, ShopID FROM Logbook WHERE ShopID > 0) lb "
    "INNER JOIN Shop ON Shop.ID=lb.ShopID GROUP BY lb.ShopID ORDER BY Shop.ShopName ASC",
    "SELECT Trip.ID, ifnull(Trip.TripName, ''), count(lb.ID) FROM (SELECT ID, TripID FROM Logbook WHERE TripID > 0) lb "
    "INNER JOIN Trip ON Trip.ID=lb.TripID GROUP BY lb.TripID ORDER BY Trip.TripName ASC",
    "SELECT Divetype.ID, ifnull(Divetype.Typename, ''), count(Logbook.id) FROM Logbook INNER JOIN Divetype ON "
    "contains(Divetype.ID, Logbook.Divetype) GROUP BY Divetype.ID ORDER BY Divetype.SortOrd ASC",
    "SELECT Equipment.ID, ifnull(Equipment.Object, ''), count(Logbook.id), ifnull(Equipment.Manufacturer, '') FROM "
    "Logbook INNER JOIN Equipment ON contains(Equipment.ID, Logbook.UsedEquip) GROUP BY Equipment.ID ORDER BY "
    "Equipment.Object ASC",
    "SELECT Buddy.ID, count(Logbook.id) FROM Logbook INNER JOIN Buddy ON contains(Buddy.ID, Logbook.BuddyIDs) GROUP BY "
    "Buddy.ID ORDER BY Buddy.ID",
};

class LogbookReadPathsTest : public RecordStorageTest {
protected:
  // Records with equal names and orders, unnamed ones, ones no dive uses, and dives whose links
  // and id lists hold every odd form: empty pieces, ids of deleted rows, spaces, leading zeros,
  // other separators, repeats, texts and reals where ids belong.
  void makeFixture() {
    exec("INSERT INTO Place (ID, Place) VALUES (1, 'Reef'), (2, 'Arch'), (3, 'Reef'), (4, NULL), (5, 'Unused'), "
         "(6, 'reef'), (7, 'Arch');"
         "INSERT INTO City (ID, City) VALUES (1, 'Dahab'), (2, 'Dahab'), (3, NULL);"
         "INSERT INTO Country (ID, Country) VALUES (1, 'Egypt'), (2, 'Jordan'), (3, 'Egypt');"
         "INSERT INTO Shop (ID, ShopName) VALUES (1, 'Blue'), (2, 'Blue'), (3, 'Azur');"
         "INSERT INTO Trip (ID, TripName) VALUES (1, 'Sinai'), (2, NULL), (3, 'Aqaba');"
         "INSERT INTO Divetype (ID, Typename, SortOrd) VALUES (1, 'Wreck', 1), (2, 'Night', 0), (3, 'Cave', 1), "
         "(4, 'Deep', NULL), (5, 'Unused', 2), (6, NULL, 1), (7, 'Drift', 0);"
         "INSERT INTO Equipment (ID, Object, Manufacturer) VALUES (1, 'Torch', 'Lux'), (2, 'Fins', NULL), "
         "(3, 'Torch', 'Other'), (4, NULL, 'Nobody'), (5, 'Mask', 'Unused'), (6, 'Fins', 'Flap');"
         "INSERT INTO Buddy (ID) VALUES (3), (12), (112), (5), (0);"
         "INSERT INTO Logbook (ID, Number, Divedate, Entrytime, Divetime, Depth, Place, PlaceID, CityID, CountryID, "
         "ShopID, TripID, Divetype, UsedEquip, BuddyIDs) VALUES "
         "(1, 1, '2020-01-01', '10:00', 30, 18.0, 'Own', 1, 1, 1, 1, 1, '1,3', '1', '3,12'),"
         "(2, 2, '2020-01-02', '02:05 PM', 46, 18.001, NULL, 3, 2, 3, 2, 2, '3,,12', '1,,2', '112'),"
         "(3, NULL, '2020-01-03 10:00:00', '09:30:00', 47, 25.5, 'Own', 9, 0, -1, NULL, 0, ' 2', '012', '12,,3'),"
         "(4, 5, NULL, NULL, NULL, NULL, NULL, 0, NULL, 2, 3, 3, '012', '3 , 4', '-5'),"
         "(5, 5, '2020-01-03', '', 12, 6, 'Gone', -1, 3, 1, 1, 1, '2;3', '6;1', '5,5'),"
         "(6, 3, 'later', 'junk', 20, 7, NULL, 'abc', 'x', 2.5, 1, 3, '3,3', '', '0'),"
         "(7, 3, '2020-01-05', '9:30', 21, 8, 'Own', 2, 1, 3, 3, 2, '', NULL, ''),"
         "(8, 4, '2020-01-06', '23:59', 22, 9, NULL, 6, 2, 1, 2, 1, NULL, '4,2,6', NULL),"
         "(9, 6, '2020-01-07', '00:00', 23, 10, 'Own', 7, 1, 3, 1, 3, '7, 6 ,1,99', '2,6,5,5', '3');");
  }

  static Rows rowsOf(const std::optional<DivesData::StatsList>& counts) {
    Rows rows;
    for (const ItemStatsCount& c : counts.value()) {
      std::vector<std::string> row{std::to_string(c.primaryKey), c.name, std::to_string(c.count)};
      if (c.detailText) row.push_back(*c.detailText);
      rows.push_back(row);
    }
    return rows;
  }
  static Rows rowsOf(const std::optional<std::vector<PrimaryKeyStatsCount>>& counts) {
    Rows rows;
    for (const PrimaryKeyStatsCount& c : counts.value())
      rows.push_back({std::to_string(c.primaryKey), std::to_string(c.count)});
    return rows;
  }
  std::vector<Rows> everyCount() {
    return {rowsOf(data().diveSitesInUseWithDiveCount()),   rowsOf(data().citesInUseWithDiveCount()),
            rowsOf(data().countriesInUseWithDiveCount()),   rowsOf(data().shopsInUseWithDiveCount()),
            rowsOf(data().tripsInUseWithDiveCount()),       rowsOf(data().diveTypesInUseWithDiveCount()),
            rowsOf(data().equipmentInUseWithDiveCount()),   rowsOf(data().buddiesInUseWithDiveCount())};
  }
  std::vector<Rows> everyJoinCount() {
    std::vector<Rows> all;
    for (const char* sql : kJoinCounts) all.push_back(queryRows(LogbookDB::commonLogbookDatabaseHandle(), sql));
    return all;
  }
  void expectCountsAsJoinsGiveThem(const char* when) {
    SCOPED_TRACE(when);
    const std::vector<Rows> counts = everyCount(), joins = everyJoinCount();
    ASSERT_EQ(counts.size(), joins.size());
    for (size_t i = 0; i < counts.size(); ++i) EXPECT_EQ(counts[i], joins[i]) << kJoinCounts[i];
  }
};

TEST_F(LogbookReadPathsTest, CountsByRecordAreThoseOfTheJoins) {
  expectCountsAsJoinsGiveThem("empty logbook");
  for (const Rows& counts : everyCount()) EXPECT_TRUE(counts.empty());

  makeFixture();
  expectCountsAsJoinsGiveThem("fixture");
  // A few by hand, so that the joins themselves are pinned down.
  EXPECT_EQ(rowsOf(data().diveTypesInUseWithDiveCount()),
            (Rows{{"2", "Night", "1"}, {"7", "Drift", "1"}, {"1", "Wreck", "2"}, {"3", "Cave", "3"}, {"6", "", "1"}}));
  EXPECT_EQ(rowsOf(data().buddiesInUseWithDiveCount()), (Rows{{"0", "1"}, {"3", "3"}, {"5", "1"}, {"12", "2"}, {"112", "1"}}));

  // Every kind of change reaches the next counts.
  exec("UPDATE Logbook SET Divetype='5', PlaceID=5 WHERE ID=1");
  expectCountsAsJoinsGiveThem("after a change on this connection");
  execOnFile(LogbookDB::activeLogbookPath(), "UPDATE Logbook SET UsedEquip='5,5', CityID=3 WHERE ID=2");
  expectCountsAsJoinsGiveThem("after a change on another connection");
  exec("DELETE FROM Divetype WHERE ID=3; DELETE FROM Place WHERE ID=1");
  expectCountsAsJoinsGiveThem("after records were deleted");
  exec("SAVEPOINT trial; DELETE FROM Logbook WHERE ID < 5");
  expectCountsAsJoinsGiveThem("inside a transaction");
  exec("ROLLBACK TO trial; RELEASE trial");
  expectCountsAsJoinsGiveThem("after the transaction was rolled back");
  exec("DELETE FROM Logbook");
  expectCountsAsJoinsGiveThem("after every dive was removed");
}

TEST_F(LogbookReadPathsTest, CountsFollowTheFileAcrossReopening) {
  makeFixture();
  expectCountsAsJoinsGiveThem("first file");
  DivesData::finalizeStatements();
  LogbookDB::closeDB();
  execOnFile(LogbookDB::activeLogbookPath(), "UPDATE Logbook SET Divetype='4', BuddyIDs='112'");
  ASSERT_NE(LogbookDB::commonLogbookDatabaseHandle(), nullptr);
  expectCountsAsJoinsGiveThem("reopened");
  EXPECT_EQ(rowsOf(data().buddiesInUseWithDiveCount()), (Rows{{"112", "9"}}));
}

// A file whose link columns were declared without a type holds their numbers as texts, which
// the joins still match with the records' ids.
TEST_F(LogbookReadPathsTest, CountsOfUntypedLinkColumnsAreThoseOfTheJoins) {
  std::string columns;
  for (const auto& column : rows("PRAGMA table_info(Logbook)")) {
    const std::string& name = column[1];
    const bool untyped = name == "PlaceID" || name == "TripID";
    columns += (columns.empty() ? "" : ", ") + name + (name == "ID" ? " INTEGER PRIMARY KEY" : untyped ? "" : " " + column[2]);
  }
  exec("DROP TABLE Logbook; CREATE TABLE Logbook (" + columns + ")");
  makeFixture();
  exec("UPDATE Logbook SET PlaceID='5', TripID=' 3' WHERE ID=1; UPDATE Logbook SET PlaceID='-1' WHERE ID=2;"
       "UPDATE Logbook SET PlaceID=7.0 WHERE ID=4");
  ASSERT_EQ(value("SELECT typeof(PlaceID) FROM Logbook WHERE ID=1"), "text");
  expectCountsAsJoinsGiveThem("untyped link columns");
  EXPECT_EQ(rowsOf(data().diveSitesInUseWithDiveCount()).size(), 4u) << "the texts 5 and the real 7.0 name sites";
}

TEST_F(LogbookReadPathsTest, ListAndBaseGroupsAreThoseOfThePerDiveLoads) {
  auto describe = [](const DiveItem& d) {
    auto date = [](const std::optional<foundation::Date>& v) { return v ? std::to_string(v->secondsSince1970) : "none"; };
    auto number = [](const std::optional<double>& v) { return v ? std::to_string(*v) : "none"; };
    return std::to_string(d.primaryKey()) + " " + std::to_string(d.diveNumber().value_or(-1)) + " " +
           date(d.diveDate()) + " " + date(d.entryTime()) + " | " + d.diveSite().value_or("none") + " " +
           std::to_string(d.hasProfile()) + " " + number(d.diveTime()) + " " + number(d.diveDepth()) + " " +
           std::to_string(d.diveSiteID().value_or(-1)) + " " + std::to_string(d.baseDataLoaded()) +
           std::to_string(d.baseDiveDataDirty()) + std::to_string(d.locationDataDirty());
  };
  auto loadOneByOne = [&] {
    data().reloadData();
    std::vector<std::string> described;
    for (const auto& dive : *data().diveList()) {
      EXPECT_TRUE(data().loadBasicDataForDiveItem(*dive));
      described.push_back(describe(*dive));
    }
    return described;
  };
  auto describeList = [&] {
    std::vector<std::string> described;
    for (const auto& dive : *data().diveList()) described.push_back(describe(*dive));
    return described;
  };

  data().reloadData();
  EXPECT_TRUE(data().loadBasicDataForAllDiveItems());
  EXPECT_TRUE(data().loadBasicDataForDiveItemsInRange(0, 10));
  EXPECT_TRUE(data().diveList()->empty());

  makeFixture();
  // Texts, an empty text, an empty and a full blob, a number.
  exec("UPDATE Logbook SET Profile='001230000000' WHERE ID IN (2, 7); UPDATE Logbook SET Profile='' WHERE ID=3;"
       "UPDATE Logbook SET Profile=x'' WHERE ID=4; UPDATE Logbook SET Profile=x'0102' WHERE ID=5;"
       "UPDATE Logbook SET Profile=0 WHERE ID=6");
  const std::vector<std::string> expected = loadOneByOne();
  ASSERT_EQ(expected.size(), 9u);

  data().reloadData();
  EXPECT_TRUE(data().loadBasicDataForAllDiveItems());
  EXPECT_EQ(describeList(), expected);

  // A range loads its own dives only, clipped to the list; a loaded dive keeps what it holds.
  data().reloadData();
  EXPECT_TRUE(data().loadBasicDataForDiveItemsInRange(2, 5));
  std::vector<std::string> ranged = describeList();
  for (size_t i = 0; i < ranged.size(); ++i) {
    if (i >= 2 && i < 5)
      EXPECT_EQ(ranged[i], expected[i]);
    else
      EXPECT_NE(ranged[i], expected[i]);
  }
  data().diveList()->at(3)->setDiveDepth(99.0);
  EXPECT_TRUE(data().loadBasicDataForDiveItemsInRange(0, 100));
  EXPECT_EQ(data().diveList()->at(3)->diveDepth(), 99.0);
  EXPECT_TRUE(data().diveList()->at(3)->baseDiveDataDirty());
  EXPECT_EQ(describe(*data().diveList()->at(8)), expected[8]);

  // A listed dive whose row went away is reported.
  data().reloadData();
  data().diveList();
  exec("DELETE FROM Logbook WHERE ID=4");
  EXPECT_FALSE(data().loadBasicDataForAllDiveItems());
  data().reloadData();
  data().diveList();
  exec("DELETE FROM Logbook WHERE ID=5");
  EXPECT_FALSE(data().loadBasicDataForDiveItemsInRange(0, 100));
  EXPECT_TRUE(sqlite3_get_autocommit(db())) << "the range's transaction is closed";
}

// The sorted list learns presence while it reads each row; asked anywhere else, or on a row
// another statement just changed, the function answers as the per-dive load does.
TEST_F(LogbookReadPathsTest, ProfilePresenceInsideAQueryIsThatOfTheRow) {
  makeFixture();
  exec("UPDATE Logbook SET Profile='0012' WHERE ID=1; UPDATE Logbook SET Profile='' WHERE ID=2;"
       "UPDATE Logbook SET Profile=x'' WHERE ID=3; UPDATE Logbook SET Profile=x'00' WHERE ID=4;"
       "UPDATE Logbook SET Profile=12 WHERE ID=5; UPDATE Logbook SET Profile=0.0 WHERE ID=6");
  const std::vector<std::string> expected{"1", "0", "0", "1", "1", "1", "0", "0", "0"};
  EXPECT_EQ(column("SELECT " BN_PROFILE_PRESENT_SQL " FROM Logbook ORDER BY ID"), expected) << "without a scan";
  {
    ProfilePresence presence(db());
    const ProfilePresence::Scan scan(presence);
    EXPECT_EQ(column("SELECT " BN_PROFILE_PRESENT_SQL " FROM Logbook ORDER BY Number DESC, ID"),
              (std::vector<std::string>{"0", "1", "1", "0", "1", "0", "0", "1", "0"}))
        << "sorted, in a scan";
  }
  // A row that is gone cannot be told.
  EXPECT_EQ(value("SELECT ifnull(profile_present(99, -1), 'none')"), "none");
  // The function is the program's, never the file's: a view or trigger of the file cannot call it.
  exec("CREATE VIEW Presence AS SELECT profile_present(ID, -1) FROM Logbook");
  char* message = nullptr;
  EXPECT_NE(sqlite3_exec(db(), "SELECT * FROM Presence", nullptr, nullptr, &message), SQLITE_OK);
  sqlite3_free(message);
  exec("DROP VIEW Presence");
}

// Reading the list takes no more than a small cache of fresh memory, and leaves the connection's
// own cache size as it was; a cache that already holds pages keeps them.
TEST_F(LogbookReadPathsTest, TheListIsReadWithinASmallCacheThatIsThenRestored) {
  makeFixture();
  const std::string cacheSize = value("PRAGMA cache_size");
  // Rows of a page each, as dives with profiles are, beyond the small cache.
  exec("WITH RECURSIVE n(i) AS (SELECT 100 UNION ALL SELECT i + 1 FROM n WHERE i < 1300) "
       "INSERT INTO Logbook (ID, Number, Divedate, Comments) SELECT i, i, '2021-01-01', zeroblob(3000) FROM n");
  DivesData::finalizeStatements();
  LogbookDB::closeDB();
  data().reloadData();
  sqlite3* reopened = LogbookDB::commonLogbookDatabaseHandle();
  ASSERT_NE(reopened, nullptr);
  ASSERT_TRUE(data().loadBasicDataForAllDiveItems());
  EXPECT_EQ(data().diveList()->size(), 1210u);
  int used = 0, highest = 0;
  sqlite3_db_status(reopened, SQLITE_DBSTATUS_CACHE_USED, &used, &highest, 0);
  EXPECT_LE(used, 3 * 1024 * 1024) << "the pass filled a cache of its own size only";
  EXPECT_EQ(queryValue(reopened, "PRAGMA cache_size"), cacheSize);

  // A warm cache is left to hold what it holds.
  queryValue(reopened, "SELECT count(Comments) FROM Logbook");
  int warm = 0;
  sqlite3_db_status(reopened, SQLITE_DBSTATUS_CACHE_USED, &warm, &highest, 0);
  ASSERT_GT(warm, 3 * 1024 * 1024);
  data().reloadData();
  ASSERT_NE(data().diveList(), nullptr);
  int after = 0;
  sqlite3_db_status(reopened, SQLITE_DBSTATUS_CACHE_USED, &after, &highest, 0);
  EXPECT_GE(after, warm);
  EXPECT_EQ(queryValue(reopened, "PRAGMA cache_size"), cacheSize);
}

TEST_F(LogbookReadPathsTest, EntryTimesOfTheListAreThoseOfTheFormatters) {
  makeFixture();
  const auto stored = rows("SELECT ID, ifnull(Entrytime, '') FROM Logbook");
  std::map<int64_t, std::optional<foundation::Date>> expected;
  for (const auto& row : stored) {
    const std::string& text = row[1];
    std::optional<foundation::Date> old = text.size() < 6 ? LogbookDB::gmtDateForTimeString(text)
                                                          : LogbookDB::badGmtTimeIOFormatter().dateFromString(text);
    // Times with seconds are read now, as their hour and minute.
    if (text == "09:30:00") old = foundation::Date{9 * 3600.0 + 30 * 60.0};
    expected[std::stoll(row[0])] = old;
  }
  data().reloadData();
  for (const auto& dive : *data().diveList()) {
    SCOPED_TRACE(dive->primaryKey());
    EXPECT_EQ(dive->entryTime(), expected.at(dive->primaryKey()));
  }
}

TEST_F(LogbookReadPathsTest, ProfilesInEveryBlockLoadAsTheirTextsDecode) {
  makeFixture();
  // Two samples in every block (the second on tank 1, with a negative temperature), and a
  // stray character after the last whole record of block 1.
  const std::string texts[] = {"012301001000003000000AB1", "2352005001012-15180011005", "0123045601202300001000000",
                               "012003006000000000", "12305079012300450150145678901234567890"};
  exec("UPDATE Logbook SET ProfileInt=10, Profile='" + texts[0] + "', Profile2='" + texts[1] + "', Profile3='" +
       texts[2] + "', Profile4='" + texts[3] + "', Profile5='" + texts[4] + "' WHERE ID=2");
  data().reloadData();
  ASSERT_TRUE(data().loadBasicDataForAllDiveItems());
  std::shared_ptr<DiveItem> dive;
  for (const auto& listed : *data().diveList())
    if (listed->primaryKey() == 2) dive = listed;
  ASSERT_TRUE(dive && dive->hasProfile());
  ASSERT_TRUE(data().loadProfileDataForItem(*dive));
  for (int block = 1; block <= ProfileText::kBlockCount; ++block) {
    SCOPED_TRACE(block);
    ASSERT_TRUE(dive->profileData(block));
    EXPECT_EQ(*dive->profileData(block), ProfileText::decode(block, texts[block - 1]));
    EXPECT_EQ(dive->profilePoints(block), texts[block - 1].size() / ProfileText::recordWidth(block));
  }
  const ProfileFigures figures(*dive->profile1Data(), std::span<const uint8_t>(*dive->profile2Data()));
  EXPECT_EQ(dive->profileInterval(), 10u);
  EXPECT_EQ(dive->maxDepth(), figures.maxDepth());
  EXPECT_EQ(dive->avergaeDepth(), figures.averageDepth());
  EXPECT_EQ(dive->maxTemp(), figures.maxTemp());
  EXPECT_EQ(dive->minTemp(), figures.minTemp());
  EXPECT_EQ(dive->tankDiveTime(), figures.diveTimeOfTank(0, 10));

  // Dropped and loaded again, the dive holds the same blocks.
  const DiveItem::ProfileBlock first = dive->profile1Data();
  dive->purgeAdditionalData();
  EXPECT_FALSE(dive->profile1Data());
  EXPECT_EQ(dive->profile1Points(), 0u);
  ASSERT_TRUE(data().loadProfileDataForItem(*dive));
  EXPECT_EQ(*dive->profile1Data(), *first);
}

}  // namespace
