#include "database/LogbookDB.h"

#include <gtest/gtest.h>

#include <functional>

#include "Platform/foundation/FileManager.h"
#include "Platform/foundation/Log.h"
#include "Platform/foundation/UUID.h"
#include "database/LogbookDBUpdate.h"
#include "database/SQLStatement.h"
#include "Classes/database/LogbookTestSupport.h"
#include "Platform/foundation/Bundle.h"

using namespace benthar::test;

namespace {

// Captures the error reports of a test.
class LogCapture {
public:
  LogCapture() {
    foundation::setLogToStderr(false);
    foundation::setLogSink([this](const foundation::LogRecord& r) {
      if (r.level == foundation::LogLevel::Error) errors.push_back(r.message);
    });
  }
  ~LogCapture() {
    foundation::setLogSink(nullptr);
    foundation::setLogToStderr(true);
  }
  bool contains(const std::string& text) const {
    return std::any_of(errors.begin(), errors.end(), [&](const std::string& e) { return e.find(text) != std::string::npos; });
  }
  std::vector<std::string> errors;
};

const char* kTemplateColumnsNote = "the template's tables and columns are the logbook schema";

}  // namespace

TEST_F(LogbookTest, TemplateHoldsExactlyTheLogbookTablesAndColumns) {
  const std::map<std::string, std::vector<std::string>> expected = {
      {"Logbook", {"ID", "Number", "Divedate", "Entrytime", "Depth", "Divetime", "Place", "PlaceID", "City", "CityID",
                   "Country", "CountryID", "Buddy", "BuddyIDs", "Deco", "Rep", "Surfint", "Computer", "Altitude",
                   "Watertemp", "Airtemp", "Gas", "Decostops", "PresS", "PresE", "PresW", "Tanktype", "Tanksize",
                   "Divetype", "Visibility", "Water", "Entry", "Weather", "Divesuit", "Weight", "UWCurrent", "Surface",
                   "UsedEquip", "Comments", "DepthAvg", "Signature", "VisHor", "VisVer", "Rating", "Boat", "Divemaster",
                   "RepNumber", "DblTank", "PGStart", "PGEnd", "O2", "He", "SupplyType", "CNS", "MinPPO2", "MaxPPO2",
                   "ShopID", "TripID", "ProfileInt", "Profile", "Profile2", "Profile3", "Profile4", "Profile5", "UUID",
                   "Updated"}},
      {"Tank", {"ID", "LogID", "TankID", "SortOrd", "Tanktype", "Tanksize", "PresS", "PresE", "PresW", "O2", "He",
                "DblTank", "SupplyType", "MinPPO2", "MaxPPO2", "UUID", "Updated"}},
      {"Divetype", {"ID", "Typename", "SortOrd", "UUID", "Updated"}},
      {"Equipment", {"ID", "Object", "Manufacturer", "Serial", "Price", "Warranty", "Shop", "DateP", "DateR", "DateRN",
                     "Comments", "Photo", "PhotoPath", "O2ServiceDate", "Inactive", "Weight", "UUID", "Updated"}},
      {"Trip", {"ID", "TripName", "Rating", "ShopID", "CityID", "CountryID", "StartDate", "EndDate", "BuddyIDs",
                "Comments", "Photo", "PhotoPath", "UUID", "Updated"}},
      {"Pictures", {"ID", "LogID", "Path", "Description", "Graphic", "UUID", "Updated"}},
      {"Userdefined", {"ID", "LogID", "Field1", "Field2", "Field3", "Field4", "Field5", "Field6", "Field7", "Field8",
                       "Field9", "Field10", "UUID", "Updated"}},
      {"Place", {"ID", "CountryID", "Place", "Rating", "MaxDepth", "Lat", "Lon", "MapPath", "Map", "Comments", "Water",
                 "Altitude", "WaterName", "Difficulty", "UUID", "Updated"}},
      {"City", {"ID", "CountryID", "City", "Type", "MapPath", "Map", "Comments", "UUID", "Updated"}},
      {"Country", {"ID", "LogID", "Country", "Gmt", "Currency", "CurFactor", "FlagPath", "FlagPic", "Comments", "UUID",
                   "Updated"}},
      {"Buddy", {"ID", "FirstName", "LastName", "Street", "Address2", "Zip", "City", "State", "Country", "Phone",
                 "Mobile", "Fax", "Email", "Birthdate", "Comments", "URL", "LinkID", "Photo", "PhotoPath", "UUID",
                 "Updated"}},
      {"Shop", {"ID", "ShopName", "Street", "Address2", "Zip", "City", "State", "Country", "Phone", "Mobile", "Fax",
                "Email", "URL", "Comments", "ShopType", "Rating", "Photo", "PhotoPath", "UUID", "Updated"}},
      {"Personal", {"ID", "FirstName", "LastName", "Street", "Zip", "City", "State", "Country", "Phone", "Mobile", "Fax",
                    "Email", "Birthdate", "LastMediCheck", "Bloodgroup", "EmergContact", "Comments", "URL", "Photo",
                    "PhotoPath", "UUID", "Updated"}},
      {"Brevets", {"ID", "Brevet", "Org", "CertDate", "Number", "Instructor", "InstructorNo", "SortOrd", "Scan1", "Scan2",
                   "Scan1Path", "Scan2Path", "UUID", "Updated"}},
      {"DBInfo", {"UUID", "DBVersion", "PrgName", "Updated", "LastChange", "DivetimeOffset"}},
      {"DeletedRecords", {"ID", "UUID", "Updated"}},
  };
  const auto path = templateLogbook();
  EXPECT_EQ(tableColumns(path), expected) << kTemplateColumnsNote;
  EXPECT_EQ(queryFile(path, "SELECT UUID, DBVersion, PrgName FROM DBInfo"),
            (std::vector<std::vector<std::string>>{{LogbookDB::kTemplateMarkerUUID, "4.1.1", LogbookDB::kProgramName}}));
  EXPECT_NE(std::string(LogbookDB::kProgramName), LogbookDB::kDesktopProgramName);
  EXPECT_EQ(queryValue(path, "SELECT count(*) FROM Logbook"), "0");
}

