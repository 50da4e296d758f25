// ExecutableRun: runs the application's executable on a script, as a person at the terminal
// would, and reads back the logbook it left on its device folder. Derive end-to-end fixtures
// from ExecutableRunTest.
#pragma once

#include <sqlite3.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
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

// Writes `script` to `scriptFile` and runs the executable on it with `deviceHome` as its home;
// `extraArguments` (option and value pairs, e.g. "--cloud", folder) come before the script.
inline ExecutableRun runExecutable(const std::filesystem::path& scriptFile, const std::string& script, const std::string& idiom,
                                   const std::filesystem::path& deviceHome,
                                   const std::vector<std::string>& extraArguments = {}) {
  std::ofstream(scriptFile) << script;
  std::string command = shellQuoted(BENTHAR_EXECUTABLE_PATH) + " --idiom " + shellQuoted(idiom) + " --home " +
                        shellQuoted(deviceHome.string());
  for (const auto& argument : extraArguments) command += " " + shellQuoted(argument);
  command += " --script " + shellQuoted(scriptFile.string()) + " 2>&1";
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

  // Fills the device's logbook, made from the template, with `sql` before the executable runs.
  // Call it under ASSERT_NO_FATAL_FAILURE.
  void seedLogbook(const std::string& sql) {
    foundation::Paths::setHome(device());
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
