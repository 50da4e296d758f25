// Bad files where the application reads its logbook, and faults while it writes: whatever the
// file holds, the application keeps going, keeps the user's bytes and never reports a failed
// write as done.
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "Classes/database/FullDiskVFS.h"
#include "Classes/database/RecordStorageSupport.h"
#include "Platform/foundation/Log.h"
#include "database/BNMergeUpdatedItem.h"
#include "database/DamagedLogbook.h"
#include "database/DiveItem.h"
#include "database/DiveSiteItem.h"
#include "database/EquipmentItem.h"
#include "database/ItemStatsCount.h"
#include "database/PrimaryKeyStatsCount.h"
#include "database/PersonalItem.h"
#include "sync/LogbookSwap.h"

using namespace benthar::test;

namespace {

// Adds `count` dives to the logbook at `path`, each with a comment long enough that the dives
// fill many pages.
void addDivesWithComments(const std::filesystem::path& path, int count) {
  std::string sql = "BEGIN;";
  for (int i = 1; i <= count; ++i)
    sql += "INSERT INTO Logbook (Number, Divedate, Entrytime, Comments) VALUES (" + std::to_string(i) +
           ", '2020-01-01', '10:00', '" + std::string(300, 'a' + i % 26) + "');";
  sql += "COMMIT;";
  execOnFile(path, sql);
}

// A current logbook with `count` such dives.
void makeLogbookWithDives(const std::filesystem::path& path, int count) {
  makeCurrentLogbook(path);
  addDivesWithComments(path, count);
}

std::string randomBytes(size_t size) {
  std::mt19937 random(7);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(random() & 0xff);
  return bytes;
}

void writeBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

class LogbookFaultTest : public LogbookTest {
protected:
  void SetUp() override {
    LogbookTest::SetUp();
    foundation::setLogToStderr(false);
    LogbookDB::setBusyTimeoutForTesting(5);
  }
  void TearDown() override {
    DivesData::sharedLogbook().reloadData();
    LogbookDB::setBusyTimeoutForTesting(std::nullopt);
    foundation::setLogToStderr(true);
    LogbookTest::TearDown();
  }
  // Every file of the documents folder, by name, with its bytes.
  std::map<std::string, std::string> documentFiles() const {
    std::map<std::string, std::string> files;
    for (const auto& name : documentNames()) files[name] = readTextFile(documents() / name);
    return files;
  }
  bool someFileHolds(const std::string& bytes) const {
    for (const auto& [name, contents] : documentFiles())
      if (contents == bytes) return true;
    return false;
  }
  // An empty documents folder and no alert, for the next case of a table.
  void startAfresh() {
    std::filesystem::remove_all(documents());
    std::filesystem::create_directories(documents());
    ui::ModalChoice::clearPresentedForTesting();
  }
  // What the screens do with a logbook at first: list the dives and read each in full.
  void useLogbookAsTheScreensDo() {
    DivesData& data = DivesData::sharedLogbook();
    data.reloadData();
    if (auto* list = data.diveList()) {
      const auto dives = *list;
      for (const auto& dive : dives) {
        data.loadBasicDataForDiveItem(*dive);
        data.loadExpandedDataForItem(*dive);
        data.loadProfileDataForItem(*dive);
      }
    }
    PersonalData::sharedPersonalData().ownersName();
  }
};

}  // namespace

