#include "sync/LogbookSwap.h"

#include <sqlite3.h>

#include "SyncFixtures.h"

namespace {

using benthar::test::documentsFile;
using benthar::test::logbookMarker;
using benthar::test::makeLogbook;

// Fails the chosen operation on its n-th call (counted from 1), otherwise the real thing.
class FailingFileManager : public foundation::FileManager {
public:
  std::string failing;  // "copy", "sync", "replace"
  int failOnCall = 0;
  bool copyItem(const std::filesystem::path& from, const std::filesystem::path& to, foundation::Error* error) override {
    return shouldFail("copy", error) ? false : FileManager::copyItem(from, to, error);
  }
  bool synchronizeFile(const std::filesystem::path& p, foundation::Error* error) override {
    return shouldFail("sync", error) ? false : FileManager::synchronizeFile(p, error);
  }
  bool replaceItem(const std::filesystem::path& from, const std::filesystem::path& to, foundation::Error* error) override {
    return shouldFail("replace", error) ? false : FileManager::replaceItem(from, to, error);
  }

private:
  bool shouldFail(const std::string& op, foundation::Error* error) {
    if (op != failing || ++calls_[op] != failOnCall) return false;
    foundation::fail(error, "POSIX", EIO, "injected failure of " + op);
    return true;
  }
  std::map<std::string, int> calls_;
};

class LogbookSwapTest : public benthar::test::BentharTest {
protected:
  void TearDown() override {
    foundation::FileManager::setDefaultManagerForTesting(nullptr);
    BentharTest::TearDown();
  }
  // Markers of Logbook, New, Backup and Tmp (-1: missing).
  std::vector<int> state() const {
    return {logbookMarker(LogbookSwap::activePath()), logbookMarker(LogbookSwap::receivedPath()),
            logbookMarker(LogbookSwap::backupPath()), logbookMarker(LogbookSwap::tmpPath())};
  }
  FailingFileManager files_;
};

TEST_F(LogbookSwapTest, SwitchAndRestoreLeaveTheFilesAsTheyShouldWhateverFails) {
  using Outcome = LogbookSwap::Outcome;
  struct Case {
    const char* name;
    bool restore;
    std::vector<int> before;  // Logbook, New, Backup (-1: none)
    std::string failing;
    int failOnCall;
    Outcome outcome;
    bool replaced;
    std::vector<int> after;  // Logbook, New, Backup, Tmp
  };
  const std::vector<Case> cases = {
      {"switch", false, {1, 2, 3}, "", 0, Outcome::Succeeded, true, {2, -1, 1, -1}},
      {"switch without a backup", false, {1, 2, -1}, "", 0, Outcome::Succeeded, true, {2, -1, 1, -1}},
      {"switch, the copy fails", false, {1, 2, 3}, "copy", 1, Outcome::Failed, false, {1, 2, 3, -1}},
      {"switch, the copy is not made durable", false, {1, 2, 3}, "sync", 1, Outcome::Failed, false, {1, 2, 3, -1}},
      {"switch, the backup is not put in place", false, {1, 2, 3}, "replace", 1, Outcome::Failed, false, {1, 2, 3, -1}},
      {"switch, the received file is not put in place", false, {1, 2, 3}, "replace", 2, Outcome::Failed, false, {1, 2, 1, -1}},
      {"switch with nothing received", false, {1, -1, 3}, "", 0, Outcome::NoFile, false, {1, -1, 3, -1}},
      {"restore", true, {2, -1, 1}, "", 0, Outcome::Succeeded, true, {1, -1, -1, -1}},
      {"restore keeps a received file", true, {2, 5, 1}, "", 0, Outcome::Succeeded, true, {1, 5, -1, -1}},
      {"restore, the copy fails", true, {2, -1, 1}, "copy", 1, Outcome::Failed, false, {2, -1, 1, -1}},
      {"restore, the backup is not put in place", true, {2, -1, 1}, "replace", 1, Outcome::Failed, false, {2, -1, 1, -1}},
      {"restore without a backup", true, {2, -1, -1}, "", 0, Outcome::NoFile, false, {2, -1, -1, -1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    const std::filesystem::path paths[] = {LogbookSwap::activePath(), LogbookSwap::receivedPath(), LogbookSwap::backupPath()};
    for (int k = 0; k < 3; ++k)
      if (c.before[k] >= 0) makeLogbook(paths[k], c.before[k]);
    files_ = FailingFileManager();
    files_.failing = c.failing;
    files_.failOnCall = c.failOnCall;
    foundation::FileManager::setDefaultManagerForTesting(&files_);
    auto result = c.restore ? LogbookSwap::restorePreviousLogbook() : LogbookSwap::switchToReceivedLogbook();
    foundation::FileManager::setDefaultManagerForTesting(nullptr);
    EXPECT_EQ(result.outcome, c.outcome);
    EXPECT_EQ(result.activeFileReplaced, c.replaced);
    EXPECT_EQ(state(), c.after);
    EXPECT_TRUE(std::filesystem::exists(LogbookSwap::activePath())) << "there is always an active logbook";
    // No temporary file is left behind.
    size_t entries = 0;
    for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(foundation::Paths::documents())) ++entries;
    size_t expected = 0;
    for (int m : c.after) expected += m >= 0;
    EXPECT_EQ(entries, expected);
  }
}

TEST_F(LogbookSwapTest, TwoSwitchesKeepOnlyTheLogbookBeforeTheSecondAsBackup) {
  makeLogbook(LogbookSwap::activePath(), 1);
  makeLogbook(LogbookSwap::receivedPath(), 2);
  ASSERT_EQ(LogbookSwap::switchToReceivedLogbook().outcome, LogbookSwap::Outcome::Succeeded);
  makeLogbook(LogbookSwap::receivedPath(), 3);
  ASSERT_EQ(LogbookSwap::switchToReceivedLogbook().outcome, LogbookSwap::Outcome::Succeeded);
  EXPECT_EQ(state(), (std::vector<int>{3, -1, 2, -1}));
}

void execute(const std::filesystem::path& path, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* message = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
  sqlite3_free(message);
  sqlite3_close(db);
}

TEST_F(LogbookSwapTest, ReceivedAndPreviousFilesThatAreNoSafeLogbookAreRefusedAndDeleted) {
  struct Case {
    const char* name;
    std::function<void(const std::filesystem::path&)> make;
  };
  const std::vector<Case> cases = {
      {"not SQLite",
       [](const std::filesystem::path& p) {
         std::filesystem::create_directories(p.parent_path());
         foundation::FileManager::defaultManager().writeAtomically(p, {'n', 'o', 't', ' ', 's', 'q', 'l'});
       }},
      {"with a trigger",
       [](const std::filesystem::path& p) {
         makeLogbook(p, 7);
         execute(p, "CREATE TRIGGER Sneaky AFTER INSERT ON Logbook BEGIN DELETE FROM Buddy; END");
       }},
      {"with a view",
       [](const std::filesystem::path& p) {
         makeLogbook(p, 7);
         execute(p, "CREATE VIEW Everything AS SELECT * FROM Logbook");
       }},
  };
  for (const auto& c : cases) {
    for (bool restore : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (restore ? ", restored" : ", switched to"));
      TearDown();
      SetUp();
      makeLogbook(LogbookSwap::activePath(), 1);
      const auto path = restore ? LogbookSwap::backupPath() : LogbookSwap::receivedPath();
      c.make(path);
      auto before = benthar::test::fileBytes(path);
      auto result = restore ? LogbookSwap::restorePreviousLogbook() : LogbookSwap::switchToReceivedLogbook();
      EXPECT_EQ(result.outcome, LogbookSwap::Outcome::NotValid);
      EXPECT_FALSE(result.activeFileReplaced);
      EXPECT_FALSE(std::filesystem::exists(path));
      EXPECT_EQ(logbookMarker(LogbookSwap::activePath()), 1);
    }
  }
}

}  // namespace
