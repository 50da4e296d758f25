#include <gtest/gtest.h>

#include "Classes/database/RecordStorageSupport.h"
#include "Classes/sync/MergeTestSupport.h"
#include "database/DiveSiteItem.h"
#include "database/DiveTypeItem.h"
#include "database/PersonalItem.h"
#include "database/PictureItem.h"
#include "database/TankItem.h"
#include "database/UserdefinedFieldsItem.h"

using namespace benthar::test;

namespace {

using MergeEngineTest = MergeTest;

TEST_F(MergeEngineTest, MergingACopyOfItselfChangesNothing) {
  const int64_t first = addDive(1, "one");
  addDive(2, "two");
  auto site = std::make_shared<DiveSiteItem>();
  site->setName("Reef");
  ASSERT_TRUE(dives().updateDiveSiteItem(site));
  auto owner = std::make_shared<PersonalItem>();
  owner->setFirstName("Ada");
  ASSERT_TRUE(PersonalData::sharedPersonalData().updatePersonalItem(owner));
  exec("DELETE FROM Logbook WHERE ID=" + std::to_string(first));
  copyActiveToOther();
  const std::string before = dumpFile(activePath());
  advance(60);
  EXPECT_TRUE(merge());
  closeLogbook();
  EXPECT_EQ(dumpFile(activePath()), before);
}

// Each dive exists on both sides with the given stamps; the other copy's comment is "other".
TEST_F(MergeEngineTest, TheNewerStampWinsAndABothMissingPairGetsTheEarliestStamp) {
  struct Case {
    const char* local;
    const char* other;
    bool overwritten;
    const char* stampAfter;
  };
  const std::vector<Case> cases = {
      {"'2024-01-01T10:00:00'", "'2024-01-01T10:00:01'", true, "2024-01-01T10:00:01"},
      {"'2024-01-01T10:00:00'", "'2024-01-01T10:00:00'", false, "2024-01-01T10:00:00"},
      {"'2024-01-01T10:00:00'", "'2023-12-31T10:00:00'", false, "2024-01-01T10:00:00"},
      {"'2024-01-01T10:00:00'", "NULL", false, "2024-01-01T10:00:00"},
      {"NULL", "'2023-01-01T00:00:00'", true, "2023-01-01T00:00:00"},
      {"NULL", "NULL", true, "1901-12-13T20:45:52"},
      // A stamp with fraction digits is no stamp.
      {"'2024-01-01T10:00:00.123456'", "'2020-01-01T00:00:00'", true, "2020-01-01T00:00:00"},
  };
  std::vector<int64_t> keys;
  for (size_t i = 0; i < cases.size(); ++i) keys.push_back(addDive(static_cast<int64_t>(i + 1), "local"));
  copyActiveToOther();
  inOther([&] {
    for (size_t i = 0; i < cases.size(); ++i)
      exec("UPDATE Logbook SET Comments='other', Updated=" + std::string(cases[i].other) +
           " WHERE ID=" + std::to_string(keys[i]));
  });
  for (size_t i = 0; i < cases.size(); ++i)
    exec("UPDATE Logbook SET Updated=" + std::string(cases[i].local) + " WHERE ID=" + std::to_string(keys[i]));

  ASSERT_TRUE(merge());
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(std::string(cases[i].local) + " against " + cases[i].other);
    const std::string id = std::to_string(keys[i]);
    EXPECT_EQ(value("SELECT Comments FROM Logbook WHERE ID=" + id), cases[i].overwritten ? "other" : "local");
    EXPECT_EQ(value("SELECT Updated FROM Logbook WHERE ID=" + id),
              cases[i].overwritten || std::string(cases[i].local) != "'2024-01-01T10:00:00.123456'"
                  ? cases[i].stampAfter
                  : "2024-01-01T10:00:00.123456");
  }
}

