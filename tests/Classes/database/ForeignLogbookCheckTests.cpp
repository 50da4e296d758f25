#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "Classes/database/LogbookTestSupport.h"
#include "database/LogbookDB.h"

using namespace benthar::test;

namespace {

class ForeignLogbookCheckTest : public LogbookTest {
public:
  std::filesystem::path foreign() const { return home() / "Foreign.sql"; }

  // A copy of the template with a few rows, so that tables span pages of their own.
  void makeForeignLogbook() {
    makeCurrentLogbook(foreign());
    std::string sql = "BEGIN;";
    for (int i = 1; i <= 200; ++i)
      sql += "INSERT INTO Logbook (Number, Comments, UUID) VALUES (" + std::to_string(i) + ", '" +
             std::string(300, 'c') + "', 'U" + std::to_string(i) + "');";
    sql += "COMMIT;";
    execOnFile(foreign(), sql);
  }

  // Overwrites one page of the file with bytes that are no b-tree page.
  void damagePageOfTable(const std::string& table) {
    const int page = std::stoi(queryValue(foreign(), "SELECT rootpage FROM sqlite_schema WHERE name='" + table + "'"));
    const int pageSize = std::stoi(queryValue(foreign(), "PRAGMA page_size"));
    std::fstream file(foreign(), std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(static_cast<std::streamoff>(page - 1) * pageSize);
    std::string junk(pageSize, '\x5A');
    file.write(junk.data(), static_cast<std::streamsize>(junk.size()));
  }
};

TEST_F(ForeignLogbookCheckTest, ATemplateCopyAndAnOldLogbookWithoutDeletedRecordsPass) {
  makeForeignLogbook();
  std::string reason = "unchanged";
  EXPECT_TRUE(LogbookDB::isSafeForeignLogbookAtPath(foreign(), &reason));

  makeOldLogbook(foreign());
  ASSERT_EQ(queryValue(foreign(), "SELECT count(*) FROM sqlite_schema WHERE name='DeletedRecords'"), "0");
  EXPECT_TRUE(LogbookDB::isSafeForeignLogbookAtPath(foreign(), &reason)) << reason;
}

TEST_F(ForeignLogbookCheckTest, HostileOrUnusableFilesAreRefusedAndLeftAsTheyWere) {
  struct Case {
    const char* what;
    std::function<void(ForeignLogbookCheckTest&)> make;
    const char* reasonHas;
  };
  const std::vector<Case> cases = {
      {"a trigger",
       [](ForeignLogbookCheckTest& t) {
         t.makeForeignLogbook();
         execOnFile(t.foreign(), "CREATE TRIGGER wipe AFTER INSERT ON Logbook BEGIN DELETE FROM Buddy; END;");
       },
       "trigger"},
      {"a view",
       [](ForeignLogbookCheckTest& t) {
         t.makeForeignLogbook();
         execOnFile(t.foreign(), "CREATE VIEW Spy AS SELECT * FROM Personal;");
       },
       "view"},
      {"a virtual table",
       [](ForeignLogbookCheckTest& t) {
         t.makeForeignLogbook();
         execOnFile(t.foreign(), "CREATE VIRTUAL TABLE Notes USING fts4(body);");
       },
       "virtual table"},
      {"a damaged page", [](ForeignLogbookCheckTest& t) { t.makeForeignLogbook(), t.damagePageOfTable("Logbook"); },
       ""},
      {"a missing table",
       [](ForeignLogbookCheckTest& t) {
         t.makeForeignLogbook();
         execOnFile(t.foreign(), "DROP TABLE Pictures;");
       },
       "Pictures"},
      {"a current logbook without DeletedRecords",
       [](ForeignLogbookCheckTest& t) {
         t.makeForeignLogbook();
         execOnFile(t.foreign(), "DROP TABLE DeletedRecords;");
       },
       "DeletedRecords"},
      {"no SQLite file",
       [](ForeignLogbookCheckTest& t) {
         std::ofstream(t.foreign()) << std::string(4096, 'x');
       },
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(foreign());
    c.make(*this);
    const std::string before = readTextFile(foreign());
    std::string reason;
    EXPECT_FALSE(LogbookDB::isSafeForeignLogbookAtPath(foreign(), &reason));
    EXPECT_FALSE(reason.empty());
    EXPECT_NE(reason.find(c.reasonHas), std::string::npos) << reason;
    EXPECT_EQ(readTextFile(foreign()), before);
  }
}

TEST_F(ForeignLogbookCheckTest, AMissingFileIsRefusedAndNotCreated) {
  std::string reason;
  EXPECT_FALSE(LogbookDB::isSafeForeignLogbookAtPath(foreign(), &reason));
  EXPECT_FALSE(std::filesystem::exists(foreign()));
  EXPECT_FALSE(LogbookDB::isSafeForeignLogbookAtPath("", &reason));
}

TEST_F(ForeignLogbookCheckTest, TheOpenedConnectionKeepsItsGuards) {
  makeForeignLogbook();
  DatabaseHandle db = LogbookDB::openSafeForeignLogbookAtPath(foreign());
  ASSERT_TRUE(db);
  int value = -1;
  sqlite3_db_config(db.get(), SQLITE_DBCONFIG_ENABLE_TRIGGER, -1, &value);
  EXPECT_EQ(value, 0);
  sqlite3_db_config(db.get(), SQLITE_DBCONFIG_ENABLE_VIEW, -1, &value);
  EXPECT_EQ(value, 0);
  sqlite3_db_config(db.get(), SQLITE_DBCONFIG_DEFENSIVE, -1, &value);
  EXPECT_EQ(value, 1);
  EXPECT_EQ(queryValue(db.get(), "PRAGMA trusted_schema"), "0");
  EXPECT_NE(sqlite3_exec(db.get(), "DELETE FROM Logbook", nullptr, nullptr, nullptr), SQLITE_OK);
  EXPECT_EQ(queryValue(foreign(), "SELECT count(*) FROM Logbook"), "200");
}

}  // namespace