TEST_F(LogbookTest, FirstQueryCopiesTheTemplateAndGivesTheCopyItsOwnUUID) {
  ASSERT_FALSE(std::filesystem::exists(activePath()));
  sqlite3* db = LogbookDB::commonLogbookDatabaseHandle();
  ASSERT_NE(db, nullptr);
  EXPECT_EQ(LogbookDB::commonLogbookDatabaseHandle(), db) << "one shared connection";
  EXPECT_TRUE(std::filesystem::exists(activePath()));

  auto info = queryRows(db, "SELECT UUID, DBVersion, PrgName, Updated FROM DBInfo WHERE ROWID=1");
  ASSERT_EQ(info.size(), 1u);
  EXPECT_NE(info[0][0], LogbookDB::kTemplateMarkerUUID);
  EXPECT_TRUE(foundation::isUUIDString(info[0][0])) << info[0][0];
  EXPECT_EQ(info[0][1], "4.1.1");
  EXPECT_EQ(info[0][3], LogbookDB::timeStampString()) << "stamped with the (virtual) time of the opening";
  EXPECT_EQ(LogbookDB::getLogbookUUID(), info[0][0]);
  // The template itself is never written.
  EXPECT_EQ(queryValue(templateLogbook(), "SELECT UUID FROM DBInfo"), LogbookDB::kTemplateMarkerUUID);

  // Reopening keeps the identity; a second copy gets another.
  LogbookDB::closeDB();
  EXPECT_EQ(LogbookDB::getLogbookUUID(), info[0][0]);
  const auto other = documents() / "other.sql";
  EXPECT_EQ(LogbookDB::createEditableCopyOfDatabaseAtPath(other), 0);
  EXPECT_EQ(LogbookDB::createEditableCopyOfDatabaseAtPath(other), 1) << "an existing file is not overwritten";
  auto otherUUID = LogbookDB::getLogbookUUIDForDatabaseAtPath(other);
  ASSERT_TRUE(otherUUID.has_value());
  EXPECT_NE(*otherUUID, info[0][0]);
  EXPECT_NE(*otherUUID, LogbookDB::kTemplateMarkerUUID);
  EXPECT_EQ(LogbookDB::createEditableCopyOfDatabaseAtPath(documents() / "no-such-folder" / "x.sql"), 2);
}

namespace {

// A current logbook with one dive whose DBInfo.DBVersion is `version` (NULL for nothing).
void makeLogbookOfVersion(const std::filesystem::path& path, const std::optional<std::string>& version) {
  makeCurrentLogbook(path);
  execOnFile(path, "INSERT INTO Logbook (Number, Comments) VALUES (1, 'first dive')");
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  {
    SQLStatement update(db, "UPDATE DBInfo SET DBVersion=?");
    update.bindText(1, version);
    EXPECT_TRUE(update.stepDone());
  }
  sqlite3_close(db);
}

}  // namespace

