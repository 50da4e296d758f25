#include "database/LogbookDBUpdate.h"

#include "Platform/foundation/Log.h"
#include "database/NumericStringOrder.h"
#include "database/SQLStatement.h"

namespace {

std::optional<std::string> attribute(const std::map<std::string, std::string>& attributes, const char* name) {
  auto it = attributes.find(name);
  if (it == attributes.end()) return std::nullopt;
  return it->second;
}

// A savepoint rather than BEGIN, so that an update inside a caller's transaction nests in it.
bool execute(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// Undoes the run. A failed write (a full disk) may have ended the transaction already; then
// there is nothing left to undo and the statements below fail harmlessly.
void rollBack(sqlite3* db, bool outermost) {
  if (outermost) {
    if (!sqlite3_get_autocommit(db)) execute(db, "ROLLBACK");
    return;
  }
  execute(db, "ROLLBACK TO LogbookDBUpdate");
  execute(db, "RELEASE LogbookDBUpdate");
}

}  // namespace

std::optional<std::string> LogbookDBUpdate::updateDB(sqlite3* db, const std::filesystem::path& xmlFile,
                                                     const std::string& fromVersion, const std::string& toVersion,
                                                     std::string* error) {
  success_ = false;
  failureCode_ = SQLITE_OK;
  currentFromVersion_ = currentToVersion_ = currentAppVersion_ = currentUpdateDate_ = std::nullopt;
  currentStringValue_.reset();
  processCurrentUpdateBlock_ = false;
  startingVersion_ = currentVersion_ = fromVersion;
  desiredFinalVersion_ = toVersion;
  updateDatabase_ = db;
  if (error) error->clear();

  std::optional<foundation::XMLParser> parser = foundation::XMLParser::fromFile(xmlFile);
  if (!parser) {
    if (error) *error = "Parsing UpdateDB file failed: cannot read " + xmlFile.string();
    return std::nullopt;
  }
  if (!db) return std::nullopt;
  // Outside a caller's transaction the savepoint is the transaction, and a failure rolls it
  // back whole: nothing is written then, not even the file's change counter.
  const bool outermost = sqlite3_get_autocommit(db) != 0;
  if (!execute(db, "SAVEPOINT LogbookDBUpdate")) {
    failureCode_ = sqlite3_extended_errcode(db);
    return std::nullopt;
  }

  parser->setDelegate(this);
  const bool parsed = parser->parse();
  if (parsed && success_) {
    if (execute(db, "RELEASE LogbookDBUpdate")) return currentVersion_;
    failureCode_ = sqlite3_extended_errcode(db);
    BN_LOG_ERROR("Committing the logbook update failed: %s", sqlite3_errmsg(db));
  }
  rollBack(db, outermost);
  if (!parsed && error && !parser->errorDescription().empty())
    *error = "Parsing UpdateDB file failed: " + parser->errorDescription();
  return std::nullopt;
}

void LogbookDBUpdate::didStartElement(foundation::XMLParser&, const std::string& name,
                                      const std::map<std::string, std::string>& attributes) {
  if (name == "DBUpdate") {
    success_ = true;
  } else if (name == "Update") {
    currentFromVersion_ = attribute(attributes, "FromVersion");
    currentToVersion_ = attribute(attributes, "ToVersion");
    currentAppVersion_ = attribute(attributes, "AppVersion");
    currentUpdateDate_ = attribute(attributes, "Date");
    processCurrentUpdateBlock_ = currentFromVersion_ && *currentFromVersion_ == currentVersion_ && currentToVersion_ &&
                                 compareNumericStrings(*currentToVersion_, desiredFinalVersion_) <= 0;
  } else if (name == "SQL") {
    if (success_ && processCurrentUpdateBlock_ && !currentStringValue_) {
      currentStringValue_.emplace();
      currentStringValue_->reserve(50);
    }
  }
}

void LogbookDBUpdate::foundCharacters(foundation::XMLParser&, const std::string& text) {
  if (currentStringValue_) currentStringValue_->append(text);
}

void LogbookDBUpdate::didEndElement(foundation::XMLParser&, const std::string& name) {
  if (name == "Update") {
    if (success_ && processCurrentUpdateBlock_) currentVersion_ = *currentToVersion_;
    currentFromVersion_ = currentToVersion_ = currentAppVersion_ = currentUpdateDate_ = std::nullopt;
    processCurrentUpdateBlock_ = false;
  } else if (name == "SQL") {
    if (success_ && processCurrentUpdateBlock_ && currentStringValue_) runCollectedStatement();
    currentStringValue_.reset();
  }
}

void LogbookDBUpdate::runCollectedStatement() {
  // Only the first statement of the text runs, stepped once: one statement per SQL element.
  SQLStatement statement(updateDatabase_, *currentStringValue_);
  const int rc = statement ? statement.step() : sqlite3_extended_errcode(updateDatabase_);
  if (rc != SQLITE_DONE) {
    failureCode_ = statement ? sqlite3_extended_errcode(updateDatabase_) : rc;
    BN_LOG_ERROR("Update statement from version %s failed: %s", currentVersion_.c_str(), sqlite3_errmsg(updateDatabase_));
    success_ = false;
  }
}
