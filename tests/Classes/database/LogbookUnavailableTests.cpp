// A logbook that cannot be read or written just now (locked by another program, a full disk)
// is no reason to set it aside: it stays where and as it is, the user is told, and the next use
// opens it. Only files that are no usable logbook are set aside, and they stay reachable.
#include "database/LogbookDB.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>

#include "Classes/database/FullDiskVFS.h"
#include "Classes/database/LogbookTestSupport.h"
#include "Platform/foundation/FileManager.h"
#include "Platform/foundation/Log.h"
#include "Platform/ui/AlertView.h"
#include "database/LogbookDBUpdate.h"
#include "database/LogbookUnavailableAlert.h"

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
  auto names = documentNames();
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(names[0].rfind("Logbook-update-failed-", 0), 0u) << names[0];
  EXPECT_EQ(readTextFile(documents() / names[0]), bytes);
  // The user hears which file holds their logbook now; the fresh one does not hold openings back.
  auto alert = shownAlert();
  ASSERT_NE(alert, nullptr);
  EXPECT_EQ(alert->title(), "The logbook could not be used.");
  EXPECT_NE(alert->message().find(names[0]), std::string::npos) << alert->message();
  EXPECT_FALSE(LogbookUnavailableAlert::isShowing());
}

TEST_F(LogbookUnavailableTest, AnUnreadableLogbookIsKeptAndTheAlertNamesTheKeptFile) {
  struct Case {
    const char* name;
    std::function<void(const std::filesystem::path&)> make;
    const char* reason;  // in the kept file's name
  };
  auto write = [](const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
  };
  const std::vector<Case> cases = {
      {"garbage", [&](const auto& p) { write(p, std::string(5000, '\x7f')); }, "no-version"},
      {"truncated",
       [&](const auto& p) {
         makeCurrentLogbook(p);
         std::filesystem::resize_file(p, 2048);  // half of its first page
       },
       "no-version"},
      {"future version",
       [](const auto& p) {
         makeCurrentLogbook(p);
         execOnFile(p, "UPDATE DBInfo SET DBVersion='5.0'");
       },
       "unsupported-version"},
      {"another program's database", [](const auto& p) { execOnFile(p, "CREATE TABLE Songs (Title TEXT)"); }, "no-version"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogbookDB::closeDB();
    for (auto& choice : ui::ModalChoice::visibleChoices()) choice->dismissWithClickedButtonIndex(0, false);
    ui::ModalChoice::clearPresentedForTesting();
    std::filesystem::remove_all(documents());
    std::filesystem::create_directories(documents());
    c.make(activePath());
    const std::string bytes = readTextFile(activePath());

    ASSERT_NE(LogbookDB::commonLogbookDatabaseHandle(), nullptr) << "a fresh logbook opens";
    auto names = documentNames();
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0].rfind(std::string("Logbook-") + c.reason + "-", 0), 0u) << names[0];
    EXPECT_EQ(readTextFile(documents() / names[0]), bytes) << "kept as it was";
    ASSERT_EQ(ui::ModalChoice::presented().size(), 1u) << "told once";
    auto alert = shownAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), "The logbook could not be used.");
    EXPECT_NE(alert->message().find("\u201c" + names[0] + "\u201d"), std::string::npos) << alert->message();
    EXPECT_EQ(alert->buttonTitles(), std::vector<std::string>{"Okay"});
    // Later uses of the fresh logbook say nothing more.
    LogbookDB::closeDB();
    ASSERT_NE(LogbookDB::commonLogbookDatabaseHandle(), nullptr);
    EXPECT_EQ(ui::ModalChoice::presented().size(), 1u);
  }
}

TEST_F(LogbookUnavailableTest, ALockHeldAtLaunchIsReportedAtOnceAndNeverHoldsTheMainThreadForLong) {
  // The product's own wait, not the tests' short one.
  LogbookDB::setBusyTimeoutForTesting(std::nullopt);
  makeCurrentLogbook(activePath());
  auto timed = [](const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::steady_clock::now() - start;
  };
  {
    LockingConnection other(activePath(), "BEGIN EXCLUSIVE");
    sqlite3* db = reinterpret_cast<sqlite3*>(1);
    EXPECT_LT(timed([&] { db = LogbookDB::commonLogbookDatabaseHandle(); }), std::chrono::seconds(1));
    EXPECT_EQ(db, nullptr);
    auto alert = shownAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_NE(alert->message().find("database is locked"), std::string::npos) << alert->message();
    ASSERT_TRUE(alert->tapButtonAtIndex(0));
  }
  sqlite3* db = LogbookDB::commonLogbookDatabaseHandle();
  ASSERT_NE(db, nullptr);
  // Another program that takes the lock later makes a write fail soon, not after seconds.
  LockingConnection other(activePath(), "BEGIN EXCLUSIVE");
  int rc = SQLITE_OK;
  EXPECT_LT(timed([&] { rc = sqlite3_exec(db, "UPDATE DBInfo SET Updated='x'", nullptr, nullptr, nullptr); }),
            std::chrono::seconds(1));
  EXPECT_EQ(rc, SQLITE_BUSY);
  // Workers, off the main thread, still wait for a lock as long as before.
  other.release();
  DatabaseHandle worker = LogbookDB::newLogbookDatabaseHandle();
  ASSERT_TRUE(worker);
  EXPECT_EQ(queryValue(worker.get(), "PRAGMA busy_timeout"), "5000");
}

// Refuses to copy, as a full disk or a file-size limit does.
class FullDiskFiles : public foundation::FileManager {
public:
  int code = ENOSPC;
  bool copyItem(const std::filesystem::path&, const std::filesystem::path& to, foundation::Error* error) override {
    return foundation::fail(error, "POSIX", code, "Could not copy to \u201c" + to.string() + "\u201d: " + std::strerror(code) + ".");
  }
};

TEST_F(LogbookUnavailableTest, AFirstStartOnAFullDiskSaysTheDiskIsFull) {
  for (int code : {ENOSPC, EFBIG, EDQUOT}) {
    SCOPED_TRACE(code);
    for (auto& choice : ui::ModalChoice::visibleChoices()) choice->dismissWithClickedButtonIndex(0, false);
    ui::ModalChoice::clearPresentedForTesting();
    FullDiskFiles full;
    full.code = code;
    foundation::FileManager::setDefaultManagerForTesting(&full);
    EXPECT_EQ(LogbookDB::commonLogbookDatabaseHandle(), nullptr);
    foundation::FileManager::setDefaultManagerForTesting(nullptr);
    auto alert = shownAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), "Could not open the logbook.");
    EXPECT_NE(alert->message().find("database or disk is full"), std::string::npos) << alert->message();
    EXPECT_FALSE(std::filesystem::exists(activePath()));
  }
  // Room again: the answered alert lets the next use start the logbook.
  ASSERT_TRUE(shownAlert()->tapButtonAtIndex(0));
  EXPECT_NE(LogbookDB::commonLogbookDatabaseHandle(), nullptr);
}

TEST_F(LogbookUnavailableTest, AFileThatCannotBeOpenedAtAllIsReportedToTheUser) {
  std::filesystem::create_directories(activePath());  // a folder where the file should be
  EXPECT_EQ(LogbookDB::commonLogbookDatabaseHandle(), nullptr);
  auto alert = shownAlert();
  ASSERT_NE(alert, nullptr);
  EXPECT_EQ(alert->title(), "Could not open the logbook.");
  EXPECT_TRUE(std::filesystem::is_directory(activePath()));
}