// The version gate of the active logbook: what opens, what it is updated to, and what is kept
// on disk when a file cannot be used.
TEST_F(LogbookTest, ConnectionsWaitForEachOthersLocksInsteadOfFailingAtOnce) {
  // Worker queues read on their own connections while the main thread writes on the shared one.
  sqlite3* shared = LogbookDB::commonLogbookDatabaseHandle();
  ASSERT_NE(shared, nullptr);
  DatabaseHandle worker = LogbookDB::newLogbookDatabaseHandle();
  ASSERT_TRUE(worker);
  EXPECT_NE(queryValue(shared, "PRAGMA busy_timeout"), "0");
  EXPECT_NE(queryValue(worker.get(), "PRAGMA busy_timeout"), "0");
}

TEST_F(LogbookTest, VersionGateOfTheActiveLogbook) {
  struct Case {
    const char* name;
    std::function<void(const std::filesystem::path&)> make;
    bool opens;                // the file itself stays the active logbook
    const char* versionAfter;  // DBVersion of the active logbook afterwards
    const char* setAsideReason;  // part of the set-aside file's name, or nullptr
  };
  auto ofVersion = [](std::optional<std::string> v) {
    return [v](const std::filesystem::path& p) { makeLogbookOfVersion(p, v); };
  };
  const std::vector<Case> cases = {
      {"oldest accepted", makeOldLogbook, true, "4.1.1", nullptr},
      {"between two steps", makeLogbookOfVersion4_1, true, "4.1.1", nullptr},
      {"current", ofVersion("4.1.1"), true, "4.1.1", nullptr},
      {"newer minor, no step", ofVersion("4.9"), true, "4.9", nullptr},
      {"just too old", ofVersion("4.0.0.4"), false, "4.1.1", "unsupported-version"},
      {"next major", ofVersion("5"), false, "4.1.1", "unsupported-version"},
      {"next major with minor", ofVersion("5.0"), false, "4.1.1", "unsupported-version"},
      {"no version", ofVersion(std::nullopt), false, "4.1.1", "no-version"},
      {"no version text", ofVersion("not a version"), false, "4.1.1", "unsupported-version"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(documents());
    std::filesystem::create_directories(documents());
    c.make(activePath());
    const std::string before = dumpFile(activePath());

    LogCapture log;
    sqlite3* db = LogbookDB::commonLogbookDatabaseHandle();
    ASSERT_NE(db, nullptr) << "a usable logbook is always had, fresh from the template when needed";
    EXPECT_EQ(queryValue(db, "SELECT DBVersion FROM DBInfo WHERE ROWID=1"), c.versionAfter);
    EXPECT_EQ(queryValue(db, "SELECT count(*) FROM Logbook"), c.opens ? "1" : "0");
    EXPECT_TRUE(log.errors.empty()) << log.errors.front();
    LogbookDB::closeDB();

    auto names = documentNames();
    if (!c.setAsideReason) {
      EXPECT_EQ(names, std::vector<std::string>{"Logbook.sql"});
      continue;
    }
    ASSERT_EQ(names.size(), 2u);
    const std::string aside = names[0] == "Logbook.sql" ? names[1] : names[0];
    EXPECT_NE(aside.find(c.setAsideReason), std::string::npos) << aside;
    EXPECT_EQ(aside.rfind("Logbook-", 0), 0u) << aside;
    EXPECT_EQ(dumpFile(documents() / aside), before) << "the unusable file is kept as it was";
  }
}

TEST_F(LogbookTest, FilesThatAreNoLogbooksAreSetAsideNotDeleted) {
  struct Case {
    const char* name;
    std::string contents;  // a file's bytes, or SQL run into a new database when it starts with "SQL:"
  };
  const std::vector<Case> cases = {
      {"text file", "these are my dive notes, not a database\n"},
      {"database without information row", "SQL:CREATE TABLE Logbook (ID INTEGER PRIMARY KEY)"},
      {"information row 2 only", "SQL:CREATE TABLE DBInfo (UUID, DBVersion, PrgName, Updated);"
                                 "INSERT INTO DBInfo (ROWID, DBVersion) VALUES (2, '4.1.1')"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(documents());
    std::filesystem::create_directories(documents());
    if (c.contents.rfind("SQL:", 0) == 0) {
      execOnFile(activePath(), c.contents.substr(4));
    } else {
      std::ofstream(activePath()) << c.contents;
    }
    const std::string bytes = readTextFile(activePath());

    ASSERT_NE(LogbookDB::commonLogbookDatabaseHandle(), nullptr);
    LogbookDB::closeDB();
    auto names = documentNames();
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0].rfind("Logbook-no-version-", 0), 0u) << names[0];
    EXPECT_EQ(readTextFile(documents() / names[0]), bytes);
    EXPECT_EQ(queryValue(activePath(), "SELECT DBVersion FROM DBInfo"), "4.1.1");
  }
}

