// LogbookDBUpdate: runs the update script, an XML chain of steps from one schema version to the
// next, on an open logbook. Steps run in file order, each when it starts at the version reached
// so far and leads no further than the desired version; each SQL element holds one statement.
// The whole run is one transaction: when any statement fails, the file is left as it was.
#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <optional>
#include <string>

#include "Platform/foundation/XMLParser.h"

class LogbookDBUpdate : public foundation::XMLParserDelegate {
public:
  // The version reached, or nothing when a statement failed, the script is no update script
  // or cannot be parsed. `error`, when given, receives the parser's complaint (or is cleared).
  std::optional<std::string> updateDB(sqlite3* db, const std::filesystem::path& xmlFile, const std::string& fromVersion,
                                      const std::string& toVersion, std::string* error);

  const std::string& startingVersion() const { return startingVersion_; }
  const std::string& desiredFinalVersion() const { return desiredFinalVersion_; }
  const std::string& currentVersion() const { return currentVersion_; }
  bool success() const { return success_; }
  // The SQLite result code (extended) that ended the last run: of the failing statement, or of
  // opening or committing its transaction; SQLITE_OK when it succeeded or the script was at fault.
  int failureCode() const { return failureCode_; }

  // XMLParserDelegate
  void didStartElement(foundation::XMLParser& parser, const std::string& name,
                       const std::map<std::string, std::string>& attributes) override;
  void didEndElement(foundation::XMLParser& parser, const std::string& name) override;
  void foundCharacters(foundation::XMLParser& parser, const std::string& text) override;

private:
  void runCollectedStatement();

  std::string startingVersion_;
  std::string desiredFinalVersion_;
  std::string currentVersion_;
  sqlite3* updateDatabase_ = nullptr;  // not owned
  bool success_ = false;
  int failureCode_ = SQLITE_OK;
  std::optional<std::string> currentFromVersion_, currentToVersion_, currentAppVersion_, currentUpdateDate_;
  std::optional<std::string> currentStringValue_;
  bool processCurrentUpdateBlock_ = false;
};
