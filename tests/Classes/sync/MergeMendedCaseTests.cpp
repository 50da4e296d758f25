#include <gtest/gtest.h>

#include <fstream>

#include "Classes/sync/MergeTestSupport.h"
#include "Platform/foundation/NotificationCenter.h"
#include "database/DiveItem.h"

using namespace benthar::test;

namespace {

using MergeMendedCaseTest = MergeTest;
using Rows = std::vector<std::vector<std::string>>;

TEST_F(MergeMendedCaseTest, ASharedUUIDUnderAnotherKeyOverwritesTheMatchedRecordOnly) {
  exec("INSERT INTO Place (ID, Place, UUID, Updated) VALUES (1, 'Local X', 'X', '2024-01-01T00:00:00'), "
       "(2, 'Local Y', 'Y', '2024-01-01T00:00:00')");
  copyActiveToOther();
  inOther([&] {
    exec("DELETE FROM Place");
    exec("INSERT INTO Place (ID, Place, UUID, Updated) VALUES (1, 'Other Y', 'Y', '2025-01-01T00:00:00'), "
         "(2, 'Other X', 'X', '2025-01-01T00:00:00'), (3, 'Other Z', 'X', '2025-06-01T00:00:00')");
    exec("INSERT INTO Logbook (ID, Number, PlaceID, Place, UUID, Updated) VALUES (1, 1, 2, 'Other X', 'D1', "
         "'2025-01-01T00:00:00')");
  });
  ASSERT_TRUE(merge());
  // Z repeats X's UUID in the other file and is passed over: X stays one row.
  EXPECT_EQ(rows("SELECT ID, Place, UUID, Updated FROM Place ORDER BY ID"),
            (Rows{{"1", "Other X", "X", "2025-01-01T00:00:00"}, {"2", "Other Y", "Y", "2025-01-01T00:00:00"}}));
  EXPECT_EQ(value("SELECT PlaceID FROM Logbook WHERE UUID='D1'"), "1");
}

TEST_F(MergeMendedCaseTest, AUUIDTwoLocalRowsShareNamesTheFirstEvenForTheOtherRowsKey) {
  exec("INSERT INTO Place (ID, Place, UUID, Updated) VALUES (1, 'Local 1', 'X', '2024-01-01T00:00:00'), "
       "(2, 'Local 2', 'X', '2024-01-01T00:00:00')");
  copyActiveToOther();
  inOther([&] {
    exec("DELETE FROM Place WHERE ID=1");
    exec("UPDATE Place SET Place='Other 2', Updated='2025-01-01T00:00:00' WHERE ID=2");
  });
  ASSERT_TRUE(merge());
  EXPECT_EQ(rows("SELECT ID, Place, Updated FROM Place ORDER BY ID"),
            (Rows{{"1", "Other 2", "2025-01-01T00:00:00"}, {"2", "Local 2", "2024-01-01T00:00:00"}}));
}

TEST_F(MergeMendedCaseTest, AUUIDTheOtherFileRepeatsIsCopiedOnceAndADeletedOneNotAtAll) {
  copyActiveToOther();
  inOther([&] {
    exec("INSERT INTO Place (ID, Place, UUID, Updated) VALUES (1, 'New', 'N', '2025-01-01T00:00:00'), "
         "(2, 'New again', 'N', '2025-06-01T00:00:00'), (3, 'Gone', 'G', '2025-01-01T00:00:00'), "
         "(4, 'Gone again', 'G', '2025-01-01T00:00:00'), (5, 'Kept', 'K', '2025-01-01T00:00:00')");
  });
  exec("INSERT INTO DeletedRecords (UUID, Updated) VALUES ('G', '2025-02-01T00:00:00')");
  ASSERT_TRUE(merge());
  EXPECT_EQ(rows("SELECT Place, UUID, Updated FROM Place ORDER BY ID"),
            (Rows{{"New", "N", "2025-01-01T00:00:00"}, {"Kept", "K", "2025-01-01T00:00:00"}}));
}

TEST_F(MergeMendedCaseTest, ACopysNewKeyThatALaterCopyOfTheOtherFileHeldCatchesNoReferences) {
  exec("INSERT INTO Place (ID, Place, UUID) VALUES (1, 'A', 'A'), (2, 'B', 'B'), (3, 'C', 'C')");
  copyActiveToOther();
  exec("INSERT INTO Place (ID, Place, UUID) VALUES (4, 'Local 4', 'L4'), (5, 'Local 5', 'L5')");
  inOther([&] {
    exec("INSERT INTO Place (ID, Place, UUID) VALUES (4, 'O4', 'O4'), (5, 'O5', 'O5'), (6, 'O6', 'O6')");
    exec("INSERT INTO Logbook (ID, Number, PlaceID, Place, UUID) VALUES (1, 1, 4, 'O4', 'D1'), (2, 2, 6, 'O6', 'D2'), "
         "(3, 3, 2, 'B', 'D3'), (4, 4, 9, 'Gone', 'D4')");
  });
  ASSERT_TRUE(merge());
  EXPECT_EQ(rows("SELECT ID, Place FROM Place WHERE ID > 5 ORDER BY ID"), (Rows{{"6", "O4"}, {"7", "O5"}, {"8", "O6"}}));
  // Each copied dive names the site it named there; a site the other file lacks is no site.
  EXPECT_EQ(rows("SELECT Logbook.UUID, ifnull(Logbook.PlaceID, 'NULL'), ifnull(Place.Place, '-') FROM Logbook "
                 "LEFT JOIN Place ON Place.ID=Logbook.PlaceID ORDER BY Logbook.Number"),
            (Rows{{"D1", "6", "O4"}, {"D2", "8", "O6"}, {"D3", "2", "B"}, {"D4", "NULL", "-"}}));
}

TEST_F(MergeMendedCaseTest, ACopiedTripNamesTheCopiedShopCityCountryAndBuddies) {
  // Local records take the keys the other file's records have.
  exec("INSERT INTO Shop (ID, ShopName, UUID) VALUES (1, 'Local shop', 'LS')");
  exec("INSERT INTO City (ID, City, UUID) VALUES (1, 'Local city', 'LC')");
  exec("INSERT INTO Country (ID, Country, UUID) VALUES (1, 'Local country', 'LN')");
  exec("INSERT INTO Buddy (ID, FirstName, UUID) VALUES (1, 'Local', 'LB1'), (2, 'Local too', 'LB2')");
  makeSeparateOther();
  inOther([&] {
    exec("INSERT INTO Shop (ID, ShopName, UUID) VALUES (1, 'Their shop', 'OS')");
    exec("INSERT INTO Country (ID, Country, UUID) VALUES (1, 'Their country', 'ON')");
    exec("INSERT INTO City (ID, City, CountryID, UUID) VALUES (1, 'Their city', 1, 'OC')");
    exec("INSERT INTO Buddy (ID, FirstName, UUID) VALUES (1, 'Anna', 'OB1'), (2, 'Ben', 'OB2')");
    exec("INSERT INTO Trip (ID, TripName, ShopID, CityID, CountryID, BuddyIDs, UUID) VALUES "
         "(1, 'Their trip', 1, 1, 1, '2, 1,,0', 'OT')");
  });
  ASSERT_TRUE(merge());
  const std::string shop = value("SELECT ID FROM Shop WHERE UUID='OS'");
  const std::string city = value("SELECT ID FROM City WHERE UUID='OC'");
  const std::string country = value("SELECT ID FROM Country WHERE UUID='ON'");
  const std::string anna = value("SELECT ID FROM Buddy WHERE UUID='OB1'");
  const std::string ben = value("SELECT ID FROM Buddy WHERE UUID='OB2'");
  EXPECT_NE(shop, "1");
  EXPECT_EQ(value("SELECT CountryID FROM City WHERE ID=" + city), country);
  EXPECT_EQ(rows("SELECT ShopID, CityID, CountryID, BuddyIDs FROM Trip WHERE UUID='OT'"),
            (Rows{{shop, city, country, ben + "," + anna + ",0"}}));
}

TEST_F(MergeMendedCaseTest, ARecordWithoutUUIDIsCopiedOnceWhicheverFileIsActive) {
  copyActiveToOther();
  inOther([&] { exec("INSERT INTO Place (Place, UUID) VALUES ('No identity', NULL)"); });
  ASSERT_TRUE(merge());
  ASSERT_TRUE(merge());
  EXPECT_EQ(value("SELECT count(*) FROM Place WHERE Place='No identity'"), "1");
  EXPECT_NE(value("SELECT UUID FROM Place WHERE Place='No identity'"), "NULL");
  // The other way round: the other file takes in the active one, which holds the copy.
  inOther([&] {
    BNMergeDataController controller;
    controller.setMergeFilename(home() / "Held.sql");
    ASSERT_TRUE(controller.compareToBenthar());
    EXPECT_EQ(value("SELECT count(*) FROM Place WHERE Place='No identity'"), "1");
  });
}

TEST_F(MergeMendedCaseTest, AStoreFailingMidwayLeavesTheLogbookAsItWasAndTheListsReloaded) {
  addDive(1, "mine");
  copyActiveToOther();
  inOther([&] {
    addDive(2, "theirs");
    exec("INSERT INTO Tank (LogID, TankID, UUID) SELECT ID, 1, 'T' || ID FROM Logbook");
    exec("INSERT INTO Place (Place, UUID) VALUES ('Their site', 'S')");
  });
  exec("CREATE TRIGGER refuse BEFORE INSERT ON Tank BEGIN SELECT RAISE(ABORT, 'refused'); END");
  ASSERT_EQ(dives().diveList()->size(), 1u);
  closeLogbook();
  const std::string before = dumpFile(activePath());
  ASSERT_EQ(dives().diveList()->size(), 1u);

  EXPECT_FALSE(merge());
  EXPECT_EQ(dives().diveList()->size(), 1u);
  closeLogbook();
  EXPECT_EQ(dumpFile(activePath()), before);
}

TEST_F(MergeMendedCaseTest, HostileOtherFilesAreRefusedAndTheActiveLogbookIsUntouched) {
  struct Case {
    const char* what;
    std::function<void(MergeMendedCaseTest&)> spoil;
  };
  const std::vector<Case> cases = {
      {"a trigger", [](MergeMendedCaseTest& t) {
         t.inOther([&] { t.exec("CREATE TRIGGER t AFTER UPDATE ON Logbook BEGIN DELETE FROM Buddy; END"); });
       }},
      {"a view", [](MergeMendedCaseTest& t) { t.inOther([&] { t.exec("CREATE VIEW v AS SELECT * FROM Logbook"); }); }},
      {"a damaged page",
       [](MergeMendedCaseTest& t) {
         const int page = std::stoi(queryValue(t.otherPath(), "SELECT rootpage FROM sqlite_schema WHERE name='Logbook'"));
         const int size = std::stoi(queryValue(t.otherPath(), "PRAGMA page_size"));
         std::fstream file(t.otherPath(), std::ios::in | std::ios::out | std::ios::binary);
         file.seekp(static_cast<std::streamoff>(page - 1) * size);
         const std::string junk(static_cast<size_t>(size), '\x33');
         file.write(junk.data(), static_cast<std::streamsize>(junk.size()));
       }},
      {"a missing table", [](MergeMendedCaseTest& t) { t.inOther([&] { t.exec("DROP TABLE Tank"); }); }},
      {"not SQLite", [](MergeMendedCaseTest& t) { std::ofstream(t.otherPath()) << "not a logbook"; }},
      {"no file", [](MergeMendedCaseTest& t) { std::filesystem::remove(t.otherPath()); }},
  };
  addDive(1, "mine");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    copyActiveToOther();
    inOther([&] { addDive(2, "theirs"); });
    c.spoil(*this);
    closeLogbook();
    const std::string before = dumpFile(activePath());
    EXPECT_FALSE(merge());
    closeLogbook();
    EXPECT_EQ(dumpFile(activePath()), before);
  }
}

}  // namespace