TEST_F(LogbookTest, UpdateWhoseSecondStepFailsLeavesTheFileAsItWas) {
  makeOldLogbook(activePath());
  const std::string before = dumpFile(activePath());
  const auto script = fixturePath("Classes/database/UpdateSecondStepFails.xml");

  {  // The update alone: nothing of either step stays.
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(activePath().c_str(), &raw), SQLITE_OK);
    LogbookDBUpdate update;
    std::string error = "stale";
    EXPECT_EQ(update.updateDB(raw, script, "4.0.0.5", "4.1.1", &error), std::nullopt);
    EXPECT_EQ(error, "") << "a failed statement is no parser error";
    EXPECT_EQ(sqlite3_get_autocommit(raw), 1) << "no transaction left open";
    sqlite3_close(raw);
    EXPECT_EQ(dumpFile(activePath()), before);
  }

  // Through the opening: the file is set aside unchanged and a fresh logbook starts.
  LogbookDB::setUpdateScriptPathForTesting(script);
  LogCapture log;
  sqlite3* db = LogbookDB::commonLogbookDatabaseHandle();
  ASSERT_NE(db, nullptr);
  EXPECT_EQ(queryValue(db, "SELECT count(*) FROM Logbook"), "0");
  LogbookDB::closeDB();
  auto names = documentNames();
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(names[0].rfind("Logbook-update-failed-", 0), 0u) << names[0];
  EXPECT_EQ(dumpFile(documents() / names[0]), before);
  EXPECT_TRUE(log.contains("failed")) << "the failed update is reported";
}

TEST_F(LogbookTest, UpdatedOldLogbookHasTheTemplatesColumnsAndKeepsItsRows) {
  const auto path = documents() / "old.sql";
  makeOldLogbook(path);
  ASSERT_TRUE(LogbookDB::isValidDatabaseForFileAtPath(path));
  EXPECT_EQ(queryValue(path, "SELECT DBVersion FROM DBInfo"), "4.1.1") << "the update stays in the file";

  auto sorted = [](std::map<std::string, std::vector<std::string>> tables) {
    for (auto& [name, columns] : tables) std::sort(columns.begin(), columns.end());
    return tables;
  };
  EXPECT_EQ(sorted(tableColumns(path)), sorted(tableColumns(templateLogbook())));
  EXPECT_EQ(queryValue(path, "SELECT Comments FROM Logbook WHERE ID=1"), "first dive");
  EXPECT_EQ(queryValue(path, "SELECT DivetimeOffset FROM DBInfo"), "0.0");
  EXPECT_EQ(queryValue(path, "SELECT UUID FROM DBInfo"), "5D0C1A52-7F43-4E2B-9A71-0C2B8E1F4A66");

  // A second vetting finds nothing to do.
  const std::string once = dumpFile(path);
  EXPECT_TRUE(LogbookDB::isValidDatabaseForFileAtPath(path));
  EXPECT_EQ(dumpFile(path), once);
}

TEST_F(LogbookTest, UnopenableLogbookIsReportedAndGivesNoConnection) {
  std::filesystem::create_directories(activePath());  // a folder where the file should be
  LogCapture log;
  EXPECT_EQ(LogbookDB::commonLogbookDatabaseHandle(), nullptr);
  EXPECT_TRUE(log.contains("Failed to open database with message '")) << (log.errors.empty() ? "" : log.errors[0]);
  EXPECT_FALSE(LogbookDB::newLogbookDatabaseHandle());
  EXPECT_EQ(LogbookDB::getLogbookUUID(), std::nullopt);
  EXPECT_FALSE(LogbookDB::setLastSyncTimeStamp());
  EXPECT_TRUE(std::filesystem::is_directory(activePath())) << "nothing is replaced that could not be opened";
}

namespace {

// A file manager whose moves fail, as on a full or read-only folder.
class MoveRefusingFileManager : public foundation::FileManager {
public:
  bool moveItem(const std::filesystem::path& from, const std::filesystem::path& to, foundation::Error* error) override {
    return foundation::fail(error, "POSIX", EACCES, "Permission denied");
  }
};

}  // namespace

