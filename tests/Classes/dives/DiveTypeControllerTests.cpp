#include <gtest/gtest.h>

#include "DiveListTestSupport.h"
#include "Platform/ui/FontStackMetrics.h"
#include "Platform/ui/LayoutCheck.h"
#include "Platform/ui/Metrics.h"
#include "database/DiveItem.h"
#include "database/DiveTypeItem.h"
#include "dives/DiveTypeController.h"
#include "editors/NameEditorController.h"
#include "support/InstalledFontMetrics.h"

namespace benthar::test {
namespace {

class DiveTypeTest : public DiveListTest {
protected:
  void SetUp() override {
    DiveListTest::SetUp();
    insertDives(1);
    // Types 1 "Reef" (5), 2 "Wreck" (2), 3 "Night" (9), 4 "Cave" (1).
    exec("INSERT INTO Divetype (ID, Typename, SortOrd) VALUES (1, 'Reef', 5), (2, 'Wreck', 2), (3, 'Night', 9), (4, 'Cave', 1)");
    showList();
    dive_ = list_->dives()[0];
    DivesData::sharedLogbook().loadBasicDataForDiveItem(*dive_);
    DivesData::sharedLogbook().loadExpandedDataForItem(*dive_);
  }
  void TearDown() override {
    screen_.reset();
    dive_.reset();
    DiveListTest::TearDown();
  }
  std::shared_ptr<DiveTypeController> open() {
    screen_ = std::make_shared<DiveTypeController>();
    screen_->setDive(dive_);
    nav_->pushViewController(screen_, false);
    window_->layoutIfNeeded();
    advance(1);
    return screen_;
  }
  std::string storedTypes() {
    return queryRows(LogbookDB::commonLogbookDatabaseHandle(), "SELECT ifnull(Divetype, 'NULL') FROM Logbook")[0][0];
  }
  // The picker row of the type named `name`.
  int rowOf(DiveTypePicker& picker, const std::string& name) {
    auto& items = picker.diveTypeItems();
    for (size_t i = 0; i < items.size(); ++i)
      if (items[i]->name() == name) return static_cast<int>(i);
    ADD_FAILURE() << name;
    return -1;
  }
  std::shared_ptr<ui::AlertView> alert() { return std::dynamic_pointer_cast<ui::AlertView>(ui::ModalChoice::topmost()); }

  std::shared_ptr<DiveItem> dive_;
  std::shared_ptr<DiveTypeController> screen_;
};

TEST_F(DiveTypeTest, TickingKeepsSortOrderAndTheIdsAreStored) {
  auto screen = open();
  // No types yet: the picker is already up.
  auto picker = screen->picker();
  ASSERT_TRUE(picker);
  EXPECT_EQ(picker->title(), "Dive Types");
  auto& table = *picker->theTableView();
  ASSERT_EQ(picker->diveTypeItems().size(), 4u);
  EXPECT_EQ(picker->diveTypeItems()[0]->name(), "Cave");
  for (const char* name : {"Reef", "Wreck", "Night"}) ASSERT_TRUE(table.tapRow({0, rowOf(*picker, name)}));
  std::vector<int64_t> keys;
  for (const auto& t : picker->updatedDiveTypeList()) keys.push_back(t->primaryKey());
  EXPECT_EQ(keys, (std::vector<int64_t>{2, 1, 3}));
  EXPECT_EQ(table.cellForRowAtIndexPath({0, rowOf(*picker, "Reef")})->accessoryType(), ui::TableViewCellAccessoryType::Checkmark);
  // A second tap unticks.
  ASSERT_TRUE(table.tapRow({0, rowOf(*picker, "Night")}));
  ASSERT_TRUE(table.tapRow({0, rowOf(*picker, "Night")}));
  picker->saveClicked();
  advance(1);
  EXPECT_EQ(storedTypes(), "2,1,3");
  // One-shot: the screen went with the picker.
  EXPECT_EQ(nav_->topViewController(), std::static_pointer_cast<ui::ViewController>(list_));
  EXPECT_FALSE(screen->diveTypeListChanged());
}

TEST_F(DiveTypeTest, CancelInOneShotUseStoresNothing) {
  auto screen = open();
  auto picker = screen->picker();
  ASSERT_TRUE(picker);
  picker->theTableView()->tapRow({0, 0});
  picker->cancelClicked();
  advance(1);
  EXPECT_EQ(nav_->topViewController(), std::static_pointer_cast<ui::ViewController>(list_));
  EXPECT_EQ(storedTypes(), "NULL");
}

TEST_F(DiveTypeTest, AStoredListIsReadWithAnySeparatorAndUntickingAllStoresEmpty) {
  exec("UPDATE Logbook SET Divetype = '3 ; 1'");
  dive_->setDiveType("3 ; 1");
  dive_->setBaseDataLoaded(true);
  auto screen = open();
  EXPECT_FALSE(screen->picker());
  EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 2);
  EXPECT_EQ(screen->titleForHeaderInSection(*screen->tableView(), 0), "Activities for this dive");
  ASSERT_TRUE(screen->navigationItem()->rightBarButtonItem());
  screen->setEditing(true, false);
  auto picker = screen->picker();
  ASSERT_TRUE(picker);
  advance(1);
  for (const char* name : {"Reef", "Night"}) picker->theTableView()->tapRow({0, rowOf(*picker, name)});
  EXPECT_TRUE(picker->updatedDiveTypeList().empty());
  picker->saveClicked();
  advance(1);
  EXPECT_EQ(storedTypes(), "");
  EXPECT_EQ(nav_->topViewController(), std::static_pointer_cast<ui::ViewController>(screen));
  EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 0);
}