TEST_F(LogbookFaultTest, BadFilesWhereTheLogbookIsReadNeverCostTheUsersBytes) {
  struct Case {
    const char* name;
    std::function<void(const std::filesystem::path&)> make;
    bool opensAsItIs;  // passes the version test, so it stays the active logbook
  };
  const std::vector<Case> cases = {
      {"zero length", [](const auto& p) { writeBytes(p, ""); }, false},
      {"random bytes", [](const auto& p) { writeBytes(p, randomBytes(8192)); }, false},
      {"truncated", [](const auto& p) {
         makeLogbookWithDives(p, 200);
         std::filesystem::resize_file(p, std::filesystem::file_size(p) / 2);
       }, false},
      {"no logbook tables", [](const auto& p) { execOnFile(p, "CREATE TABLE Notes (Text)"); }, false},
      {"version that is no text", [](const auto& p) {
         makeLogbookWithDives(p, 3);
         execOnFile(p, "UPDATE DBInfo SET DBVersion=x'00ff'");
       }, false},
      {"current version without Buddy and Personal", [](const auto& p) {
         makeLogbookWithDives(p, 3);
         execOnFile(p, "UPDATE DBInfo SET UUID='0A0B0C0D-0000-4000-8000-000000000001'; DROP TABLE Buddy; DROP TABLE Personal");
       }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    startAfresh();
    c.make(activePath());
    const std::string bytes = readTextFile(activePath());

    ASSERT_NE(LogbookDB::commonLogbookDatabaseHandle(), nullptr);
    useLogbookAsTheScreensDo();
    EXPECT_TRUE(someFileHolds(bytes)) << "the file is kept as it was, where it was or set aside";
    EXPECT_EQ(documentNames().size(), c.opensAsItIs ? 1u : 2u);
    auto* list = DivesData::sharedLogbook().diveList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->size(), c.opensAsItIs ? 3u : 0u);
    DivesData::finalizeStatements();
    BuddyData::finalizeStatements();
    PersonalData::finalizeStatements();
    LogbookDB::closeDB();
  }
}

TEST_F(LogbookFaultTest, ADiveListThatCannotBeReadIsNoEmptyLogbook) {
  // A damaged page among the dives: the version test reads only the information row and passes.
  makeLogbookWithDives(activePath(), 200);
  execOnFile(activePath(), "UPDATE DBInfo SET UUID='0A0B0C0D-0000-4000-8000-000000000001'");
  std::string bytes = readTextFile(activePath());
  bytes.replace(bytes.size() - 3 * 4096, 4096, randomBytes(4096));
  writeBytes(activePath(), bytes);

  DivesData& data = DivesData::sharedLogbook();
  ASSERT_NE(LogbookDB::commonLogbookDatabaseHandle(), nullptr);
  EXPECT_EQ(data.diveList(), nullptr) << "a list read in part is not the logbook's dives";
  EXPECT_EQ(data.newDiveListByKey(), nullptr) << "nor are the changes read in part the logbook's changes";
  auto alert = std::dynamic_pointer_cast<ui::AlertView>(ui::ModalChoice::topmost());
  ASSERT_NE(alert, nullptr);
  // Damaged is not busy: the alert names the file and promises no second try.
  EXPECT_EQ(alert->title(), "The logbook is damaged.");
  EXPECT_EQ(alert->message(),
            "The logbook file \u201cLogbook.sql\u201d in the app's documents is damaged (database disk image is malformed) and "
            "cannot be read. It was left as it is.");
  EXPECT_EQ(readTextFile(activePath()), bytes);

  // Nothing was kept of the failed read: once the file is whole again, every dive is there.
  ASSERT_TRUE(alert->tapButtonAtIndex(0));
  DivesData::finalizeStatements();
  LogbookDB::closeDB();
  makeLogbookWithDives(activePath(), 200);
  ASSERT_NE(data.diveList(), nullptr);
  EXPECT_EQ(data.diveList()->size(), 200u);
}