TEST_F(LogbookTest, UnusableLogbookThatCannotBeSetAsideStaysAndGivesNoConnection) {
  makeCurrentLogbook(activePath());
  execOnFile(activePath(), "UPDATE DBInfo SET DBVersion='5'; INSERT INTO Logbook (Number) VALUES (7)");
  const std::string before = dumpFile(activePath());
  MoveRefusingFileManager refusing;
  foundation::FileManager::setDefaultManagerForTesting(&refusing);
  LogCapture log;
  EXPECT_EQ(LogbookDB::commonLogbookDatabaseHandle(), nullptr);
  foundation::FileManager::setDefaultManagerForTesting(nullptr);
  EXPECT_TRUE(log.contains("Failed to open a suitable writable database file."));
  EXPECT_EQ(dumpFile(activePath()), before) << "the user's data is never deleted";
}

TEST_F(LogbookTest, ConnectionsClosingAndReopening) {
  sqlite3* shared = LogbookDB::commonLogbookDatabaseHandle();
  ASSERT_NE(shared, nullptr);
  EXPECT_EQ(queryValue(shared, "SELECT contains(5, '15, 5')"), "1");

  DatabaseHandle worker = LogbookDB::newLogbookDatabaseHandle();
  ASSERT_TRUE(worker);
  EXPECT_NE(worker.get(), shared);
  sqlite3_stmt* stmt = nullptr;
  EXPECT_NE(sqlite3_prepare_v2(worker.get(), "SELECT contains(1, '1')", -1, &stmt, nullptr), SQLITE_OK)
      << "worker connections carry no contains";
  sqlite3_finalize(stmt);
  worker.reset();

  // While closed, the file is replaced by one of a version too new: the next query tests again.
  DivesData::finalizeStatements();
  BuddyData::finalizeStatements();
  PersonalData::finalizeStatements();
  LogbookDB::closeDB();
  execOnFile(activePath(), "UPDATE DBInfo SET DBVersion='5'");
  ASSERT_NE(LogbookDB::commonLogbookDatabaseHandle(), nullptr);
  EXPECT_EQ(queryValue(LogbookDB::commonLogbookDatabaseHandle(), "SELECT DBVersion FROM DBInfo"), "4.1.1");
  EXPECT_EQ(documentNames().size(), 2u);
}

TEST_F(LogbookTest, FilesFromTheDesktopProgramGetUUIDsForTheirRecords) {
  const auto path = documents() / "desktop.sql";
  makeCurrentLogbook(path);
  execOnFile(path,
             "UPDATE DBInfo SET PrgName='Halvorn', UUID='7E57AB1E-0000-4000-8000-000000000001';"
             "INSERT INTO Divetype (ID, Typename) VALUES (1, 'Wreck'), (2, 'Night');"
             "INSERT INTO City (ID, City, UUID) VALUES (1, 'Port', 'C1770000-0000-4000-8000-000000000001'), (2, 'Bay', NULL);"
             "INSERT INTO Country (ID, Country) VALUES (1, 'Sealand');"
             "INSERT INTO Buddy (ID, FirstName) VALUES (1, 'Ben');"
             "INSERT INTO Logbook (ID, Number) VALUES (1, 1);"
             "INSERT INTO Shop (ID, ShopName) VALUES (1, 'Reef Divers');");
  ASSERT_TRUE(LogbookDB::isValidDatabaseForFileAtPath(path));

  for (const char* table : {"Divetype", "City", "Country", "Buddy"}) {
    for (const auto& row : queryFile(path, std::string("SELECT UUID FROM ") + table))
      EXPECT_TRUE(foundation::isUUIDString(row[0])) << table << ": " << row[0];
  }
  EXPECT_EQ(queryValue(path, "SELECT UUID FROM City WHERE ID=1"), "C1770000-0000-4000-8000-000000000001");
  EXPECT_NE(queryValue(path, "SELECT UUID FROM Divetype WHERE ID=1"), queryValue(path, "SELECT UUID FROM Divetype WHERE ID=2"));
  EXPECT_EQ(queryValue(path, "SELECT UUID FROM Logbook"), "NULL") << "other tables are not filled";
  EXPECT_EQ(queryValue(path, "SELECT UUID FROM Shop"), "NULL");
  EXPECT_EQ(queryValue(path, "SELECT UUID FROM DBInfo"), "7E57AB1E-0000-4000-8000-000000000001");

  // Our own files are left alone.
  const auto ours = documents() / "ours.sql";
  makeCurrentLogbook(ours);
  execOnFile(ours, "INSERT INTO Buddy (ID, FirstName) VALUES (1, 'Ben')");
  ASSERT_TRUE(LogbookDB::isValidDatabaseForFileAtPath(ours));
  EXPECT_EQ(queryValue(ours, "SELECT UUID FROM Buddy"), "NULL");
}

