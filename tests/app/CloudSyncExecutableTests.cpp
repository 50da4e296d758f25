// Two executables, two homes and one cloud folder: upload, import and two-way synchronisation
// through the Sync tab's iCloud screen, with both logbooks checked on disk.
#include <fcntl.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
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
  // Runs `script` on `device` as `run` does, with `prefix` (shell words) put before the
  // executable: a file-size limit, a mount of its own.
  ExecutableRun runWith(const std::string& prefix, const std::string& device, const std::string& name, const std::string& script) {
    const auto scriptFile = home() / (name + ".script");
    std::ofstream(scriptFile) << script;
    return runShellCommand(prefix + " " + shellQuoted(BENTHAR_EXECUTABLE_PATH) + " --idiom iphone --home " +
                           shellQuoted((home() / device).string()) + " --cloud " + shellQuoted((home() / "shared").string()) +
                           " --script " + shellQuoted(scriptFile.string()) + " 2>&1");
  }
  // A shell prefix under which the cloud folder is a read-only mount, or empty where the
  // machine lets no process have a mount of its own.
  std::string readOnlyCloud() const {
    const std::string shared = shellQuoted((home() / "shared").string());
    const std::string prefix = "unshare -m sh -c 'mount --bind \"$1\" \"$1\" && mount -o remount,ro,bind \"$1\" && shift && exec \"$@\"' sh " + shared;
    return runShellCommand(prefix + " true").status == 0 ? prefix : "";
  }
  static std::string fileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static std::string numbers(const std::filesystem::path& path) {
    return queryRows(path, "SELECT group_concat(Number) FROM (SELECT Number FROM Logbook ORDER BY Number)");
  }
  std::filesystem::path onlyCloudDocument() const {
    std::filesystem::path found;
    for (const auto& e : std::filesystem::directory_iterator(home() / "shared" / "Documents"))
      if (e.path().extension() == ".benthar") found = e.path();
    return found;
  }
  static constexpr const char* kSyncFirstRow =
      "wait for \"Matching Logbooks Available for Synchronization\" 60\n"
      "wait for \"0.0 Unknown Name |\" 60\nwait 2\ntap row 0 0\n";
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

// A cloud folder that can only be read (a read-only mount): the upload says it was not made and
// why; the two-way synchronisation keeps its merged logbook here and says that the cloud's copy
// is as it was.
TEST_F(CloudSyncExecutableTest, AReadOnlyCloudFolderIsNamedByTheUploadAndTheMerge) {
  makeLogbook(logbook("A"), 1);
  run("A", "upload", std::string("cloud signin account\nwait 1\n") + kOpenCloudScreen +
                         "wait for \"Upload active logbook to iCloud\" 60\nwait 2\ntap row 0 0\n"
                         "wait for \"Matching Logbooks Available for Synchronization\" 60\n");
  const std::string prefix = readOnlyCloud();
  if (prefix.empty()) GTEST_SKIP() << "no mount of its own can be made here";
  const auto document = onlyCloudDocument();
  ASSERT_FALSE(document.empty());
  const std::string cloudBefore = fileText(document / "Logbook.sql");
  exec(logbook("A"), "INSERT INTO Logbook (Number, Comments, Updated) VALUES (2, 'only here', '2030-01-01T00:00:00')");

  const ExecutableRun synced = runWith(prefix, "A", "sync-read-only",
                                       std::string(kOpenCloudScreen) + kSyncFirstRow +
                                           "wait for \"Logbooks merged on this device only.\" 60\nshow\ntap button Okay\n"
                                           "wait 2\ntap row 2 0\n"
                                           "wait for \"The Logbook could not be uploaded to iCloud.\" 60\nshow\ntap button Okay\n");
  EXPECT_EQ(synced.status, 0) << synced.output;
  EXPECT_TRUE(has(synced.output, "Alert: Logbooks merged on this device only.")) << synced.output;
  EXPECT_TRUE(has(synced.output, "The iCloud folder cannot be written. The merged Logbook could not be saved to iCloud")) << synced.output;
  EXPECT_FALSE(has(synced.output, "Logbooks Merged.")) << synced.output;
  EXPECT_TRUE(has(synced.output, "Alert: The Logbook could not be uploaded to iCloud.")) << synced.output;
  EXPECT_EQ(numbers(logbook("A")), "1,2\n") << "the merged logbook is kept here";
  EXPECT_TRUE(fileText(document / "Logbook.sql") == cloudBefore) << "the cloud's copy is as it was";
  EXPECT_EQ(onlyCloudDocument(), document) << "no second document";
}

