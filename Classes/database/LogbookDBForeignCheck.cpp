// The check of logbook files that come from elsewhere (another device, the desktop program, a
// cloud document) before anything reads or takes them over. Such a file is opened read-only with
// the guards that keep its schema from running anything: no triggers, no views, no functions
// from the schema, and no writes to the schema tables.
#include <algorithm>
#include <array>
#include <cctype>
#include <set>
#include <string_view>

#include "database/LogbookDB.h"
#include "database/NumericStringOrder.h"
#include "database/SQLStatement.h"

namespace {

// The tables of the template. DeletedRecords came with 4.1; files below the current version may
// lack it until the update makes it.
constexpr std::array<std::string_view, 15> kRequiredTables = {
    "Logbook", "Tank", "Divetype", "Equipment", "Trip",     "Pictures", "Userdefined", "Place",
    "City",    "Country", "Buddy", "Shop",      "Personal", "Brevets",  "DBInfo"};
constexpr std::string_view kDeletedRecordsTable = "DeletedRecords";
constexpr std::string_view kDeletedRecordsSince = "4.1.1";

bool refuse(std::string* reason, std::string text) {
  if (reason) *reason = std::move(text);
  return false;
}

bool applyGuards(sqlite3* db, std::string* reason) {
  int on = -1;
  if (sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, &on) != SQLITE_OK || on != 1)
    return refuse(reason, "The defensive mode could not be set.");
  int triggers = -1;
  if (sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, &triggers) != SQLITE_OK || triggers != 0)
    return refuse(reason, "Triggers could not be disabled.");
  int views = -1;
  if (sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, &views) != SQLITE_OK || views != 0)
    return refuse(reason, "Views could not be disabled.");
  int trusted = -1;
  if (sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, &trusted) != SQLITE_OK || trusted != 0)
    return refuse(reason, "The schema could not be marked untrusted.");
  if (sqlite3_exec(db, "PRAGMA trusted_schema=OFF", nullptr, nullptr, nullptr) != SQLITE_OK)
    return refuse(reason, std::string("The schema could not be marked untrusted: ") + sqlite3_errmsg(db));
  return true;
}

// The check reads every page of the file; with the cache of a logbook connection the reads that
// follow it find much of the file there.
bool beginReading(sqlite3* db, std::string* reason) {
  if (sqlite3_exec(db, LogbookDB::cacheSizePragma(), nullptr, nullptr, nullptr) != SQLITE_OK ||
      sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK)
    return refuse(reason, std::string("The file cannot be read as a logbook: ") + sqlite3_errmsg(db));
  return true;
}

bool checkIntegrity(sqlite3* db, std::string* reason) {
  SQLStatement check(db, "PRAGMA integrity_check");
  if (!check) return refuse(reason, std::string("The file cannot be read as a logbook: ") + sqlite3_errmsg(db));
  int rc = check.step();
  if (rc != SQLITE_ROW) return refuse(reason, std::string("The file cannot be read as a logbook: ") + sqlite3_errmsg(db));
  std::string answer = check.columnString(0);
  if (answer != "ok" || check.step() != SQLITE_DONE) return refuse(reason, "The file is damaged: " + answer);
  return true;
}

bool checkSchema(sqlite3* db, std::string* reason) {
  std::set<std::string, std::less<>> tables;
  {
    SQLStatement objects(db, "SELECT type, name, ifnull(sql, '') FROM sqlite_schema");
    if (!objects) return refuse(reason, std::string("The schema cannot be read: ") + sqlite3_errmsg(db));
    int rc;
    while ((rc = objects.step()) == SQLITE_ROW) {
      const std::string type = objects.columnString(0);
      const std::string name = objects.columnString(1);
      if (type == "trigger") return refuse(reason, "The file holds a trigger (" + name + ").");
      if (type == "view") return refuse(reason, "The file holds a view (" + name + ").");
      if (type == "table") {
        std::string sql = objects.columnString(2);
        // The text as stored begins "CREATE VIRTUAL TABLE" in whatever case it was written.
        std::string head;
        for (char c : sql.substr(0, 32)) head += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
        std::string folded;
        for (char c : head)
          if (c != ' ' && c != '\t' && c != '\n' && c != '\r') folded += c;
        if (folded.rfind("CREATEVIRTUALTABLE", 0) == 0)
          return refuse(reason, "The file holds a virtual table (" + name + ").");
        tables.insert(name);
      }
    }
    if (rc != SQLITE_DONE) return refuse(reason, std::string("The schema cannot be read: ") + sqlite3_errmsg(db));
  }
  auto hasTable = [&tables](std::string_view name) {
    for (const std::string& table : tables)
      if (table.size() == name.size() &&
          std::equal(table.begin(), table.end(), name.begin(), [](char a, char b) {
            return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
          }))
        return true;
    return false;
  };
  for (std::string_view table : kRequiredTables)
    if (!hasTable(table)) return refuse(reason, "The file lacks the table " + std::string(table) + ".");
  if (!hasTable(kDeletedRecordsTable)) {
    SQLStatement version(db, "SELECT DBVersion FROM DBInfo WHERE ROWID=1");
    std::optional<std::string> text;
    if (version && version.stepRow()) text = version.columnText(0);
    if (!text || compareNumericStrings(*text, kDeletedRecordsSince) >= 0)
      return refuse(reason, "The file lacks the table DeletedRecords.");
  }
  return true;
}

}  // namespace

DatabaseHandle LogbookDB::openSafeForeignLogbookAtPath(const std::filesystem::path& path, std::string* reason,
                                                        bool* unavailable) {
  if (unavailable) *unavailable = false;
  if (path.empty()) {
    refuse(reason, "No file was named.");
    return nullptr;
  }
  sqlite3* raw = nullptr;
  // Read-only and never created: a path without a file stays without one.
  int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
  DatabaseHandle db(raw);
  if (rc != SQLITE_OK) {
    refuse(reason, std::string("The file cannot be opened: ") + (raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc)));
    if (unavailable) *unavailable = isUnavailableResultCode(raw ? sqlite3_extended_errcode(raw) : rc);
    return nullptr;
  }
  // The check and every read after it see one state of the file, under one shared lock: no
  // other program's write falls between them, and no read locks the file and looks at its
  // header again on its own.
  if (!applyGuards(db.get(), reason) || !beginReading(db.get(), reason) || !checkIntegrity(db.get(), reason) ||
      !checkSchema(db.get(), reason)) {
    // Another program's lock or a failing read says nothing about what the file holds.
    if (unavailable) *unavailable = isUnavailableResultCode(sqlite3_extended_errcode(db.get()));
    return nullptr;
  }
  return db;
}

bool LogbookDB::isSafeForeignLogbookAtPath(const std::filesystem::path& path, std::string* reason, bool* unavailable) {
  return openSafeForeignLogbookAtPath(path, reason, unavailable) != nullptr;
}
