// A dive's equipment: the stored id text, the picker's filter and edits, and what a failed
// write leaves pending.
#include <gtest/gtest.h>

#include "Classes/editors/EditorSupport.h"
#include "Platform/ui/AlertView.h"
#include "Platform/ui/FontStackMetrics.h"
#include "Platform/ui/LayoutCheck.h"
#include "Platform/ui/ScreenText.h"
#include "Platform/ui/TabBarController.h"
#include "database/DiveItem.h"
#include "database/DivesData.h"
#include "equipment/EquipmentController.h"
#include "equipment/EquipmentDetailsEditorController.h"
#include "equipment/EquipmentItemViewer.h"
#include "equipment/EquipmentPicker.h"
#include "support/PaneLayout.h"

namespace benthar::test {
namespace {

class EquipmentPickerTest : public EditorTest {
protected:
  static DivesData& data() { return DivesData::sharedLogbook(); }
  std::shared_ptr<EquipmentItem> stored(const std::string& name, bool retired = false) {
    auto item = std::make_shared<EquipmentItem>();
    item->setName(name);
    item->setInactive(retired);
    EXPECT_TRUE(data().updateEquipmentItem(item));
    return item;
  }
  std::shared_ptr<DiveItem> storedDive(const std::string& equipment) {
    auto dive = std::make_shared<DiveItem>();
    dive->setDiveNumber(1);
    dive->setEquipment(equipment);
    EXPECT_TRUE(data().updateDiveItemValues(dive));
    return dive;
  }
  static std::vector<std::string> names(const EquipmentPicker::List& list) {
    std::vector<std::string> out;
    for (const auto& item : list) out.push_back(item->name().value_or(""));
    return out;
  }
};

TEST_F(EquipmentPickerTest, TheIdTextJoinsFullKeysWithCommas) {
  const std::pair<std::vector<int64_t>, std::string> cases[] = {
      {{12, 3}, "12,3"},
      {{5000000000LL, -7}, "5000000000,-7"},
      {{}, ""},
  };
  for (const auto& [keys, text] : cases) {
    EquipmentController::List list;
    for (int64_t key : keys) list.push_back(std::make_shared<EquipmentItem>(key));
    EXPECT_EQ(EquipmentController::idTextForEquipmentList(list), text);
  }
}

TEST_F(EquipmentPickerTest, TheFilterInsertsAndDeletesExactlyTheHiddenRows) {
  stored("Alpha");
  stored("Beta", true);
  auto chosen = stored("Gamma", true);
  stored("Delta");
  auto picker = std::make_shared<EquipmentPicker>();
  picker->setCurrentEquipmentList({chosen});
  showInNavigation(picker);
  EXPECT_EQ(names(picker->displayableEquipmentItems()), (std::vector<std::string>{"Alpha", "Delta", "Gamma"}))
      << "a retired item the dive uses stays visible";
  picker->theTableView()->clearRecordedUpdates();
  picker->filterInactiveAction();
  picker->filterInactiveAction();
  EXPECT_EQ(picker->theTableView()->recordedUpdates(), (std::vector<std::string>{"insert row 0.1 (top)", "delete row 0.1 (top)"}));
}

TEST_F(EquipmentPickerTest, AnItemWhoseInsertFailedJoinsNoList) {
  stored("Alpha");
  auto picker = std::make_shared<EquipmentPicker>();
  showInNavigation(picker);
  ASSERT_EQ(picker->equipmentItems().size(), 1u);
  DivesData::finalizeStatements();
  ASSERT_EQ(sqlite3_exec(LogbookDB::commonLogbookDatabaseHandle(), "DROP TABLE Equipment", nullptr, nullptr, nullptr), SQLITE_OK);
  EquipmentDetailsEditorController editor;
  editor.setUpdatedName(std::string("Torch"));
  ui::ModalChoice::clearPresentedForTesting();
  picker->addNewEquipment(editor);
  EXPECT_EQ(picker->equipmentItems().size(), 1u);
  ASSERT_NE(ui::ModalChoice::topmost(), nullptr);
  EXPECT_EQ(ui::ModalChoice::topmost()->title(), "Equipment Not Saved");
  ui::ModalChoice::clearPresentedForTesting();
}

TEST_F(EquipmentPickerTest, CancelAfterARenameShowsTheNewNameAndWritesNothing) {
  auto mask = stored("Mask");
  auto dive = storedDive(std::to_string(mask->primaryKey()));
  auto controller = std::make_shared<EquipmentController>();
  controller->setDive(dive);
  auto nav = showInNavigation(controller);
  controller->setEditing(true, false);
  auto presented = std::dynamic_pointer_cast<ui::NavigationController>(controller->presentedViewController());
  ASSERT_NE(presented, nullptr);
  auto picker = std::dynamic_pointer_cast<EquipmentPicker>(presented->topViewController());
  ASSERT_NE(picker, nullptr);
  picker->setEditing(true, false);
  picker->theTableView()->tapRow(ui::IndexPath::forRow(0, 0));
  auto renaming = std::dynamic_pointer_cast<ui::NavigationController>(presented->presentedViewController());
  ASSERT_NE(renaming, nullptr);
  auto editor = std::dynamic_pointer_cast<EquipmentDetailsEditorController>(renaming->topViewController());
  editor->titleField()->setText("Mask, low volume");
  editor->saveClicked();
  picker->setEditing(false, false);
  picker->cancelClicked();
  runUntilIdle();
  ASSERT_EQ(controller->equipmentList().size(), 1u);
  EXPECT_EQ(controller->equipmentList().front()->name(), std::optional<std::string>("Mask, low volume"));
  EXPECT_FALSE(controller->equipmentListChanged()) << "the choice itself did not change";
  EXPECT_EQ(dive->equipment(), std::optional<std::string>(std::to_string(mask->primaryKey())));
}

TEST_F(EquipmentPickerTest, AViewerOfTheRenamedItemInAnotherTabLeavesThePickerOpen) {
  auto mask = stored("Mask");
  auto torch = stored("Torch");
  auto dive = storedDive(std::to_string(mask->primaryKey()));
  // The Dives tab shows the dive's equipment; the Equipment tab the first item's viewer.
  auto controller = std::make_shared<EquipmentController>();
  controller->setDive(dive);
  auto viewer = std::make_shared<EquipmentItemViewer>();
  viewer->setEquipmentItem(std::make_shared<EquipmentItem>(*mask));
  auto tabs = std::make_shared<ui::TabBarController>();
  tabs->setViewControllers({std::make_shared<BNNavigationController>(controller), std::make_shared<BNNavigationController>(viewer)});
  show(tabs);
  tabs->setSelectedIndex(1);
  window_->layoutIfNeeded();
  tabs->setSelectedIndex(0);
  window_->layoutIfNeeded();

  controller->setEditing(true, false);
  auto presented = std::dynamic_pointer_cast<ui::NavigationController>(controller->presentedViewController());
  ASSERT_NE(presented, nullptr);
  auto picker = std::dynamic_pointer_cast<EquipmentPicker>(presented->topViewController());
  ASSERT_NE(picker, nullptr);
  picker->theTableView()->tapRow(ui::IndexPath::forRow(1, 0));  // Torch
  picker->setEditing(true, false);
  picker->theTableView()->tapRow(ui::IndexPath::forRow(0, 0));  // Mask
  auto renaming = std::dynamic_pointer_cast<ui::NavigationController>(presented->presentedViewController());
  ASSERT_NE(renaming, nullptr);
  auto editor = std::dynamic_pointer_cast<EquipmentDetailsEditorController>(renaming->topViewController());
  ASSERT_NE(editor, nullptr);
  editor->titleField()->setText("Mask, low volume");
  editor->saveClicked();
  runUntilIdle();
  EXPECT_EQ(controller->presentedViewController(), presented) << "the other tab's viewer closes only what it presented";
  EXPECT_EQ(viewer->equipmentItem()->name(), std::optional<std::string>("Mask, low volume")) << "the viewer took the change";

  picker->setEditing(false, false);
  picker->saveClicked();
  runUntilIdle();
  EXPECT_FALSE(controller->presentedViewController());
  const std::string keys = std::to_string(mask->primaryKey()) + "," + std::to_string(torch->primaryKey());
  EXPECT_EQ(dive->equipment(), std::optional<std::string>(keys));
  data().reloadData();
  auto stored = data().equipmentListForEquipmentString(std::optional<std::string>(keys));
  ASSERT_TRUE(stored);
  EXPECT_EQ(names(*stored), (std::vector<std::string>{"Mask, low volume", "Torch"}));
  sqlite3_stmt* stmt = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(LogbookDB::commonLogbookDatabaseHandle(), "SELECT UsedEquip FROM Logbook", -1, &stmt, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))), keys);
  sqlite3_finalize(stmt);
  window_->layoutIfNeeded();
  const std::string text = ui::screenText(*window_);
  EXPECT_NE(text.find("Mask, low volume"), std::string::npos) << "the dive's equipment shows the new name\n" << text;
}

