// A logbook that cannot be read or written just now (locked by another program, a full disk)
// is no reason to set it aside: it stays where and as it is, the user is told, and the next use
// opens it. Only files that are no usable logbook are set aside, and they stay reachable.
#include "database/LogbookDB.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>

#include "Classes/database/FullDiskVFS.h"
#include "Classes/database/LogbookTestSupport.h"
#include "Platform/foundation/Log.h"
#include "Platform/ui/AlertView.h"
#include "database/LogbookDBUpdate.h"

using namespace benthar::test;

namespace {

class LogbookUnavailableTest : public LogbookTest {
protected:
  void SetUp() override {
    LogbookTest::SetUp();
    ui::ModalChoice::clearPresentedForTesting();
    foundation::setLogToStderr(false);
    // Another program's lock is given up on after a moment rather than after five seconds.
    LogbookDB::setBusyTimeoutForTesting(5);
  }
  void TearDown() override {
    for (auto& choice : ui::ModalChoice::visibleChoices()) choice->dismissWithClickedButtonIndex(0, false);
    ui::ModalChoice::clearPresentedForTesting();
    LogbookDB::setBusyTimeoutForTesting(std::nullopt);
    foundation::setLogToStderr(true);
    LogbookTest::TearDown();
  }
  static std::shared_ptr<ui::AlertView> shownAlert() {
    return std::dynamic_pointer_cast<ui::AlertView>(ui::ModalChoice::topmost());
  }
};

// Another program's connection to the same file, holding a lock until it goes away.
class LockingConnection {
public:
  LockingConnection(const std::filesystem::path& path, const char* begin) {
    EXPECT_EQ(sqlite3_open(path.c_str(), &db_), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db_, begin, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db_);
  }
  ~LockingConnection() { release(); }
  void release() {
    if (!db_) return;
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db_);
    db_ = nullptr;
  }

private:
  sqlite3* db_ = nullptr;
};

}  // namespace

TEST_F(LogbookUnavailableTest, ALockedLogbookStaysAsItIsAndOpensOnceTheLockIsGone) {
  struct Case {
    const char* name;
    std::function<void(const std::filesystem::path&)> make;
    const char* begin;  // how the other program holds the file
  };
  auto current = [](const std::filesystem::path& p) {
    makeCurrentLogbook(p);
    execOnFile(p, "UPDATE DBInfo SET UUID='0A0B0C0D-0000-4000-8000-000000000001'");
  };
  const std::vector<Case> cases = {
      {"current logbook, exclusive lock", current, "BEGIN EXCLUSIVE"},
      {"old logbook, exclusive lock", makeOldLogbook, "BEGIN EXCLUSIVE"},
      {"old logbook, another program writing", makeOldLogbook, "BEGIN IMMEDIATE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(documents());
    std::filesystem::create_directories(documents());
    c.make(activePath());
    execOnFile(activePath(), "INSERT INTO Logbook (Number, Comments) VALUES (42, 'kept dive')");
    const std::string bytes = readTextFile(activePath());
    ui::ModalChoice::clearPresentedForTesting();

    LockingConnection other(activePath(), c.begin);
    EXPECT_EQ(LogbookDB::commonLogbookDatabaseHandle(), nullptr);
    EXPECT_EQ(LogbookDB::commonLogbookDatabaseHandle(), nullptr);
    EXPECT_FALSE(LogbookDB::newLogbookDatabaseHandle());
    EXPECT_FALSE(LogbookDB::isValidDatabaseForFileAtPath(activePath()));
    ASSERT_EQ(ui::ModalChoice::presented().size(), 1u) << "one alert for the uses while it shows";
    auto alert = shownAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), "Could not open the logbook.");
    EXPECT_NE(alert->message().find("database is locked"), std::string::npos) << alert->message();
    EXPECT_EQ(alert->buttonTitles(), std::vector<std::string>{"Okay"});
    other.release();
    EXPECT_EQ(documentNames(), std::vector<std::string>{"Logbook.sql"}) << "nothing set aside";
    EXPECT_EQ(readTextFile(activePath()), bytes) << "the file is exactly as it was";

    // The logbook is tried again once the user has answered.
    EXPECT_EQ(LogbookDB::commonLogbookDatabaseHandle(), nullptr);
    ASSERT_TRUE(alert->tapButtonAtIndex(0));
    sqlite3* db = LogbookDB::commonLogbookDatabaseHandle();
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(queryValue(db, "SELECT Comments FROM Logbook WHERE Number=42"), "kept dive");
    EXPECT_EQ(queryValue(db, "SELECT DBVersion FROM DBInfo"), "4.1.1");
    EXPECT_EQ(ui::ModalChoice::presented().size(), 1u) << "no alert once it opened";
    LogbookDB::closeDB();
  }
}

