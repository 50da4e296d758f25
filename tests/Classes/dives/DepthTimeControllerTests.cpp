#include <gtest/gtest.h>

#include "DiveListTestSupport.h"
#include "Platform/foundation/UserDefaults.h"
#include "database/DiveItem.h"
#include "dives/DepthTimeController.h"

namespace benthar::test {
namespace {

using Picker = DepthTimeController::Picker;

class DepthTimeTest : public DiveListTest {
protected:
  void SetUp() override {
    DiveListTest::SetUp();
    setMetric(true);
    setFreeDive(false);
  }
  static void setMetric(bool on) { foundation::UserDefaults::standard().setBool("MetricSystem?", on); }
  static void setFreeDive(bool on) { foundation::UserDefaults::standard().setBool("FreeDiveMode?", on); }
  // An editor on screen for a dive, in edit mode before it shows, as the new-dive flow makes it.
  std::shared_ptr<DepthTimeController> showEditor(std::optional<double> depth, std::optional<double> time) {
    dive_ = std::make_shared<DiveItem>(1, 1);
    dive_->setBaseDataLoaded(true);
    dive_->setDiveDepth(depth);
    dive_->setDiveTime(time);
    editor_ = std::make_shared<DepthTimeController>();
    editor_->setDive(dive_);
    editor_->setAction(DepthTimeController::Action([this](DepthTimeController& e) {
      EXPECT_EQ(&e, editor_.get());
      ++saved_;
    }));
    editor_->setEditing(true, false);
    nav_ = std::make_shared<BNNavigationController>(editor_);
    show(nav_);
    window_->layoutIfNeeded();
    return editor_;
  }
  std::vector<int> wheel() {
    auto& p = *editor_->thePickerView();
    std::vector<int> rows;
    for (int c = 0; c < 6; ++c) rows.push_back(p.selectedRowInComponent(c));
    return rows;
  }
  std::vector<int> timeWheel() {
    auto& p = *editor_->theTimeWithSecondsPickerView();
    return {p.selectedRowInComponent(0), p.selectedRowInComponent(1), p.selectedRowInComponent(2)};
  }

