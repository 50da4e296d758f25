#include "Platform/ui/TableViewCell.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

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

  // Rows of an editing table stay in one column, with a delete or insert control or without one,
  // unless a row is told not to make room for it.
  for (auto style : {ui::TableViewCellEditingStyle::None, ui::TableViewCellEditingStyle::Insert}) {
    SCOPED_TRACE(static_cast<int>(style));
    ui::TableViewCell cell(ui::TableViewCellStyle::Default, "x");
    cell.setFrame(ui::Rect(0, 0, 320, 44));
    cell.setEditingStyle(style);
    cell.setEditing(true);
    cell.layoutSubviews();
    EXPECT_EQ(cell.contentView()->frame(), ui::Rect(38, 0, 282, 44));
    cell.setShouldIndentWhileEditing(false);
    cell.layoutSubviews();
    EXPECT_EQ(cell.contentView()->frame(), ui::Rect(0, 0, 320, 44));
  }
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

// At most `limit` bytes of digits and a point, judged on the whole text the change would leave,
// as the app's number fields judge; records the text it saw at each question.
class DecimalOfAtMost : public ui::TextFieldShouldChangeCharacters {
public:
  explicit DecimalOfAtMost(size_t limit) : limit_(limit) {}
  std::vector<std::string> seen;
  bool shouldChangeCharactersInRange(ui::TextField& field, ui::TextRange range, const std::string& s) override {
    seen.push_back(field.text());
    std::string after = field.text();
    after.replace(range.location, range.length, s);
    if (after.size() > limit_ || std::count(after.begin(), after.end(), '.') > 1) return false;
    return after.find_first_not_of("0123456789.") == std::string::npos;
  }

private:
  size_t limit_;
};

TEST_F(UITest, TypedTextIsAskedForCharacterByCharacterAndLandsAsOneChange) {
  DecimalOfAtMost delegate(6);
  auto field = std::make_shared<ui::TextField>();
  field->setDelegate(&delegate);
  int edits = 0, notices = 0;
  field->addTarget(ui::Control::Action([&](ui::Control&) { ++edits; }), ui::ControlEvent::EditingChanged);
  foundation::ScopedObserver observer(ui::TextFieldTextDidChangeNotification, field.get(),
                                      [&](const foundation::Notification&) { ++notices; });
  ASSERT_TRUE(field->tap());
  struct Case {
    const char* typed;
    const char* text;  // what the field holds after it
    bool all;
  };
  // Each character is judged on the text the ones before it left: a second point, a letter and
  // whatever passes the limit are refused, the rest still taken.
  const Case cases[] = {{"1.5", "1.5", true}, {".2x5", "1.525", false}, {"9876", "1.5259", false}, {"", "1.5259", true}};
  int expectedEdits = 0;
  for (const Case& c : cases) {
    EXPECT_EQ(field->typeText(c.typed), c.all) << c.typed;
    EXPECT_EQ(field->text(), c.text) << c.typed;
    if (std::string(c.typed) != "") ++expectedEdits;
    EXPECT_EQ(edits, expectedEdits) << c.typed << ": one change for the whole";
    EXPECT_EQ(notices, expectedEdits) << c.typed;
  }
  EXPECT_EQ(delegate.seen, (std::vector<std::string>{"", "1", "1.", "1.5", "1.5", "1.52", "1.52", "1.525", "1.5259",
                                                     "1.5259", "1.5259"}))
      << "asked once a character, each time with the characters taken before it";

  DigitsOnly digits;
  field->setDelegate(&digits);
  EXPECT_FALSE(field->typeText("abc"));
  EXPECT_EQ(edits, expectedEdits) << "nothing taken, nothing changed";
  field->setDelegate(nullptr);
  const std::string line(100000, 'w');
  EXPECT_TRUE(field->typeText(line));
  EXPECT_EQ(field->text(), "1.5259" + line);
  EXPECT_EQ(edits, expectedEdits + 1);
}

}  // namespace
}  // namespace benthar::test