TEST_F(MergeEngineTest, ADeletionWinsOnEitherSide) {
  const int64_t goneThere = addDive(1, "a");
  const int64_t goneHere = addDive(2, "b");
  copyActiveToOther();
  inOther([&] {
    ASSERT_TRUE(dives().removeDiveItem(std::make_shared<DiveItem>(goneThere)));
    advance(3600);
    exec("UPDATE Logbook SET Comments='changed there later', Updated='2030-01-01T00:00:00' WHERE ID=" +
         std::to_string(goneHere));
  });
  ASSERT_TRUE(dives().removeDiveItem(std::make_shared<DiveItem>(goneHere)));
  exec("UPDATE Logbook SET Comments='changed here later', Updated='2030-01-01T00:00:00' WHERE ID=" +
       std::to_string(goneThere));

  ASSERT_TRUE(merge());
  EXPECT_EQ(value("SELECT count(*) FROM Logbook"), "0");
  // The other file's deletion is in the local log now.
  EXPECT_EQ(value("SELECT count(*) FROM DeletedRecords"), "2");
}

TEST_F(MergeEngineTest, ACopiedDiveBringsItsTanksPicturesAndFieldsUnderItsNewKey) {
  addDive(1);
  copyActiveToOther();
  int64_t otherKey = -1;
  inOther([&] {
    otherKey = addDive(7, "from there");
    for (int i = 1; i <= 2; ++i) {
      auto tank = std::make_shared<TankItem>();
      tank->setLogbookID(otherKey);
      tank->setTankID(i);
      tank->setTankSize(10.0 + i);
      ASSERT_TRUE(dives().updateTankItem(tank));
    }
    PictureItem picture;
    picture.setLogbookID(otherKey);
    picture.setPictureDescription(std::string("wreck"));
    ASSERT_TRUE(dives().updatePictureItem(picture));
    UserdefinedFieldsItem fields;
    fields.setLogbookID(otherKey);
    fields.setField1(std::string("f1"));
    ASSERT_TRUE(dives().updateUserdefinedFieldsItem(fields));
  });
  // The local logbook takes the other dive's key first.
  const int64_t localTaker = addDive(3, "here");
  ASSERT_EQ(localTaker, otherKey);

  NotificationLog added({DiveItemAddedNotification, TankItemAddedNotification});
  ASSERT_TRUE(merge());
  runUntilIdle();
  EXPECT_EQ(added.names, (std::vector<std::string>{DiveItemAddedNotification, TankItemAddedNotification,
                                                   TankItemAddedNotification}));
  const std::string copy = value("SELECT ID FROM Logbook WHERE Comments='from there'");
  ASSERT_NE(copy, std::to_string(otherKey));
  EXPECT_EQ(value("SELECT UUID FROM Logbook WHERE ID=" + copy),
            otherValue("SELECT UUID FROM Logbook WHERE ID=" + std::to_string(otherKey)));
  EXPECT_EQ(rows("SELECT LogID, TankID, Tanksize FROM Tank ORDER BY TankID"),
            (std::vector<std::vector<std::string>>{{copy, "1", "11.0"}, {copy, "2", "12.0"}}));
  EXPECT_EQ(value("SELECT LogID || Description FROM Pictures"), copy + "wreck");
  EXPECT_EQ(value("SELECT LogID || Field1 FROM Userdefined"), copy + "f1");
  EXPECT_EQ(value("SELECT count(*) FROM Tank WHERE LogID=" + std::to_string(localTaker)), "0");
}

