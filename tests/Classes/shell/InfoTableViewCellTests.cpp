#include <gtest/gtest.h>

#include "Classes/shell/BNInfoTableViewCell.h"
#include "Classes/shell/FieldRowStyle.h"
#include "Classes/shell/InfoTableViewCell.h"
#include "Classes/shell/InfoTableViewDoubleCell.h"
#include "Classes/shell/CellTestSupport.h"

namespace benthar::test {
namespace {

using ui::Rect;

std::shared_ptr<graphics::Image> imageOfSize(int width, int height) {
  return graphics::Image::imageWithPixels(width, height, std::vector<uint32_t>(size_t(width) * size_t(height), 0xFF0000FF));
}

class InfoCells : public CellTest {};

TEST_F(InfoCells, RowHeightsOfTheSingleAndDoubleCell) {
  metrics_->sizes = {{"one line", {60, 17}}, {"two lines", {180, 27.2}}, {"tall", {180, 120.4}}};
  struct Case {
    std::optional<std::string> contents;
    double single;
    double dbl;
  };
  const Case cases[] = {
      {std::nullopt, 44, 44},   // ceil(0) + 14 raised to 44
      {"one line", 44, 44},     // 17 + 14 = 31, raised
      {"two lines", 42, 41.2},  // 40 up to 44 is kept; the double row does not round up
      {"tall", 135, 134.4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.contents.value_or("(nil)"));
    EXPECT_DOUBLE_EQ(InfoTableViewCell::cellHeightForContents(c.contents, {320, 20000}, -1, false), c.single);
    EXPECT_DOUBLE_EQ(InfoTableViewDoubleCell::cellHeightForContents(c.contents, {320, 20000}, -1, false), c.dbl);
  }
}

TEST_F(InfoCells, RowHeightMeasuresInTheWidthLeftBesideTheTitle) {
  metrics_->sizes = {{"text", {50, 17}}};
  struct Case {
    double titleWidth;
    bool editing;
    double singleWidth;  // width the text is measured in
    double doubleWidth;
  };
  const Case cases[] = {
      {-5, false, 320 - 20 - 10 - 80 - 10 - 12, 320 - 20 - 10 - 80 - 10 - 10},  // negative: 80 and the gap
      {80, true, 320 - 75 - 10 - 80 - 10 - 12, 320 - 75 - 10 - 80 - 10 - 10},   // editing: 55 less
      {0, false, 320 - 20 - 10 - 12, 320 - 20 - 10 - 10},                       // no title column, no gap
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "title width " << c.titleWidth << (c.editing ? " editing" : ""));
    metrics_->questions.clear();
    InfoTableViewCell::cellHeightForContents("text", {320, 500}, c.titleWidth, c.editing);
    ASSERT_EQ(metrics_->questions.size(), 1u);
    EXPECT_DOUBLE_EQ(metrics_->questions[0].constraint.width, c.singleWidth);
    EXPECT_DOUBLE_EQ(metrics_->questions[0].constraint.height, 500);
    EXPECT_EQ(metrics_->questions[0].font, FieldRowStyle::valueFont());
    metrics_->questions.clear();
    InfoTableViewDoubleCell::cellHeightForContents("text", {320, 500}, c.titleWidth, c.editing);
    ASSERT_EQ(metrics_->questions.size(), 1u);
    EXPECT_DOUBLE_EQ(metrics_->questions[0].constraint.width, c.doubleWidth);
  }
}

TEST_F(InfoCells, RowHeightForContentsMeasuresInTheColumnTheLaidOutRowLeaves) {
  metrics_->sizes = {{"one line", {60, 17}}, {"two lines", {120, 34}}, {"three lines", {120, 51}}, {"seven lines", {120, 119}}};
  using Accessory = ui::TableViewCellAccessoryType;
  struct Case {
    std::string contents;
    double titleWidth;
    Accessory accessory;
    bool editingControl;
    double width;  // the width the text is measured in
    double height;
  };
  const Case cases[] = {
      {"one line", 80, Accessory::None, false, 320 - 10 - 80 - 10 - 12, 44},
      {"one line", 95, Accessory::DisclosureIndicator, false, 320 - 33 - 10 - 95 - 10 - 12, 44},
      {"one line", 145, Accessory::DisclosureIndicator, true, 320 - 38 - 33 - 10 - 145 - 10 - 12, 44},
      {"one line", 0, Accessory::Checkmark, false, 320 - 39 - 10 - 12, 44},
      {"two lines", 80, Accessory::None, false, 320 - 10 - 80 - 10 - 12, 44},     // the one-line row holds two
      {"three lines", 80, Accessory::None, false, 320 - 10 - 80 - 10 - 12, 65},
      {"seven lines", -1, Accessory::None, false, 320 - 10 - 80 - 10 - 12, 133},  // not capped at five lines
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.contents + " beside a title " + std::to_string(c.titleWidth));
    metrics_->questions.clear();
    EXPECT_DOUBLE_EQ(InfoTableViewCell::rowHeightForContents(c.contents, 320, c.titleWidth, c.accessory, c.editingControl),
                     c.height);
    ASSERT_EQ(metrics_->questions.size(), 1u);
    EXPECT_DOUBLE_EQ(metrics_->questions[0].constraint.width, c.width);
  }

