// The labels of a page built at fixed places grow to their texts and push what lies below them
// down, and give the room back when the texts get short again.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "Classes/shell/DropShadowLabel.h"
#include "Classes/shell/GrowingLabels.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/Metrics.h"

namespace benthar::test {
namespace {

using ui::Rect;

// The estimate of the text sizes: 0.55 of the font size a glyph, 1.2 of it a line.
class GrowingLabelsTest : public ::testing::Test {
protected:
  void SetUp() override {
    ui::Metrics::install(nullptr);
    content_ = std::make_shared<ui::View>(Rect(0, 0, 400, 340));
    photo_ = add<ui::View>(Rect(0, 0, 100, 200));
    // A caption on the photo, just below the first row's bottom.
    photoCaption_ = add<ui::Label>(Rect(10, 44, 80, 18));
    firstCaption_ = add<ui::Label>(Rect(110, 10, 80, 30));
    first_ = add<DropShadowLabel>(Rect(200, 10, 150, 30));
    first_->setNumberOfLines(0);
    secondCaption_ = add<ui::Label>(Rect(110, 50, 80, 30));
    second_ = add<DropShadowLabel>(Rect(200, 50, 150, 30));
    notes_ = add<ui::View>(Rect(0, 220, 400, 100));
  }
  template <class V>
  std::shared_ptr<V> add(Rect frame) {
    auto view = std::make_shared<V>(frame);
    content_->addSubview(view);
    return view;
  }
  double fit() { return growing_.fit(*content_, {first_, second_}); }
  static double lineHeight() { return ui::sizeOfText("Xg", ui::Font::systemFontOfSize(17)).height; }
  // The height the text of `label` takes wrapped at the width it gets.
  static double wrappedHeight(DropShadowLabel& label) {
    return ui::sizeOfText(label.text(), label.font(), ui::Size{label.textWidth(), 0}, ui::LineBreakMode::WordWrap, 0).height;
  }