TEST_F(MergeEngineTest, TwoOwnersEndAsTwoPersonalRowsWithTheLocalOneFirst) {
  auto owner = std::make_shared<PersonalItem>();
  owner->setFirstName("Here");
  ASSERT_TRUE(PersonalData::sharedPersonalData().updatePersonalItem(owner));
  makeSeparateOther();
  inOther([&] {
    auto theirs = std::make_shared<PersonalItem>();
    theirs->setFirstName("There");
    theirs->setStreet("Main 1");
    theirs->setAddress2("Floor 2");
    ASSERT_TRUE(PersonalData::sharedPersonalData().updatePersonalItem(theirs));
  });
  ASSERT_TRUE(merge());
  EXPECT_EQ(rows("SELECT FirstName, Street FROM Personal ORDER BY ID"),
            (std::vector<std::vector<std::string>>{{"Here", "NULL"}, {"There", "Main 1\nFloor 2"}}));
  EXPECT_EQ(PersonalData::sharedPersonalData().ownersName().value_or(std::vector<std::string>{}).at(0), "Here");
  // The information rows of two logbooks never match: neither is copied or removed.
  EXPECT_EQ(value("SELECT count(*) FROM DBInfo"), "1");
}

TEST_F(MergeEngineTest, ACopiedDiveTypeGoesLastAndAnOverwrittenOneKeepsItsPlace) {
  std::vector<int64_t> types;
  for (const char* name : {"Boat", "Shore", "Night"}) {
    auto type = std::make_shared<DiveTypeItem>();
    type->setName(std::string(name));
    ASSERT_TRUE(dives().updateDiveTypeItem(type));
    types.push_back(type->primaryKey());
  }
  exec("UPDATE Divetype SET SortOrd=10 WHERE ID=" + std::to_string(types[0]));
  copyActiveToOther();
  inOther([&] {
    advance(60);
    exec("UPDATE Divetype SET SortOrd=0, Typename='Boat dive', Updated='2030-01-01T00:00:00' WHERE ID=" +
         std::to_string(types[0]));
    auto type = std::make_shared<DiveTypeItem>();
    type->setName(std::string("Wreck"));
    ASSERT_TRUE(dives().updateDiveTypeItem(type));
    exec("UPDATE Divetype SET SortOrd=-5 WHERE Typename='Wreck'");
  });
  ASSERT_TRUE(merge());
  EXPECT_EQ(rows("SELECT Typename, SortOrd FROM Divetype ORDER BY SortOrd"),
            (std::vector<std::vector<std::string>>{{"Shore", "1"}, {"Night", "2"}, {"Boat dive", "10"}, {"Wreck", "11"}}));
}

TEST_F(MergeEngineTest, AnOverwrittenDiveKeepsItsProfileWhenTheOtherCopyHasNone) {
  const int64_t key = addDive(1, "local");
  exec("UPDATE Logbook SET ProfileInt=10, Profile='000100020003000100020003' WHERE ID=" + std::to_string(key));
  const std::string profile = value("SELECT Profile FROM Logbook WHERE ID=" + std::to_string(key));
  copyActiveToOther();
  inOther([&] {
    exec("UPDATE Logbook SET Profile=NULL, Comments='other', Updated='2030-01-01T00:00:00' WHERE ID=" +
         std::to_string(key));
  });
  ASSERT_TRUE(merge());
  EXPECT_EQ(value("SELECT Comments FROM Logbook WHERE ID=" + std::to_string(key)), "other");
  EXPECT_EQ(value("SELECT Profile FROM Logbook WHERE ID=" + std::to_string(key)), profile);
}

TEST_F(MergeEngineTest, ASiteDeletedInTheOtherFileGoesWhileLocalDivesKeepItsKeyAndName) {
  auto site = std::make_shared<DiveSiteItem>();
  site->setName("Reef");
  ASSERT_TRUE(dives().updateDiveSiteItem(site));
  const int64_t dive = addDive(1);
  exec("UPDATE Logbook SET PlaceID=" + std::to_string(site->primaryKey()) + ", Place='Reef' WHERE ID=" +
       std::to_string(dive));
  copyActiveToOther();
  inOther([&] { ASSERT_TRUE(dives().forciblyRemoveDiveSiteItem(*site)); });
  ASSERT_TRUE(merge());
  EXPECT_EQ(value("SELECT count(*) FROM Place"), "0");
  EXPECT_EQ(value("SELECT PlaceID || Place FROM Logbook"), std::to_string(site->primaryKey()) + "Reef");
}

}  // namespace