// The merge's writes pass a file-size limit that the backup stays under: the alert says the
// disk is full and that the logbook goes on being used, and the logbook is as it was.
TEST_F(CloudSyncExecutableTest, AFullDiskInTheMergeSaysSoAndLeavesTheLogbook) {
  // One logbook on two homes; each then has 300 KB of dives that the other lacks.
  makeLogbook(logbook("A"), 1);
  exec(logbook("A"), "UPDATE DBInfo SET UUID='5E1F0000-0000-4000-8000-0000000000AA'");
  std::filesystem::create_directories(logbook("B").parent_path());
  std::filesystem::copy_file(logbook("A"), logbook("B"));
  auto bulk = [](int from) {
    std::string sql = "BEGIN;";
    for (int i = from; i < from + 100; ++i)
      sql += "INSERT INTO Logbook (Number, UUID, Comments, Updated) VALUES (" + std::to_string(i) +
             ", printf('5E1F0000-0000-4000-8000-%012d', " + std::to_string(i) + "), '" + std::string(3000, char('a' + i % 26)) +
             "', '2030-01-01T00:00:00');";
    return sql + "COMMIT;";
  };
  exec(logbook("A"), bulk(100));
  exec(logbook("B"), bulk(300));
  run("A", "upload", std::string("cloud signin account\nwait 1\n") + kOpenCloudScreen +
                         "wait for \"Upload active logbook to iCloud\" 60\nwait 2\ntap row 0 0\n"
                         "wait for \"Matching Logbooks Available for Synchronization\" 60\n");
  run("B", "signin", "cloud signin account\nwait 1\nquit\n");
  const std::string before = fileText(logbook("B"));
  // Room for either logbook and its copies, not for both sets of dives in one file (the shell
  // counts the limit in blocks of 512 bytes).
  const auto limit = std::max(std::filesystem::file_size(logbook("A")), std::filesystem::file_size(logbook("B"))) + 100 * 1024;
  const ExecutableRun synced = runWith("ulimit -f " + std::to_string(limit / 512) + " &&", "B", "sync-full",
                                       std::string(kOpenCloudScreen) + kSyncFirstRow +
                                           "wait for \"Error while merging data from iCloud Logbook.\" 60\nshow\ntap button Okay\n");
  EXPECT_EQ(synced.status, 0) << "no signal ends the process\n" << synced.output;
  EXPECT_TRUE(has(synced.output, "The disk is full. Your existing Logbook will continue to be used.")) << synced.output;
  EXPECT_FALSE(has(synced.output, "incomplete data")) << synced.output;
  EXPECT_TRUE(fileText(logbook("B")) == before) << "the logbook is as it was";
}

// Another process of the same home holds its synchronisation: this one says the logbook is in
// use instead of calling a good cloud copy invalid, and changes none of its files.
TEST_F(CloudSyncExecutableTest, ASecondProcessOnTheSameHomeSaysTheLogbookIsInUse) {
  makeLogbook(logbook("A"), 1);
  run("A", "upload", std::string("cloud signin account\nwait 1\n") + kOpenCloudScreen +
                         "wait for \"Upload active logbook to iCloud\" 60\nwait 2\ntap row 0 0\n"
                         "wait for \"Matching Logbooks Available for Synchronization\" 60\n");
  const std::string before = fileText(logbook("A"));
  // The lock the first process takes for its synchronisation.
  const auto lockFile = home() / "A" / "Library" / "CloudSync.lock";
  const int other = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(other, 0);
  ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
  const std::string second = run("A", "second", std::string(kOpenCloudScreen) + kSyncFirstRow +
                                                    "wait for \"Error while merging data from iCloud Logbook.\" 60\nshow\ntap button Okay\n");
  ::close(other);
  EXPECT_TRUE(has(second, "The logbook is in use: another synchronization of it is under way.")) << second;
  EXPECT_FALSE(has(second, "The new Logbook is not valid.")) << second;
  EXPECT_TRUE(fileText(logbook("A")) == before);
  EXPECT_FALSE(std::filesystem::exists(home() / "A" / "Documents" / "Backup_iCloud_Logbook.sql"));
  const std::string after = run("A", "after", std::string(kOpenCloudScreen) + kSyncFirstRow + "wait for \"Logbooks Merged.\" 60\nshow\ntap button Okay\n");
  EXPECT_TRUE(has(after, "Logbooks Merged.")) << after;
}

// A preview that cannot be read ends its row's wait: the row says so.
TEST_F(CloudSyncExecutableTest, ARowWhosePreviewCannotBeReadSaysSo) {
  makeLogbook(logbook("A"), 1);
  run("A", "upload", std::string("cloud signin account\nwait 1\n") + kOpenCloudScreen +
                         "wait for \"Upload active logbook to iCloud\" 60\nwait 2\ntap row 0 0\n"
                         "wait for \"Matching Logbooks Available for Synchronization\" 60\n");
  const auto document = onlyCloudDocument();
  ASSERT_FALSE(document.empty());
  std::ofstream(home() / "shared" / (document.filename().string() + ".preview"), std::ios::trunc) << "no preview";
  const std::string shown = run("A", "listed", std::string(kOpenCloudScreen) +
                                                   "wait for \"Its details could not be read.\" 60\nwait 2\nshow\n");
  EXPECT_TRUE(has(shown, "Its details could not be read.")) << shown;
}

}  // namespace
}  // namespace benthar::test