TEST_F(LogbookTest, VettingAndReadingOtherFilesByPath) {
  const auto missing = documents() / "missing.sql";
  const auto noInfo = documents() / "noinfo.sql";
  execOnFile(noInfo, "CREATE TABLE Personal (ID INTEGER PRIMARY KEY, FirstName, LastName)");
  const auto empty = documents() / "empty.sql";
  makeCurrentLogbook(empty);
  const auto old = documents() / "old.sql";
  makeOldLogbook(old);

  EXPECT_FALSE(LogbookDB::isValidDatabaseForFileAtPath(""));
  EXPECT_FALSE(LogbookDB::isValidDatabaseForFileAtPath(missing));
  EXPECT_FALSE(std::filesystem::exists(missing)) << "vetting creates no file";
  EXPECT_FALSE(LogbookDB::isValidDatabaseForFileAtPath(noInfo));

  EXPECT_EQ(LogbookDB::ownersNameForDatabaseAtPath(""), std::nullopt);
  EXPECT_EQ(LogbookDB::ownersNameForDatabaseAtPath(missing), std::nullopt);
  EXPECT_EQ(LogbookDB::ownersNameForDatabaseAtPath(noInfo), std::nullopt);
  EXPECT_EQ(LogbookDB::ownersNameForDatabaseAtPath(empty), std::vector<std::string>{});
  EXPECT_EQ(LogbookDB::ownersNameForDatabaseAtPath(old), (std::vector<std::string>{"Ada", "Marsh"}));
  EXPECT_EQ(queryValue(old, "SELECT DBVersion FROM DBInfo"), "4.1.1");

  EXPECT_EQ(LogbookDB::getLogbookUUIDForDatabaseAtPath(old), "5D0C1A52-7F43-4E2B-9A71-0C2B8E1F4A66");
  EXPECT_EQ(LogbookDB::getLogbookUUIDForDatabaseAtPath(noInfo), std::nullopt);
  EXPECT_EQ(LogbookDB::getLastSyncTimeStampForDatabaseAtPath(old), std::nullopt);
}

TEST_F(LogbookTest, SettingTheOwnersNameOfAnotherFile) {
  const auto path = documents() / "other.sql";
  makeCurrentLogbook(path);
  ASSERT_TRUE(LogbookDB::setUserForDatabaseAtPath(path, "Ada", std::nullopt));
  EXPECT_EQ(LogbookDB::ownersNameForDatabaseAtPath(path), (std::vector<std::string>{"Ada", ""}));
  auto row = queryFile(path, "SELECT ID, LastName, UUID, Updated FROM Personal");
  ASSERT_EQ(row.size(), 1u);
  EXPECT_EQ(row[0][1], "NULL");
  EXPECT_TRUE(foundation::isUUIDString(row[0][2]));
  EXPECT_EQ(row[0][3], LogbookDB::timeStampString());

  ASSERT_TRUE(LogbookDB::setUserForDatabaseAtPath(path, "Ada", "Marsh"));
  EXPECT_EQ(queryValue(path, "SELECT count(*) FROM Personal"), "1") << "the owner's row is updated, not added";
  EXPECT_EQ(LogbookDB::ownersNameForDatabaseAtPath(path), (std::vector<std::string>{"Ada", "Marsh"}));

  EXPECT_FALSE(LogbookDB::setUserForDatabaseAtPath("", "A", "B"));
  EXPECT_FALSE(LogbookDB::setUserForDatabaseAtPath(documents() / "missing.sql", "A", "B"));

  // A write that the file refuses is no success.
  execOnFile(path, "CREATE TRIGGER refuse BEFORE UPDATE ON Personal BEGIN SELECT RAISE(ABORT, 'refused'); END");
  EXPECT_FALSE(LogbookDB::setUserForDatabaseAtPath(path, "Eve", "Other"));
  EXPECT_EQ(LogbookDB::ownersNameForDatabaseAtPath(path), (std::vector<std::string>{"Ada", "Marsh"}));
}
