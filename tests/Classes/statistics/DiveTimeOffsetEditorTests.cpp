#include <gtest/gtest.h>

#include <limits>

#include "Classes/statistics/StatisticsTestSupport.h"
#include "Platform/foundation/Locale.h"
#include "Platform/foundation/NumberScanner.h"
#include "Platform/ui/Responder.h"
#include "statistics/DiveTimeOffsetEditorController.h"

namespace benthar::test {
namespace {

using Editor = DiveTimeOffsetEditorController;

class DiveTimeOffsetEditorTest : public StatisticsScreenTest {
protected:
  std::shared_ptr<Editor> open(int format, std::optional<double> offset) {
    foundation::UserDefaults::standard().setInteger("TotalDiveTimeFormat", format);
    caller_ = std::make_shared<EditorCaller>();
    editor_ = targeted<Editor>(std::make_shared<Editor>(), caller_);
    editor_->setDiveTimeOffset(offset);
    showInNavigation(editor_);
    runUntilIdle();
    return editor_;
  }
  std::string fields() {
    std::string text;
    bool first = true;
    for (int tag : {Editor::kDaysTag, Editor::kHoursTag, Editor::kMinutesTag}) {
      auto* f = editor_->field(tag);
      if (!f) continue;
      text += (first ? "" : "/") + f->text();
      first = false;
    }
    return text;
  }
  void setFields(const std::vector<std::string>& texts) {
    std::vector<int> tags = Editor::hoursLayout() ? std::vector<int>{Editor::kHoursTag, Editor::kMinutesTag}
                                                  : std::vector<int>{Editor::kDaysTag, Editor::kHoursTag, Editor::kMinutesTag};
    for (size_t i = 0; i < tags.size(); ++i) {
      auto* f = editor_->field(tags[i]);
      ASSERT_TRUE(f);
      f->setText("");
      f->becomeFirstResponder();
      if (!texts[i].empty()) {
        EXPECT_TRUE(f->typeText(texts[i])) << texts[i];
      }
    }
  }
  std::shared_ptr<EditorCaller> caller_;
  std::shared_ptr<Editor> editor_;
};

// Whole days, hours and minutes are typed on the number pad in either layout.
TEST_F(DiveTimeOffsetEditorTest, TheFieldsTakeTheNumberPad) {
  for (int format : {0, 1}) {
    open(format, 90);
    for (int tag : {Editor::kDaysTag, Editor::kHoursTag, Editor::kMinutesTag}) {
      if (auto* f = editor_->field(tag)) {
        EXPECT_EQ(f->keyboardType(), ui::KeyboardType::NumberPad) << format << " " << tag;
      }
    }
  }
}

TEST_F(DiveTimeOffsetEditorTest, JoinsAndRefillsTheFields) {
  struct Case {
    int format;
    std::vector<std::string> typed;
    int64_t minutes;
    const char* reopened;
  };
  const Case cases[] = {
      {0, {"1", "25", "0"}, 2940, "2/1/0"},
      {1, {"100", ""}, 6000, "100/0"},
      {0, {"", "", ""}, 0, "//"},
      {1, {"", "90"}, 90, "1/30"},
      {0, {"", "-2", ""}, -120, "//"},
      {0, {"", "1", "1"}, 61, "/1/1"},
      {1, {" 3 ", "+4"}, 184, "3/4"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reopened);
    open(c.format, 5);
    setFields(c.typed);
    editor_->saveClicked();
    EXPECT_EQ(caller_->log, std::vector<std::string>{"saved"});
    ASSERT_TRUE(editor_->updatedDiveTimeOffset());
    EXPECT_EQ(*editor_->updatedDiveTimeOffset(), c.minutes);
    open(c.format, static_cast<double>(c.minutes) + 0.5);
    EXPECT_EQ(fields(), c.reopened);
    window_.reset();
  }
}

TEST_F(DiveTimeOffsetEditorTest, FillsEachLayout) {
  const std::tuple<int, std::optional<double>, const char*> cases[] = {
      {0, 1500, "1/1/0"}, {1, 60, "1/0"}, {0, 0, "//"}, {0, std::nullopt, "//"}, {0, 59, "//59"}, {0, 1440, "1/0/0"}};
  for (const auto& [format, offset, text] : cases) {
    open(format, offset);
    EXPECT_EQ(fields(), text) << text;
    window_.reset();
  }
}

TEST_F(DiveTimeOffsetEditorTest, TypingTakesOnlyWholeIntegers) {
  open(0, std::nullopt);
  auto* hours = editor_->field(Editor::kHoursTag);
  hours->becomeFirstResponder();
  EXPECT_TRUE(hours->typeText("12"));
  EXPECT_FALSE(hours->typeText("a"));
  EXPECT_FALSE(hours->typeText("."));
  EXPECT_FALSE(hours->typeText(","));
  EXPECT_EQ(hours->text(), "12");
  auto* minutes = editor_->field(Editor::kMinutesTag);
  minutes->becomeFirstResponder();
  EXPECT_TRUE(minutes->typeText("-"));
  EXPECT_TRUE(minutes->typeText("5"));
  EXPECT_EQ(minutes->text(), "-5");
  for (const char* text : {"", "7", " 7 ", "-7", "+7", "-", " + ", "9223372036854775807"})
    EXPECT_TRUE(Editor::isAcceptableFieldText(text)) << text;
  for (const char* text : {"12a", "1.5", "1,5", "1,000", "a", "--", "- 7", "9223372036854775808", "99999999999999999999"})
    EXPECT_FALSE(Editor::isAcceptableFieldText(text)) << text;
  foundation::Locale::setCurrent("de_DE");
  EXPECT_FALSE(Editor::isAcceptableFieldText("1,5"));
  EXPECT_TRUE(Editor::isAcceptableFieldText("15"));
  foundation::Locale::setCurrent("en_US");
}

TEST_F(DiveTimeOffsetEditorTest, HugeFieldsSaturateInsteadOfOverflowing) {
  open(0, std::nullopt);
  setFields({"9223372036854775807", "9223372036854775807", "1"});
  editor_->saveClicked();
  EXPECT_EQ(editor_->updatedDiveTimeOffset(), std::numeric_limits<int64_t>::max());
  setFields({"-9223372036854775807", "-5", ""});
  editor_->saveClicked();
  EXPECT_EQ(editor_->updatedDiveTimeOffset(), std::numeric_limits<int64_t>::min());
}

TEST_F(DiveTimeOffsetEditorTest, ReturnCyclesAndCancelKeepsTheResult) {
  open(0, 120);
  auto* days = editor_->field(Editor::kDaysTag);
  auto* hours = editor_->field(Editor::kHoursTag);
  auto* minutes = editor_->field(Editor::kMinutesTag);
  EXPECT_TRUE(days->isFirstResponder()) << "the days field takes the keyboard on the phone at once";
  days->pressReturn();
  EXPECT_TRUE(hours->isFirstResponder());
  hours->pressReturn();
  EXPECT_TRUE(minutes->isFirstResponder());
  minutes->pressReturn();
  EXPECT_TRUE(days->isFirstResponder());
  EXPECT_EQ(minutes->text(), "0") << "return inserts nothing";
  days->typeText("4");
  editor_->cancelClicked();
  EXPECT_EQ(caller_->log, std::vector<std::string>{"cancelled"});
  EXPECT_EQ(editor_->updatedDiveTimeOffset(), 120);
  window_.reset();

  open(1, 120);
  hours = editor_->field(Editor::kHoursTag);
  minutes = editor_->field(Editor::kMinutesTag);
  EXPECT_TRUE(hours->isFirstResponder());
  EXPECT_EQ(editor_->field(Editor::kDaysTag), nullptr);
  hours->pressReturn();
  minutes->pressReturn();
  EXPECT_TRUE(hours->isFirstResponder());
  EXPECT_EQ(editor_->tableView()->titleForHeaderInSection(0), "Hours : Minutes");
}

TEST_F(DiveTimeOffsetEditorTest, OnThePadTheFirstFieldWaits) {
  usePad();
  open(1, 60);
  auto* hours = editor_->field(Editor::kHoursTag);
  EXPECT_FALSE(hours->isFirstResponder());
  advance(0.1);
  EXPECT_TRUE(hours->isFirstResponder());
}

}  // namespace
}  // namespace benthar::test
