// The field completion queries of DivesData: the distinct values already used in one column
// that begin with the typed text, ignoring case.
#include "database/DivesData.h"

#include "database/SQLStatement.h"
#include "Platform/foundation/Locale.h"

namespace {

// Case is folded once, in this program, for both sides of the comparison: the SQL function
// lower() folds only ASCII letters and would never match "é" against "É". The values come
// distinct and in the column's byte order from SQL; the program keeps those whose folded text
// begins with the folded prefix (folded texts are compared code point by code point, whatever
// their lengths in bytes).
std::optional<std::vector<std::string>> valuesStartingWith(const char* table, const char* column,
                                                           const std::string& prefix) {
  sqlite3* db = LogbookDB::commonLogbookDatabaseHandle();
  if (!db) return std::nullopt;
  // Fixed table and column names, spliced into the SQL; the typed text is never part of it.
  const std::string c(column);
  SQLStatement rows(db, "SELECT " + c + " FROM " + table + " WHERE " + c + " IS NOT NULL AND " + c +
                            " <> '' GROUP BY " + c + " ORDER BY " + c + " ASC");
  if (!rows) return std::nullopt;
  const std::string folded = foundation::foldCase(prefix);
  std::vector<std::string> values;
  while (rows.stepRow()) {
    std::string value = rows.columnString(0);
    if (value.empty()) continue;
    if (foundation::foldCase(value).starts_with(folded)) values.push_back(std::move(value));
  }
  return values;
}

}  // namespace

std::optional<std::vector<std::string>> DivesData::diveComputersStartingWithString(const std::string& text) {
  return valuesStartingWith("Logbook", "Computer", text);
}
std::optional<std::vector<std::string>> DivesData::altitudesStartingWithString(const std::string& text) {
  return valuesStartingWith("Logbook", "Altitude", text);
}
std::optional<std::vector<std::string>> DivesData::weatherStartingWithString(const std::string& text) {
  return valuesStartingWith("Logbook", "Weather", text);
}
std::optional<std::vector<std::string>> DivesData::diveSuitStartingWithString(const std::string& text) {
  return valuesStartingWith("Logbook", "Divesuit", text);
}
std::optional<std::vector<std::string>> DivesData::uwCurrentStartingWithString(const std::string& text) {
  return valuesStartingWith("Logbook", "UWCurrent", text);
}
std::optional<std::vector<std::string>> DivesData::surfaceConditionsStartingWithString(const std::string& text) {
  return valuesStartingWith("Logbook", "Surface", text);
}
std::optional<std::vector<std::string>> DivesData::diveBoatStartingWithString(const std::string& text) {
  return valuesStartingWith("Logbook", "Boat", text);
}
std::optional<std::vector<std::string>> DivesData::divemasterStartingWithString(const std::string& text) {
  return valuesStartingWith("Logbook", "Divemaster", text);
}
std::optional<std::vector<std::string>> DivesData::diveSiteAltitudesStartingWithString(const std::string& text) {
  return valuesStartingWith("Place", "Altitude", text);
}
std::optional<std::vector<std::string>> DivesData::diveSiteDifficultiesStartingWithString(const std::string& text) {
  return valuesStartingWith("Place", "Difficulty", text);
}
std::optional<std::vector<std::string>> DivesData::diveSiteWaterNamesStartingWithString(const std::string& text) {
  return valuesStartingWith("Place", "WaterName", text);
}