  std::shared_ptr<ui::View> content_, photo_, notes_;
  std::shared_ptr<ui::Label> firstCaption_, secondCaption_, photoCaption_;
  std::shared_ptr<DropShadowLabel> first_, second_;
  GrowingLabels growing_;
};

TEST_F(GrowingLabelsTest, ShortTextsKeepThePageAsBuilt) {
  first_->setText("Sunny");
  second_->setText("");
  EXPECT_EQ(fit(), 0);
  EXPECT_EQ(first_->frame(), Rect(200, 10, 150, 30));
  EXPECT_EQ(secondCaption_->frame(), Rect(110, 50, 80, 30));
  EXPECT_EQ(second_->frame(), Rect(200, 50, 150, 30));
  EXPECT_EQ(notes_->frame(), Rect(0, 220, 400, 100));
  EXPECT_EQ(content_->frame().height(), 340);
}

TEST_F(GrowingLabelsTest, ALongTextTakesItsLinesAndTheRowBelowMovesDownWithItsCaption) {
  first_->setText("Sunny with strong northerly winds and a long swell from the north");
  fit();
  const double needed = wrappedHeight(*first_);
  ASSERT_GT(needed, 2 * lineHeight()) << "the case needs a text of several lines";
  EXPECT_GE(first_->frame().height(), needed);
  EXPECT_EQ(first_->frame().y(), 10);
  // The caption beside the grown label stays at the top of its row.
  EXPECT_EQ(firstCaption_->frame(), Rect(110, 10, 80, 30));
  // The next row keeps its distance to the grown label, caption and value alike.
  EXPECT_EQ(second_->frame().y(), first_->frame().maxY() + 10);
  EXPECT_EQ(secondCaption_->frame().y(), second_->frame().y());
  EXPECT_EQ(second_->frame().height(), 30);
  // The notes had room to spare below the photo: they stay while the row ends above them. What
  // lies on the photo stays with it.
  EXPECT_EQ(photo_->frame(), Rect(0, 0, 100, 200));
  EXPECT_EQ(photoCaption_->frame(), Rect(10, 44, 80, 18));
  ASSERT_LT(second_->frame().maxY() + GrowingLabels::kKeptGap, 220);
  EXPECT_EQ(notes_->frame().y(), 220);
}

TEST_F(GrowingLabelsTest, TextsThatReachTheViewsBelowPushThemAndTheContentGrows) {
  std::string text;
  for (int i = 0; i < 12; ++i) text += "Northern Wrecks and Reefs ";
  first_->setText(text);
  const double taller = fit();
  EXPECT_EQ(notes_->frame().y(), second_->frame().maxY() + GrowingLabels::kKeptGap);
  EXPECT_EQ(taller, notes_->frame().maxY() - 320);
  EXPECT_EQ(content_->frame().height(), 340 + taller);
  // Fitting again changes nothing.
  const Rect notes = notes_->frame(), second = second_->frame();
  EXPECT_EQ(fit(), taller);
  EXPECT_EQ(notes_->frame(), notes);
  EXPECT_EQ(second_->frame(), second);
  EXPECT_EQ(content_->frame().height(), 340 + taller);
  // A short text gives all the room back.
  first_->setText("Calm");
  EXPECT_EQ(fit(), 0);
  EXPECT_EQ(first_->frame(), Rect(200, 10, 150, 30));
  EXPECT_EQ(second_->frame(), Rect(200, 50, 150, 30));
  EXPECT_EQ(secondCaption_->frame(), Rect(110, 50, 80, 30));
  EXPECT_EQ(notes_->frame(), Rect(0, 220, 400, 100));
  EXPECT_EQ(content_->frame().height(), 340);
}

TEST_F(GrowingLabelsTest, ThePagesOwnMovesBetweenFitsAreKept) {
  first_->setText("Sunny with strong northerly winds and a long swell from the north");
  fit();
  const double grown = first_->frame().height() - 30;
  // The page moves the second row down by 5 and widens the first label on a turn.
  second_->setFrame(second_->frame().offsetBy(0, 5));
  first_->setFrame(Rect(200, 10, 190, first_->frame().height()));
  fit();
  EXPECT_LE(first_->frame().height() - 30, grown) << "a wider label needs no more lines";
  EXPECT_GE(first_->frame().height(), wrappedHeight(*first_));
  // The row the page put 15 points below the label's built bottom keeps those 15 points.
  ASSERT_GT(first_->frame().height(), 30);
  EXPECT_EQ(second_->frame().y(), first_->frame().maxY() + 15);
}

// What a label needs: the height it was given while the text fits in it, else its lines with
// a little room; a field label's text keeps clear of its insets and of the button it shows.
TEST_F(GrowingLabelsTest, TheHeightForATextKeepsTheGivenHeightWhileTheTextFits) {
  const double line = lineHeight();
  struct Case {
    const char* what;
    std::string text;
    double width, least;
    bool grows;
  } cases[] = {
      {"empty", "", 150, 30, false},
      {"one line", "Sunny", 150, 30, false},
      {"two lines in a label of two", "Sunny with strong winds", 150, 50, false},
      {"two lines in a label of one", "Sunny with strong winds", 150, 30, true},
      {"a text as wide as the label but not as its insets leave", "Sunny day", 9 * 17 * 0.55 + 2, 30, true},
  };
  for (const auto& c : cases) {
    DropShadowLabel label(Rect(0, 0, c.width, c.least));
    label.setNumberOfLines(0);
    label.setText(c.text);
    const double height = GrowingLabels::heightForText(label, c.least);
    if (!c.grows) {
      EXPECT_EQ(height, c.least) << c.what;
      continue;
    }
    const double lines = wrappedHeight(label);
    EXPECT_GE(height, lines) << c.what;
    EXPECT_LE(height, std::ceil(lines + 8)) << c.what;
    EXPECT_GT(lines, line) << c.what;
  }
}

}  // namespace
}  // namespace benthar::test
