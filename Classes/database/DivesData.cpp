#include "database/DivesData.h"

#include <array>
#include <string_view>

#include "database/BNDateFormatter.h"
#include "database/SQLStatement.h"

DivesData::DivesData() : LogbookDB("Logbook") {}

DivesData& DivesData::sharedLogbook() {
  // Never destroyed: screens and queues may reach it until the process ends.
  static DivesData* instance = new DivesData();
  return *instance;
}

StatementCache& DivesData::statementCache() {
  static StatementCache* cache = new StatementCache();
  return *cache;
}

void DivesData::finalizeStatements() { statementCache().finalizeStatements(); }

void DivesData::reloadData() { diveList_.reset(); }

// --- Repairs of values older versions wrote in a 12-hour form --------------------------------

namespace {

// Rewrites, row by row, the values of `selectSQL` (ID, text) that `parser` reads, as
// `write` of the parsed moment, through `updateSQL` (text, ID). Rows that do not parse stay.
bool rewriteParsedValues(sqlite3* db, const std::string& selectSQL, const std::string& updateSQL,
                         BNDateFormatter& parser, std::string (*write)(foundation::Date)) {
  SQLStatement select(db, selectSQL);
  SQLStatement update(db, updateSQL);
  if (!select || !update) return false;
  std::vector<std::pair<int64_t, std::string>> rewrites;
  while (select.stepRow()) {
    if (auto moment = parser.dateFromString(select.columnString(1)))
      rewrites.emplace_back(select.columnInt64(0), write(*moment));
  }
  bool allWritten = true;
  for (const auto& [id, text] : rewrites) {
    update.bindText(1, text);
    update.bindInt64(2, id);
    if (!update.stepDone()) allWritten = false;
    update.reset();
  }
  return allWritten;
}

std::string writeEntryTime(foundation::Date d) { return LogbookDB::gmtTimeStringForDate(d); }
std::string writeTimeStamp(foundation::Date d) { return LogbookDB::timeStampStringForDate(d); }

}  // namespace

bool DivesData::fixEntrytimes() {
  sqlite3* db = commonLogbookDatabaseHandle();
  if (!db) return false;
  return rewriteParsedValues(db, "SELECT ID, Entrytime FROM Logbook where length(Entrytime) > 5",
                             "UPDATE Logbook SET Entrytime=? WHERE ID=?", badGmtTimeIOFormatter(), writeEntryTime);
}

bool DivesData::fixTimeStamps() {
  sqlite3* db = commonLogbookDatabaseHandle();
  if (!db) return false;
  // The tables older versions stamped in the 12-hour form; fixed names, spliced into the SQL.
  static constexpr std::array<std::string_view, 9> kTables = {"Brevets", "Divetype", "Equipment", "Logbook", "Personal",
                                                              "Buddy",   "Place",    "City",      "Country"};
  for (std::string_view name : kTables) {
    const std::string table(name);
    if (!rewriteParsedValues(db,
                             "SELECT ID, Updated FROM " + table + " where Updated is not NULL AND length(Updated) > 19",
                             "UPDATE " + table + " SET Updated=? WHERE ID=?", badTimeStampFormatter(), writeTimeStamp))
      return false;
  }
  return true;
}