  // The tall row shows every line: the label is not held to a count of lines.
  auto cell = std::make_shared<InfoTableViewCell>();
  cell->setTitle("Buddies");
  cell->setContents("seven lines");
  layOut(*cell, 320, 133);
  EXPECT_GE(cell->contentsLabel()->frame().height(), 119);
  EXPECT_EQ(cell->contentsLabel()->numberOfLines(), 0);
}

TEST_F(InfoCells, LabelsAreBuiltInTheFieldRowLook) {
  auto cellOwner = std::make_shared<InfoTableViewCell>();
  auto& cell = *cellOwner;
  EXPECT_EQ(cell.titleLabel()->font(), ui::Font::systemFontOfSize(14));
  EXPECT_EQ(cell.titleLabel()->textColor(), ui::Color::fromRGB255(50, 79, 133));
  EXPECT_EQ(cell.titleLabel()->textAlignment(), ui::TextAlignment::Right);
  EXPECT_EQ(cell.titleLabel()->numberOfLines(), 2);
  EXPECT_EQ(cell.contentsLabel()->font(), ui::Font::boldSystemFontOfSize(14));
  EXPECT_EQ(cell.contentsLabel()->textColor(), ui::Color::blackColor());
  EXPECT_EQ(cell.contentsLabel()->numberOfLines(), 0) << "the row grows for every line of a long value";
  EXPECT_EQ(cell.titleWidth(), -1);

  cell.setContentsTextColor(ui::Color::redColor());
  EXPECT_EQ(cell.contentsLabel()->textColor(), ui::Color::redColor());
  cell.setContentsTextColor(std::nullopt);
  EXPECT_EQ(cell.contentsLabel()->textColor(), ui::Color::blackColor());
  cell.setTitle(std::nullopt);
  EXPECT_EQ(cell.titleLabel()->text(), "");
}

TEST_F(InfoCells, FramesWithAndWithoutTitle) {
  auto cellOwner = std::make_shared<InfoTableViewCell>();
  auto& cell = *cellOwner;
  cell.setTitle("Depth");
  cell.setContents("18.5 m");
  layOut(cell);
  double W = cell.contentView()->bounds().width(), H = cell.contentView()->bounds().height();
  EXPECT_EQ(cell.titleWidth(), 80);  // a missing width becomes 80 and stays
  EXPECT_EQ(cell.titleLabel()->frame(), Rect(10, 3, 80, H - 4));
  EXPECT_EQ(cell.contentsLabel()->frame(), Rect(100, 3, W - 100 - 12, H - 4));

  cell.setTitle(std::nullopt);
  cell.setTitleWidth(60);
  layOut(cell);
  EXPECT_EQ(cell.titleLabel()->frame(), Rect());
  EXPECT_EQ(cell.contentsLabel()->frame(), Rect(70, 3, W - 70 - 12, H - 4));
}

TEST_F(InfoCells, ContentsImageTakesThePlaceOfTheTextAndGoesAgain) {
  auto cellOwner = std::make_shared<InfoTableViewCell>();
  auto& cell = *cellOwner;
  cell.setTitle("Photo");
  auto image = imageOfSize(30, 20);
  cell.setContentsImage(image);
  ASSERT_TRUE(cell.contentsImageView());
  EXPECT_EQ(cell.contentsImageView()->superview(), cell.contentView().get());
  layOut(cell, 320, 60);
  double H = cell.contentView()->bounds().height();
  EXPECT_EQ(cell.contentsImageView()->frame(), Rect(100, (H - 20) / 2, 30, 20));
  EXPECT_EQ(cell.contentsLabel()->frame(), Rect());  // keeps the frame it had

  cell.setContentsImage(nullptr);
  EXPECT_FALSE(cell.contentsImageView());
  layOut(cell, 320, 60);
  EXPECT_EQ(cell.contentsLabel()->frame().x(), 100);
}

