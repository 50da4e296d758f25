#include "database/LogbookSchemaCompletion.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "Platform/foundation/Log.h"
#include "database/DatabaseHandle.h"
#include "database/LogbookDB.h"
#include "database/SQLStatement.h"

namespace {

std::string quotedIdentifier(const std::string& name) {
  std::string quoted = "\"";
  for (char c : name) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

struct TemplateColumn {
  std::string name;
  std::string declaration;  // type and default, as the template declares them
};

struct TemplateTable {
  std::string name;
  std::string createSQL;
  std::vector<TemplateColumn> columns;
};

// The tables and columns of the template, in its order; nothing when it cannot be read.
std::optional<std::vector<TemplateTable>> readTemplateSchema(sqlite3* templateDB) {
  std::vector<TemplateTable> tables;
  SQLStatement list(templateDB,
                    "SELECT name, sql FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite%' ORDER BY rowid");
  SQLStatement columns(templateDB, "SELECT name, type, dflt_value FROM pragma_table_info(?)");
  if (!list || !columns) return std::nullopt;
  while (list.stepRow()) tables.push_back({list.columnString(0), list.columnString(1), {}});
  for (TemplateTable& table : tables) {
    columns.bindText(1, table.name);
    while (columns.stepRow()) {
      std::string declaration = columns.columnString(1);
      if (auto value = columns.columnText(2)) declaration += " DEFAULT " + *value;
      table.columns.push_back({columns.columnString(0), declaration});
    }
    columns.reset();
  }
  return tables;
}

std::vector<std::string> columnNames(sqlite3* db, const std::string& table, int* code) {
  std::vector<std::string> names;
  SQLStatement columns(db, "SELECT name FROM pragma_table_info(?)");
  if (!columns) {
    *code = sqlite3_extended_errcode(db);
    return names;
  }
  columns.bindText(1, table);
  int rc;
  while ((rc = columns.step()) == SQLITE_ROW) names.push_back(columns.columnString(0));
  if (rc != SQLITE_DONE) *code = sqlite3_extended_errcode(db);
  return names;
}

bool runStatement(sqlite3* db, const std::string& sql, int* code) {
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK) return true;
  *code = sqlite3_extended_errcode(db);
  BN_LOG_ERROR("Update statement failed: %s (%s)", sqlite3_errmsg(db), sql.c_str());
  return false;
}

}  // namespace

bool completeSchemaFromTemplate(sqlite3* db, int* code) {
  auto templatePath = LogbookDB::templateLogbookPath();
  sqlite3* raw = nullptr;
  if (!templatePath || sqlite3_open_v2(templatePath->c_str(), &raw, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(raw);
    BN_LOG_ERROR("The template logbook cannot be read to update a logbook.");
    *code = SQLITE_CANTOPEN;
    return false;
  }
  DatabaseHandle templateDB(raw);
  auto tables = readTemplateSchema(templateDB.get());
  if (!tables) {
    BN_LOG_ERROR("The template logbook cannot be read to update a logbook: %s", sqlite3_errmsg(templateDB.get()));
    *code = SQLITE_CANTOPEN;
    return false;
  }

  for (const TemplateTable& table : *tables) {
    *code = SQLITE_OK;
    std::vector<std::string> present = columnNames(db, table.name, code);
    if (*code != SQLITE_OK) return false;
    if (present.empty()) {
      if (!runStatement(db, table.createSQL, code)) return false;
      continue;
    }
    for (const TemplateColumn& column : table.columns) {
      if (std::find(present.begin(), present.end(), column.name) != present.end()) continue;
      if (!runStatement(db,
                        "ALTER TABLE " + quotedIdentifier(table.name) + " ADD COLUMN " + quotedIdentifier(column.name) +
                            " " + column.declaration,
                        code))
        return false;
      if (table.name != "DBInfo") continue;
      SQLStatement fresh(templateDB.get(), "SELECT " + quotedIdentifier(column.name) + " FROM DBInfo WHERE ROWID=1");
      SQLStatement fill(db, "UPDATE DBInfo SET " + quotedIdentifier(column.name) + "=? WHERE ROWID=1");
      if (!fill) {
        *code = sqlite3_extended_errcode(db);
        return false;
      }
      if (fresh && fresh.stepRow()) sqlite3_bind_value(fill.get(), 1, sqlite3_column_value(fresh.get(), 0));
      if (!fill.stepDone()) {
        *code = sqlite3_extended_errcode(db);
        return false;
      }
    }
  }

  SQLStatement version(db, "UPDATE DBInfo SET DBVersion=?1 WHERE ROWID=1 AND DBVersion IS NOT ?1");
  if (!version) {
    *code = sqlite3_extended_errcode(db);
    return false;
  }
  version.bindText(1, std::string(LogbookDB::kCurrentDBVersion));
  if (!version.stepDone()) {
    *code = sqlite3_extended_errcode(db);
    return false;
  }
  *code = SQLITE_OK;
  return true;
}