TEST_F(LogbookFaultTest, ADamagedLogbookIsNeverWrittenIntoAndEachWriteNamesTheDamage) {
  makeLogbookWithDives(activePath(), 200);
  execOnFile(activePath(), "INSERT INTO Place (ID, Place) VALUES (1, 'Reef');"
                           "UPDATE DBInfo SET UUID='0A0B0C0D-0000-4000-8000-000000000002'");
  std::string bytes = readTextFile(activePath());
  bytes.replace(bytes.size() - 3 * 4096, 4096, randomBytes(4096));
  writeBytes(activePath(), bytes);

  DivesData& data = DivesData::sharedLogbook();
  ASSERT_NE(LogbookDB::commonLogbookDatabaseHandle(), nullptr);
  EXPECT_EQ(data.diveList(), nullptr);
  auto damageAlert = [] { return std::dynamic_pointer_cast<ui::AlertView>(ui::ModalChoice::topmost()); };
  ASSERT_NE(damageAlert(), nullptr);
  EXPECT_EQ(damageAlert()->title(), "The logbook is damaged.");
  ASSERT_TRUE(damageAlert()->tapButtonAtIndex(0));
  EXPECT_TRUE(DamagedLogbook::isActiveLogbookDamaged());

  struct Write {
    const char* name;
    std::function<bool()> attempt;
  };
  const std::vector<Write> writes = {
      {"new dive", [&] {
         auto dive = std::make_shared<DiveItem>();
         dive->setDiveNumber(201);
         dive->setComments(std::string("new dive"));
         return data.updateDiveItemValues(dive);
       }},
      {"changed dive", [&] {
         auto dive = std::make_shared<DiveItem>(1, 1);
         dive->setComments(std::string("changed"));
         return data.updateDiveItemValues(dive);
       }},
      {"removed dive", [&] { return data.removeDiveItem(std::make_shared<DiveItem>(2, 2)); }},
      {"renamed site", [&] {
         auto site = data.newDiveSiteItemForID(1);
         if (!site) site = std::make_shared<DiveSiteItem>();
         site->setName(std::string("Renamed reef"));
         return data.updateDiveSiteItem(site);
       }},
      {"new equipment", [&] {
         auto item = std::make_shared<EquipmentItem>();
         item->setName(std::string("Fins"));
         return data.updateEquipmentItem(item);
       }},
      {"changed owner", [] {
         auto owner = PersonalData::sharedPersonalData().newPersonalItem();
         if (!owner) owner = std::make_shared<PersonalItem>();
         owner->setFirstName(std::string("Ann"));
         return PersonalData::sharedPersonalData().updatePersonalItem(owner);
       }},
  };
  for (const Write& write : writes) {
    SCOPED_TRACE(write.name);
    NotificationLog notes({DiveItemAddedNotification, DiveItemChangedNotification, DiveItemRemovedNotification,
                           "DiveSiteItemChangedNotification"});
    EXPECT_FALSE(write.attempt()) << "no write is reported as done";
    runUntilIdle();
    EXPECT_EQ(notes.names, std::vector<std::string>{});
    EXPECT_EQ(readTextFile(activePath()), bytes) << "no byte of the damaged file changed";
    auto alert = damageAlert();
    ASSERT_NE(alert, nullptr) << "the refused write is told";
    EXPECT_EQ(alert->title(), "The logbook is damaged.");
    EXPECT_NE(alert->message().find("\u201cLogbook.sql\u201d"), std::string::npos) << alert->message();
    ASSERT_TRUE(alert->tapButtonAtIndex(0));
    EXPECT_EQ(ui::ModalChoice::topmost(), nullptr) << "one alert for the write, the one that names the damage";
  }
  // Nor on a connection of its own, as worker queues take.
  DatabaseHandle worker = LogbookDB::newLogbookDatabaseHandle();
  ASSERT_NE(worker, nullptr);
  EXPECT_NE(sqlite3_exec(worker.get(), "INSERT INTO Place (Place) VALUES ('Other')", nullptr, nullptr, nullptr), SQLITE_OK);
  worker.reset();
  runUntilIdle();
  EXPECT_EQ(readTextFile(activePath()), bytes);
  ui::ModalChoice::clearPresentedForTesting();

  // A whole logbook put in its place is written as usual.
  DivesData::finalizeStatements();
  PersonalData::finalizeStatements();
  LogbookDB::closeDB();
  std::filesystem::remove(activePath());
  makeLogbookWithDives(activePath(), 2);
  EXPECT_FALSE(DamagedLogbook::isActiveLogbookDamaged());
  EXPECT_TRUE(writes.front().attempt());
}

