// Shared fixture of the statistics screen tests: a fresh screen and logbook, dives inserted
// with SQL, and the phone or pad idiom.
#pragma once

#include <sqlite3.h>

#include <memory>
#include <string>

#include "Classes/editors/EditorSupport.h"
#include "Platform/foundation/UserDefaults.h"
#include "Platform/ui/Device.h"
#include "database/DiveItem.h"
#include "database/DivesData.h"

namespace benthar::test {

class StatisticsScreenTest : public EditorTest {
protected:
  void SetUp() override {
    EditorTest::SetUp();
    ui::Device::currentDevice().setUserInterfaceIdiom(ui::UserInterfaceIdiom::Phone);
    foundation::UserDefaults::standard().setBool("MetricSystem?", true);
    DivesData::sharedLogbook().reloadData();
  }
  void TearDown() override {
    DivesData::sharedLogbook().reloadData();
    ui::Device::currentDevice().setUserInterfaceIdiom(ui::UserInterfaceIdiom::Phone);
    EditorTest::TearDown();
  }
  static void exec(const std::string& sql) {
    sqlite3* db = LogbookDB::commonLogbookDatabaseHandle();
    ASSERT_NE(db, nullptr);
    char* message = nullptr;
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
    std::string text = message ? message : "";
    sqlite3_free(message);
    ASSERT_EQ(rc, SQLITE_OK) << text << "\n" << sql;
  }
  // Dives numbered first..last, one a day, `minutes` long and `depth` deep.
  static void insertDives(int first, int last, double minutes = 40, double depth = 20) {
    std::string sql = "BEGIN;";
    for (int n = first; n <= last; ++n)
      sql += "INSERT INTO Logbook (Number, Divedate, Entrytime, Divetime, Depth) VALUES (" + std::to_string(n) +
             ", date('2020-01-01', '+" + std::to_string(n) + " days'), '10:00', " + std::to_string(minutes) + ", " +
             std::to_string(depth) + ");";
    exec(sql + "COMMIT;");
    DivesData::sharedLogbook().reloadData();
  }
  static std::shared_ptr<DiveItem> diveNumbered(int64_t number) {
    auto* list = DivesData::sharedLogbook().diveList();
    if (!list) return nullptr;
    for (const auto& dive : *list)
      if (dive->diveNumber() == number) return dive;
    return nullptr;
  }
  static void usePad() { ui::Device::currentDevice().setUserInterfaceIdiom(ui::UserInterfaceIdiom::Pad); }
};

}  // namespace benthar::test
