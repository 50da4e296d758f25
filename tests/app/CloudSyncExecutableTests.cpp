// Two executables, two homes and one cloud folder: upload, import and two-way synchronisation
// through the Sync tab's iCloud screen, with both logbooks checked on disk.
#include <sqlite3.h>
#include <stdlib.h>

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
  // The list's loading box covers its rows until a moment after the list came: a person waits
  // for it to go ("wait 2") before tapping a row.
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
                                                "wait 2\n"
                                                "tap row 0 0\n"
                                                "wait for \"Matching Logbooks Available for Synchronization\" 60\n"
                                                "show\n");
  EXPECT_NE(uploaded.find("Matching Logbooks Available for Synchronization"), std::string::npos) << uploaded;

  std::string imported = run("B", "import", std::string("cloud signin account\nwait 1\n") + kOpenCloudScreen +
                                                "wait for \"Logbooks to Import/Restore\" 60\n"
                                                // The listed logbook itself, not a placeholder of the listing.
                                                "wait for \"0.0 Unknown Name |\" 60\n"
                                                "wait 2\n"
                                                "tap row 0 0\n"
                                                "tap button Import/Restore\n"
                                                "wait for \"Logbook imported from iCloud.\" 60\n"
                                                "show\n"
                                                "tap button Okay\n");
  EXPECT_NE(imported.find("Logbook imported from iCloud."), std::string::npos) << imported;
  EXPECT_EQ(comments(logbook("B"), 2), "second");

  const std::string sync = std::string(kOpenCloudScreen) + "wait for \"Matching Logbooks Available for Synchronization\" 60\n"
      "wait for \"0.0 Unknown Name |\" 60\nwait 2\ntap row 0 0\n"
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

TEST_F(CloudSyncExecutableTest, ASynchronisationKilledInItsMergeLosesNoDiveAtTheNextStart) {
  // One logbook on two homes: 1 to 3 on both, 4 only on A (and so in the cloud), 5 and 6 only on B.
  makeLogbook(logbook("A"), 1);
  exec(logbook("A"), "UPDATE DBInfo SET UUID='5E1F0000-0000-4000-8000-000000000001';"
                     "UPDATE Logbook SET UUID='5E1F0000-0000-4000-8000-0000000000D1', Updated='2026-01-01T00:00:00';"
                     "INSERT INTO Logbook (Number, UUID, Updated) VALUES (2, '5E1F0000-0000-4000-8000-0000000000D2', "
                     "'2026-01-01T00:00:00'), (3, '5E1F0000-0000-4000-8000-0000000000D3', '2026-01-01T00:00:00')");
  std::filesystem::create_directories(logbook("B").parent_path());
  std::filesystem::copy_file(logbook("A"), logbook("B"));
  exec(logbook("A"), "INSERT INTO Logbook (Number, UUID, Updated) VALUES (4, '5E1F0000-0000-4000-8000-0000000000D4', "
                     "'2026-01-02T00:00:00')");
  exec(logbook("B"), "INSERT INTO Logbook (Number, UUID, Updated) VALUES (5, '5E1F0000-0000-4000-8000-0000000000D5', "
                     "'2026-01-02T00:00:00'), (6, '5E1F0000-0000-4000-8000-0000000000D6', '2026-01-02T00:00:00')");
  const std::string numbers = "SELECT group_concat(Number) FROM (SELECT Number FROM Logbook ORDER BY Number)";
  const auto documents = home() / "B" / "Documents";

  run("A", "upload", std::string("cloud signin account\nwait 1\n") + kOpenCloudScreen +
                         "wait for \"Upload active logbook to iCloud\" 60\n"
                         "wait 2\n"
                         "tap row 0 0\n"
                         "wait for \"Matching Logbooks Available for Synchronization\" 60\n");
  const std::string sync = std::string(kOpenCloudScreen) + "wait for \"Matching Logbooks Available for Synchronization\" 60\n"
      "wait for \"0.0 Unknown Name |\" 60\nwait 2\ntap row 0 0\n"
      "wait for \"Logbooks Merged.\" 60\nshow\ntap button Okay\n";

  // B is killed once the merge is written into the work file, before it takes the logbook's place.
  ::setenv("BENTHAR_KILL_AT_SYNC_STEP", "merged", 1);
  const ExecutableRun killed = runExecutable(home() / "killed.script", std::string("cloud signin account\nwait 1\n") + sync, "iphone",
                                             home() / "B", {"--cloud", (home() / "shared").string()});
  ::unsetenv("BENTHAR_KILL_AT_SYNC_STEP");
  EXPECT_NE(killed.status, 0) << killed.output;
  EXPECT_EQ(killed.output.find("Logbooks Merged."), std::string::npos) << killed.output;
  ASSERT_TRUE(std::filesystem::exists(documents / "Tmp_iCloud_Logbook.sql")) << "killed within the merge\n" << killed.output;

  // The next start finishes the merge before the logbook is used, and the screen tells of it.
  const std::string restarted = run("B", "restarted", std::string(kOpenCloudScreen) +
                                                         "wait for \"Error while merging data from iCloud Logbook.\" 60\n"
                                                         "show\n"
                                                         "tap button Okay\n");
  EXPECT_NE(restarted.find("Error while merging data from iCloud Logbook."), std::string::npos) << restarted;
  EXPECT_FALSE(std::filesystem::exists(documents / "Tmp_iCloud_Logbook.sql"));
  EXPECT_EQ(queryRows(logbook("B"), numbers), "1,2,3,4,5,6\n");

  const std::string synced = run("B", "synced", sync);
  EXPECT_NE(synced.find("Logbooks Merged."), std::string::npos) << synced;
  EXPECT_EQ(queryRows(logbook("B"), numbers), "1,2,3,4,5,6\n");
  EXPECT_EQ(queryRows(documents / "Backup_iCloud_Logbook.sql", numbers), "1,2,3,4,5,6\n");
  run("A", "syncA", sync);
  EXPECT_EQ(queryRows(logbook("A"), numbers), "1,2,3,4,5,6\n") << "the cloud holds them too";
}

}  // namespace
}  // namespace benthar::test
