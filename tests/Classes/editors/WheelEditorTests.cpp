// The wheel editors as one table: where the wheels stand for a given value, what an untouched
// Save hands back, and what a turn gives, in metric and imperial units.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "Classes/editors/EditorTestSupport.h"
#include "editors/BNTimeWithSecondsEditorController.h"
#include "editors/DiveNumberEditorController.h"
#include "editors/EntryTypeEditorController.h"
#include "editors/PressureGroupEditorViewController.h"
#include "editors/RatingEditorController.h"
#include "editors/SurfaceIntervalEditorController.h"
#include "editors/TemperatureEditorController.h"
#include "editors/VisibilityTypeEditorController.h"
#include "editors/WaterTypeEditorController.h"
#include "editors/WeightEditorController.h"

using namespace benthar::test;

namespace {

template <class T>
std::string text(const std::optional<T>& v) {
  if (!v) return "none";
  std::ostringstream out;
  out.precision(10);
  out << *v;
  return out.str();
}

// An editor made and given its value, with a way to read its result as text.
struct Made {
  std::shared_ptr<PickerViewController> editor;
  std::function<std::string()> result;
  std::shared_ptr<int> saves = std::make_shared<int>(0);
};

template <class E>
Made made(std::shared_ptr<E> editor, std::function<std::string(E&)> read) {
  Made m;
  m.editor = editor;
  auto saves = m.saves;
  editor->setAction(typename E::Action([saves](E&) { ++*saves; }));
  E* raw = editor.get();
  m.result = [raw, read] { return read(*raw); };
  return m;
}

struct WheelCase {
  const char* name;
  bool metric;
  std::function<Made()> make;
  std::vector<int> wheels;   // rows shown, one per component
  std::string untouched;     // the result of Save without a turn
  std::vector<std::pair<int, int>> turns;  // (row, component), in order
  std::string turned;        // the result after the turns
};

Made rating(std::optional<int64_t> r) {
  auto e = std::make_shared<RatingEditorController>();
  e->setRating(r);
  return made<RatingEditorController>(e, [](auto& e) { return text(e.updatedRating()); });
}
Made waterType(int32_t code) {
  auto e = std::make_shared<WaterTypeEditorController>();
  e->setWaterType(code);
  return made<WaterTypeEditorController>(e, [](auto& e) { return std::to_string(e.newWaterType()); });
}
Made entryType(int32_t code) {
  auto e = std::make_shared<EntryTypeEditorController>();
  e->setEntryType(code);
  return made<EntryTypeEditorController>(e, [](auto& e) { return std::to_string(e.newEntryType()); });
}
Made diveNumber(std::optional<int64_t> n, int wheels = DiveNumberEditorController::kDefaultNumberOfComponents) {
  auto e = std::make_shared<DiveNumberEditorController>();
  e->setNumberOfComponents(wheels);
  if (n) e->setDiveNumber(n);
  return made<DiveNumberEditorController>(e, [](auto& e) { return text(e.updatedDiveNumber()); });
}
Made surfaceInterval(std::optional<int64_t> minutes) {
  auto e = std::make_shared<SurfaceIntervalEditorController>();
  e->setSurfaceInterval(minutes);
  return made<SurfaceIntervalEditorController>(e, [](auto& e) { return text(e.updatedSurfaceInterval()); });
}
Made timeWithSeconds(std::optional<double> minutes) {
  auto e = std::make_shared<BNTimeWithSecondsEditorController>();
  e->setTime(minutes);
  return made<BNTimeWithSecondsEditorController>(e, [](auto& e) { return text(e.updatedTime()); });
}
Made temperature(std::optional<double> celsius) {
  auto e = std::make_shared<TemperatureEditorController>();
  e->setTemperature(celsius);
  return made<TemperatureEditorController>(e, [](auto& e) { return text(e.updatedTemperature()); });
}
Made weight(std::optional<double> kg) {
  auto e = std::make_shared<WeightEditorController>();
  e->setWeight(kg);
  return made<WeightEditorController>(e, [](auto& e) { return text(e.updatedWeight()); });
}
Made visibility(int32_t code) {
  auto e = std::make_shared<VisibilityTypeEditorController>();
  e->setVisibilityType(code);
  e->setHorizontalVisibility("15 m");
  return made<VisibilityTypeEditorController>(e, [](auto& e) {
    return std::to_string(e.updatedVisibilityType()) + " " + text(e.updatedHorizontalVisibility()) + " " +
           text(e.updatedVerticalVisibility());
  });
}
Made pressureGroups(std::optional<std::string> start, std::optional<std::string> end, int first) {
  auto e = std::make_shared<PressureGroupEditorViewController>();
  e->setStartPressureGroup(start);
  e->setEndPressureGroup(end);
  e->setInitialItemToEdit(first);
  return made<PressureGroupEditorViewController>(
      e, [](auto& e) { return text(e.updatedStartPressureGroup()) + "-" + text(e.updatedEndPressureGroup()); });
}

class WheelEditorTest : public EditorTest {};

TEST_F(WheelEditorTest, WheelsStandForTheValueAndOnlyATurnChangesIt) {
  const WheelCase cases[] = {
      {"rating 3", true, [] { return rating(3); }, {3}, "3", {{5, 0}}, "5"},
      {"rating none", true, [] { return rating(std::nullopt); }, {0}, "none", {{2, 0}}, "2"},
      {"rating 9", true, [] { return rating(9); }, {5}, "9", {{1, 0}}, "1"},
      {"water fresh", true, [] { return waterType(2); }, {2}, "2", {{0, 0}}, "0"},
      {"water unknown code", true, [] { return waterType(7); }, {3}, "7", {{1, 0}}, "1"},
      {"entry boat", true, [] { return entryType(2); }, {2}, "2", {{1, 0}}, "1"},
      {"dive number default", true, [] { return diveNumber(std::nullopt); }, {0, 0, 0, 0, 1}, "1", {{4, 3}}, "41"},
      {"dive number 3 wheels", true, [] { return diveNumber(42, 3); }, {0, 4, 2}, "42", {{1, 0}}, "142"},
      {"dive number beyond the wheels", true, [] { return diveNumber(123456); }, {2, 3, 4, 5, 6}, "123456", {{9, 4}}, "123459"},
      {"surface interval 1500", true, [] { return surfaceInterval(1500); }, {1, 1, 0}, "1500", {{0, 1}, {1, 1}}, "1500"},
      {"surface interval 100 days", true, [] { return surfaceInterval(150000); }, {99, 23, 59}, "150000", {{0, 2}}, "143940"},
      {"time 2.5", true, [] { return timeWithSeconds(2.5); }, {0, 2, 30}, "2.5", {{45, 2}}, "2.75"},
      {"time 65.5", true, [] { return timeWithSeconds(65.5); }, {1, 5, 30}, "65.5", {{0, 2}}, "65"},
      {"temperature 26 C", true, [] { return temperature(26); }, {46}, "26", {{48, 0}}, "28"},
      {"temperature 60 C beyond the wheel", true, [] { return temperature(60); }, {70}, "60", {{70, 0}}, "50"},
      {"temperature 80 F", false, [] { return temperature(26.666666); }, {84}, "26.666666", {{89, 0}}, "29.44444444"},
      {"temperature none", true, [] { return temperature(std::nullopt); }, {20}, "none", {{20, 0}}, "0"},
      {"weight 4.5 kg", true, [] { return weight(4.5); }, {4, 5}, "4.5", {{8, 1}}, "4.8"},
      {"weight 4.5 kg as 10 lb", false, [] { return weight(4.5); }, {10}, "4.5", {{10, 0}}, "4.535923951"},
      {"weight beyond the wheels", false, [] { return weight(300); }, {440}, "300", {{100, 0}}, "45.35923951"},
      {"visibility average", true, [] { return visibility(2); }, {2}, "2 15 m none", {{1, 0}}, "1 15 m none"},
      {"pressure groups from start", true, [] { return pressureGroups("C", "h", 0); }, {3}, "C-h", {{0, 0}}, "none-h"},
      {"pressure groups from end", true, [] { return pressureGroups("C", "h", 1); }, {8}, "C-h", {{26, 0}}, "C-Z"},
      {"pressure group not a letter", true, [] { return pressureGroups("AB", std::nullopt, 0); }, {0}, "AB-none", {{2, 0}}, "B-none"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    setMetric(c.metric);
    Made m = c.make();
    show(std::make_shared<ui::NavigationController>(m.editor));
    runUntilIdle();
    auto& picker = *m.editor->thePickerView();
    ASSERT_EQ(picker.numberOfComponents(), static_cast<int>(c.wheels.size()));
    for (size_t i = 0; i < c.wheels.size(); ++i) EXPECT_EQ(picker.selectedRowInComponent(static_cast<int>(i)), c.wheels[i]) << "wheel " << i;
    tapSave(*m.editor);
    EXPECT_EQ(*m.saves, 1);
    EXPECT_EQ(m.result(), c.untouched);
    for (auto [row, component] : c.turns) ASSERT_TRUE(picker.spinToRow(row, component));
    tapSave(*m.editor);
    EXPECT_EQ(*m.saves, 2);
    EXPECT_EQ(m.result(), c.turned);
  }
}

TEST_F(WheelEditorTest, RatingRowsShowStarsAndCodeRowsTheDiveNames) {
  auto stars = rating(2);
  show(std::make_shared<ui::NavigationController>(stars.editor));
  runUntilIdle();
  EXPECT_EQ(stars.editor->thePickerView()->numberOfRowsInComponent(0), 6);
  EXPECT_EQ(stars.editor->thePickerView()->titleForRow(0, 0), "\u2606\u2606\u2606\u2606\u2606");
  EXPECT_EQ(stars.editor->cellString(), "\u2605\u2605\u2606\u2606\u2606");
  EXPECT_EQ(stars.editor->preferredContentSize(), (ui::Size{320, 460}));

  auto water = waterType(1);
  show(std::make_shared<ui::NavigationController>(water.editor));
  runUntilIdle();
  auto& picker = *water.editor->thePickerView();
  ASSERT_EQ(picker.numberOfRowsInComponent(0), 4);
  EXPECT_EQ(picker.titleForRow(0, 0), "");
  EXPECT_EQ(picker.titleForRow(1, 0), "Salt");
  EXPECT_EQ(picker.titleForRow(3, 0), "Brackish");
  EXPECT_EQ(water.editor->cellString(), "Salt");
}

TEST_F(WheelEditorTest, DiveNumberEditorIsTitledAndItsCancelSendsOnlyTheCancelAction) {
  auto editor = std::make_shared<DiveNumberEditorController>();
  EXPECT_EQ(editor->title(), "Dive Number");
  EXPECT_EQ(editor->diveNumber(), 1);
  auto caller = present(editor);
  editor->thePickerView()->spinToRow(7, 4);
  tapCancel(*editor);
  EXPECT_EQ(caller->log, std::vector<std::string>{"cancelled"});
}

TEST_F(WheelEditorTest, VisibilityFieldsGiveWhatAPersonTyped) {
  auto editor = std::make_shared<VisibilityTypeEditorController>();
  editor->setVisibilityType(1);
  editor->setHorizontalVisibility("20 m");
  auto caller = present(editor);
  EXPECT_EQ(editor->horizontalField()->text(), "20 m");
  EXPECT_EQ(editor->verticalField()->text(), "");
  editor->horizontalField()->setText("");
  editor->verticalField()->setText("5 m");
  tapSave(*editor);
  EXPECT_EQ(caller->log, std::vector<std::string>{"saved"});
  EXPECT_EQ(editor->updatedVisibilityType(), 1);
  EXPECT_EQ(editor->updatedHorizontalVisibility(), "");
  EXPECT_EQ(editor->updatedVerticalVisibility(), "5 m");
  // The fields sit between the value cell and the wheel.
  EXPECT_LE(editor->verticalField()->frame().maxY(), editor->thePickerView()->frame().y());
  EXPECT_LE(editor->tableView()->frame().maxY(), editor->horizontalField()->frame().y());
}

TEST_F(WheelEditorTest, PressureGroupRowsChooseWhatTheWheelEdits) {
  auto editor = std::make_shared<PressureGroupEditorViewController>();
  editor->setStartPressureGroup("B");
  editor->setEndPressureGroup("F");
  present(editor);
  EXPECT_EQ(editor->itemBeingEdited(), 0);
  ASSERT_TRUE(editor->tableView()->tapRow(ui::IndexPath{0, 1}));
  EXPECT_EQ(editor->itemBeingEdited(), 1);
  EXPECT_EQ(editor->thePickerView()->selectedRowInComponent(0), 6);
  editor->thePickerView()->spinToRow(10, 0);
  EXPECT_EQ(editor->updatedEndPressureGroup(), "J");
  EXPECT_EQ(editor->updatedStartPressureGroup(), "B");
  auto cell = editor->tableView()->cellForRowAtIndexPath(ui::IndexPath{0, 1});
  EXPECT_EQ(cell->detailTextLabel()->text(), "J");
}

}  // namespace
