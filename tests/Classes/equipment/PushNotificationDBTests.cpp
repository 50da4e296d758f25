#include "equipment/PushNotificationDB.h"

#include <sqlite3.h>

#include <fstream>
#include <set>

#include "Platform/foundation/FileManager.h"
#include "Platform/foundation/Paths.h"
#include "support/TestEnvironment.h"

namespace benthar::test {
namespace {

class PushNotificationDBTest : public BentharTest {
protected:
  void SetUp() override {
    BentharTest::SetUp();
    PushNotificationDB::closeDB();
  }
  void TearDown() override {
    PushNotificationDB::closeDB();
    BentharTest::TearDown();
  }
  // Makes the store from the bundle's template and runs `sql` in it.
  static void storeWith(const std::string& sql) {
    PushNotificationDB::createEditableCopyOfDatabaseIfNeeded();
    ASSERT_TRUE(PushNotificationDB::editableCopyOfDatabaseExists());
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(PushNotificationDB::databasePath().c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
    sqlite3_free(message);
    sqlite3_close(db);
  }
  static int rowCount() {
    sqlite3* db = nullptr;
    sqlite3_open(PushNotificationDB::databasePath().c_str(), &db);
    sqlite3_stmt* count = nullptr;
    sqlite3_prepare_v2(db, "SELECT count(*) FROM EquipmentService", -1, &count, nullptr);
    int n = sqlite3_step(count) == SQLITE_ROW ? sqlite3_column_int(count, 0) : -1;
    sqlite3_finalize(count);
    sqlite3_close(db);
    return n;
  }
  static constexpr const char* kRows =
      "INSERT INTO EquipmentService VALUES ('AA01', 'https://h/d/1', '2099-05-01T08:00:00', '2', NULL, NULL, "
      "'2013-01-01T00:00:00');"
      "INSERT INTO EquipmentService VALUES ('BB02', 'https://h/d/2', '2098-01-01T00:00:00', '1', 'a', 's', NULL);"
      "INSERT INTO EquipmentService VALUES ('AA01', 'https://h/d/3', '2012-03-04T05:06:07', '3', NULL, NULL, NULL);";
};

TEST_F(PushNotificationDBTest, PendingRemindersAreReadEarliestFirstAfterThePastOnesAreDropped) {
  storeWith(kRows);
  PushNotificationDB store;
  auto items = store.equipmentServiceItems();
  ASSERT_TRUE(items);
  ASSERT_EQ(items->size(), 2u);
  EXPECT_EQ((*items)[0].deviceToken(), std::optional<std::string>("BB02"));
  EXPECT_EQ((*items)[0].serviceDate(), PushNotificationDB::dateTimeFormatter().dateFromString("2098-01-01T00:00:00"));
  EXPECT_EQ((*items)[0].alert(), std::optional<std::string>("a"));
  EXPECT_EQ((*items)[0].sound(), std::optional<std::string>("s"));
  EXPECT_EQ((*items)[1].badge(), std::optional<std::string>("2"));
  EXPECT_EQ((*items)[1].alert(), std::nullopt);
  EXPECT_EQ((*items)[1].serviceDate()->timeIntervalSince1970(), 4081305600.0);
  EXPECT_EQ(rowCount(), 2);

  EXPECT_EQ(store.equipmentServiceDeleteURLs(), (std::vector<std::string>{"https://h/d/1", "https://h/d/2"}));
  auto tokens = store.equipmentServiceDeviceTokens();
  ASSERT_TRUE(tokens);
  EXPECT_EQ(std::set<std::string>(tokens->begin(), tokens->end()), (std::set<std::string>{"AA01", "BB02"}));
  EXPECT_TRUE(store.deleteAllEquipmentServiceItems());
  EXPECT_EQ(rowCount(), 0);
}

TEST_F(PushNotificationDBTest, AStoreOfPastRemindersEmptiesAndNullColumnsReadAsAbsent) {
  storeWith(
      "INSERT INTO EquipmentService VALUES ('AA01', 'https://h/d/1', '2012-01-01T00:00:00', '1', NULL, NULL, NULL);"
      "INSERT INTO EquipmentService VALUES (NULL, NULL, '2013-01-01T00:00:00', NULL, NULL, NULL, NULL);");
  PushNotificationDB store;
  EXPECT_EQ(store.equipmentServiceDeleteURLs(), (std::vector<std::string>{"https://h/d/1"}));
  EXPECT_EQ(store.equipmentServiceDeviceTokens(), (std::vector<std::string>{"AA01"}));
  auto items = store.equipmentServiceItems();
  ASSERT_TRUE(items);
  EXPECT_TRUE(items->empty());
  EXPECT_EQ(rowCount(), 0);

  // Rows of the future with nothing but a date, or with a date that does not parse.
  PushNotificationDB::closeDB();
  storeWith("INSERT INTO EquipmentService (ScheduledDate) VALUES ('2099-01-01T00:00:00');"
            "INSERT INTO EquipmentService (ScheduledDate, DeviceToken) VALUES ('2100-01-01 00:00:00', 'CC');");
  items = store.equipmentServiceItems();
  ASSERT_TRUE(items);
  ASSERT_EQ(items->size(), 2u);
  EXPECT_EQ((*items)[0].deviceToken(), std::nullopt);
  EXPECT_EQ((*items)[0].badge(), std::nullopt);
  EXPECT_TRUE((*items)[0].serviceDate());
  EXPECT_EQ((*items)[1].deviceToken(), std::optional<std::string>("CC"));
  EXPECT_EQ((*items)[1].serviceDate(), std::nullopt);
  EXPECT_EQ(store.equipmentServiceDeleteURLs(), std::vector<std::string>{});
  EXPECT_EQ(store.equipmentServiceDeviceTokens(), (std::vector<std::string>{"CC"}));
}

TEST_F(PushNotificationDBTest, AMissingStoreIsCopiedFromTheTemplateAndAnswersNothingThatOnce) {
  ASSERT_FALSE(PushNotificationDB::editableCopyOfDatabaseExists());
  PushNotificationDB store;
  EXPECT_EQ(store.equipmentServiceItems(), std::nullopt);
  EXPECT_TRUE(PushNotificationDB::editableCopyOfDatabaseExists());
  auto items = store.equipmentServiceItems();
  ASSERT_TRUE(items);
  EXPECT_TRUE(items->empty());

  PushNotificationDB::closeDB();
  PushNotificationDB::removeDBFile();
  EXPECT_FALSE(PushNotificationDB::editableCopyOfDatabaseExists());
  PushNotificationDB::removeDBFile();  // nothing to delete is no error
}

TEST_F(PushNotificationDBTest, TheVersionRowDecidesWhetherTheStoreIsUsed) {
  struct Case {
    const char* what;
    const char* sql;
    bool accepted;
  };
  const Case cases[] = {
      {"version 1", "", true},
      {"version 2", "UPDATE DBInfo SET DBVersion = '2';", true},
      {"NULL version", "UPDATE DBInfo SET DBVersion = NULL;", true},
      {"no DBInfo row", "DELETE FROM DBInfo;", false},
      {"no DBInfo table", "DROP TABLE DBInfo;", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PushNotificationDB::closeDB();
    PushNotificationDB::removeDBFile();
    storeWith(std::string(kRows) + c.sql);
    PushNotificationDB store;
    EXPECT_EQ(PushNotificationDB::commonDatabaseHandleWithCreateStatus() != nullptr, c.accepted);
    if (c.accepted) {
      EXPECT_EQ(store.equipmentServiceItems()->size(), 2u);
      continue;
    }
    // A refused store behaves as an empty one and is left as it was.
    EXPECT_EQ(store.equipmentServiceItems(), std::nullopt);
    EXPECT_EQ(store.equipmentServiceDeleteURLs(), std::nullopt);
    EXPECT_EQ(store.equipmentServiceDeviceTokens(), std::nullopt);
    EXPECT_FALSE(store.deleteAllEquipmentServiceItems());
    EXPECT_EQ(rowCount(), 3);
  }
}

TEST_F(PushNotificationDBTest, OpeningNeverMakesAnEmptyStoreWhenTheCopyFails) {
  // A folder where the caches folder should be makes the copy fail.
  std::filesystem::remove_all(foundation::Paths::caches());
  std::filesystem::create_directories(foundation::Paths::caches().parent_path());
  { std::ofstream blocker(foundation::Paths::caches()); }
  PushNotificationDB store;
  EXPECT_EQ(PushNotificationDB::commonDatabaseHandleWithCreateStatus(), nullptr);
  EXPECT_EQ(store.equipmentServiceItems(), std::nullopt);
  EXPECT_FALSE(std::filesystem::is_directory(foundation::Paths::caches()));
}

}  // namespace
}  // namespace benthar::test
