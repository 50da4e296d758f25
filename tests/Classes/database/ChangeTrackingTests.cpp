#include <gtest/gtest.h>

#include "Classes/database/LogbookTestSupport.h"
#include "database/SQLStatement.h"

using foundation::Date;
using namespace benthar::test;

namespace {

class ChangeTrackingTest : public LogbookTest {
protected:
  void SetUp() override {
    LogbookTest::SetUp();
    db_ = LogbookDB::commonLogbookDatabaseHandle();
    ASSERT_NE(db_, nullptr);
  }
  void exec(const std::string& sql) { ASSERT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db_); }
  sqlite3* db_ = nullptr;
};

}  // namespace

TEST_F(ChangeTrackingTest, DeletedRecordLogKeepsEachUUIDOnceWithItsFirstStamp) {
  auto& dives = DivesData::sharedLogbook();
  EXPECT_TRUE(dives.addToDeletedRecordsUUID("AAAAAAAA-0000-4000-8000-000000000001"));
  advance(60);
  EXPECT_TRUE(dives.addToDeletedRecordsUUID("AAAAAAAA-0000-4000-8000-000000000001"));
  EXPECT_TRUE(dives.addToDeletedRecordsUUID(std::nullopt)) << "nothing to log";

  const auto later = Date::fromTimeIntervalSince1970(1341151509);
  EXPECT_TRUE(LogbookDB::addDeletedRecords({
      std::make_shared<BNDeletedRecordItem>("BBBBBBBB-0000-4000-8000-000000000002", later),
      std::make_shared<BNDeletedRecordItem>("CCCCCCCC-0000-4000-8000-000000000003", std::nullopt),
      std::make_shared<BNDeletedRecordItem>(std::nullopt, later),
      std::make_shared<BNDeletedRecordItem>("AAAAAAAA-0000-4000-8000-000000000001", later),
  }));
  EXPECT_EQ(queryRows(db_, "SELECT UUID, Updated FROM DeletedRecords ORDER BY UUID"),
            (std::vector<std::vector<std::string>>{
                {"AAAAAAAA-0000-4000-8000-000000000001", "2026-01-01T12:00:00"},
                {"BBBBBBBB-0000-4000-8000-000000000002", "2012-07-01T14:05:09"},
                {"CCCCCCCC-0000-4000-8000-000000000003", "2026-01-01T12:01:00"},  // now
            }));
  EXPECT_TRUE(BuddyData::sharedBuddyData().deletedRecordsContains("BBBBBBBB-0000-4000-8000-000000000002"));
  EXPECT_FALSE(BuddyData::sharedBuddyData().deletedRecordsContains("DDDDDDDD-0000-4000-8000-000000000004"));
}

TEST_F(ChangeTrackingTest, DeletedRecordWritesThatFailAreNoSuccess) {
  exec("CREATE TRIGGER refuse BEFORE INSERT ON DeletedRecords BEGIN SELECT RAISE(ABORT, 'refused'); END");
  EXPECT_FALSE(DivesData::sharedLogbook().addToDeletedRecordsUUID("AAAAAAAA-0000-4000-8000-000000000001"));
  EXPECT_FALSE(LogbookDB::addDeletedRecords({std::make_shared<BNDeletedRecordItem>("BBBBBBBB-0000-4000-8000-000000000002", std::nullopt)}));
  EXPECT_TRUE(LogbookDB::addDeletedRecords({})) << "nothing to log is no failure";
  exec("DROP TRIGGER refuse; DROP TABLE DeletedRecords");
  EXPECT_FALSE(DivesData::sharedLogbook().addToDeletedRecordsUUID("AAAAAAAA-0000-4000-8000-000000000001"));
  EXPECT_FALSE(DivesData::sharedLogbook().deletedRecordsContains("AAAAAAAA-0000-4000-8000-000000000001"));
}

