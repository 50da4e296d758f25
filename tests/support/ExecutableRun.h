// ExecutableRun: runs the application's executable on a script, as a person at the terminal
// would, and reads back the logbook it left on its device folder. Derive end-to-end fixtures
// from ExecutableRunTest.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "database/LogbookDB.h"
#include "support/TestEnvironment.h"

namespace benthar::test {

// What one run of the executable printed (stderr joined to stdout) and its exit status, -1 when
// it could not be started or did not exit normally.
struct ExecutableRun {
  int status = -1;
  std::string output;
};

// A word for the shell, whatever characters the path holds.
inline std::string shellQuoted(const std::string& word) {
  std::string quoted = "'";
  for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// Three dives at one site, two on one day: the logbook the front end's tests start from.
inline const char* const kThreeDivesAtBlueHole =
    "INSERT INTO Place (ID, Place) VALUES (1, 'Blue Hole');"
    "INSERT INTO Logbook (Number, Divedate, Entrytime, Divetime, Depth, PlaceID) VALUES "
    "(1, '2024-03-01', '09:00', 42, 18.5, 1), (2, '2024-03-01', '14:00', 55, 30.46, 1), (3, '2024-03-02', '10:00', 50, 20, 1);";

// Runs `command` through the shell and reads all it prints.
inline ExecutableRun runShellCommand(const std::string& command) {
  ExecutableRun run;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) {
    run.output = "<cannot run>";
    return run;
  }
  std::array<char, 4096> buffer;
  size_t n;
  while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) run.output.append(buffer.data(), n);
  const int status = ::pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// Writes `script` to `scriptFile` and runs the executable on it with `deviceHome` as its home;
// `extraArguments` (option and value pairs, e.g. "--cloud", folder) come before the script, and
// `environment` ("NAME=VALUE", e.g. the locale) is set for the run alone.
inline ExecutableRun runExecutable(const std::filesystem::path& scriptFile, const std::string& script, const std::string& idiom,
                                   const std::filesystem::path& deviceHome,
                                   const std::vector<std::string>& extraArguments = {},
                                   const std::vector<std::string>& environment = {}) {
  std::ofstream(scriptFile) << script;
  std::string command = environment.empty() ? "" : "env ";
  for (const auto& variable : environment) command += shellQuoted(variable) + " ";
  command += shellQuoted(BENTHAR_EXECUTABLE_PATH) + " --idiom " + shellQuoted(idiom) + " --home " +
                        shellQuoted(deviceHome.string());
  for (const auto& argument : extraArguments) command += " " + shellQuoted(argument);
  command += " --script " + shellQuoted(scriptFile.string()) + " 2>&1";
  return runShellCommand(command);
}

// The rows a query answers on the logbook file, opened read-only: columns joined by "|", NULL as
// "<null>", each row ending a line; empty when the file or the query fails.
inline std::string queryRows(const std::filesystem::path& logbook, const std::string& sql) {
  sqlite3* db = nullptr;
  std::string out;
  if (sqlite3_open_v2(logbook.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK) {
      while (sqlite3_step(stmt) == SQLITE_ROW) {
        for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
          const unsigned char* t = sqlite3_column_text(stmt, i);
          out += (i ? "|" : "") + std::string(t ? reinterpret_cast<const char*>(t) : "<null>");
        }
        out += "\n";
      }
    }
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
  return out;
}

// The executable running a script, its output read while it runs.
class RunningExecutable {
public:
  bool start(const std::filesystem::path& home, const std::filesystem::path& script) {
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) return false;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(out[1], STDOUT_FILENO);
      ::dup2(out[1], STDERR_FILENO);
      ::execl(BENTHAR_EXECUTABLE_PATH, BENTHAR_EXECUTABLE_PATH, "--idiom", "iphone", "--home", home.c_str(), "--script",
              script.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(out[1]);
    fd_ = out[0];
    return pid_ > 0;
  }
  ~RunningExecutable() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (fd_ >= 0) ::close(fd_);
  }
  // Reads output until `pattern` matches it or `seconds` pass; answers the first group.
  std::optional<std::string> waitFor(const std::regex& pattern, double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    std::smatch m;
    while (!std::regex_search(output_, m, pattern)) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
      if (left <= 0 || !readSome(static_cast<int>(left))) return std::nullopt;
    }
    return m.size() > 1 ? m[1].str() : m[0].str();
  }
  // Waits for the end; answers the exit status (-1 when it did not end in time).
  int finish(double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < deadline && readSome(200)) {
    }
    int status = 0;
    for (;;) {
      pid_t r = ::waitpid(pid_, &status, WNOHANG);
      if (r == pid_) break;
      if (std::chrono::steady_clock::now() >= deadline) return -1;
      ::usleep(20000);
    }
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  const std::string& output() const { return output_; }

private:
  // Answers false at the end of the output or when nothing came in `ms`.
  bool readSome(int ms) {
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, ms) <= 0) return false;
    char buffer[4096];
    ssize_t n = ::read(fd_, buffer, sizeof buffer);
    if (n <= 0) return false;
    output_.append(buffer, static_cast<size_t>(n));
    return true;
  }
  pid_t pid_ = -1;
  int fd_ = -1;
  std::string output_;
};

class ExecutableRunTest : public BentharTest {
protected:
  using Run = ExecutableRun;

  // The executable's home folder, inside the test's own.
  std::filesystem::path device() const { return home() / "device"; }
  std::filesystem::path logbook() const { return device() / "Documents" / "Logbook.sql"; }

  // Runs `script` (kept as `name`.script in the test's home) on the device folder.
  Run runScript(const std::string& name, const std::string& script, const std::string& idiom = "iphone") const {
    return runExecutable(home() / (name + ".script"), script, idiom, device());
  }
  // The output of a run, which is expected to have exited with 0; `label` names it on failure.
  static std::string succeeded(const Run& run, const std::string& label) {
    EXPECT_EQ(run.status, 0) << label << ":\n" << run.output;
    return run.output;
  }
  // runScript, expected to succeed; answers what it printed.
  std::string outputOf(const std::string& name, const std::string& script, const std::string& idiom) const {
    return succeeded(runScript(name, script, idiom), name);
  }

  // Fills the device's logbook (or the one of the device folder `folder`), made from the
  // template, with `sql` before the executable runs. Call it under ASSERT_NO_FATAL_FAILURE.
  void seedLogbook(const std::string& sql) { seedLogbook(sql, device()); }
  void seedLogbook(const std::string& sql, const std::filesystem::path& folder) {
    foundation::Paths::setHome(folder);
    sqlite3* db = LogbookDB::commonLogbookDatabaseHandle();
    const int rc = db ? sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) : SQLITE_CANTOPEN;
    LogbookDB::closeDB();
    foundation::Paths::setHome(home());
    ASSERT_EQ(rc, SQLITE_OK) << sql;
  }

  // Rows of a query on the device's logbook, as queryRows answers them.
  std::string query(const std::string& sql) const { return queryRows(logbook(), sql); }

  // Runs SQL that changes a logbook file, as another program would between two runs.
  static void exec(const std::filesystem::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
    std::string text = message ? message : "";
    sqlite3_free(message);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << text;
  }
  void exec(const std::string& sql) { exec(logbook(), sql); }

  static bool has(const std::string& output, const std::string& text) { return output.find(text) != std::string::npos; }
};

}  // namespace benthar::test
