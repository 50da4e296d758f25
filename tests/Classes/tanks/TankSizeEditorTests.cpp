#include <cmath>

#include <gtest/gtest.h>

#include "Classes/editors/EditorTestSupport.h"
#include "shell/BNInfoTableViewCell.h"
#include "tanks/TankSizeEditorController.h"

namespace benthar::test {
namespace {

std::vector<int> wheels(ui::PickerView& picker) {
  std::vector<int> rows;
  for (int c = 0; c < picker.numberOfComponents(); ++c) rows.push_back(picker.selectedRowInComponent(c));
  return rows;
}

class TankSizeEditorTest : public EditorTest {
protected:
  std::shared_ptr<TankSizeEditorController> open(std::optional<double> litres, std::optional<double> bar, bool doubles = false) {
    auto editor = std::make_shared<TankSizeEditorController>();
    editor->setTankSize(litres);
    editor->setWorkingPressure(bar);
    editor->setDoubleTanks(doubles);
    caller = present(editor);
    return editor;
  }
  static std::string detail(TankSizeEditorController& editor, int row) {
    auto cell = std::dynamic_pointer_cast<BNInfoTableViewCell>(editor.theTableView()->cellForRowAtIndexPath(ui::IndexPath{0, row}));
    return cell ? cell->detailTitle() : "(no cell)";
  }
  std::shared_ptr<EditorCaller<TankSizeEditorController>> caller;
};

TEST_F(TankSizeEditorTest, Openings) {
  struct Case {
    const char* what;
    bool metric;
    std::optional<double> litres, bar;
    double sizeAfter, barAfter;
    std::vector<int> sizeWheels, pressureWheels;
    const char* sizeText;
    const char* pressureText;
  };
  const Case cases[] = {
      {"new tank, metric", true, std::nullopt, std::nullopt, 11, 205, {-1, 1, 1, 0, 0, 0}, {-1, 2, 0, 5, 0}, "11 liter", "205 bar"},
      {"new tank, imperial", false, std::nullopt, std::nullopt, 10.945515, 206.84271, {0, 8, 0, 0, 0, 1}, {3, 0, 0, 0, 1}, "80 ft³",
       "3000 psi"},
      {"new tank at 232 bar, imperial", false, std::nullopt, 232.0, 2264.0 / 232, 232, {0, 8, 0, 0, 0, 1}, {3, 3, 6, 5, 1}, "80 ft³",
       "3365 psi"},
      {"12 l without pressure, imperial", false, 12.0, std::nullopt, 12, 198.1, {0, 8, 4, 0, 0, 1}, {2, 8, 7, 3, 1}, "84 ft³", "2873 psi"},
      {"12 l below 1 bar, metric", true, 12.0, 0.5, 12, 205, {-1, 1, 2, 0, 0, 0}, {-1, 2, 0, 5, 0}, "12 liter", "205 bar"},
      {"12 l at 232 bar, imperial", false, 12.0, 232.0, 12, 232, {0, 9, 8, 0, 4, 1}, {3, 3, 6, 5, 1}, "98.4 ft³", "3365 psi"},
      {"120 l clamps to 99.9", true, 120.0, 200.0, 99.9, 200, {-1, 9, 9, 0, 9, 0}, {-1, 2, 0, 0, 0}, "99.9 liter", "200 bar"},
      {"beyond 999.9 ft³ clamps", false, 99.0, 300.0, 28297.17 / 300, 300, {9, 9, 9, 0, 9, 1}, {4, 3, 5, 1, 1}, "999.9 ft³", "4351 psi"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    setMetric(c.metric);
    auto editor = open(c.litres, c.bar);
    EXPECT_EQ(editor->title(), "Tank Size");
    EXPECT_NEAR(*editor->updatedTankSize(), c.sizeAfter, 1e-4);
    EXPECT_NEAR(*editor->updatedWorkingPressure(), c.barAfter, 1e-4);
    EXPECT_EQ(wheels(*editor->thePickerView()), c.sizeWheels);
    EXPECT_EQ(wheels(*editor->otherPickerView()), c.pressureWheels);
    EXPECT_EQ(detail(*editor, 0), c.sizeText);
    EXPECT_EQ(detail(*editor, 1), c.pressureText);
    tapSave(*editor);
    EXPECT_EQ(caller->log, std::vector<std::string>{"saved"});
  }
}

TEST_F(TankSizeEditorTest, SwitchingTheSizeUnitConvertsThroughTheWorkingPressure) {
  setMetric(false);
  auto editor = open(12.0, 232.0);
  auto& size = *editor->thePickerView();
  ASSERT_TRUE(size.spinToRow(0, TankSizeEditorController::kSizeUnitComponent));
  EXPECT_TRUE(editor->isSizeMetric());
  EXPECT_EQ(wheels(size), (std::vector<int>{-1, 1, 2, 0, 0, 0}));
  EXPECT_NEAR(*editor->updatedTankSize(), 98.4 * 28.3 / 232, 1e-4);
  ASSERT_TRUE(size.spinToRow(1, TankSizeEditorController::kSizeUnitComponent));
  EXPECT_EQ(wheels(size), (std::vector<int>{0, 9, 8, 0, 4, 1}));
  EXPECT_NEAR(*editor->updatedTankSize(), 12.0, 1e-4);
  // A cubic-feet pick converts without clamping the litres.
  ASSERT_TRUE(size.spinToRow(9, 0));
  EXPECT_NEAR(*editor->updatedTankSize(), 998.4 * 28.3 / 232, 1e-2);
}

TEST_F(TankSizeEditorTest, UnderImperialUnitsAPressureChangeKeepsTheCubicFeet) {
  setMetric(false);
  auto editor = open(std::nullopt, std::nullopt);
  editor->didSelectRowAtIndexPath(*editor->theTableView(), ui::IndexPath{0, 1});
  auto& pressure = *editor->otherPickerView();
  ASSERT_TRUE(pressure.spinToRow(2, 0));
  ASSERT_TRUE(pressure.spinToRow(4, 1));  // 2400 psi
  EXPECT_NEAR(*editor->updatedWorkingPressure(), 2400 * 0.06894757, 1e-3);
  EXPECT_NEAR(*editor->updatedTankSize(), 10.945515 * 3000 / 2400, 1e-3);
  EXPECT_EQ(detail(*editor, 0), "80 ft³");
  EXPECT_EQ(detail(*editor, 1), "2400 psi");

  // A pressure of 0 counts as none: the size keeps its cubic feet by the 7 rule and stays finite.
  for (int c = 0; c < 4; ++c) ASSERT_TRUE(pressure.spinToRow(0, c));
  EXPECT_NEAR(*editor->updatedWorkingPressure(), 0, 1e-9);
  EXPECT_NEAR(*editor->updatedTankSize(), 80.0 / 7, 1e-3);
  ASSERT_TRUE(editor->thePickerView()->spinToRow(7, 1));  // 70 ft³ picked without pressure
  EXPECT_NEAR(*editor->updatedTankSize(), 70.0 / 7, 1e-4);
  ASSERT_TRUE(pressure.spinToRow(3, 0));  // back to 3000 psi
  EXPECT_TRUE(std::isfinite(*editor->updatedTankSize()));
  EXPECT_NEAR(*editor->updatedTankSize(), 70 * 28.3 / (3000 * 0.06894757), 1e-2);
}

TEST_F(TankSizeEditorTest, MetricPressureWheelsAndTheRowSwap) {
  setMetric(true);
  auto editor = open(12.0, 295.0);
  ui::View::clearRecordedAnimations();
  auto& table = *editor->theTableView();
  auto& pressure = *editor->otherPickerView();
  const double sizeTop = editor->thePickerView()->frame().origin.y;
  EXPECT_EQ(pressure.frame().origin.y, sizeTop + pressure.frame().size.height) << "the pressure wheels wait below";
  editor->didSelectRowAtIndexPath(table, ui::IndexPath{0, 1});
  EXPECT_EQ(editor->currentlySelectedIndexPath(), (ui::IndexPath{0, 1}));
  EXPECT_EQ(pressure.frame().origin.y, sizeTop);
  EXPECT_EQ(editor->thePickerView()->frame().origin.y, sizeTop + pressure.frame().size.height);
  ASSERT_EQ(ui::View::recordedAnimations().size(), 2u);
  for (const auto& a : ui::View::recordedAnimations()) EXPECT_EQ(a.duration, 0.3);
  editor->didSelectRowAtIndexPath(table, ui::IndexPath{0, 2});
  EXPECT_EQ(editor->currentlySelectedIndexPath(), (ui::IndexPath{0, 1})) << "the doubles row shows no wheels";

  ASSERT_TRUE(pressure.spinToRow(6, 1));
  EXPECT_EQ(wheels(pressure), (std::vector<int>{-1, 6, 8, 9, 0}));
  EXPECT_EQ(*editor->updatedWorkingPressure(), 689);
  EXPECT_EQ(*editor->updatedTankSize(), 12.0) << "litres stay under metric units";
  ASSERT_TRUE(pressure.spinToRow(1, 4));
  EXPECT_EQ(wheels(pressure), (std::vector<int>{9, 9, 9, 3, 1}));
  EXPECT_EQ(detail(*editor, 1), "689 bar") << "the row follows the setting";
}

TEST_F(TankSizeEditorTest, TheDoublesSwitch) {
  setMetric(true);
  auto editor = open(12.0, 232.0, false);
  auto cell = editor->theTableView()->cellForRowAtIndexPath(ui::IndexPath{0, 2});
  auto doubles = std::dynamic_pointer_cast<ui::Switch>(cell->accessoryView());
  ASSERT_TRUE(doubles);
  EXPECT_FALSE(doubles->isOn());
  ASSERT_TRUE(doubles->tap());
  tapSave(*editor);
  EXPECT_TRUE(editor->updatedDoubleTanks());
  EXPECT_FALSE(editor->doubleTanks());
  tapCancel(*editor);
  EXPECT_EQ(caller->log, (std::vector<std::string>{"saved", "cancelled"}));
}

}  // namespace
}  // namespace benthar::test
