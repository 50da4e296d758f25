// The executable when its logbook is in the way: held by another program, on a disk with no
// room or under a file-size limit, or not a logbook at all.
#include <sys/wait.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <string>

#include "Classes/database/LogbookTestSupport.h"
#include "support/ExecutableRun.h"

namespace benthar::test {
namespace {

class LogbookFaultsExecutableTest : public ExecutableRunTest {
protected:
  // 200 dives, each with a comment long enough that the dives fill many pages, in one transaction.
  static std::string divesFillingPages() {
    std::string dives = "BEGIN;";
    for (int i = 1; i <= 200; ++i)
      dives += "INSERT INTO Logbook (Number, Divedate, Entrytime, Comments) VALUES (" + std::to_string(i) +
               ", '2020-01-01', '10:00', '" + std::string(300, char('a' + i % 26)) + "');";
    return dives + "COMMIT;";
  }
  // The logbook's bytes with one page-sized run among its last pages overwritten.
  std::string damageAmongTheDives() const {
    std::string bytes = readTextFile(logbook());
    EXPECT_GT(bytes.size(), 5u * 4096);
    for (size_t i = bytes.size() - 3 * 4096; i < bytes.size() - 2 * 4096; ++i) bytes[i] = char(i * 7919 % 251);
    std::ofstream(logbook(), std::ios::binary | std::ios::trunc) << bytes;
    return bytes;
  }
  // Runs `script` with the shell's file-size limit set to `kilobytes`.
  Run runLimited(const std::string& name, const std::string& script, int kilobytes) const {
    const auto scriptFile = home() / (name + ".script");
    std::ofstream(scriptFile) << script;
    const std::string command = "ulimit -f " + std::to_string(kilobytes) + " && " + shellQuoted(BENTHAR_EXECUTABLE_PATH) +
                                " --idiom iphone --home " + shellQuoted(device().string()) + " --script " +
                                shellQuoted(scriptFile.string()) + " 2>&1";
    Run run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, n);
    const int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
  }
};

TEST_F(LogbookFaultsExecutableTest, AFileSizeLimitFailsTheWriteAndKeepsTheLogbook) {
  // The first start cannot copy the empty logbook in: the disk is said to be full.
  Run first = runLimited("first", "show\ntap button Okay\nquit\n", 4);
  EXPECT_EQ(first.status, 0) << "no signal ends the process\n" << first.output;
  EXPECT_TRUE(has(first.output, "Alert: Could not open the logbook.\n")) << first.output;
  EXPECT_TRUE(has(first.output, "(database or disk is full)")) << first.output;
  EXPECT_FALSE(std::filesystem::exists(logbook())) << "no part of a logbook is left";

  // With a logbook of two dives, a new dive cannot be written under the limit.
  ASSERT_NO_FATAL_FAILURE(seedLogbook("INSERT INTO Logbook (Number, Comments) VALUES (1, 'first'), (2, 'second')"));
  Run adding = runLimited("adding",
                          "tap button +\n"
                          "tap button \"an empty dive\"\n"
                          "wait 1\n"
                          "tap button Done\n"
                          "wait for \"Depth and Time\" 2\n"
                          "tap button Done\n"
                          "wait 1\n"
                          "show\n"
                          "quit\n",
                          4);
  EXPECT_EQ(adding.status, 0) << "no signal ends the process\n" << adding.output;
  EXPECT_TRUE(has(adding.output, "Alert: Failed to add new dive.")) << adding.output;
  EXPECT_EQ(query("PRAGMA integrity_check"), "ok\n");
  EXPECT_EQ(query("SELECT Number, Comments FROM Logbook ORDER BY Number"), "1|first\n2|second\n");
}

TEST_F(LogbookFaultsExecutableTest, AnUnreadableLogbookIsKeptAndTheAlertNamesIt) {
  std::filesystem::create_directories(device() / "Documents");
  std::ofstream(logbook(), std::ios::binary) << std::string(8192, 'x');
  const std::string out = outputOf("unreadable", "show\ntap button Okay\nshow\nquit\n", "iphone");
  std::string kept;
  for (const auto& entry : std::filesystem::directory_iterator(device() / "Documents"))
    if (entry.path().filename() != "Logbook.sql") kept = entry.path().filename().string();
  EXPECT_EQ(kept.rfind("Logbook-no-version-", 0), 0u) << kept;
  EXPECT_TRUE(has(out, "Alert: The logbook could not be used.\n")) << out;
  EXPECT_TRUE(has(out, "\u201c" + kept + "\u201d")) << out;
  EXPECT_EQ(std::filesystem::file_size(device() / "Documents" / kept), 8192u);
  EXPECT_EQ(query("SELECT count(*) FROM Logbook"), "0\n") << "a fresh logbook took its place";
}

TEST_F(LogbookFaultsExecutableTest, ALogbookLockedAtLaunchShowsItsDivesOnceTheLockIsGone) {
  ASSERT_NO_FATAL_FAILURE(seedLogbook("INSERT INTO Logbook (Number, Divedate) VALUES (1, '2024-05-01'), (2, '2024-05-02')"));
  LockingConnection other(logbook(), "BEGIN EXCLUSIVE");

  const auto script = home() / "locked.script";
  std::ofstream(script) << "wait for \"Could not open the logbook.\" 10\n"
                           "wait 3\n"
                           "tap button Okay\n"
                           "tap tab Statistics\n"
                           "tap tab Dives\n"
                           "show\n"
                           "quit\n";
  RunningExecutable app;
  ASSERT_TRUE(app.start(device(), script));
  // The opening logs that the logbook is locked as it shows the alert; the lock goes then.
  const bool reported = app.waitFor(std::regex("database is locked"), 60).has_value();
  other.release();
  ASSERT_TRUE(reported) << app.output();
  // The list, shown again after the alert was answered, has both dives without a restart.
  EXPECT_TRUE(app.waitFor(std::regex("#1 [^\n]*\n[^\n]*#2 "), 60)) << app.output();
  EXPECT_EQ(app.finish(60), 0) << app.output();
}

// Pages among the dives are damaged: the alert says the file was left as it is, and so it stays
// when a dive is added.
TEST_F(LogbookFaultsExecutableTest, ADamagedLogbookIsLeftAsItIsByEveryWrite) {
  ASSERT_NO_FATAL_FAILURE(seedLogbook(divesFillingPages()));
  const std::string bytes = damageAmongTheDives();

  const Run run = runScript("damaged",
                            "wait for \"The logbook is damaged.\" 5\n"
                            "tap button Okay\n"
                            "tap button +\n"
                            "tap button \"an empty dive\"\n"
                            "wait 1\n"
                            "tap button Okay\n"
                            "tap button Done\n"
                            "wait for \"Depth and Time\" 2\n"
                            "tap button Done\n"
                            "wait 1\n"
                            "show\n"
                            "tap button Okay\n"
                            "show\n"
                            "quit\n");
  EXPECT_EQ(run.status, 0) << run.output;
  // The new dive is refused: the alert that names the damage says why, over the screen's own.
  const size_t damage = run.output.rfind("Alert: The logbook is damaged.\n");
  ASSERT_NE(damage, std::string::npos) << run.output;
  EXPECT_NE(run.output.find("Alert: Failed to add new dive.", damage), std::string::npos) << run.output;
  std::string after;
  {
    std::ifstream in(logbook(), std::ios::binary);
    after.assign(std::istreambuf_iterator<char>(in), {});
  }
  EXPECT_TRUE(after == bytes) << "the damaged logbook was written into";
}

// A logbook of an older version, damaged among its dives: the start finds the damage before it
// would bring the file up to date, so the alert's "It was left as it is" holds byte for byte.
TEST_F(LogbookFaultsExecutableTest, ADamagedOlderLogbookIsNotUpdatedAtTheStart) {
  std::filesystem::create_directories(logbook().parent_path());
  ASSERT_NO_FATAL_FAILURE(makeLogbookOfVersion4_1(logbook()));
  exec("UPDATE DBInfo SET UUID='0A0B0C0D-0000-4000-8000-000000000004';" + divesFillingPages());
  const std::string bytes = damageAmongTheDives();

  const Run run = runScript("damaged-older",
                            "wait for \"The logbook is damaged.\" 5\n"
                            "show\n"
                            "tap button Okay\n"
                            "tap tab Statistics\n"
                            "wait 1\n"
                            "show\n"
                            "quit\n");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(has(run.output, "It was left as it is.")) << run.output;
  EXPECT_TRUE(readTextFile(logbook()) == bytes) << "the damaged logbook was written into";
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(logbook().parent_path()), std::filesystem::directory_iterator()), 1)
      << "nothing was set aside or made beside it";
}

}  // namespace
}  // namespace benthar::test
