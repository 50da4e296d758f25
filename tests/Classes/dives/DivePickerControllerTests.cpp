#include <gtest/gtest.h>

#include "DiveListTestSupport.h"
#include "Platform/ui/ImageView.h"
#include "database/DiveItem.h"
#include "dives/DivePickerController.h"

namespace benthar::test {
namespace {

class DivePickerTest : public DiveListTest {
protected:
  // `count` dives numbered from `first`, their base data as loaded.
  void makeDives(int count, int64_t first = 1) {
    dives_.clear();
    for (int i = 0; i < count; ++i) {
      auto dive = std::make_shared<DiveItem>(i + 1, first + i);
      dive->setBaseDataLoaded(true);
      dives_.push_back(dive);
    }
  }
  std::shared_ptr<DivePickerController> showPicker(int startingPosition = -1) {
    picker_ = std::make_shared<DivePickerController>();
    picker_->setDives(&dives_);
    picker_->setStartingPosition(startingPosition);
    picker_->setAction([this](int position) { chosen_.push_back(position); });
    nav_ = std::make_shared<BNNavigationController>(picker_);
    show(nav_);
    window_->layoutIfNeeded();
    return picker_;
  }
  ui::TableView& pickerTable() { return *picker_->tableView(); }

  DivePickerController::DiveList dives_;
  std::shared_ptr<DivePickerController> picker_;
  std::vector<int> chosen_;
};

TEST_F(DivePickerTest, SectionsOfAHundredWithHeadersAndIndex) {
  struct Case {
    int dives;
    int64_t firstNumber;
    std::vector<int> rows;
    std::vector<std::optional<std::string>> headers;
    std::vector<std::string> index;
  };
  const std::vector<Case> cases = {
      {0, 1, {0}, {std::nullopt}, {}},
      {42, 1, {42}, {std::nullopt}, {"100's"}},
      {100, 1, {100}, {std::nullopt}, {"100's"}},
      {101, 1, {100, 1}, {"1", "101"}, {"100's", "1"}},
      {250, 1, {100, 100, 50}, {"1", "101", "201"}, {"100's", "1", "2"}},
      {250, 1000, {100, 100, 50}, {"1,000", "1,100", "1,200"}, {"100's", "11", "12"}},
      {300, 1, {100, 100, 100}, {"1", "101", "201"}, {"100's", "1", "2"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.dives) + " dives from " + std::to_string(c.firstNumber));
    makeDives(c.dives, c.firstNumber);
    showPicker();
    auto& table = pickerTable();
    ASSERT_EQ(table.numberOfSections(), static_cast<int>(c.rows.size()));
    for (int s = 0; s < table.numberOfSections(); ++s) {
      EXPECT_EQ(table.numberOfRowsInSection(s), c.rows[static_cast<size_t>(s)]);
      EXPECT_EQ(picker_->titleForHeaderInSection(table, s), c.headers[static_cast<size_t>(s)]);
    }
    EXPECT_EQ(picker_->sectionIndexTitlesForTableView(table), c.index);
    // The index shows from 200 rows on only.
    EXPECT_EQ(table.sectionIndexMinimumDisplayRowCount(), 200);
    EXPECT_FALSE(picker_->canEditRowAtIndexPath(table, {0, 0}));
  }
}

TEST_F(DivePickerTest, OpensAtTheStartingPositionOrTheLastDive) {
  struct Case {
    int dives;
    int start;
    ui::IndexPath expected;
  };
  const std::vector<Case> cases = {
      {250, -1, {2, 49}}, {250, 250, {2, 49}}, {250, 900, {2, 49}}, {250, 0, {0, 0}}, {250, 202, {2, 2}}, {250, 249, {2, 49}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("start " + std::to_string(c.start));
    makeDives(c.dives);
    showPicker(c.start);
    auto visible = pickerTable().indexPathsForVisibleRows();
    ASSERT_FALSE(visible.empty());
    if (c.expected.section == 2 && c.expected.row == 49) {
      EXPECT_EQ(visible.back(), c.expected);
    } else {
      EXPECT_EQ(visible.front(), c.expected);
    }
  }
}

TEST_F(DivePickerTest, AnEmptyListShowsOneEmptySectionWithoutScrolling) {
  makeDives(0);
  showPicker();
  EXPECT_EQ(pickerTable().numberOfSections(), 1);
  EXPECT_EQ(pickerTable().numberOfRowsInSection(0), 0);
  EXPECT_EQ(pickerTable().contentOffset().y, 0);
}

TEST_F(DivePickerTest, AChoiceShowsTheSpinnerAndReportsThePositionAfterADelay) {
  makeDives(250);
  showPicker(200);
  ASSERT_TRUE(pickerTable().tapRow({2, 2}));
  EXPECT_FALSE(pickerTable().indexPathForSelectedRow());
  auto spinner = picker_->busyIndicator();
  ASSERT_TRUE(spinner);
  EXPECT_TRUE(spinner->isAnimating());
  auto cell = pickerTable().cellForRowAtIndexPath({2, 2});
  ASSERT_TRUE(cell);
  EXPECT_EQ(spinner->superview(), cell.get());
  EXPECT_DOUBLE_EQ(spinner->center().x, cell->bounds().size.width * 4 / 5);
  EXPECT_TRUE(chosen_.empty()) << "the spinner shows before the caller's work";
  advance(0.02);
  EXPECT_EQ(chosen_, std::vector<int>{202});
  // A second choice moves the one spinner.
  ASSERT_TRUE(pickerTable().tapRow({2, 3}));
  EXPECT_EQ(picker_->busyIndicator(), spinner);
  EXPECT_EQ(spinner->superview(), pickerTable().cellForRowAtIndexPath({2, 3}).get());
  advance(0.02);
  EXPECT_EQ(chosen_, (std::vector<int>{202, 203}));
}

TEST_F(DivePickerTest, CancelAndDisappearingStopTheSpinner) {
  makeDives(5);
  showPicker();
  int cancelled = 0;
  picker_->setCancelAction([&](DivePickerController& p) {
    EXPECT_EQ(&p, picker_.get());
    ++cancelled;
  });
  ASSERT_TRUE(picker_->navigationItem()->leftBarButtonItem());
  EXPECT_EQ(picker_->navigationItem()->prompt(), "Select a template Dive for the new Dive.");
  EXPECT_EQ(picker_->navigationItem()->title(), "Available Dives");
  pickerTable().tapRow({0, 1});
  auto spinner = picker_->busyIndicator();
  ASSERT_TRUE(spinner);
  picker_->cancelClicked();
  EXPECT_EQ(cancelled, 1);
  picker_->viewWillDisappear(false);
  EXPECT_FALSE(picker_->busyIndicator());
  EXPECT_FALSE(spinner->isAnimating());
  EXPECT_FALSE(spinner->superview());
  // A picker gone before the delay reports nothing.
  picker_->setAction([this](int position) { chosen_.push_back(position); });
  pickerTable().tapRow({0, 2});
  nav_.reset();
  picker_.reset();
  window_.reset();
  advance(0.02);
  EXPECT_TRUE(chosen_.empty());
}

}  // namespace
}  // namespace benthar::test
