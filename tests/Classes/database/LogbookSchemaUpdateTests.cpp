// Every version the version test accepts below the current one arrives at the template's
// schema, whichever steps of the update script its version text matches.
#include "database/LogbookDB.h"

#include <gtest/gtest.h>

#include <functional>

#include "Classes/database/LogbookTestSupport.h"
#include "Platform/foundation/Log.h"

using namespace benthar::test;

namespace {

std::map<std::string, std::vector<std::string>> sortedColumns(std::map<std::string, std::vector<std::string>> tables) {
  for (auto& [name, columns] : tables) std::sort(columns.begin(), columns.end());
  return tables;
}

// The schema of 4.1: the deleted-record log and the last-synchronisation time.
constexpr const char* kTo4_1 =
    "CREATE TABLE DeletedRecords (ID INTEGER PRIMARY KEY, UUID TEXT UNIQUE, Updated TEXT);"
    "ALTER TABLE DBInfo ADD COLUMN LastChange TEXT;";

}  // namespace

TEST_F(LogbookTest, EveryAcceptedVersionIsBroughtToTheTemplatesSchema) {
  struct Case {
    const char* version;
    const char* schemaChanges;  // run on the 4.0.0.5 fixture: what this version's files hold
  };
  const std::vector<Case> cases = {
      {"4.0.0.5", ""},
      {"4.0.9", ""},
      {"4.0.9.1", "CREATE TABLE DeletedRecords (ID INTEGER PRIMARY KEY, UUID TEXT UNIQUE, Updated TEXT);"},
      {"4.1", kTo4_1},
      {"4.1.0", kTo4_1},
      {"4.1.0.9",
       "CREATE TABLE DeletedRecords (ID INTEGER PRIMARY KEY, UUID TEXT UNIQUE, Updated TEXT);"
       "ALTER TABLE DBInfo ADD COLUMN LastChange TEXT;"
       "ALTER TABLE Equipment ADD COLUMN O2ServiceDate TEXT;"
       "ALTER TABLE Place ADD COLUMN WaterName TEXT;"
       "ALTER TABLE DBInfo ADD COLUMN DivetimeOffset REAL;"
       "UPDATE DBInfo SET DivetimeOffset=90;"},
  };
  const auto expected = sortedColumns(tableColumns(templateLogbook()));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    const auto path = documents() / (std::string(c.version) + ".sql");
    makeOldLogbook(path);
    execOnFile(path, std::string(c.schemaChanges) + "UPDATE DBInfo SET DBVersion='" + c.version + "'");
    const auto before = queryFile(path, "SELECT * FROM Logbook");

    ASSERT_TRUE(LogbookDB::isValidDatabaseForFileAtPath(path));
    EXPECT_EQ(sortedColumns(tableColumns(path)), expected);
    EXPECT_EQ(queryValue(path, "SELECT DBVersion FROM DBInfo"), LogbookDB::kCurrentDBVersion);
    EXPECT_EQ(queryFile(path, "SELECT * FROM Logbook"), before) << "the dives are kept as they were";
    EXPECT_EQ(queryValue(path, "SELECT UUID FROM DBInfo"), "5D0C1A52-7F43-4E2B-9A71-0C2B8E1F4A66");
    // A new offset starts at 0, as in a fresh logbook; one the file had is kept.
    EXPECT_EQ(queryValue(path, "SELECT DivetimeOffset FROM DBInfo"), std::string(c.version) == "4.1.0.9" ? "90.0" : "0.0");
    EXPECT_EQ(queryValue(path, "SELECT LastChange FROM DBInfo"), "NULL");
    // The deleted-record log works as the template's does: one entry per UUID.
    execOnFile(path, "INSERT OR IGNORE INTO DeletedRecords (UUID, Updated) VALUES ('U', '1'), ('U', '2')");
    EXPECT_EQ(queryValue(path, "SELECT count(*) FROM DeletedRecords"), "1");

    const std::string once = readTextFile(path);
    EXPECT_TRUE(LogbookDB::isValidDatabaseForFileAtPath(path));
    EXPECT_EQ(readTextFile(path), once) << "a second vetting writes nothing";
  }
}

TEST_F(LogbookTest, AColumnThatCannotBeAddedFailsTheWholeUpdate) {
  // A table of the template's name that is something else: the update fails and leaves the
  // file exactly as it was.
  const auto path = documents() / "odd.sql";
  makeOldLogbook(path);
  execOnFile(path, "DROP TABLE Equipment; CREATE VIEW Equipment AS SELECT 1 AS ID; UPDATE DBInfo SET DBVersion='4.0.9'");
  const std::string bytes = readTextFile(path);
  foundation::setLogToStderr(false);
  EXPECT_FALSE(LogbookDB::isValidDatabaseForFileAtPath(path));
  foundation::setLogToStderr(true);
  EXPECT_EQ(readTextFile(path), bytes);
}