TEST_F(LogbookUnavailableTest, AnOldLogbookThatCannotBeWrittenIsUpdatedOnceItCanBe) {
  struct Case {
    const char* name;
    int writeError;
    const char* reason;
  };
  const Case cases[] = {
      {"full disk", SQLITE_FULL, "database or disk is full"},
      {"write error", SQLITE_IOERR_WRITE, "disk I/O error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(documents());
    std::filesystem::create_directories(documents());
    ui::ModalChoice::clearPresentedForTesting();
    makeOldLogbook(activePath());
    const std::string bytes = readTextFile(activePath());
    FullDiskVFS disk;
    disk.writeError = c.writeError;

    EXPECT_EQ(LogbookDB::commonLogbookDatabaseHandle(), nullptr);
    auto alert = shownAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), "Could not open the logbook.");
    EXPECT_NE(alert->message().find(c.reason), std::string::npos) << alert->message();
    EXPECT_EQ(documentNames(), std::vector<std::string>{"Logbook.sql"}) << "no file set aside, no journal left";
    EXPECT_EQ(readTextFile(activePath()), bytes) << "the update was rolled back before it reached the file";

    // Vetting it as another file changes nothing either.
    EXPECT_EQ(LogbookDB::ownersNameForDatabaseAtPath(activePath()), std::nullopt);
    EXPECT_EQ(readTextFile(activePath()), bytes);

    // Answered while the fault lasts: the next use tries again and says so again.
    ASSERT_TRUE(alert->tapButtonAtIndex(0));
    EXPECT_EQ(LogbookDB::commonLogbookDatabaseHandle(), nullptr);
    alert = shownAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(ui::ModalChoice::presented().size(), 2u);
    EXPECT_EQ(readTextFile(activePath()), bytes);

    disk.writeError = SQLITE_OK;
    ASSERT_TRUE(alert->tapButtonAtIndex(0));
    sqlite3* db = LogbookDB::commonLogbookDatabaseHandle();
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(queryValue(db, "SELECT DBVersion FROM DBInfo"), "4.1.1");
    EXPECT_EQ(queryValue(db, "SELECT Comments FROM Logbook WHERE ID=1"), "first dive");
    EXPECT_EQ(queryValue(db, "SELECT UUID FROM DBInfo"), "5D0C1A52-7F43-4E2B-9A71-0C2B8E1F4A66");
    EXPECT_EQ(documentNames(), std::vector<std::string>{"Logbook.sql"});
    LogbookDB::closeDB();  // while its file system is still there
  }
}

TEST_F(LogbookUnavailableTest, AnUpdateThatFailsOnTheFilesSchemaSetsItAsideByteForByte) {
  // The file is no usable logbook for this program: it is set aside, untouched down to its
  // header, and a fresh logbook starts without an alert of the transient kind.
  makeOldLogbook(activePath());
  const std::string bytes = readTextFile(activePath());
  LogbookDB::setUpdateScriptPathForTesting(fixturePath("Classes/database/UpdateSecondStepFails.xml"));
  sqlite3* db = LogbookDB::commonLogbookDatabaseHandle();
  ASSERT_NE(db, nullptr);
  EXPECT_EQ(queryValue(db, "SELECT count(*) FROM Logbook"), "0");
  EXPECT_EQ(shownAlert(), nullptr);
  auto names = documentNames();
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(names[0].rfind("Logbook-update-failed-", 0), 0u) << names[0];
  EXPECT_EQ(readTextFile(documents() / names[0]), bytes);
}

TEST_F(LogbookUnavailableTest, AFileThatCannotBeOpenedAtAllIsReportedToTheUser) {
  std::filesystem::create_directories(activePath());  // a folder where the file should be
  EXPECT_EQ(LogbookDB::commonLogbookDatabaseHandle(), nullptr);
  auto alert = shownAlert();
  ASSERT_NE(alert, nullptr);
  EXPECT_EQ(alert->title(), "Could not open the logbook.");
  EXPECT_TRUE(std::filesystem::is_directory(activePath()));
}
