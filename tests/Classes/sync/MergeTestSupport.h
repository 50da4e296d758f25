// MergeTestSupport: a fixture with the active logbook and a second logbook file beside it. Both
// are built through the data layer: the second one is edited by putting it in the active
// logbook's place for a moment.
#pragma once

#include <functional>
#include <string>

#include "Classes/database/LogbookTestSupport.h"
#include "database/BuddyData.h"
#include "database/DiveItem.h"
#include "database/DivesData.h"
#include "database/PersonalData.h"
#include "sync/BNMergeDataController.h"

namespace benthar::test {

class MergeTest : public LogbookTest {
public:
  void SetUp() override {
    LogbookTest::SetUp();
    ASSERT_NE(LogbookDB::commonLogbookDatabaseHandle(), nullptr);
  }
  void TearDown() override {
    closeLogbook();
    LogbookTest::TearDown();
  }

  static DivesData& dives() { return DivesData::sharedLogbook(); }
  static sqlite3* db() { return LogbookDB::commonLogbookDatabaseHandle(); }
  std::filesystem::path otherPath() const { return home() / "Other.sql"; }

  static void closeLogbook() {
    DivesData::finalizeStatements();
    BuddyData::finalizeStatements();
    PersonalData::finalizeStatements();
    DivesData::sharedLogbook().reloadData();
    BuddyData::sharedBuddyData().reloadData();
    LogbookDB::closeDB();
  }
  // The other file becomes a copy of the active logbook: the same logbook on another device.
  void copyActiveToOther() {
    closeLogbook();
    std::filesystem::copy_file(activePath(), otherPath(), std::filesystem::copy_options::overwrite_existing);
  }
  // The other file becomes a logbook of its own, made from the template.
  void makeSeparateOther() {
    closeLogbook();
    const auto held = home() / "Held.sql";
    std::filesystem::rename(activePath(), held);
    ASSERT_NE(LogbookDB::commonLogbookDatabaseHandle(), nullptr);
    closeLogbook();
    std::filesystem::rename(activePath(), otherPath());
    std::filesystem::rename(held, activePath());
  }
  // Runs `edit` with the other file as the active logbook.
  void inOther(const std::function<void()>& edit) {
    closeLogbook();
    const auto held = home() / "Held.sql";
    std::filesystem::rename(activePath(), held);
    std::filesystem::rename(otherPath(), activePath());
    ASSERT_NE(LogbookDB::commonLogbookDatabaseHandle(), nullptr);
    edit();
    closeLogbook();
    std::filesystem::rename(activePath(), otherPath());
    std::filesystem::rename(held, activePath());
  }
  void exec(const std::string& sql) {
    char* message = nullptr;
    int rc = sqlite3_exec(db(), sql.c_str(), nullptr, nullptr, &message);
    std::string text = message ? message : "";
    sqlite3_free(message);
    ASSERT_EQ(rc, SQLITE_OK) << text << "\n" << sql;
  }
  std::string value(const std::string& sql) { return queryValue(db(), sql); }
  std::vector<std::vector<std::string>> rows(const std::string& sql) { return queryRows(db(), sql); }
  std::string otherValue(const std::string& sql) { return queryValue(otherPath(), sql); }

  bool merge() {
    BNMergeDataController controller;
    controller.setMergeFilename(otherPath());
    return controller.compareToBenthar();
  }

  // A new dive stored through the data layer; its row id.
  static int64_t addDive(int64_t number, const std::string& comments = "") {
    auto dive = std::make_shared<DiveItem>(-1, number);
    dive->setComments(comments);
    EXPECT_TRUE(dives().updateDiveItemValues(dive));
    return dive->primaryKey();
  }
};

}  // namespace benthar::test