// A damaged file that the opening would write into (to bring it to the current version, or to
// give it or its records identities) is checked first and left byte for byte as it is: the
// alert's "It was left as it is" holds, and nothing written later changes that.
TEST_F(LogbookFaultTest, ADamagedLogbookIsFoundBeforeTheOpeningWritesIntoIt) {
  auto withDives = [](const std::filesystem::path& p) { addDivesWithComments(p, 200); };
  const std::string ownUUID = "UPDATE DBInfo SET UUID='0A0B0C0D-0000-4000-8000-000000000003'";
  struct Case {
    const char* name;
    std::function<void(const std::filesystem::path&)> make;
  };
  const std::vector<Case> cases = {
      {"an older version that needs the update", [&](const auto& p) {
         makeLogbookOfVersion4_1(p);
         withDives(p);
         execOnFile(p, ownUUID);
       }},
      {"a copy of the template without its own identity", [&](const auto& p) {
         makeCurrentLogbook(p);
         withDives(p);
       }},
      {"the desktop program's records without identities", [&](const auto& p) {
         makeCurrentLogbook(p);
         withDives(p);
         execOnFile(p, ownUUID + ", PrgName='" + LogbookDB::kDesktopProgramName + "'; INSERT INTO Divetype (Typename) VALUES ('Reef')");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    startAfresh();
    c.make(activePath());
    std::string bytes = readTextFile(activePath());
    bytes.replace(bytes.size() - 3 * 4096, 4096, randomBytes(4096));
    writeBytes(activePath(), bytes);

    ASSERT_NE(LogbookDB::commonLogbookDatabaseHandle(), nullptr) << "what can be read is still shown";
    EXPECT_EQ(readTextFile(activePath()), bytes) << "the opening wrote into the damaged file";
    EXPECT_TRUE(DamagedLogbook::isActiveLogbookDamaged());
    auto alert = std::dynamic_pointer_cast<ui::AlertView>(ui::ModalChoice::topmost());
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), "The logbook is damaged.");
    EXPECT_NE(alert->message().find("It was left as it is."), std::string::npos) << alert->message();
    ASSERT_TRUE(alert->tapButtonAtIndex(0));
    useLogbookAsTheScreensDo();
    auto dive = std::make_shared<DiveItem>();
    dive->setDiveNumber(201);
    EXPECT_FALSE(DivesData::sharedLogbook().updateDiveItemValues(dive));
    runUntilIdle();
    EXPECT_EQ(documentNames(), std::vector<std::string>{"Logbook.sql"});
    EXPECT_EQ(readTextFile(activePath()), bytes) << "nor did anything after it";
    DivesData::finalizeStatements();
    BuddyData::finalizeStatements();
    PersonalData::finalizeStatements();
    LogbookDB::closeDB();
  }
  // Whole, the same older file is brought up to date as before.
  ui::ModalChoice::clearPresentedForTesting();
  std::filesystem::remove(activePath());
  makeLogbookOfVersion4_1(activePath());
  withDives(activePath());
  ASSERT_NE(LogbookDB::commonLogbookDatabaseHandle(), nullptr);
  EXPECT_EQ(queryValue(LogbookDB::commonLogbookDatabaseHandle(), "SELECT DBVersion FROM DBInfo"), "4.1.1");
  EXPECT_EQ(ui::ModalChoice::topmost(), nullptr);
}

