#include <gtest/gtest.h>

#include "Classes/shell/BNTableViewCell.h"
#include "Classes/shell/CellTestSupport.h"

namespace benthar::test {
namespace {

using ui::Rect;
using ui::TableViewCellStyle;

class WrappingCells : public CellTest {
protected:
  void SetUp() override {
    CellTest::SetUp();
    // A line is 20 high; "long" and "longer" take one line only in a width of 300 or more.
    metrics_->sizes = {{"X", {10, 20}}, {"short", {60, 20}}};
    metrics_->sizesByWidth = {{"long", {{299, {299, 40}}, {1e9, {300, 20}}}},
                              {"longer", {{199, {199, 60}}, {299, {299, 40}}, {1e9, {300, 20}}}}};
  }
  static std::shared_ptr<BNTableViewCell> cell(TableViewCellStyle style, const std::string& text, const std::string& detail) {
    auto cell = std::make_shared<BNTableViewCell>(style);
    cell->setWrapsTexts(true);
    cell->setMainText(text);
    if (cell->detailTextLabel()) cell->detailTextLabel()->setText(detail);
    return cell;
  }
};

TEST_F(WrappingCells, TheRowGrowsByTheFurtherLinesAtTheWidthItsTextsGet) {
  struct Case {
    const char* name;
    TableViewCellStyle style;
    const char* text;
    const char* detail;
    ui::TableViewCellAccessoryType accessory;
    double width;
    double height;
  };
  using Accessory = ui::TableViewCellAccessoryType;
  const Case cases[] = {
      {"short text", TableViewCellStyle::Default, "short", "", Accessory::None, 320, 44},
      {"fits the 315 points the row leaves", TableViewCellStyle::Default, "long", "", Accessory::None, 345, 44},
      {"two lines", TableViewCellStyle::Default, "long", "", Accessory::None, 320, 64},
      {"the disclosure leaves 282 points", TableViewCellStyle::Default, "long", "", Accessory::DisclosureIndicator, 345, 64},
      {"subtitle, both fit", TableViewCellStyle::Subtitle, "short", "short", Accessory::None, 320, 44},
      {"subtitle, the detail wraps", TableViewCellStyle::Subtitle, "short", "long", Accessory::None, 320, 64},
      {"subtitle, both wrap", TableViewCellStyle::Subtitle, "longer", "long", Accessory::None, 229, 104},
      {"value 1 keeps its row", TableViewCellStyle::Value1, "long", "long", Accessory::None, 320, 44},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto row = cell(c.style, c.text, c.detail);
    row->setAccessoryType(c.accessory);
    EXPECT_DOUBLE_EQ(row->heightForWidth(c.width), c.height);
  }
}

TEST_F(WrappingCells, TheEditingControlNarrowsTheText) {
  auto row = cell(TableViewCellStyle::Default, "long", "");
  EXPECT_DOUBLE_EQ(row->heightForWidth(345), 44);
  row->setEditingStyle(ui::TableViewCellEditingStyle::Delete);
  row->setEditing(true);
  EXPECT_DOUBLE_EQ(row->heightForWidth(345), 64);
}

TEST_F(WrappingCells, WrappedTextsStackInTheRowAndShortOnesKeepTheirLine) {
  auto tall = cell(TableViewCellStyle::Subtitle, "short", "long");
  layOut(*tall, 320, 64);
  const double width = 320 - 2 * ui::TableViewCell::kMargin;
  EXPECT_EQ(tall->textLabel()->numberOfLines(), 1);
  EXPECT_EQ(tall->detailTextLabel()->numberOfLines(), 0);
  EXPECT_EQ(tall->textLabel()->frame(), Rect(15, 2, width, 20));
  EXPECT_EQ(tall->detailTextLabel()->frame(), Rect(15, 22, width, 40));

  // A reused row whose texts now fit goes back to one line each, where the platform puts them.
  tall->detailTextLabel()->setText("short");
  layOut(*tall, 320, 44);
  EXPECT_EQ(tall->detailTextLabel()->numberOfLines(), 1);
  EXPECT_EQ(tall->textLabel()->frame(), Rect(15, 2, width, 20));
  EXPECT_EQ(tall->detailTextLabel()->frame(), Rect(15, 22, width, 20));

  // A wrapped row reused for a text that must not wrap goes back to the platform's one line.
  auto plain = cell(TableViewCellStyle::Default, "long", "");
  layOut(*plain, 320, 64);
  EXPECT_EQ(plain->textLabel()->numberOfLines(), 0);
  plain->setWrapsTexts(false);
  layOut(*plain, 320, 64);
  EXPECT_EQ(plain->textLabel()->numberOfLines(), 1);
}

}  // namespace
}  // namespace benthar::test