TEST_F(EquipmentPickerTest, TheDivesEquipmentRowsGrowOnlyForANameOrManufacturerThatWraps) {
  auto fins = stored("Fins");
  fins->setManufacturer(std::string("Acme"));
  auto rebreather = stored("Closed Circuit Rebreather with Backmount");
  rebreather->setManufacturer(std::string("Deep Submersible Life Support Systems"));
  ASSERT_TRUE(data().updateEquipmentItem(fins));
  ASSERT_TRUE(data().updateEquipmentItem(rebreather));
  auto dive = storedDive(EquipmentController::idTextForEquipmentList({fins, rebreather}));
  auto controller = std::make_shared<EquipmentController>();
  controller->setDive(dive);
  auto nav = showInNavigation(controller);
  ASSERT_EQ(controller->presentedViewController(), nullptr);
  auto& table = *controller->tableView();
  ASSERT_EQ(table.numberOfRowsInSection(0), 2);
  for (int row = 0; row < 2; ++row) {
    const auto path = ui::IndexPath::forRow(row, 0);
    auto cell = table.cellForRowAtIndexPath(path);
    ASSERT_NE(cell, nullptr);
    SCOPED_TRACE(cell->textLabel()->text());
    const double height = table.rectForRowAtIndexPath(path).height();
    if (cell->textLabel()->text() == "Fins") {
      EXPECT_EQ(height, 44) << "a name and manufacturer that fit keep the one-line row";
      continue;
    }
    EXPECT_GT(height, 44);
    EXPECT_LE(cell->textLabel()->frame().maxY(), cell->detailTextLabel()->frame().y());
    EXPECT_LE(cell->detailTextLabel()->frame().maxY(), cell->contentView()->bounds().height());
  }
  for (const auto& finding : ui::checkLayout(*window_)) ADD_FAILURE() << ui::layoutFindingLine(finding);
}