TEST_F(DiveTypeTest, InUseTexts) {
  struct Case {
    DivesData::DiveNumbers numbers;
    std::string title;
    std::string message;
  };
  const std::vector<Case> cases = {
      {{}, "Dive Type or Activity is assigned to one or more dives.",
       "This Dive Type or Activity is currently assigned to one or more dives. It can not be deleted while it is in use."},
      {{12}, "Dive Type or Activity is in use.",
       "This Dive Type or Activity is currently assigned to dive number: 12. You must remove it from that dive before you can delete it."},
      {{3, 4}, "Dive Type or Activity is in use.",
       "This Dive Type or Activity is currently assigned to 2 dives (including: 3 and 4). You can not remove a Dive Type or Activity that "
       "is in use."},
      {{1, 2, 3, 4, 5, 6, 1007}, "Dive Type or Activity is in use.",
       "This Dive Type or Activity is currently assigned to 7 dives (including: 1, 2, 3, 4 and 5). You can not remove a Dive Type or "
       "Activity that is in use."},
  };
  for (const auto& c : cases) {
    auto [title, message] = DiveTypePicker::inUseTexts(c.numbers);
    EXPECT_EQ(title, c.title);
    EXPECT_EQ(message, c.message);
  }
}

TEST_F(DiveTypeTest, DeletingAUsedTypeIsRefusedAndAnUnusedOneLeavesTheSelection) {
  exec("UPDATE Logbook SET Divetype = '1'");
  dive_->setDiveType("1");
  auto screen = open();
  screen->setEditing(true, false);
  auto picker = screen->picker();
  advance(1);
  auto& table = *picker->theTableView();
  picker->commitEditingStyle(table, ui::TableViewCellEditingStyle::Delete, {0, rowOf(*picker, "Reef")});
  ASSERT_TRUE(alert());
  EXPECT_EQ(alert()->title(), "Dive Type or Activity is in use.");
  alert()->dismissWithClickedButtonIndex(alert()->cancelButtonIndex(), false);
  EXPECT_EQ(picker->diveTypeItems().size(), 4u);
  // Ticked but stored on no dive: deleted, and gone from the selection too.
  table.tapRow({0, rowOf(*picker, "Wreck")});
  ASSERT_EQ(picker->updatedDiveTypeList().size(), 2u);
  picker->commitEditingStyle(table, ui::TableViewCellEditingStyle::Delete, {0, rowOf(*picker, "Wreck")});
  EXPECT_EQ(picker->diveTypeItems().size(), 3u);
  ASSERT_EQ(picker->updatedDiveTypeList().size(), 1u);
  EXPECT_EQ(picker->updatedDiveTypeList()[0]->primaryKey(), 1);
}

TEST_F(DiveTypeTest, MovingATickedTypeToTheTopStoresTheNewOrderAndRenamesCarry) {
  exec("UPDATE Logbook SET Divetype = '2,3'");
  dive_->setDiveType("2,3");
  auto screen = open();
  screen->setEditing(true, false);
  auto picker = screen->picker();
  advance(1);
  auto& table = *picker->theTableView();
  int night = rowOf(*picker, "Night");
  picker->moveRowAtIndexPath(table, {0, night}, {0, 0});
  EXPECT_EQ(picker->diveTypeItems()[0]->name(), "Night");
  // Renaming a ticked type, through the editor in editing mode.
  picker->setEditing(true, false);
  ASSERT_TRUE(table.tapRow({0, rowOf(*picker, "Wreck")}));
  auto editor = picker->nameEditor();
  ASSERT_TRUE(editor);
  editor->setUpdatedName(std::string("Wreck dive"));
  picker->updateDiveType(*editor);
  advance(1);
  picker->setEditing(false, false);
  picker->saveClicked();
  advance(1);
  EXPECT_EQ(storedTypes(), "3,2");
  ASSERT_EQ(screen->diveTypeList().size(), 2u);
  EXPECT_EQ(screen->diveTypeList()[1]->name(), "Wreck dive");
  EXPECT_EQ(queryRows(LogbookDB::commonLogbookDatabaseHandle(), "SELECT Typename FROM Divetype WHERE ID = 2")[0][0], "Wreck dive");
}

