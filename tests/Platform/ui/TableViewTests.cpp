#include "Platform/ui/TableView.h"

#include <gtest/gtest.h>

#include "tests/Platform/ui/UITestSupport.h"

namespace benthar::test {
namespace {

using ui::IndexPath;
using ui::TableViewRowAnimation;

class TableViewTest : public UITest {
protected:
  void SetUp() override {
    UITest::SetUp();
    source.sections = {{"a", "b", "c"}, {"d", "e"}};
    table = std::make_shared<ui::TableView>(ui::Rect(0, 0, 320, 460));
    table->setDataSource(&source);
    table->setDelegate(&source);
    table->reloadData();
  }
  std::string texts() {
    std::string out;
    for (auto& p : table->indexPathsForVisibleRows()) out += table->cellForRowAtIndexPath(p)->textLabel()->text();
    return out;
  }
  ListSource source;
  std::shared_ptr<ui::TableView> table;
};

// A batch is an edit of the model followed by the update calls that describe it.
struct BatchCase {
  const char* name;
  std::vector<std::vector<std::string>> after;
  std::vector<IndexPath> inserts, deletes, reloads;
  ui::IndexSet insertSections, deleteSections;
  const char* error;  // nullptr: the batch is right
  const char* visibleAfter;
};

TEST_F(TableViewTest, BatchUpdatesAreCheckedAgainstTheDataSourcesCounts) {
  const BatchCase cases[] = {
      {"insert in the middle", {{"a", "x", "b", "c"}, {"d", "e"}}, {{0, 1}}, {}, {}, {}, {}, nullptr, "axbcde"},
      {"delete and insert together", {{"b", "c", "y"}, {"d", "e"}}, {{0, 2}}, {{0, 0}}, {}, {}, {}, nullptr, "bcyde"},
      {"reload keeps the count", {{"a", "B", "c"}, {"d", "e"}}, {}, {}, {{0, 1}}, {}, {}, nullptr, "aBcde"},
      {"insert a section", {{"a", "b", "c"}, {"n"}, {"d", "e"}}, {}, {}, {}, {1}, {}, nullptr, "abcnde"},
      {"delete a section with its rows", {{"d", "e"}}, {}, {{0, 1}}, {}, {}, {0}, nullptr, "de"},
      {"row inserted but not announced", {{"a", "b", "c", "z"}, {"d", "e"}}, {}, {}, {}, {}, {},
       "invalid number of rows in section 0", nullptr},
      {"row announced twice as many as added", {{"a", "b", "c", "z"}, {"d", "e"}}, {{0, 3}, {1, 0}}, {}, {}, {}, {},
       "invalid number of rows in section 1", nullptr},
      {"delete past the old end", {{"a", "b"}, {"d", "e"}}, {}, {{0, 3}}, {}, {}, {},
       "attempt to delete row 3 from section 0 which only contains 3 rows before the update", nullptr},
      {"insert past the new end", {{"a", "b", "c", "z"}, {"d", "e"}}, {{0, 5}}, {}, {}, {}, {},
       "attempt to insert row 5 into section 0, but there are only 4 rows in section 0 after the update", nullptr},
      {"section added without notice", {{"a", "b", "c"}, {"d", "e"}, {"n"}}, {}, {}, {}, {}, {},
       "invalid number of sections", nullptr},
      {"delete and reload the same row", {{"b", "c"}, {"d", "e"}}, {}, {{0, 0}}, {{0, 0}}, {}, {},
       "attempt to delete and reload the same index path", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    ASSERT_EQ(texts(), "abcde");
    source.sections = c.after;
    auto batch = [&] {
      table->beginUpdates();
      table->insertSections(c.insertSections, TableViewRowAnimation::Fade);
      table->deleteSections(c.deleteSections, TableViewRowAnimation::Fade);
      table->insertRowsAtIndexPaths(c.inserts, TableViewRowAnimation::Fade);
      table->deleteRowsAtIndexPaths(c.deletes, TableViewRowAnimation::Fade);
      table->reloadRowsAtIndexPaths(c.reloads, TableViewRowAnimation::None);
      table->endUpdates();
    };
    if (c.error) {
      try {
        batch();
        ADD_FAILURE() << "a wrong batch passed";
      } catch (const ui::InternalInconsistencyException& e) {
        EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
      }
    } else {
      batch();
      EXPECT_EQ(texts(), c.visibleAfter);
    }
  }
}

TEST_F(TableViewTest, UpdatesKeepTheCellsAndSelectionOfRowsThatStay) {
  auto cellOfE = table->cellForRowAtIndexPath({1, 1});
  table->selectRowAtIndexPath(IndexPath{1, 1}, false, ui::TableViewScrollPosition::None);
  source.sections = {{"b", "c"}, {"x", "d", "e"}};
  table->beginUpdates();
  table->deleteRowsAtIndexPaths({{0, 0}}, TableViewRowAnimation::Automatic);
  table->insertRowsAtIndexPaths({{1, 0}}, TableViewRowAnimation::Automatic);
  table->endUpdates();
  EXPECT_EQ(table->cellForRowAtIndexPath({1, 2}), cellOfE);
  EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath{1, 2}));
  EXPECT_EQ(texts(), "bcxde");
}

TEST_F(TableViewTest, TappingARowDeselectsThePreviousOneAndTellsTheDelegate) {
  EXPECT_TRUE(table->tapRow({0, 1}));
  EXPECT_TRUE(table->tapRow({1, 0}));
  EXPECT_FALSE(table->tapRow({1, 5}));
  EXPECT_EQ(source.selected, (std::vector<IndexPath>{{0, 1}, {1, 0}}));
  EXPECT_EQ(table->indexPathsForSelectedRows(), (std::vector<IndexPath>{{1, 0}}));
  EXPECT_FALSE(table->cellForRowAtIndexPath({0, 1})->isSelected());
  EXPECT_TRUE(table->cellForRowAtIndexPath({1, 0})->isSelected());
}

TEST_F(TableViewTest, OnlyRowsInTheVisibleAreaGetCellsAndScrolledAwayCellsAreReused) {
  source.sections = {std::vector<std::string>(40, "r")};
  table->reloadData();
  // 460 points of 44-point rows: rows 0 to 10 show.
  EXPECT_EQ(table->indexPathsForVisibleRows().size(), 11u);
  int before = source.cellRequests;
  table->scrollToRowAtIndexPath({0, 39}, ui::TableViewScrollPosition::Bottom, false);
  auto visible = table->indexPathsForVisibleRows();
  EXPECT_EQ(visible.back(), (IndexPath{0, 39}));
  EXPECT_EQ(table->cellForRowAtIndexPath({0, 0}), nullptr);
  EXPECT_GT(source.cellRequests, before);
  EXPECT_THROW(table->scrollToRowAtIndexPath({0, 40}, ui::TableViewScrollPosition::Top, false), ui::InternalInconsistencyException);
}

}  // namespace
}  // namespace benthar::test
