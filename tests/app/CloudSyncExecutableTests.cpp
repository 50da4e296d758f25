// Two executables, two homes and one cloud folder: upload, import and two-way synchronisation
// through the Sync tab's iCloud screen, with both logbooks checked on disk.
#include <sqlite3.h>

#include <string>

#include "Classes/sync/SyncFixtures.h"
#include "support/ExecutableRun.h"

namespace benthar::test {
namespace {

class CloudSyncExecutableTest : public ExecutableRunTest {
protected:
  std::string run(const std::string& device, const std::string& name, const std::string& script) {
    return succeeded(runExecutable(home() / (name + ".script"), script, "iphone", home() / device, {"--cloud", (home() / "shared").string()}),
                     name);
  }
  std::filesystem::path logbook(const std::string& device) const { return home() / device / "Documents" / "Logbook.sql"; }
  static std::string comments(const std::filesystem::path& path, int number) {
    sqlite3* db = nullptr;
    std::string out = "<none>";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
      sqlite3_stmt* st = nullptr;
      if (sqlite3_prepare_v2(db, "SELECT Comments FROM Logbook WHERE Number=?", -1, &st, nullptr) == SQLITE_OK) {
        sqlite3_bind_int(st, 1, number);
        if (sqlite3_step(st) == SQLITE_ROW) {
          auto* text = sqlite3_column_text(st, 0);
          out = text ? reinterpret_cast<const char*>(text) : "";
        }
      }
      sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return out;
  }
  static constexpr const char* kOpenCloudScreen =
      "tap tab More\n"
      "tap row Sync\n"
      "tap row \"iCloud Synchronization\"\n";
};

TEST_F(CloudSyncExecutableTest, TwoHomesOnOneCloudFolderKeepOneLogbookInStep) {
  makeLogbook(logbook("A"), 1);
  exec(logbook("A"), "INSERT INTO Logbook (Number, Comments) VALUES (2, 'second'); UPDATE Logbook SET Comments='first' WHERE Number=1");

  std::string uploaded = run("A", "upload", std::string("cloud signin account\nwait 1\n") + kOpenCloudScreen +
                                                "wait for \"Upload active logbook to iCloud\" 60\n"
                                                "tap row 0 0\n"
                                                "wait for \"Matching Logbooks Available for Synchronization\" 60\n"
                                                "show\n");
  EXPECT_NE(uploaded.find("Matching Logbooks Available for Synchronization"), std::string::npos) << uploaded;

  std::string imported = run("B", "import", std::string("cloud signin account\nwait 1\n") + kOpenCloudScreen +
                                                "wait for \"Logbooks to Import/Restore\" 60\n"
                                                // The listed logbook itself, not a placeholder of the listing.
                                                "wait for \"0.0 Unknown Name |\" 60\n"
                                                "tap row 0 0\n"
                                                "tap button Import/Restore\n"
                                                "wait for \"Logbook imported from iCloud.\" 60\n"
                                                "show\n"
                                                "tap button Okay\n");
  EXPECT_NE(imported.find("Logbook imported from iCloud."), std::string::npos) << imported;
  EXPECT_EQ(comments(logbook("B"), 2), "second");

  const std::string sync = std::string(kOpenCloudScreen) + "wait for \"Matching Logbooks Available for Synchronization\" 60\n"
      "wait for \"0.0 Unknown Name |\" 60\ntap row 0 0\n"
      "wait for \"Logbooks Merged.\" 60\nshow\ntap button Okay\n";
  exec(logbook("B"), "UPDATE Logbook SET Comments='changed on B', Updated='2030-01-01T00:00:00' WHERE Number=2");
  std::string syncedB = run("B", "syncB", sync);
  EXPECT_NE(syncedB.find("Logbooks Merged."), std::string::npos) << syncedB;

  exec(logbook("A"), "UPDATE Logbook SET Comments='changed on A', Updated='2030-01-02T00:00:00' WHERE Number=1");
  std::string syncedA = run("A", "syncA", sync);
  EXPECT_NE(syncedA.find("Logbooks Merged."), std::string::npos) << syncedA;
  run("B", "syncB2", sync);

  for (const char* device : {"A", "B"}) {
    EXPECT_EQ(comments(logbook(device), 1), "changed on A") << device;
    EXPECT_EQ(comments(logbook(device), 2), "changed on B") << device;
  }
}

}  // namespace
}  // namespace benthar::test