TEST_F(DiveTypeTest, AFailedNewTypeIsNotListedAndAFailedDiveStoreStaysMarked) {
  auto screen = open();
  auto picker = screen->picker();
  ASSERT_TRUE(picker);
  exec("CREATE TRIGGER refuse BEFORE INSERT ON Divetype BEGIN SELECT RAISE(ABORT, 'full'); END");
  picker->addAction();
  advance(1);
  auto editor = picker->nameEditor();
  ASSERT_TRUE(editor);
  editor->setUpdatedName(std::string("Drift"));
  picker->addNewDiveType(*editor);
  advance(1);
  ASSERT_TRUE(alert());
  EXPECT_EQ(alert()->title(), "Failed to save dive type.");
  alert()->dismissWithClickedButtonIndex(alert()->cancelButtonIndex(), false);
  EXPECT_EQ(picker->diveTypeItems().size(), 4u);
  exec("CREATE TRIGGER refuseDive BEFORE UPDATE ON Logbook BEGIN SELECT RAISE(ABORT, 'full'); END");
  picker->theTableView()->tapRow({0, 0});
  picker->saveClicked();
  advance(1);
  ASSERT_TRUE(alert());
  EXPECT_EQ(alert()->title(), "Failed to save dive.");
  EXPECT_TRUE(screen->diveTypeListChanged());
  EXPECT_EQ(storedTypes(), "NULL");
  alert()->dismissWithClickedButtonIndex(alert()->cancelButtonIndex(), false);
  exec("DROP TRIGGER refuseDive");
  screen->willBeRemovedFromNavigationController();
  EXPECT_EQ(storedTypes(), "4");
}

// On the phone a long type name (Latin, Chinese and Japanese, emoji) wraps in the dive's list
// and in the picker, also while the picker edits, and its row grows to hold its lines; a short
// name keeps its row.
TEST_F(DiveTypeTest, LongTypeNamesWrapInTheListAndInThePicker) {
  const InstalledFontMetrics fonts;
  exec("UPDATE Divetype SET Typename = 'Deep Decompression Dive on the Outer Wreck of the Yolanda' WHERE ID = 1;"
       "UPDATE Divetype SET Typename = '\u6df1\u5ea6\u6e1b\u5727\u6f5c\u6c34\u3068\u6c88\u6ca1\u8239\u306e\u63a2\u7d22\u3001\u5916\u5074\u306e\u58c1\u6cbf\u3044' WHERE ID = 3;"
       "UPDATE Divetype SET Typename = '\U0001F988 Shark \U0001F988 feeding \U0001F420 at the \U0001F30A outer reef wall' WHERE ID = 4;");
  DivesData::sharedLogbook().reloadData();
  dive_->setDiveType(std::string("4,2,1,3"));
  auto screen = open();
  ASSERT_FALSE(screen->picker()) << "a dive with types shows them first";
  auto check = [&](ui::TableView& table, const std::string& where) {
    window_->layoutIfNeeded();
    ASSERT_EQ(table.numberOfRowsInSection(0), 4) << where;
    for (int row = 0; row < 4; ++row) {
      const double height = table.rectForRowAtIndexPath({0, row}).height();
      table.scrollToRowAtIndexPath({0, row}, ui::TableViewScrollPosition::Top, false);
      window_->layoutIfNeeded();
      auto cell = table.cellForRowAtIndexPath({0, row});
      ASSERT_TRUE(cell) << where;
      if (cell->textLabel()->text() == "Wreck") EXPECT_EQ(height, table.rowHeight()) << where << ": a short name keeps its row";
      else EXPECT_GT(height, table.rowHeight()) << where << ": " << cell->textLabel()->text();
      for (const auto& finding : ui::checkLayout(*window_))
        if (finding.problem == ui::LayoutProblem::TextCut || finding.problem == ui::LayoutProblem::TooManyLines ||
            finding.problem == ui::LayoutProblem::Overlap)
          ADD_FAILURE() << where << ": " << ui::layoutFindingLine(finding);
    }
  };
  check(*screen->tableView(), "the dive's types");
  screen->setEditing(true, false);
  advance(1);
  auto picker = screen->picker();
  ASSERT_TRUE(picker);
  check(*picker->theTableView(), "the picker");
  picker->setEditing(true, false);
  check(*picker->theTableView(), "the picker, editing");
}

TEST_F(DiveTypeTest, OnTheIPadTheListIsReadOnly) {
  ui::Device::currentDevice().setUserInterfaceIdiom(ui::UserInterfaceIdiom::Pad);
  auto screen = open();
  EXPECT_FALSE(screen->picker());
  EXPECT_FALSE(screen->navigationItem()->rightBarButtonItem());
  EXPECT_EQ(screen->preferredContentSize(), (ui::Size{320, 460}));
}

}  // namespace
}  // namespace benthar::test
