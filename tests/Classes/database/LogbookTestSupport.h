// LogbookTestSupport: a test fixture whose logbook connection is closed after each test, and
// helpers that build and inspect logbook files directly with SQLite.
#pragma once

#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "support/TestEnvironment.h"
#include "Platform/ui/AlertView.h"
#include "database/BuddyData.h"
#include "database/DivesData.h"
#include "Platform/foundation/Bundle.h"
#include "database/LogbookDB.h"
#include "database/LogbookDBUpdate.h"
#include "database/PersonalData.h"

namespace benthar::test {

inline std::string readTextFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs `sql` (any number of statements) on the file at `path`, creating it when missing.
inline void execOnFile(const std::filesystem::path& path, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* message = nullptr;
  int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
  std::string text = message ? message : "";
  sqlite3_free(message);
  sqlite3_close(db);
  ASSERT_EQ(rc, SQLITE_OK) << text << "\n" << sql;
}

// The rows of a query on an open connection, every value as text ("NULL" for NULL).
inline std::vector<std::vector<std::string>> queryRows(sqlite3* db, const std::string& sql) {
  std::vector<std::vector<std::string>> rows;
  sqlite3_stmt* stmt = nullptr;
  EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr), SQLITE_OK) << sql << ": " << sqlite3_errmsg(db);
  while (stmt && sqlite3_step(stmt) == SQLITE_ROW) {
    std::vector<std::string> row;
    for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
      const unsigned char* t = sqlite3_column_text(stmt, i);
      row.push_back(t ? reinterpret_cast<const char*>(t) : "NULL");
    }
    rows.push_back(row);
  }
  sqlite3_finalize(stmt);
  return rows;
}

inline std::vector<std::vector<std::string>> queryFile(const std::filesystem::path& path, const std::string& sql) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    ADD_FAILURE() << "cannot open " << path;
    return {};
  }
  auto rows = queryRows(db, sql);
  sqlite3_close(db);
  return rows;
}

// The single value of a query, or "NULL", or "<no row>".
inline std::string queryValue(const std::filesystem::path& path, const std::string& sql) {
  auto rows = queryFile(path, sql);
  if (rows.empty() || rows[0].empty()) return "<no row>";
  return rows[0][0];
}

inline std::string queryValue(sqlite3* db, const std::string& sql) {
  auto rows = queryRows(db, sql);
  if (rows.empty() || rows[0].empty()) return "<no row>";
  return rows[0][0];
}

// Table name -> column names in table order, of every table of the file.
inline std::map<std::string, std::vector<std::string>> tableColumns(const std::filesystem::path& path) {
  std::map<std::string, std::vector<std::string>> result;
  for (const auto& table : queryFile(path, "SELECT name FROM sqlite_master WHERE type='table' ORDER BY name"))
    for (const auto& column : queryFile(path, "SELECT name FROM pragma_table_info('" + table[0] + "')"))
      result[table[0]].push_back(column[0]);
  return result;
}

// The schema and every row of every table, as text: equal dumps mean equal files.
inline std::string dumpFile(const std::filesystem::path& path) {
  std::string dump;
  for (const auto& table : queryFile(path, "SELECT name, sql FROM sqlite_master WHERE type='table' ORDER BY name")) {
    dump += table[1] + "\n";
    for (const auto& row : queryFile(path, "SELECT * FROM \"" + table[0] + "\"")) {
      for (const auto& value : row) dump += value + "|";
      dump += "\n";
    }
  }
  return dump;
}

inline std::filesystem::path templateLogbook() {
  auto p = LogbookDB::templateLogbookPath();
  EXPECT_TRUE(p.has_value()) << "the template logbook is not among the resources";
  return p.value_or("");
}

inline std::filesystem::path oldLogbookFixture() { return fixturePath("Classes/database/Logbook-4.0.0.5.sql"); }

// Makes a logbook of version 4.0.0.5 (with one dive, site, city, country, owner) at `path`.
inline void makeOldLogbook(const std::filesystem::path& path) {
  std::filesystem::remove(path);
  execOnFile(path, readTextFile(oldLogbookFixture()));
}

// The 4.0.0.5 fixture taken through the first step of the shipped script only.
inline void makeLogbookOfVersion4_1(const std::filesystem::path& path) {
  makeOldLogbook(path);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  LogbookDBUpdate update;
  auto script = foundation::Bundle::main().pathForResource("LogbookDBUpdate", "xml");
  ASSERT_TRUE(script.has_value());
  EXPECT_EQ(update.updateDB(db, *script, "4.0.0.5", "4.1", nullptr), "4.1");
  sqlite3_close(db);
}

// Copies the template to `path`.
inline void makeCurrentLogbook(const std::filesystem::path& path) {
  std::filesystem::remove(path);
  std::filesystem::copy_file(templateLogbook(), path);
}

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

class LogbookTest : public BentharTest {
protected:
  // An alert that a logbook could not be opened holds further openings back until answered;
  // each test starts and ends without one.
  void SetUp() override {
    BentharTest::SetUp();
    ui::ModalChoice::clearPresentedForTesting();
  }
  void TearDown() override {
    ui::ModalChoice::clearPresentedForTesting();
    DivesData::finalizeStatements();
    BuddyData::finalizeStatements();
    PersonalData::finalizeStatements();
    LogbookDB::closeDB();
    LogbookDB::setUpdateScriptPathForTesting(std::nullopt);
    BentharTest::TearDown();
  }
  std::filesystem::path activePath() const { return LogbookDB::activeLogbookPath(); }
  std::filesystem::path documents() const { return foundation::Paths::documents(); }
  // The names in the documents folder, sorted.
  std::vector<std::string> documentNames() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(documents())) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
};

}  // namespace benthar::test