TEST_F(InfoCells, EditingWidensANarrowContentsColumnOverTheTitle) {
  // A 250-point title column leaves the contents narrower than the 40 points they need at least.
  metrics_->sizesByWidth["Long value"] = {{40, {40, 80}}, {1e9, {40, 80}}};
  auto cellOwner = std::make_shared<InfoTableViewCell>();
  auto& cell = *cellOwner;
  cell.setTitle("Title");
  cell.setContents("Long value");
  cell.setTitleWidth(250);
  // The whole row's width, so the column is narrow but not gone.
  cell.setShouldIndentWhileEditing(false);
  cell.setEditing(true);
  layOut(cell);
  double W = cell.contentView()->bounds().width(), H = cell.contentView()->bounds().height();
  double narrow = W - 10 - 250 - 10 - 12;
  ASSERT_LT(narrow, 40);
  double shift = 40 - narrow;
  EXPECT_EQ(cell.contentsLabel()->frame(), Rect(270 - shift, 3, 40, H - 4));
  Rect title = cell.titleLabel()->frame();
  EXPECT_GE(title.x(), 10);
  EXPECT_EQ(title, Rect(10, 3, 250 - std::fabs(10 - shift), H - 4));

  // Text that already fits the frame's height stays put.
  metrics_->sizesByWidth["Long value"] = {{narrow, {30, 17}}, {40, {40, 80}}};
  layOut(cell);
  EXPECT_EQ(cell.contentsLabel()->frame(), Rect(270, 3, narrow, H - 4));
}

TEST_F(InfoCells, DoubleCellFrames) {
  auto cellOwner = std::make_shared<InfoTableViewDoubleCell>();
  auto& cell = *cellOwner;
  cell.setTitle1("Start");
  cell.setContents1("200 bar");
  cell.setContents2("50 bar");
  layOut(cell, 320, 64);
  double W = cell.contentView()->bounds().width();
  EXPECT_EQ(cell.title1Label()->frame(), Rect(10, 13, 80, 18));
  EXPECT_EQ(cell.title2Label()->frame(), Rect());  // no second title
  EXPECT_EQ(cell.contents1Label()->frame(), Rect(100, 13, W - 100 - 10, 18));
  EXPECT_EQ(cell.contents2Label()->frame(), Rect(90, 36, W - 90 - 10, 18));

  cell.setContentsTextColor(ui::Color::blueColor());
  EXPECT_EQ(cell.contents2Label()->textColor(), ui::Color::blueColor());
  cell.setTitleAlignment(ui::TextAlignment::Left);
  EXPECT_EQ(cell.title2Label()->textAlignment(), ui::TextAlignment::Left);
}

TEST_F(InfoCells, ValueTwoTitleEndsAtTheTitleWidthWithTheDetailAfterIt) {
  auto plainOwner = std::make_shared<BNInfoTableViewCell>(ui::TableViewCellStyle::Value2);
  auto& plain = *plainOwner;
  plain.setMainTitle("Depth");
  plain.setDetailTitle("30 m");
  // What the platform layout alone gives.
  plain.ui::TableViewCell::layoutSubviews();
  Rect platformTitle = plain.textLabel()->frame(), platformDetail = plain.detailTextLabel()->frame();

  auto cellOwner = std::make_shared<BNInfoTableViewCell>(ui::TableViewCellStyle::Value2);

  auto& cell = *cellOwner;
  cell.setMainTitle("Depth");
  cell.setDetailTitle("30 m");
  cell.setTitleWidth(100);
  layOut(cell);
  double delta = 100 - platformTitle.maxX();
  EXPECT_EQ(cell.textLabel()->frame().maxX(), 100);
  EXPECT_EQ(cell.detailTextLabel()->frame().x(), platformDetail.x() + delta + 5);
  EXPECT_EQ(cell.detailTextLabel()->frame().y(), platformTitle.y());
  EXPECT_LE(cell.detailTextLabel()->frame().maxX(), cell.contentView()->bounds().width() - platformTitle.x());
  EXPECT_EQ(cell.textLabel()->textColor(), FieldRowStyle::kTitleColor);
  EXPECT_EQ(cell.detailTextLabel()->font(), ui::Font::boldSystemFontOfSize(14));
  EXPECT_EQ(cell.mainTitle(), "Depth");
  EXPECT_EQ(cell.detailTitle(), "30 m");
}

TEST_F(InfoCells, OtherStylesKeepThePlatformFramesAndOnlySubtitleTakesTheLook) {
  for (auto style : {ui::TableViewCellStyle::Value1, ui::TableViewCellStyle::Subtitle}) {
    auto platformOwner = std::make_shared<ui::TableViewCell>(style);
    auto& platform = *platformOwner;
    platform.textLabel()->setText("Title");
    platform.detailTextLabel()->setText("Detail");
    layOut(platform);
    auto cellOwner = std::make_shared<BNInfoTableViewCell>(style);
    auto& cell = *cellOwner;
    cell.setMainTitle("Title");
    cell.setDetailTitle("Detail");
    layOut(cell);
    EXPECT_EQ(cell.textLabel()->frame(), platform.textLabel()->frame());
    EXPECT_EQ(cell.detailTextLabel()->frame(), platform.detailTextLabel()->frame());
    EXPECT_EQ(cell.textLabel()->textColor() == FieldRowStyle::kTitleColor, style == ui::TableViewCellStyle::Subtitle);
  }
}

}  // namespace
}  // namespace benthar::test
