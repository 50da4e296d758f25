#include "database/DivesData.h"

#include <gtest/gtest.h>

#include <thread>

#include "Platform/foundation/Log.h"

#include "Classes/database/LogbookTestSupport.h"

using namespace benthar::test;

TEST_F(LogbookTest, SingletonsAreMadeOnceWithTheirTables) {
  DivesData* fromThread = nullptr;
  std::thread t([&] { fromThread = &DivesData::sharedLogbook(); });
  DivesData* here = &DivesData::sharedLogbook();
  t.join();
  EXPECT_EQ(here, fromThread);
  EXPECT_EQ(DivesData::sharedLogbook().dbTableName(), "Logbook");
  EXPECT_EQ(BuddyData::sharedBuddyData().dbTableName(), "Buddy");
  EXPECT_EQ(PersonalData::sharedPersonalData().dbTableName(), "Personal");
}

TEST_F(LogbookTest, KeptStatementsArePreparedOnceAndFinalisedBeforeClosing) {
  static StatementCache::Slot countDives{"SELECT count(ID) FROM Logbook"};
  static StatementCache::Slot broken{"SELECT NoSuchColumn FROM Logbook"};
  StatementCache& cache = DivesData::statementCache();
  sqlite3* db = LogbookDB::commonLogbookDatabaseHandle();
  ASSERT_NE(db, nullptr);

  sqlite3_stmt* first = nullptr;
  {
    SQLStatement stmt = cache.statement(countDives, db);
    ASSERT_TRUE(stmt);
    first = stmt.get();
    ASSERT_TRUE(stmt.stepRow());
    EXPECT_EQ(stmt.columnInt64(0), 0);
  }
  {
    SQLStatement again = cache.statement(countDives, db);
    EXPECT_EQ(again.get(), first) << "the same statement, reset for the next use";
    ASSERT_TRUE(again.stepRow());
  }
  EXPECT_FALSE(cache.statement(broken, db)) << "a failed prepare keeps nothing";
  EXPECT_FALSE(broken.isPrepared());
  EXPECT_EQ(cache.preparedCount(), 1u);

  DivesData::finalizeStatements();
  EXPECT_FALSE(countDives.isPrepared());
  EXPECT_EQ(sqlite3_next_stmt(db, nullptr), nullptr) << "nothing keeps the connection open";
  LogbookDB::closeDB();

  // The next query reopens the file and prepares anew.
  SQLStatement reopened = cache.statement(countDives, LogbookDB::commonLogbookDatabaseHandle());
  ASSERT_TRUE(reopened);
  EXPECT_EQ(sqlite3_db_handle(reopened.get()), LogbookDB::commonLogbookDatabaseHandle());
}

TEST_F(LogbookTest, RepairsOfTwelveHourEntryTimesAndStamps) {
  sqlite3* db = LogbookDB::commonLogbookDatabaseHandle();
  ASSERT_NE(db, nullptr);
  struct Case {
    const char* table;
    const char* column;
    const char* stored;
    const char* repaired;
  };
  const Case cases[] = {
      {"Logbook", "Entrytime", "09:15 PM", "21:15"},
      {"Logbook", "Entrytime", "12:30 AM", "00:30"},
      {"Logbook", "Entrytime", "09:15", "09:15"},        // five characters: not touched
      {"Logbook", "Entrytime", "nine fifteen", "nine fifteen"},  // does not parse: stays
      {"Logbook", "Updated", "2011-03-04T09:15:00 PM", "2011-03-04T21:15:00"},
      {"Brevets", "Updated", "2011-03-04T09:15:00 AM", "2011-03-04T09:15:00"},
      {"Country", "Updated", "2011-03-04T12:00:00 PM", "2011-03-04T12:00:00"},
      {"Place", "Updated", "2011-03-04T09:15:00", "2011-03-04T09:15:00"},  // 19 characters: not touched
      {"Buddy", "Updated", "2012-07-01T14:05:09.250000", "2012-07-01T14:05:09.250000"},  // extended: stays
      {"Shop", "Updated", "2011-03-04T09:15:00 PM", "2011-03-04T09:15:00 PM"},  // not a repaired table
      {"Trip", "Updated", "2011-03-04T09:15:00 PM", "2011-03-04T09:15:00 PM"},
  };
  int64_t id = 1;
  for (const Case& c : cases) {
    SQLStatement insert(db, std::string("INSERT INTO ") + c.table + " (ID, " + c.column + ") VALUES (?, ?)");
    insert.bindInt64(1, id++);
    insert.bindText(2, std::string(c.stored));
    ASSERT_TRUE(insert.stepDone()) << sqlite3_errmsg(db);
  }
  EXPECT_TRUE(DivesData::sharedLogbook().fixEntrytimes());
  EXPECT_TRUE(DivesData::sharedLogbook().fixTimeStamps());
  id = 1;
  for (const Case& c : cases) {
    SQLStatement select(db, std::string("SELECT ") + c.column + " FROM " + c.table + " WHERE ID=?");
    select.bindInt64(1, id++);
    ASSERT_TRUE(select.stepRow());
    EXPECT_EQ(select.columnString(0), c.repaired) << c.table << "." << c.column << " " << c.stored;
  }
}

TEST_F(LogbookTest, RepairsAnswerNoWithoutALogbook) {
  std::filesystem::create_directories(activePath());  // cannot be opened
  foundation::setLogToStderr(false);
  EXPECT_FALSE(DivesData::sharedLogbook().fixEntrytimes());
  EXPECT_FALSE(DivesData::sharedLogbook().fixTimeStamps());
  EXPECT_EQ(DivesData::sharedLogbook().newDiveListByKey(), nullptr);
  foundation::setLogToStderr(true);
}