TEST_F(LogbookFaultTest, UnreadableValuesInAValidLogbookLoadAndStayAsStored) {
  makeCurrentLogbook(activePath());
  // Id lists, profile texts, dates and times that no version wrote, and texts of many megabytes.
  execOnFile(activePath(),
             "INSERT INTO Buddy (ID, FirstName) VALUES (3, 'Bo');"
             "INSERT INTO Divetype (ID, Typename) VALUES (2, 'Reef');"
             "INSERT INTO Equipment (ID, Object) VALUES (4, 'Fins');"
             "INSERT INTO Logbook (ID, Number, Divedate, Entrytime, ProfileInt, Profile, Profile2, Profile3, Profile4, "
             "Profile5, BuddyIDs, Divetype, UsedEquip, Divetime, Depth, Signature) VALUES "
             "(1, 1, '2020-13-45', '99:99', -5, '12345678901', 'abc', x'00ff00ff00ff00ff00ff00ff00ff00ff00ff00ff', '', "
             "NULL, '3,abc,,99999999999999999999999', ',,,', '4 4 4,,x', 'abc', x'ff', 'ZZZZ'),"
             "(2, 2, x'ff00', 12, 9223372036854775807, '-9999-9999-9999-9999-9999-9999-9999-9999', "
             "'++++++++++++++++++++++++++++++++++++++++', NULL, NULL, NULL, '3', '2', '4', -1e308, 1e308, '0000'),"
             "(3, 3, NULL, NULL, 0, x'3132333435363738393031', 1.5, 2, 3, 4, x'33', 2, 4.0, NULL, NULL, NULL)");
  execOnFile(activePath(), "INSERT INTO Logbook (ID, Number, Comments, Profile) VALUES (4, 4, '" +
                               std::string(20 * 1024 * 1024, 'x') + "', '" + std::string(24 * 100000, '7') + "')");
  DivesData& data = DivesData::sharedLogbook();
  auto* list = data.diveList();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->size(), 4u);
  for (const auto& dive : *list) {
    EXPECT_TRUE(data.loadBasicDataForDiveItem(*dive));
    EXPECT_TRUE(data.loadExpandedDataForItem(*dive));
    data.loadProfileDataForItem(*dive);
  }
  EXPECT_EQ((*list)[3]->comments()->size(), 20u * 1024 * 1024);
  EXPECT_TRUE(data.basicDiveStatistics());
  EXPECT_TRUE(data.diveTypesInUseWithDiveCount());
  EXPECT_TRUE(data.equipmentInUseWithDiveCount());
  EXPECT_TRUE(data.buddiesInUseWithDiveCount());
  EXPECT_TRUE(data.logItemsForBuddyPrimaryKey(3));
  for (const auto& dive : *list) {
    dive->setComments(std::string("touched"));
    EXPECT_TRUE(data.updateDiveItemValues(dive));
  }
  // What the dive could not read is written back as stored, never as what it made of it.
  EXPECT_EQ(queryValue(activePath(), "SELECT Divedate || ' ' || Entrytime FROM Logbook WHERE ID=1"), "2020-13-45 99:99");
  EXPECT_EQ(queryValue(activePath(), "SELECT quote(Divedate) FROM Logbook WHERE ID=2"), "X'FF00'");
  EXPECT_EQ(queryValue(activePath(), "SELECT BuddyIDs FROM Logbook WHERE ID=1"), "3,9223372036854775807")
      << "a run too long for a row id names no other row";
  EXPECT_EQ(queryValue(activePath(), "SELECT length(Profile) FROM Logbook WHERE ID=4"), "2400000");
}

namespace {

// Another program's connection holding a write lock until it goes away.
class WritingConnection {
public:
  explicit WritingConnection(const std::filesystem::path& path) {
    EXPECT_EQ(sqlite3_open(path.c_str(), &db_), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db_);
  }
  ~WritingConnection() {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db_);
  }

private:
  sqlite3* db_ = nullptr;
};

}  // namespace

