// The single-value tank editors: pressure, tank type, average depth, supply type and PPO2.
#include <gtest/gtest.h>

#include "Classes/editors/EditorTestSupport.h"
#include "Platform/foundation/Locale.h"
#include "Platform/graphics/Font.h"
#include "Platform/ui/ImageView.h"
#include "Platform/ui/Label.h"
#include "tanks/AvgDepthEditorController.h"
#include "tanks/PPO2EditorOrPickerController.h"
#include "tanks/PressureEditorController.h"
#include "tanks/SupplyTypeEditorController.h"
#include "tanks/TankTypeEditorController.h"

namespace benthar::test {
namespace {

std::vector<int> wheels(ui::PickerView& picker) {
  std::vector<int> rows;
  for (int c = 0; c < picker.numberOfComponents(); ++c) rows.push_back(picker.selectedRowInComponent(c));
  return rows;
}

class TankValueEditorTest : public EditorTest {};

TEST_F(TankValueEditorTest, PressureWheelsAndResults) {
  struct Case {
    const char* what;
    bool metric;
    std::optional<double> given;
    std::vector<int> wheels;  // five components, -1 for a wheel without rows
    const char* cell;
    std::vector<std::pair<int, int>> turns;  // (row, component)
    std::optional<double> result;
    const char* turnedCell;
  };
  const Case cases[] = {
      {"200 bar", true, 200.0, {-1, 2, 0, 0, 0}, "200 bar", {{1, 3}}, 201.0, "201 bar"},
      {"200 bar as psi", false, 200.0, {2, 9, 0, 1, 1}, "2901 psi", {{2, 3}}, 2902 * 0.06894757, "2902 psi"},
      {"6 hundreds with 9 tens is 689", true, 295.0, {-1, 2, 9, 5, 0}, "295 bar", {{6, 1}}, 689.0, "689 bar"},
      {"beyond the wheels shows their limit", true, 800.0, {-1, 6, 8, 9, 0}, "800 bar", {}, 800.0, "800 bar"},
      {"beyond the psi wheels", false, 800.0, {9, 9, 9, 9, 1}, "11603 psi", {{8, 3}}, 9998 * 0.06894757, "9998 psi"},
      {"nothing is 0", true, std::nullopt, {-1, 0, 0, 0, 0}, "0 bar", {}, 0.0, "0 bar"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    setMetric(c.metric);
    auto editor = std::make_shared<PressureEditorController>();
    editor->setPressure(c.given);
    auto caller = present(editor);
    auto& picker = *editor->thePickerView();
    EXPECT_EQ(wheels(picker), c.wheels);
    EXPECT_EQ(editor->cellString(), c.cell);
    for (auto [row, component] : c.turns) ASSERT_TRUE(picker.spinToRow(row, component));
    tapSave(*editor);
    EXPECT_EQ(caller->log, std::vector<std::string>{"saved"});
    ASSERT_TRUE(editor->updatedPressure());
    EXPECT_NEAR(*editor->updatedPressure(), *c.result, 1e-3);
    EXPECT_EQ(editor->cellString(), c.turnedCell);
  }
}

TEST_F(TankValueEditorTest, ThePressureUnitWheelMovesOnlyTheWheels) {
  setMetric(true);
  auto editor = std::make_shared<PressureEditorController>();
  editor->setPressure(200);
  present(editor);
  auto& picker = *editor->thePickerView();
  ASSERT_TRUE(picker.spinToRow(1, 4));  // psi
  EXPECT_FALSE(editor->isMetric());
  EXPECT_EQ(wheels(picker), (std::vector<int>{2, 9, 0, 1, 1}));
  EXPECT_EQ(*editor->updatedPressure(), 200) << "the result waits for a digit";
  ASSERT_TRUE(picker.spinToRow(0, 3));
  EXPECT_NEAR(*editor->updatedPressure(), 2900 * 0.06894757, 1e-3);
  EXPECT_EQ(editor->cellString(), "200 bar") << "the cell follows the setting, not the wheels";
  ASSERT_TRUE(picker.spinToRow(0, 4));  // back to bar
  EXPECT_EQ(wheels(picker), (std::vector<int>{-1, 2, 0, 0, 0}));
  // From psi beyond 599 bar the tens wheel keeps to 689.
  editor->setIsMetric(false);
  picker.reloadAllComponents();
  for (auto [row, component] : std::vector<std::pair<int, int>>{{9, 0}, {9, 1}, {9, 2}, {9, 3}}) picker.selectRow(row, component, false);
  picker.selectRow(1, 4, false);
  ASSERT_TRUE(picker.spinToRow(0, 4));
  EXPECT_EQ(wheels(picker), (std::vector<int>{-1, 6, 8, 9, 0}));
}

TEST_F(TankValueEditorTest, TankTypeRowsAreTheMaterials) {
  auto editor = std::make_shared<TankTypeEditorController>();
  editor->setTankType(TankTypeSteel);
  auto caller = present(editor);
  EXPECT_EQ(editor->title(), "Tank Type");
  auto& picker = *editor->thePickerView();
  EXPECT_EQ(picker.selectedRowInComponent(0), 2);
  EXPECT_EQ(editor->cellString(), "Steel");
  EXPECT_EQ(picker.titleForRow(0, 0), "") << "the first row is no material";
  ASSERT_TRUE(picker.spinToRow(0, 0));
  tapSave(*editor);
  EXPECT_EQ(editor->newTankType(), 0);
  EXPECT_EQ(editor->tankType(), TankTypeSteel);
}

TEST_F(TankValueEditorTest, AverageDepthWheels) {
  struct Case {
    const char* what;
    bool metric;
    double given;
    std::vector<int> wheels;  // seven components
    const char* cell;
    std::vector<std::pair<int, int>> turns;
    std::vector<int> turnedWheels;
    double result;
  };
  const Case cases[] = {
      {"12.345 m rounds half away", true, 12.345, {0, 1, 2, 0, 3, 5, 0}, "12.35m", {{4, 5}}, {0, 1, 2, 0, 3, 4, 0}, 12.34},
      {"12.345 m in feet", false, 12.345, {0, 4, 0, 0, 5, -1, 1}, "40.5 ft", {{6, 4}}, {0, 4, 0, 0, 6, -1, 1}, 40.6 * 0.3048},
      {"320 m shows 299.99", true, 320, {2, 9, 9, 0, 9, 9, 0}, "320m", {{1, 0}}, {1, 9, 9, 0, 9, 9, 0}, 199.99},
      {"097.5 ft to 9 hundreds is 984.0", false, 97.5 * 0.3048, {0, 9, 7, 0, 5, -1, 1}, "97.5 ft", {{9, 0}}, {9, 8, 4, 0, 0, -1, 1},
       984.0 * 0.3048},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    setMetric(c.metric);
    auto editor = std::make_shared<AvgDepthEditorController>();
    editor->setTitle("Average Depth");
    editor->setDepth(c.given);
    present(std::static_pointer_cast<DepthEditorController>(editor));
    auto& picker = *editor->thePickerView();
    EXPECT_EQ(wheels(picker), c.wheels);
    EXPECT_EQ(editor->cellString(), c.cell);
    EXPECT_EQ(editor->updatedDepth(), c.given);
    for (auto [row, component] : c.turns) ASSERT_TRUE(picker.spinToRow(row, component));
    EXPECT_EQ(wheels(picker), c.turnedWheels);
    EXPECT_NEAR(*editor->updatedDepth(), c.result, 1e-4);
  }
}

TEST_F(TankValueEditorTest, TheAverageDepthUnitWheelMovesOnlyTheWheels) {
  setMetric(true);
  auto editor = std::make_shared<AvgDepthEditorController>();
  editor->setDepth(12.345);
  present(std::static_pointer_cast<DepthEditorController>(editor));
  auto& picker = *editor->thePickerView();
  ASSERT_TRUE(picker.spinToRow(1, AvgDepthEditorController::kUnitComponent));
  EXPECT_EQ(wheels(picker), (std::vector<int>{0, 4, 0, 0, 5, -1, 1}));
  EXPECT_EQ(*editor->updatedDepth(), 12.345);
  ASSERT_TRUE(picker.spinToRow(0, AvgDepthEditorController::kUnitComponent));
  EXPECT_EQ(wheels(picker), (std::vector<int>{0, 1, 2, 0, 3, 4, 0}));  // 40.5 ft is 12.34 m
  EXPECT_EQ(*editor->updatedDepth(), 12.345);
  EXPECT_EQ(picker.titleForRow(0, AvgDepthEditorController::kSeparatorComponent), ".");
}

TEST_F(TankValueEditorTest, SupplyTypeRowsShowPictureAndName) {
  auto editor = std::make_shared<SupplyTypeEditorController>();
  editor->setSupplyType(SupplyTypeCCR);
  auto caller = present(editor);
  EXPECT_EQ(editor->title(), "Supply Type");
  auto& picker = *editor->thePickerView();
  EXPECT_EQ(picker.selectedRowInComponent(0), 2);
  EXPECT_EQ(editor->cellString(), "CCR");
  auto row = picker.viewForRow(1, 0);
  ASSERT_TRUE(row);
  auto* picture = dynamic_cast<ui::ImageView*>(row->viewWithTag(SupplyTypeEditorController::kImageTag));
  auto* label = dynamic_cast<ui::Label*>(row->viewWithTag(SupplyTypeEditorController::kLabelTag));
  ASSERT_TRUE(picture && label);
  EXPECT_EQ(label->text(), "SCR");
  EXPECT_EQ(picture->frame().origin.x, 10);
  EXPECT_EQ(picker.rowHeightForComponent(0), picture->frame().size.height);
  // A row view of the row's size is filled again, not replaced.
  auto again = editor->viewForRow(picker, 0, 0, row);
  EXPECT_EQ(again, row);
  EXPECT_EQ(label->text(), "Open Circuit");
  ASSERT_TRUE(picker.spinToRow(1, 0));
  tapSave(*editor);
  EXPECT_EQ(editor->updatedSupplyType(), SupplyTypeSCR);
  EXPECT_EQ(caller->log, std::vector<std::string>{"saved"});
}

std::shared_ptr<PPO2EditorOrPickerController> ppo2Editor(int rows, float first, float step, bool with21) {
  auto editor = std::make_shared<PPO2EditorOrPickerController>();
  editor->setNumberOfPrepopulatedRows(rows);
  editor->setStartingPrepopulatedPPO2(first);
  editor->setPrepopulatedPPO2Increment(step);
  editor->setShow21PercentValue(with21);
  return editor;
}

TEST_F(TankValueEditorTest, PPO2Presets) {
  struct Case {
    const char* what;
    int rows;
    float first, step;
    bool with21;
    std::vector<float> presets;
  };
  const Case cases[] = {
      {"maximum", 7, 1.0f, 0.1f, false, {1.0f, 1.1f, 1.2f, 1.3f, 1.4f, 1.5f, 1.6f}},
      {"maximum with 0.21", 7, 1.0f, 0.1f, true, {0.21f, 1.0f, 1.1f, 1.2f, 1.3f, 1.4f, 1.5f}},
      {"none", 0, 1.0f, 0.1f, true, {}},
      {"negative count", -3, 1.0f, 0.1f, false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto editor = ppo2Editor(c.rows, c.first, c.step, c.with21);
    ASSERT_EQ(editor->presets().size(), c.presets.size());
    for (size_t i = 0; i < c.presets.size(); ++i) EXPECT_NEAR(editor->presets()[i], c.presets[i], 1e-6) << i;
  }
  // The minimum list in single-precision steps, with and without the row of exactly 0.21.
  for (bool with21 : {false, true}) {
    auto editor = ppo2Editor(20, 0.11f, 0.01f, with21);
    const auto& list = editor->presets();
    ASSERT_EQ(list.size(), 20u);
    float v = 0.11f;
    for (size_t i = 0; i < 20; ++i, v += 0.01f) {
      EXPECT_EQ(list[i], with21 && i == 10 ? 0.21f : v) << i;
    }
    EXPECT_NEAR(list.back(), 0.30f, 1e-6);
  }
}

TEST_F(TankValueEditorTest, PPO2PlaceholdersFitTheirField) {
  for (const char* placeholder : {"Maximum oxygen partial pressure", "Min (ceiling) oxygen partial pressure"}) {
    SCOPED_TRACE(placeholder);
    auto editor = ppo2Editor(7, 1.0f, 0.1f, false);
    editor->setPlaceholder(placeholder);
    present(editor);
    const auto& field = *editor->nameField();
    EXPECT_LE(graphics::textSize(field.placeholder(), field.fittedFont()).width, field.textRect().width());
  }
}

TEST_F(TankValueEditorTest, PPO2TypedAndPicked) {
  struct Case {
    const char* locale;
    const char* typed;
    bool taken;
    std::optional<double> value;
  };
  const Case cases[] = {
      {"en_US", "1.4", true, 1.4}, {"en_US", "1.4x", false, 1.4}, {"en_US", "1,4", false, 14.0},
      {"de_DE", "1,4", true, 1.4}, {"de_DE", "1.4", false, 14.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.locale) + " " + c.typed);
    foundation::Locale::setCurrent(c.locale);
    setMetric(true);
    auto editor = ppo2Editor(7, 1.0f, 0.1f, false);
    editor->setPlaceholder("Maximum oxygen partial pressure");
    present(editor);
    auto& field = *editor->nameField();
    EXPECT_FALSE(field.isFirstResponder()) << "the presets show first";
    EXPECT_EQ(field.placeholder(), "Maximum oxygen partial pressure");
    EXPECT_EQ(field.clearButtonMode(), ui::TextFieldViewMode::Always);
    ASSERT_TRUE(field.tap());
    EXPECT_EQ(field.typeText(c.typed), c.taken);
    EXPECT_EQ(editor->updatedPPO2(), c.value);
  }
  foundation::Locale::setCurrent("en_US");
  setMetric(false);
  auto editor = ppo2Editor(7, 1.0f, 0.1f, false);
  editor->setPpo2(1.2);
  auto caller = present(editor);
  auto& field = *editor->nameField();
  EXPECT_EQ(field.text(), "1.2");
  EXPECT_EQ(editor->textForMatchingRow(0), "1 ata");
  EXPECT_EQ(editor->textForMatchingRow(4), "1.4 ata");
  editor->didSelectRowAtIndexPath(*editor->namesTableView(), ui::IndexPath{0, 3});
  EXPECT_FLOAT_EQ(static_cast<float>(*editor->updatedPPO2()), 1.3f);
  EXPECT_EQ(field.text(), "1.3");
  EXPECT_TRUE(caller->log.empty()) << "picking does not save";
  ASSERT_TRUE(field.tap());
  while (!field.text().empty()) field.deleteBackward();
  EXPECT_EQ(editor->updatedPPO2(), 0.0) << "empty text is 0";
  field.typeText("1");
  field.clear();
  EXPECT_EQ(editor->updatedPPO2(), std::nullopt) << "the clear button is none";
  field.pressReturn();
  EXPECT_FALSE(field.isFirstResponder());
  EXPECT_TRUE(caller->log.empty()) << "return only hides the keyboard";
  tapSave(*editor);
  EXPECT_EQ(caller->log, std::vector<std::string>{"saved"});
}

}  // namespace
}  // namespace benthar::test
