// A table's section index: a column as wide as its widest title, which the rows leave free, and
// which the layout check watches for text drawn under it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/ui/LayoutCheck.h"
#include "Platform/ui/Renderer.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TableViewCell.h"
#include "tests/Platform/ui/UITestSupport.h"

namespace benthar::test {
namespace {

// Rows of a long list, a section per index title; each row has a detail at its right edge.
class IndexedList : public ui::TableViewController, public ui::TableViewNumberOfSections, public ui::TableViewSectionIndexTitles {
public:
  std::vector<std::string> titles;
  int rowsPerSection = 20;
  bool ownLabel = false;  // a row that puts a label of its own across its whole width

  int numberOfSectionsInTableView(ui::TableView&) override { return static_cast<int>(titles.size()); }
  int numberOfRowsInSection(ui::TableView&, int) override { return rowsPerSection; }
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& p) override {
    auto cell = table.dequeueReusableCellWithIdentifier("Row");
    if (!cell) {
      cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Value1, "Row");
      if (ownLabel) {
        auto across = std::make_shared<ui::Label>(ui::Rect(0, 0, table.bounds().width(), 20));
        across->setTextAlignment(ui::TextAlignment::Right);
        across->setText("edge");
        cell->addSubview(across);
      }
    }
    cell->textLabel()->setText("Dive " + std::to_string(p.row));
    cell->detailTextLabel()->setText("31 Dec 2024");
    cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
    return cell;
  }
  std::vector<std::string> sectionIndexTitlesForTableView(ui::TableView&) override { return titles; }
};

class SectionIndex : public MeasuredUITest {
protected:
  std::shared_ptr<IndexedList> shown(std::vector<std::string> titles, bool ownLabel = false) {
    auto list = std::make_shared<IndexedList>();
    list->titles = std::move(titles);
    list->ownLabel = ownLabel;
    show(list);
    window_->layoutIfNeeded();
    return list;
  }
};

TEST_F(SectionIndex, IsAsWideAsItsWidestTitleAndTheRowsLeaveItFree) {
  struct Case {
    const char* name;
    std::vector<std::string> titles;
  };
  const Case cases[] = {{"letters", {"A", "B", "M", "W", "Z"}}, {"hundreds", {"1", "100's", "200's", "1000's"}}};
  double lettersWidth = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto list = shown(c.titles);
    auto& table = *list->tableView();
    const double width = table.sectionIndexWidth();
    EXPECT_GE(width, ui::TableView::kSectionIndexMinimumWidth);
    for (const auto& title : c.titles)
      EXPECT_LE(ui::sizeOfText(title, ui::TableView::sectionIndexFont()).width, width) << title;
    if (lettersWidth == 0) lettersWidth = width;
    else EXPECT_GT(width, lettersWidth) << "wider titles, a wider index";
    const ui::Rect index = table.sectionIndexFrame();
    EXPECT_DOUBLE_EQ(index.maxX(), table.bounds().maxX());
    EXPECT_DOUBLE_EQ(index.width(), width);
    ASSERT_FALSE(table.visibleCells().empty());
    for (const auto& cell : table.visibleCells()) {
      cell->layoutIfNeeded();
      EXPECT_LE(cell->contentView()->frame().maxX(), table.bounds().width() - width) << "the content";
      EXPECT_LE(cell->detailTextLabel()->convertRect(cell->detailTextLabel()->bounds(), cell.get()).maxX(),
                table.bounds().width() - width);
    }
    for (const auto& finding : ui::checkLayout(*window_))
      EXPECT_NE(finding.problem, ui::LayoutProblem::UnderIndex) << ui::layoutFindingLine(finding);
    window_.reset();
  }
}

TEST_F(SectionIndex, RowsTakeTheWholeWidthWithoutAnIndex) {
  auto list = shown({"A", "B"});
  list->tableView()->setSectionIndexMinimumDisplayRowCount(1000);
  list->tableView()->reloadData();
  window_->layoutIfNeeded();
  auto& table = *list->tableView();
  EXPECT_EQ(table.sectionIndexWidth(), 0);
  EXPECT_TRUE(table.sectionIndexFrame().isEmpty());
  const auto cells = table.visibleCells();
  ASSERT_FALSE(cells.empty());
  EXPECT_DOUBLE_EQ(cells.front()->detailTextLabel()->convertRect(cells.front()->detailTextLabel()->bounds(), cells.front().get()).maxX(),
                   table.bounds().width() - ui::TableViewCell::kMargin - ui::TableViewCell::accessoryWidth(
                       ui::TableViewCellAccessoryType::DisclosureIndicator) - ui::TableViewCell::kAccessoryGap - ui::TableViewCell::kMargin);
}

// Text a row puts under the index is found; what is laid over the rows (a search's results)
// covers the index, which is drawn under it.
TEST_F(SectionIndex, TheLayoutCheckFindsTextUnderTheIndex) {
  auto list = shown({"A", "B", "C"}, true);
  auto& table = *list->tableView();
  const ui::Rect column = table.convertRect(table.sectionIndexFrame(), nullptr);
  auto blueIn = [&](const graphics::Image& image) {
    int count = 0;
    for (int y = int(column.minY()); y < int(column.maxY()); ++y)
      for (int x = int(column.minX()); x < int(column.maxX()); ++x) {
        const auto p = image.pixelAt(x, y);
        count += p.blue > 200 && p.red < 100;
      }
    return count;
  };
  auto before = ui::Renderer::renderWindow(*window_, 1);
  ASSERT_TRUE(before);
  EXPECT_GT(blueIn(*before), 0) << "the index's titles";
  auto results = std::make_shared<ui::View>(table.bounds());
  results->setBackgroundColor(ui::Color::whiteColor());
  auto listed = std::make_shared<ui::Label>(ui::Rect(0, 40, table.bounds().width(), 20));
  listed->setTextAlignment(ui::TextAlignment::Right);
  listed->setText("results");
  results->addSubview(listed);
  table.addSubview(results);
  auto covered = ui::Renderer::renderWindow(*window_, 1);
  ASSERT_TRUE(covered);
  EXPECT_EQ(blueIn(*covered), 0) << "under the results";
  for (const auto& finding : ui::checkLayout(*window_))
    EXPECT_EQ(finding.view.find("results"), std::string::npos) << ui::layoutFindingLine(finding);
  results->removeFromSuperview();

  bool found = false;
  for (const auto& finding : ui::checkLayout(*window_)) {
    if (finding.problem != ui::LayoutProblem::UnderIndex) continue;
    found = true;
    EXPECT_NE(finding.view.find("\"edge\""), std::string::npos) << ui::layoutFindingLine(finding);
    EXPECT_NE(ui::layoutFindingLine(finding).find("under index: the section index"), std::string::npos);
  }
  EXPECT_TRUE(found);
}

}  // namespace
}  // namespace benthar::test