TEST_F(LogbookFaultTest, WritesThatFailLeaveTheFileAndTheRecordAsTheyWere) {
  struct Fault {
    const char* name;
    int writeError;  // or SQLITE_OK for another program's lock
  };
  const Fault faults[] = {{"full disk", SQLITE_FULL}, {"write error", SQLITE_IOERR_WRITE},
                          {"read-only medium", SQLITE_READONLY}, {"another program writing", SQLITE_OK}};
  struct Write {
    const char* name;
    std::function<std::function<bool()>()> prepare;  // sets records up, answers the write to fail
  };
  DivesData& data = DivesData::sharedLogbook();
  const std::vector<Write> writes = {
      {"new dive", [&] {
         auto dive = std::make_shared<DiveItem>();
         dive->setDiveNumber(50);
         dive->setComments(std::string("new dive"));
         return std::function<bool()>([&data, dive] { return data.updateDiveItemValues(dive); });
       }},
      {"changed dive", [&] {
         auto dive = data.diveList()->front();
         data.loadBasicDataForDiveItem(*dive);
         data.loadExpandedDataForItem(*dive);
         dive->setComments(std::string("changed"));
         dive->setDiveNumber(77);
         return std::function<bool()>([&data, dive] { return data.updateDiveItemValues(dive); });
       }},
      {"removed dive", [&] {
         auto dive = data.diveList()->front();
         return std::function<bool()>([&data, dive] { return data.removeDiveItem(dive); });
       }},
      {"renamed site", [&] {
         auto site = data.newDiveSiteItemForID(1);
         site->setName(std::string("Renamed reef"));
         return std::function<bool()>([&data, site] { return data.updateDiveSiteItem(site); });
       }},
      {"changed owner", [&] {
         auto owner = PersonalData::sharedPersonalData().newPersonalItem();
         owner->setFirstName(std::string("Ann"));
         return std::function<bool()>([owner] { return PersonalData::sharedPersonalData().updatePersonalItem(owner); });
       }},
  };
  // An updated logbook with a dive, a site and an owner, copied afresh for each case.
  const auto base = documents().parent_path() / "base.sql";
  makeOldLogbook(base);
  ASSERT_TRUE(LogbookDB::isValidDatabaseForFileAtPath(base));
  for (const Fault& fault : faults) {
    for (const Write& write : writes) {
      SCOPED_TRACE(std::string(fault.name) + ", " + write.name);
      std::filesystem::remove_all(documents());
      std::filesystem::create_directories(documents());
      ui::ModalChoice::clearPresentedForTesting();
      std::filesystem::copy_file(base, activePath());
      FullDiskVFS disk;
      ASSERT_NE(LogbookDB::commonLogbookDatabaseHandle(), nullptr);
      data.reloadData();
      auto attempt = write.prepare();
      const std::string before = dumpFile(activePath());
      bool result;
      NotificationLog notes({DiveItemAddedNotification, DiveItemChangedNotification, DiveItemRemovedNotification,
                             DiveItemSortOrderChangedNotification, "DiveSiteItemChangedNotification"});
      {
        std::optional<WritingConnection> other;
        if (fault.writeError == SQLITE_OK) other.emplace(activePath());
        disk.writeError = fault.writeError;
        result = attempt();
        disk.writeError = SQLITE_OK;
      }
      EXPECT_FALSE(result);
      EXPECT_EQ(notes.names, std::vector<std::string>{});
      EXPECT_EQ(dumpFile(activePath()), before);
      EXPECT_TRUE(attempt()) << "the same write again, once it can be done";
      EXPECT_NE(dumpFile(activePath()), before);
      DivesData::finalizeStatements();
      BuddyData::finalizeStatements();
      PersonalData::finalizeStatements();
      data.reloadData();
      LogbookDB::closeDB();
    }
  }
}

TEST_F(LogbookFaultTest, ALogbookToSwapInThatCannotBeReadJustNowIsKept) {
  struct Case {
    const char* name;
    bool restore;   // the previous logbook, else the received one
    bool fullDisk;  // else another program holds the file
  };
  const Case cases[] = {
      {"previous logbook held by another program", true, false},
      {"received logbook held by another program", false, false},
      {"received old logbook on a full disk", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(documents());
    std::filesystem::create_directories(documents());
    makeLogbookWithDives(activePath(), 2);
    const auto other = c.restore ? LogbookSwap::backupPath() : LogbookSwap::receivedPath();
    makeOldLogbook(other);  // its update needs the disk
    const std::string active = readTextFile(activePath()), bytes = readTextFile(other);

    LogbookSwap::Result r;
    {
      FullDiskVFS disk;
      std::optional<WritingConnection> holder;
      if (c.fullDisk)
        disk.writeError = SQLITE_FULL;
      else
        holder.emplace(other);
      r = c.restore ? LogbookSwap::restorePreviousLogbook() : LogbookSwap::switchToReceivedLogbook();
    }
    EXPECT_EQ(r.outcome, LogbookSwap::Outcome::Failed) << r.failure;
    EXPECT_FALSE(r.activeFileReplaced);
    EXPECT_EQ(readTextFile(other), bytes) << "the other logbook is kept as it was";
    EXPECT_EQ(readTextFile(activePath()), active);

    r = c.restore ? LogbookSwap::restorePreviousLogbook() : LogbookSwap::switchToReceivedLogbook();
    EXPECT_EQ(r.outcome, LogbookSwap::Outcome::Succeeded) << "once it can be read " << r.failure;
    EXPECT_EQ(queryValue(activePath(), "SELECT Comments FROM Logbook WHERE ID=1"), "first dive");
  }
}
