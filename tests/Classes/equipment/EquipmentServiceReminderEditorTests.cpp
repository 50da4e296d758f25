#include "Platform/foundation/NotificationCenter.h"
#include "Platform/foundation/UserDefaults.h"
#include "Platform/ui/Application.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/NavigationController.h"
#include "equipment/EquipmentServiceReminderEditorViewController.h"
#include "shell/BNTableViewCell.h"
#include "support/TestEnvironment.h"

namespace benthar::test {
namespace {

using Editor = EquipmentServiceReminderEditorViewController;

class ReminderEditorTest : public BentharTest {
protected:
  void SetUp() override {
    BentharTest::SetUp();
    ui::Application::resetForTesting();
  }

  std::shared_ptr<Editor> shownEditor() {
    auto editor = std::make_shared<Editor>();
    nav_ = std::make_shared<ui::NavigationController>(editor);
    editor->view();
    editor->tableView()->layoutSubviews();
    return editor;
  }

  // The rows with a checkmark.
  static std::vector<int> checkedRows(Editor& editor) {
    std::vector<int> rows;
    auto& table = *editor.tableView();
    for (int r = 0; r < Editor::kRowCount; ++r) {
      auto cell = editor.cellForRowAtIndexPath(table, ui::IndexPath::forRow(r, 0));
      if (cell->accessoryType() == ui::TableViewCellAccessoryType::Checkmark) rows.push_back(r);
    }
    return rows;
  }

  std::shared_ptr<ui::NavigationController> nav_;
};

TEST_F(ReminderEditorTest, TheStoredWindowPicksTheStartingRow) {
  const std::pair<int64_t, int> cases[] = {
      {-5, 0}, {-1, 0}, {0, 7}, {1, 1}, {2, 2}, {7, 2}, {8, 3}, {14, 3}, {15, 4},
      {21, 4}, {22, 5}, {30, 5}, {31, 6}, {45, 6}, {400, 6},
  };
  for (const auto& [days, row] : cases) {
    SCOPED_TRACE(days);
    foundation::UserDefaults::standard().setInteger("EquipmentServiceDateAlertDaysBefore", days);
    auto editor = shownEditor();
    EXPECT_EQ(editor->currentSelection(), ui::IndexPath::forRow(row, 0));
    EXPECT_EQ(checkedRows(*editor), std::vector<int>{row});
  }
}

TEST_F(ReminderEditorTest, SavingStoresTheRowsWindowThenAnnouncesItThenReports) {
  const int64_t stored[] = {-1, 1, 7, 14, 21, 30, 45, 0};
  std::vector<std::string> events;
  foundation::ScopedObserver observer(Editor::EquipmentServiceReminderWindowChangedNotification, nullptr,
                                      [&](const foundation::Notification& n) {
                                        EXPECT_EQ(n.object, nullptr);
                                        events.push_back("changed " + std::to_string(foundation::UserDefaults::standard().integerForKey(
                                                                          "EquipmentServiceDateAlertDaysBefore")));
                                      });
  for (int row = 0; row < Editor::kRowCount; ++row) {
    SCOPED_TRACE(row);
    auto editor = shownEditor();
    editor->setAction(Editor::Action([&](Editor&) { events.push_back("saved"); }));
    editor->setCancelAction(Editor::Action([&](Editor&) { events.push_back("cancelled"); }));
    ASSERT_TRUE(editor->tableView()->tapRow(ui::IndexPath::forRow(row, 0)));
    EXPECT_EQ(checkedRows(*editor), std::vector<int>{row});
    ASSERT_TRUE(editor->navigationItem()->rightBarButtonItem()->tap());
    EXPECT_EQ(events, (std::vector<std::string>{"changed " + std::to_string(stored[row]), "saved"}));
    events.clear();
  }
}

TEST_F(ReminderEditorTest, AWindowNoRowOffersIsSavedAsTheRowItOpensOn) {
  const std::pair<int64_t, int64_t> cases[] = {{10, 14}, {60, 45}, {3, 7}, {-7, -1}};
  for (const auto& [stored, saved] : cases) {
    SCOPED_TRACE(stored);
    foundation::UserDefaults::standard().setInteger("EquipmentServiceDateAlertDaysBefore", stored);
    auto editor = shownEditor();
    ASSERT_TRUE(editor->navigationItem()->rightBarButtonItem()->tap());
    EXPECT_EQ(foundation::UserDefaults::standard().integerForKey("EquipmentServiceDateAlertDaysBefore"), saved);
  }
}

TEST_F(ReminderEditorTest, CancellingStoresNothing) {
  foundation::UserDefaults::standard().setInteger("EquipmentServiceDateAlertDaysBefore", 14);
  auto editor = shownEditor();
  int cancelled = 0, announced = 0;
  foundation::ScopedObserver observer(Editor::EquipmentServiceReminderWindowChangedNotification, nullptr,
                                      [&](const foundation::Notification&) { ++announced; });
  editor->setCancelAction(Editor::Action([&](Editor& e) {
    EXPECT_EQ(&e, editor.get());
    ++cancelled;
  }));
  editor->tableView()->tapRow(ui::IndexPath::forRow(0, 0));
  ASSERT_TRUE(editor->navigationItem()->leftBarButtonItem()->tap());
  EXPECT_EQ(cancelled, 1);
  EXPECT_EQ(announced, 0);
  EXPECT_EQ(foundation::UserDefaults::standard().integerForKey("EquipmentServiceDateAlertDaysBefore"), 14);
}

TEST_F(ReminderEditorTest, ItTitlesItselfAndLabelsItsRows) {
  foundation::UserDefaults::standard().setInteger("EquipmentServiceDateAlertDaysBefore", -1);
  auto editor = shownEditor();
  EXPECT_EQ(editor->title(), "Service Reminders");
  EXPECT_EQ(editor->navigationItem()->prompt(), "Configure equipment service reminders");
  EXPECT_EQ(editor->navigationItem()->leftBarButtonItem()->systemItem(), ui::BarButtonSystemItem::Cancel);
  EXPECT_EQ(editor->navigationItem()->rightBarButtonItem()->systemItem(), ui::BarButtonSystemItem::Save);
  EXPECT_EQ(editor->nibName(), "EquipmentServiceReminderEditorView");
  auto& table = *editor->tableView();
  EXPECT_EQ(table.numberOfSections(), 1);
  const char* titles[] = {"never",          "1 day before",   "1 week before",  "2 weeks before",
                          "3 weeks before", "30 days before", "45 days before", "On service due date"};
  for (int r = 0; r < Editor::kRowCount; ++r) {
    auto cell = editor->cellForRowAtIndexPath(table, ui::IndexPath::forRow(r, 0));
    EXPECT_NE(std::dynamic_pointer_cast<BNTableViewCell>(cell), nullptr);
    EXPECT_EQ(cell->reuseIdentifier(), "Cell");
    EXPECT_EQ(cell->textLabel()->text(), titles[r]);
    bool chosen = r == 0;
    EXPECT_EQ(cell->textLabel()->textColor() == ui::Color::blackColor(), !chosen);
  }
}

}  // namespace
}  // namespace benthar::test