TEST_F(ChangeTrackingTest, ChangeListsOfEveryTable) {
  exec("INSERT INTO Logbook (ID, Updated, UUID) VALUES (7, '2012-07-01T14:05:09', 'U7'), (3, NULL, NULL),"
       " (5000000000, '2011-03-04T09:15:00 PM', 'U5')");
  exec("INSERT INTO Shop (ID, Updated, UUID) VALUES (1, '2012-07-01T14:05:09.250000', 'S1')");
  auto& dives = DivesData::sharedLogbook();
  auto list = dives.newDiveListByKey();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->size(), 3u);
  EXPECT_EQ((*list)[0]->primaryKey(), 3);
  EXPECT_EQ((*list)[0]->recUpdated(), std::nullopt);
  EXPECT_EQ((*list)[0]->recUUID(), std::nullopt);
  EXPECT_EQ((*list)[1]->primaryKey(), 7);
  EXPECT_EQ((*list)[1]->recUpdated(), Date{1341151509});
  EXPECT_EQ((*list)[1]->recUUID(), "U7");
  EXPECT_EQ((*list)[2]->primaryKey(), 5000000000) << "keys are 64-bit";
  EXPECT_EQ((*list)[2]->recUpdated(), std::nullopt) << "an old 12-hour stamp gives no date";
  for (const auto& item : *list) EXPECT_EQ(item->tableType(), TableType::Logbook);

  auto shops = BuddyData::sharedBuddyData().newShopListByKey();
  ASSERT_EQ(shops->size(), 1u);
  EXPECT_EQ((*shops)[0]->recUpdated(), std::nullopt) << "only the 19-character stamp reads";
  EXPECT_EQ((*shops)[0]->tableType(), TableType::Shop);

  auto info = dives.newDBInfoListByKey();
  ASSERT_EQ(info->size(), 1u);
  EXPECT_EQ((*info)[0]->primaryKey(), 1);
  EXPECT_EQ((*info)[0]->recUUID(), LogbookDB::getLogbookUUID());

  // Every other list exists and is empty, not missing.
  using ListMaker = std::function<std::unique_ptr<BNMergeUpdatedList>()>;
  auto& buddies = BuddyData::sharedBuddyData();
  auto& personal = PersonalData::sharedPersonalData();
  const std::vector<std::pair<TableType, ListMaker>> empty = {
      {TableType::Buddy, [&] { return buddies.newBuddyListByKey(); }},
      {TableType::Place, [&] { return dives.newDiveSiteListByKey(); }},
      {TableType::City, [&] { return dives.newCityListByKey(); }},
      {TableType::Country, [&] { return dives.newCountryListByKey(); }},
      {TableType::Divetype, [&] { return dives.newDiveTypeListByKey(); }},
      {TableType::Equipment, [&] { return dives.newEquipmentListByKey(); }},
      {TableType::Brevets, [&] { return personal.newCertificationListByKey(); }},
      {TableType::Personal, [&] { return personal.newPersonalListByKey(); }},
      {TableType::Trip, [&] { return dives.newTripListByKey(); }},
      {TableType::Tank, [&] { return dives.newTankListByKey(); }},
      {TableType::Pictures, [&] { return dives.newPictureListByKey(); }},
      {TableType::Userdefined, [&] { return dives.newUserdefinedFieldsListByKey(); }},
  };
  for (const auto& [type, make] : empty) {
    auto l = make();
    ASSERT_NE(l, nullptr) << BNMergeUpdatedItem::tableNameForTableType(type);
    EXPECT_TRUE(l->empty()) << BNMergeUpdatedItem::tableNameForTableType(type);
  }
  EXPECT_EQ(dives.newUpdatedListByKey(TableType::Logbook, "SELECT ID, Updated, UUID FROM NoSuchTable"), nullptr);
}