  std::shared_ptr<DiveItem> dive_;
  std::shared_ptr<DepthTimeController> editor_;
  int saved_ = 0;
};

TEST_F(DepthTimeTest, ANewDiveStartsAtZeroOnTheDepthWheel) {
  showEditor(std::nullopt, std::nullopt);
  EXPECT_EQ(editor_->title(), "Depth and Time");
  EXPECT_EQ(editor_->detailTextForRow(0), "0m");
  EXPECT_EQ(editor_->detailTextForRow(1), "0 min");
  EXPECT_EQ(wheel(), (std::vector<int>{0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(editor_->currentlySelectedRow(), 0);
  EXPECT_TRUE(editor_->isPickerShown(Picker::Depth));
  EXPECT_FALSE(editor_->isPickerShown(Picker::Minutes));
  EXPECT_FALSE(editor_->isPickerShown(Picker::Seconds));
  // Done without a change still writes the working values and hands the dive on.
  editor_->setEditing(false, false);
  EXPECT_EQ(saved_, 1);
  EXPECT_EQ(dive_->diveDepth(), 0.0);
  EXPECT_EQ(dive_->diveTime(), 0.0);
  EXPECT_FALSE(editor_->isPickerShown(Picker::Depth));
  EXPECT_FALSE(editor_->currentlySelectedRow());
}

TEST_F(DepthTimeTest, TheWheelStopsAt299Point9WhileTheRowKeepsTheStoredDepth) {
  showEditor(305.2, 40);
  EXPECT_EQ(wheel(), (std::vector<int>{2, 9, 9, 0, 9, 0}));
  EXPECT_EQ(editor_->detailTextForRow(0), "305.2m");
  auto& p = *editor_->thePickerView();
  ASSERT_TRUE(p.spinToRow(8, DepthTimeController::Tenths));
  EXPECT_DOUBLE_EQ(*editor_->currentDiveDepth(), 299.8);
  EXPECT_EQ(editor_->detailTextForRow(0), "299.8m");
}

TEST_F(DepthTimeTest, SwitchingUnitsKeepsTheDepthAndMovesTheDigits) {
  showEditor(12.5, 40);
  EXPECT_EQ(wheel(), (std::vector<int>{0, 1, 2, 0, 5, 0}));
  auto& p = *editor_->thePickerView();
  ASSERT_TRUE(p.spinToRow(1, DepthTimeController::Unit));
  EXPECT_FALSE(editor_->isMetric());
  EXPECT_EQ(wheel(), (std::vector<int>{-1, 0, 4, 1, -1, 1}));  // 41 ft; no hundreds or tenths of feet
  EXPECT_DOUBLE_EQ(*editor_->currentDiveDepth(), 12.5);
  ASSERT_TRUE(p.spinToRow(0, DepthTimeController::Unit));
  EXPECT_TRUE(editor_->isMetric());
  EXPECT_EQ(wheel(), (std::vector<int>{0, 1, 2, 0, 5, 0}));
  EXPECT_DOUBLE_EQ(*editor_->currentDiveDepth(), 41 * 0.3048);
  EXPECT_EQ(editor_->detailTextForRow(0), "12.5m");
}

TEST_F(DepthTimeTest, TheFeetWheelEndsAt984) {
  setMetric(false);
  showEditor(30.48, 40);  // 100 ft
  EXPECT_EQ(editor_->detailTextForRow(0), "100 ft");
  auto& p = *editor_->thePickerView();
  EXPECT_EQ(wheel(), (std::vector<int>{-1, 1, 0, 0, -1, 1}));
  ASSERT_TRUE(p.spinToRow(9, DepthTimeController::Units));
  ASSERT_TRUE(p.spinToRow(9, DepthTimeController::Separator));
  ASSERT_TRUE(p.spinToRow(9, DepthTimeController::Tens));
  EXPECT_EQ(wheel(), (std::vector<int>{-1, 9, 8, 4, -1, 1}));
  EXPECT_EQ(p.numberOfRowsInComponent(DepthTimeController::Units), 9);
  EXPECT_EQ(p.numberOfRowsInComponent(DepthTimeController::Separator), 5);
  EXPECT_DOUBLE_EQ(*editor_->currentDiveDepth(), 984 * 0.3048);
  EXPECT_EQ(editor_->detailTextForRow(0), "984 ft");
  // Back below 980 the units have all ten rows again.
  ASSERT_TRUE(p.spinToRow(7, DepthTimeController::Units));
  EXPECT_EQ(p.numberOfRowsInComponent(DepthTimeController::Separator), 10);
  // A stored depth beyond the wheel shows at its end.
  showEditor(400, 40);
  EXPECT_EQ(wheel(), (std::vector<int>{-1, 9, 8, 4, -1, 1}));
  EXPECT_EQ(editor_->detailTextForRow(0), "1312 ft");
}

TEST_F(DepthTimeTest, MinutesComeFromTheCountDownPicker) {
  showEditor(12.5, 45);
  EXPECT_EQ(editor_->detailTextForRow(1), "45 min");
  ASSERT_TRUE(editor_->theTableView()->tapRow({0, 1}));
  EXPECT_EQ(editor_->currentlySelectedRow(), 1);
  EXPECT_FALSE(editor_->isPickerShown(Picker::Depth));
  EXPECT_TRUE(editor_->isPickerShown(Picker::Minutes));
  EXPECT_DOUBLE_EQ(editor_->theTimePickerView()->countDownDuration(), 45 * 60);
  editor_->theTimePickerView()->setCountDownDuration(52 * 60);
  editor_->diveTimeUpdated();
  EXPECT_EQ(editor_->detailTextForRow(1), "52 min");
  // Tapping the current row again changes nothing.
  ASSERT_TRUE(editor_->theTableView()->tapRow({0, 1}));
  EXPECT_TRUE(editor_->isPickerShown(Picker::Minutes));
  editor_->setEditing(false, false);
  EXPECT_EQ(dive_->diveTime(), 52.0);
  EXPECT_EQ(dive_->diveDepth(), 12.5);
  EXPECT_FALSE(editor_->isPickerShown(Picker::Minutes));
  // Outside edit mode a tap is deselected at once and shows no picker.
  ASSERT_TRUE(editor_->theTableView()->tapRow({0, 0}));
  EXPECT_FALSE(editor_->theTableView()->indexPathForSelectedRow());
  EXPECT_FALSE(editor_->isPickerShown(Picker::Depth));
}

TEST_F(DepthTimeTest, FreeDiveTimesCarrySeconds) {
  setFreeDive(true);
  showEditor(10, 0.75);
  EXPECT_EQ(editor_->detailTextForRow(1), "0:45");
  EXPECT_EQ(timeWheel(), (std::vector<int>{0, 8160, 8205}));
  ASSERT_TRUE(editor_->theTableView()->tapRow({0, 1}));
  EXPECT_TRUE(editor_->isPickerShown(Picker::Seconds));
  EXPECT_FALSE(editor_->isPickerShown(Picker::Minutes));
  auto& w = *editor_->theTimeWithSecondsPickerView();
  EXPECT_EQ(w.numberOfRowsInComponent(1), DepthTimeController::kEndlessRows);
  EXPECT_EQ(w.titleForRow(8165, 1), "5");
  ASSERT_TRUE(w.spinToRow(1, 0));
  ASSERT_TRUE(w.spinToRow(8165 + 120, 1));  // two turns further, re-centred
  ASSERT_TRUE(w.spinToRow(30, 2));
  EXPECT_EQ(timeWheel(), (std::vector<int>{1, 8165, 8190}));
  EXPECT_DOUBLE_EQ(*editor_->currentDiveTime(), 65.5);
  EXPECT_EQ(editor_->detailTextForRow(1), "65:30");
  editor_->setEditing(false, false);
  EXPECT_EQ(dive_->diveTime(), 65.5);
}

TEST_F(DepthTimeTest, TimeWithSecondsTexts) {
  const std::vector<std::pair<double, std::string>> cases = {
      {0, "0:00"}, {0.75, "0:45"}, {1, "1:00"}, {65.5, "65:30"}, {125.0 + 59.6 / 60, "126:00"}, {-0.5, "0:-30"},
  };
  for (const auto& [minutes, text] : cases) EXPECT_EQ(DepthTimeController::timeWithSecondsFromNumber(minutes), text) << minutes;
}

TEST_F(DepthTimeTest, CancelGoesToTheTargetAndWithoutOneDoesNothing) {
  showEditor(12.5, 40);
  int cancelled = 0;
  editor_->setCancelAction(DepthTimeController::Action([&](DepthTimeController&) { ++cancelled; }));
  ASSERT_TRUE(editor_->navigationItem()->leftBarButtonItem());
  editor_->cancelClicked();
  EXPECT_EQ(cancelled, 1);
  editor_->clearTarget();
  editor_->cancelClicked();
  EXPECT_EQ(cancelled, 1);
  EXPECT_TRUE(editor_->isEditing());
  // Done without a target writes the values into the dive only.
  editor_->thePickerView()->spinToRow(3, DepthTimeController::Units);
  editor_->setEditing(false, false);
  EXPECT_EQ(saved_, 0);
  EXPECT_DOUBLE_EQ(*dive_->diveDepth(), 13.5);
  EXPECT_FALSE(editor_->navigationItem()->leftBarButtonItem());
}

TEST_F(DepthTimeTest, LayoutFollowsIdiomAndOrientation) {
  showEditor(12.5, 40);
  auto container = editor_->thePickerContainerView();
  auto table = editor_->theTableView();
  ui::Rect b = editor_->view()->bounds();
  editor_->arrangeViews(ui::InterfaceOrientation::LandscapeLeft);
  EXPECT_DOUBLE_EQ(container->frame().origin.x, b.width() - container->frame().size.width);
  EXPECT_DOUBLE_EQ(table->frame().size.width, b.width() - container->frame().size.width);
  EXPECT_FALSE(table->tableHeaderView());
  EXPECT_EQ(table->cellForRowAtIndexPath({0, 0})->reuseIdentifier(), "DepthTimeCellLandscape");
  editor_->arrangeViews(ui::InterfaceOrientation::Portrait);
  EXPECT_DOUBLE_EQ(container->frame().origin.y, b.height() - container->frame().size.height);
  EXPECT_TRUE(table->tableHeaderView());
  EXPECT_EQ(table->cellForRowAtIndexPath({0, 0})->reuseIdentifier(), "DepthTimeCellPortrait");
  ui::Device::currentDevice().setUserInterfaceIdiom(ui::UserInterfaceIdiom::Pad);
  editor_->arrangeViews(ui::InterfaceOrientation::LandscapeLeft);
  EXPECT_TRUE(table->tableHeaderView());
  EXPECT_EQ(table->cellForRowAtIndexPath({0, 0})->reuseIdentifier(), "DepthTimeCellPortrait");
}

}  // namespace
}  // namespace benthar::test
