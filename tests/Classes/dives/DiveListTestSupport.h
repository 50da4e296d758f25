// Shared fixture of the dive screens' tests: a logbook filled by SQL, the dive list at the root
// of a shown navigation controller, and the idiom chosen per test.
#pragma once

#include <memory>
#include <string>

#include "Classes/database/LogbookTestSupport.h"
#include "Platform/ui/AlertView.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/UITestSupport.h"
#include "dives/DiveByNumberController.h"
#include "shell/BNNavigationController.h"

namespace benthar::test {

class DiveListTest : public UITest {
protected:
  void SetUp() override {
    UITest::SetUp();
    ui::ModalChoice::clearPresentedForTesting();
    ui::Device::currentDevice().setUserInterfaceIdiom(ui::UserInterfaceIdiom::Phone);
  }
  void TearDown() override {
    nav_.reset();
    list_.reset();
    window_.reset();
    ui::ModalChoice::clearPresentedForTesting();
    DivesData::finalizeStatements();
    LogbookDB::closeDB();
    DivesData::sharedLogbook().reloadData();
    UITest::TearDown();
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
  // `count` dives numbered from `first` upwards, one a day from 2020-01-01.
  static void insertDives(int count, int first = 1) {
    if (count <= 0) return;
    exec("WITH RECURSIVE n(x) AS (SELECT 0 UNION ALL SELECT x + 1 FROM n WHERE x < " + std::to_string(count - 1) +
         ") INSERT INTO Logbook (Number, Divedate, Entrytime, Depth, Divetime) SELECT x + " + std::to_string(first) +
         ", date('2020-01-01', '+' || x || ' days'), '10:00', 12.5, 40 FROM n");
  }
  // The list on screen in its navigation controller, its deferred load done.
  DiveByNumberController& showList(bool load = true) {
    list_ = std::make_shared<DiveByNumberController>();
    nav_ = std::make_shared<BNNavigationController>(list_);
    show(nav_);
    window_->layoutIfNeeded();
    if (load) advance(0.5);
    return *list_;
  }
  ui::TableView& table() { return *list_->tableView(); }

  std::shared_ptr<DiveByNumberController> list_;
  std::shared_ptr<BNNavigationController> nav_;
};

}  // namespace benthar::test