TEST_F(ChangeTrackingTest, CounterpartIdentityAndStampWrites) {
  exec("INSERT INTO Divetype (ID, Typename, UUID, Updated) VALUES (4, 'Wreck', 'OLD', '2010-01-01T00:00:00')");
  auto& dives = DivesData::sharedLogbook();
  const auto stamp = Date::fromTimeIntervalSince1970(1341151509);

  EXPECT_TRUE(dives.updateTableType(TableType::Divetype, 4, std::optional<std::string>("NEW-UUID"), stamp));
  EXPECT_EQ(queryRows(db_, "SELECT UUID, Updated FROM Divetype WHERE ID=4"),
            (std::vector<std::vector<std::string>>{{"NEW-UUID", "2012-07-01T14:05:09"}}));
  EXPECT_TRUE(dives.updateTableType(TableType::Divetype, 4, std::nullopt));
  EXPECT_EQ(queryValue(db_, "SELECT Updated FROM Divetype WHERE ID=4"), "2026-01-01T12:00:00") << "none means now";
  EXPECT_EQ(queryValue(db_, "SELECT UUID FROM Divetype WHERE ID=4"), "NEW-UUID");

  const std::string logbookUUID = queryValue(db_, "SELECT UUID FROM DBInfo");
  struct Case {
    int type;
    bool identityWritten;
    bool stampWritten;
  };
  const Case cases[] = {{0, false, false}, {13, false, true}, {16, false, false}, {-1, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    const auto type = static_cast<TableType>(c.type);
    EXPECT_EQ(dives.updateTableType(type, 1, std::optional<std::string>("X"), stamp), c.identityWritten);
    EXPECT_EQ(dives.updateTableType(type, 1, stamp), c.stampWritten);
  }
  EXPECT_EQ(queryRows(db_, "SELECT UUID, Updated FROM DBInfo"),
            (std::vector<std::vector<std::string>>{{logbookUUID, "2012-07-01T14:05:09"}}));
  // Every synchronised table but DBInfo takes an identity.
  for (int t = 1; t <= 15; ++t) {
    if (t == 13) continue;
    EXPECT_TRUE(dives.updateTableType(static_cast<TableType>(t), 99, std::optional<std::string>("X"), stamp))
        << BNMergeUpdatedItem::tableNameForTableType(static_cast<TableType>(t));
  }
}

TEST_F(ChangeTrackingTest, LogbookIdentityAndLastSynchronisation) {
  EXPECT_EQ(LogbookDB::getLastSyncTimeStamp(), std::nullopt);
  const std::string updatedBefore = queryValue(db_, "SELECT Updated FROM DBInfo");
  advance(90.25);
  ASSERT_TRUE(LogbookDB::setLastSyncTimeStamp());
  EXPECT_EQ(queryValue(db_, "SELECT LastChange FROM DBInfo"), "2026-01-01T12:01:30.250000");
  EXPECT_EQ(queryValue(db_, "SELECT Updated FROM DBInfo"), updatedBefore) << "Updated is not touched";
  EXPECT_EQ(LogbookDB::getLastSyncTimeStamp(), Date{1767268800.0 + 90.25});

  exec("UPDATE DBInfo SET LastChange='2012-07-01T14:05:09'");
  EXPECT_EQ(LogbookDB::getLastSyncTimeStamp(), Date{1341151509}) << "the plain stamp still reads";
  exec("UPDATE DBInfo SET LastChange='yesterday'");
  EXPECT_EQ(LogbookDB::getLastSyncTimeStamp(), std::nullopt);

  EXPECT_EQ(LogbookDB::getLogbookUUIDForDatabase(nullptr), std::nullopt);
  EXPECT_EQ(LogbookDB::getLastSyncTimeStampForDatabase(nullptr), std::nullopt);
  exec("UPDATE DBInfo SET UUID=NULL");
  EXPECT_EQ(LogbookDB::getLogbookUUID(), std::nullopt);
}

TEST(BNMergeUpdatedItem, DefaultsAndDisplayNames) {
  BNMergeUpdatedItem item;
  EXPECT_EQ(item.tableType(), TableType::Undefined);
  EXPECT_EQ(item.primaryKey(), -1);
  EXPECT_EQ(item.recUpdated(), std::nullopt);
  EXPECT_EQ(item.recUUID(), std::nullopt);
  const std::vector<std::string> names = {"Undefined",  "Dives",  "Buddies",  "Dive Sites", "Cities",
                                          "Countries",  "Dive Types", "Equipment", "Certifications", "Personal",
                                          "Shop",       "Trip",   "Tank",     "DBInfo",     "Pictures",
                                          "UserdefinedFields", "Undefined"};
  for (int t = 0; t <= 16; ++t)
    EXPECT_EQ(BNMergeUpdatedItem::tableNameForTableType(static_cast<TableType>(t)), names[t]) << t;
}
