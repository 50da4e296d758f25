#include <gtest/gtest.h>

#include "DiveListTestSupport.h"
#include "database/DiveItem.h"
#include "database/DiveTypeItem.h"
#include "dives/DiveTypeController.h"
#include "editors/NameEditorController.h"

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

TEST_F(DiveTypeTest, OnTheIPadTheListIsReadOnly) {
  ui::Device::currentDevice().setUserInterfaceIdiom(ui::UserInterfaceIdiom::Pad);
  auto screen = open();
  EXPECT_FALSE(screen->picker());
  EXPECT_FALSE(screen->navigationItem()->rightBarButtonItem());
  EXPECT_EQ(screen->preferredContentSize(), (ui::Size{320, 460}));
}

}  // namespace
}  // namespace benthar::test
