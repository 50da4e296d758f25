#include "Platform/ui/TableViewCell.h"

#include <gtest/gtest.h>

#include "Platform/ui/Control.h"
#include "Platform/ui/TextField.h"
#include "tests/Platform/ui/UITestSupport.h"

namespace benthar::test {
namespace {

TEST_F(UITest, CellsOfTheFourStylesFollowTheFixedLayoutRules) {
  struct Case {
    ui::TableViewCellStyle style;
    ui::TableViewCellAccessoryType accessory;
    bool editing;
    ui::Rect content, text;
  };
  // 320 x 44 cells; "Depth" is 5 glyphs of 0.55 x 18 = 49.5 -> 50 points in the estimate.
  const Case cases[] = {
      {ui::TableViewCellStyle::Default, ui::TableViewCellAccessoryType::None, false, {0, 0, 320, 44}, {15, 0, 290, 44}},
      {ui::TableViewCellStyle::Default, ui::TableViewCellAccessoryType::DisclosureIndicator, false, {0, 0, 287, 44}, {15, 0, 257, 44}},
      {ui::TableViewCellStyle::Default, ui::TableViewCellAccessoryType::None, true, {38, 0, 282, 44}, {15, 0, 252, 44}},
      {ui::TableViewCellStyle::Value1, ui::TableViewCellAccessoryType::None, false, {0, 0, 320, 44}, {15, 0, 50, 44}},
      {ui::TableViewCellStyle::Value2, ui::TableViewCellAccessoryType::None, false, {0, 0, 320, 44}, {15, 0, 67, 44}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.style) * 100 + static_cast<int>(c.accessory) * 10 + c.editing);
    ui::TableViewCell cell(c.style, "x");
    cell.setFrame(ui::Rect(0, 0, 320, 44));
    cell.textLabel()->setText("Depth");
    if (cell.detailTextLabel()) cell.detailTextLabel()->setText("30 m");
    cell.setAccessoryType(c.accessory);
    cell.setEditingStyle(ui::TableViewCellEditingStyle::Delete);
    cell.setEditing(c.editing);
    cell.layoutSubviews();
    EXPECT_EQ(cell.contentView()->frame(), c.content);
    EXPECT_EQ(cell.textLabel()->frame(), c.text);
  }
  // Value-1 details end at the right margin; value-2 details start after the title column.
  ui::TableViewCell value1(ui::TableViewCellStyle::Value1, "x");
  value1.setFrame(ui::Rect(0, 0, 320, 44));
  value1.detailTextLabel()->setText("30 m");
  value1.layoutSubviews();
  EXPECT_EQ(value1.detailTextLabel()->frame().maxX(), 305);
  ui::TableViewCell value2(ui::TableViewCellStyle::Value2, "x");
  value2.setFrame(ui::Rect(0, 0, 320, 44));
  value2.layoutSubviews();
  EXPECT_EQ(value2.detailTextLabel()->frame(), ui::Rect(88, 0, 217, 44));
}

TEST_F(UITest, TargetActionsAreWeakAndFollowTheControlsState) {
  auto button = std::make_shared<ui::Button>();
  int pressed = 0;
  {
    auto target = std::make_shared<int>(0);
    button->addTarget(ui::Control::Action(target, [&](ui::Control&) { ++pressed; }), ui::ControlEvent::TouchUpInside);
    EXPECT_TRUE(button->tap());
    EXPECT_EQ(pressed, 1);
  }
  EXPECT_TRUE(button->tap());
  EXPECT_EQ(pressed, 1) << "the target went away";

  int changed = 0;
  auto sw = std::make_shared<ui::Switch>();
  sw->addTarget(ui::Control::Action([&](ui::Control& c) { changed += static_cast<ui::Switch&>(c).isOn() ? 1 : 10; }),
                ui::ControlEvent::ValueChanged);
  sw->setOn(true);
  EXPECT_EQ(changed, 0) << "code sets the value silently";
  EXPECT_TRUE(sw->tap());
  EXPECT_EQ(changed, 10);
  sw->setEnabled(false);
  EXPECT_FALSE(sw->tap());
  auto parent = std::make_shared<ui::View>();
  auto inner = std::make_shared<ui::Switch>();
  parent->addSubview(inner);
  parent->setHidden(true);
  EXPECT_FALSE(inner->tap()) << "a hidden superview hides the control";
}

class DigitsOnly : public ui::TextFieldShouldChangeCharacters, public ui::TextFieldShouldReturn {
public:
  bool shouldChangeCharactersInRange(ui::TextField&, ui::TextRange, const std::string& s) override {
    return s.empty() || (s.size() == 1 && s[0] >= '0' && s[0] <= '9');
  }
  bool textFieldShouldReturn(ui::TextField& f) override {
    f.resignFirstResponder();
    return false;
  }
};

TEST_F(UITest, TypingAsksTheDelegateForEachCharacterAndTheKeyboardFollowsTheFirstResponder) {
  DigitsOnly delegate;
  auto field = std::make_shared<ui::TextField>();
  field->setDelegate(&delegate);
  EXPECT_FALSE(field->typeText("1")) << "not being edited";
  EXPECT_TRUE(field->tap());
  EXPECT_TRUE(ui::Keyboard::isVisible());
  EXPECT_FALSE(field->typeText("1a2"));
  EXPECT_EQ(field->text(), "12");
  EXPECT_TRUE(field->deleteBackward());
  EXPECT_EQ(field->text(), "1");
  auto other = std::make_shared<ui::TextField>();
  EXPECT_TRUE(other->tap());
  EXPECT_FALSE(field->isFirstResponder());
  EXPECT_TRUE(ui::Keyboard::isVisible()) << "moving between fields keeps the keyboard";
  other->resignFirstResponder();
  EXPECT_FALSE(ui::Keyboard::isVisible());
  field->tap();
  field->pressReturn();
  EXPECT_FALSE(field->isFirstResponder());
}

}  // namespace
}  // namespace benthar::test