TEST_F(EquipmentPickerTest, AFailedWriteOfTheDiveKeepsTheChoicePending) {
  auto fins = stored("Fins");
  auto dive = storedDive("");
  auto controller = std::make_shared<EquipmentController>();
  controller->setDive(dive);
  controller->setStartEditing(false);
  auto nav = showInNavigation(controller);
  auto presented = std::dynamic_pointer_cast<ui::NavigationController>(controller->presentedViewController());
  ASSERT_NE(presented, nullptr) << "a dive without equipment opens the picker at once";
  auto picker = std::dynamic_pointer_cast<EquipmentPicker>(presented->topViewController());
  picker->theTableView()->tapRow(ui::IndexPath::forRow(0, 0));
  DivesData::finalizeStatements();
  ASSERT_EQ(sqlite3_exec(LogbookDB::commonLogbookDatabaseHandle(), "DROP TABLE Logbook", nullptr, nullptr, nullptr), SQLITE_OK);
  ui::ModalChoice::clearPresentedForTesting();
  picker->saveClicked();
  runUntilIdle();
  EXPECT_TRUE(controller->equipmentListChanged());
  EXPECT_NE(ui::ModalChoice::topmost(), nullptr);
  ui::ModalChoice::clearPresentedForTesting();
}

// Two items whose long names differ only at their ends are told apart in the picker: each row
// shows its whole name and manufacturer, chosen or not, and while the picker edits.
TEST_F(EquipmentPickerTest, ItemsWhoseLongNamesDifferOnlyAtTheEndShowTheirWholeNames) {
  ui::FontStackMetrics::install();
  const std::string base = "Recycleur à circuit fermé avec dorsale et bouteilles latérales ";
  auto first = stored(base + "1");
  first->setManufacturer(std::string("Deep Submersible Life Support Systems International"));
  ASSERT_TRUE(data().updateEquipmentItem(first));
  stored(base + "2");
  stored("Fins");
  auto picker = std::make_shared<EquipmentPicker>();
  picker->setCurrentEquipmentList({first});
  showInNavigation(picker);
  auto& table = *picker->theTableView();
  table.layoutIfNeeded();
  std::vector<std::string> shown;
  for (const auto& cell : table.visibleCells()) shown.push_back(cell->textLabel()->text());
  EXPECT_EQ(shown, (std::vector<std::string>{"Fins", base + "1", base + "2"}));
  EXPECT_EQ(textsNotWhole(*window_, "chosen first"), std::vector<std::string>{});
  picker->didSelectRowAtIndexPath(table, ui::IndexPath::forRow(2, 0));
  EXPECT_EQ(textsNotWhole(*window_, "both chosen"), std::vector<std::string>{});
  EXPECT_EQ(table.cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0))->frame().height(), 44) << "a short name keeps its row";
  picker->setEditing(true, false);
  table.setEditing(true, false);
  EXPECT_EQ(textsNotWhole(*window_, "editing"), std::vector<std::string>{});
}

}  // namespace
}  // namespace benthar::test
