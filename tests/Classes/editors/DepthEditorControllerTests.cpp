#include "editors/DepthEditorController.h"

#include <gtest/gtest.h>

#include "Classes/editors/EditorTestSupport.h"

using namespace benthar::test;

namespace {

class DepthEditorControllerTest : public EditorTest {};

struct DepthCase {
  bool metric;
  std::optional<double> given;
  std::vector<int> wheels;  // the rows each wheel shows
  std::string cell;
};

TEST_F(DepthEditorControllerTest, PlacesTheWheelsAndHandsBackAnUntouchedValueExactly) {
  const DepthCase cases[] = {
      {true, 12.34, {12, 3}, "12.3 m"},
      {true, 12.36, {12, 4}, "12.4 m"},
      {true, std::nullopt, {0, 0}, "0 m"},
      {true, 512.0, {300, 9}, "512 m"},  // beyond the wheels
      {false, 12.34, {40}, "40 ft"},
      {false, 4.5, {15}, "15 ft"},
      {false, 400.0, {1000}, "1312 ft"},  // beyond the wheels
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.metric ? "metric " : "imperial ") << c.given.value_or(-1));
    setMetric(c.metric);
    auto editor = std::make_shared<DepthEditorController>();
    editor->setDepth(c.given);
    auto caller = present(editor);
    auto& picker = *editor->thePickerView();
    ASSERT_EQ(picker.numberOfComponents(), static_cast<int>(c.wheels.size()));
    for (size_t i = 0; i < c.wheels.size(); ++i) EXPECT_EQ(picker.selectedRowInComponent(static_cast<int>(i)), c.wheels[i]);
    EXPECT_EQ(editor->cellString(), c.cell);
    EXPECT_EQ(editor->preferredContentSize(), (ui::Size{320, 460}));
    tapSave(*editor);
    EXPECT_EQ(caller->log, std::vector<std::string>{"saved"});
    EXPECT_EQ(editor->updatedDepth(), c.given);
  }
}

TEST_F(DepthEditorControllerTest, TurnedWheelsGiveMetres) {
  setMetric(true);
  auto editor = std::make_shared<DepthEditorController>();
  editor->setDepth(12.34);
  auto caller = present(editor);
  ASSERT_TRUE(editor->thePickerView()->spinToRow(7, 1));
  EXPECT_DOUBLE_EQ(*editor->updatedDepth(), 12.7);
  EXPECT_EQ(editor->cellString(), "12.7 m");
  ASSERT_TRUE(editor->thePickerView()->spinToRow(30, 0));
  EXPECT_DOUBLE_EQ(*editor->updatedDepth(), 30.7);
  EXPECT_DOUBLE_EQ(*editor->depth(), 12.34);
  tapCancel(*editor);
  EXPECT_EQ(caller->log, std::vector<std::string>{"cancelled"});

  setMetric(false);
  auto feet = std::make_shared<DepthEditorController>();
  feet->setDepth(10);
  present(feet);
  ASSERT_TRUE(feet->thePickerView()->spinToRow(100, 0));
  EXPECT_NEAR(*feet->updatedDepth(), 30.48, 1e-6);
  EXPECT_EQ(feet->cellString(), "100 ft");
}

TEST_F(DepthEditorControllerTest, SetDepthReplacesTheResultOnlyWhenItDiffers) {
  setMetric(true);
  auto editor = std::make_shared<DepthEditorController>();
  editor->setDepth(20);
  present(editor);
  ASSERT_TRUE(editor->thePickerView()->spinToRow(5, 1));
  EXPECT_DOUBLE_EQ(*editor->updatedDepth(), 20.5);
  // The same input again leaves the turned result; another one replaces it and moves the wheels.
  editor->setDepth(20.5);
  EXPECT_DOUBLE_EQ(*editor->updatedDepth(), 20.5);
  editor->setDepth(8.2);
  EXPECT_DOUBLE_EQ(*editor->updatedDepth(), 8.2);
  EXPECT_EQ(editor->thePickerView()->selectedRowInComponent(0), 8);
  EXPECT_EQ(editor->thePickerView()->selectedRowInComponent(1), 2);
  EXPECT_EQ(editor->cellString(), "8.2 m");
}

// The average-depth editor says more in its value cell; the base uses its text.
class LabelledDepthEditor : public DepthEditorController {
public:
  std::string stringForDepth(std::optional<double> metres, bool metric) override {
    return "avg " + DepthEditorController::stringForDepth(metres, metric);
  }
};

TEST_F(DepthEditorControllerTest, SubclassTextShowsInTheValueCell) {
  setMetric(true);
  auto editor = std::make_shared<LabelledDepthEditor>();
  editor->setDepth(3);
  present<DepthEditorController>(editor);
  EXPECT_EQ(editor->cellString(), "avg 3 m");
  editor->thePickerView()->spinToRow(4, 0);
  EXPECT_EQ(editor->cellString(), "avg 4 m");
}

}  // namespace
