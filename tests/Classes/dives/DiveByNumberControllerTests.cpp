#include <gtest/gtest.h>

#include <chrono>

#include "DiveListTestSupport.h"
#include "Platform/foundation/UserDefaults.h"
#include "Platform/ui/FontStackMetrics.h"
#include "Platform/ui/LayoutCheck.h"
#include "database/DiveItem.h"
#include "dives/DiveDetailsController.h"
#include "dives/DiveDetailsDetailViewController.h"
#include "shell/BarTitleItem.h"
#include "support/InstalledFontMetrics.h"

namespace benthar::test {
namespace {

using ui::IndexPath;

TEST_F(DiveListTest, SectionsHeadersAndIndexFollowTheNumberOfDives) {
  struct Case {
    int count;
    int first;
    std::vector<int> rows;
    std::vector<std::optional<std::string>> headers;
    std::vector<std::string> index;
    std::string subtitle;
  };
  const Case cases[] = {
      {0, 1, {0}, {std::nullopt}, {"100's"}, ""},
      {100, 1, {100}, {std::nullopt}, {"100's"}, "1 - 100"},
      {101, 1, {100, 1}, {"1", "101"}, {"100's", "1"}, "1 - 101"},
      {350, 1, {100, 100, 100, 50}, {"1", "101", "201", "301"}, {"100's", "1", "2", "3"}, "1 - 350"},
      {250, 1005, {100, 100, 50}, {"1,005", "1,105", "1,205"}, {"100's", "11", "12"}, "1,005 - 1,254"},
      {1, 7, {1}, {std::nullopt}, {"100's"}, "7"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.count) + " dives from " + std::to_string(c.first));
    exec("DELETE FROM Logbook");
    DivesData::sharedLogbook().reloadData();
    insertDives(c.count, c.first);
    auto& list = showList();
    ASSERT_EQ(table().numberOfSections(), static_cast<int>(c.rows.size()));
    for (size_t s = 0; s < c.rows.size(); ++s) {
      EXPECT_EQ(table().numberOfRowsInSection(static_cast<int>(s)), c.rows[s]);
      EXPECT_EQ(list.titleForHeaderInSection(table(), static_cast<int>(s)), c.headers[s]);
    }
    EXPECT_EQ(list.sectionIndexTitlesForTableView(table()), c.index);
    EXPECT_EQ(table().sectionIndexMinimumDisplayRowCount(), 200);
    ASSERT_TRUE(list.titleItem());
    EXPECT_EQ(list.titleItem()->subTitle(), c.subtitle);
    EXPECT_EQ(list.titleItem()->accessibilityHint(), "Double tap to scroll to the bottom of the list");
    EXPECT_FALSE(list.loadingView());
  }
}

// The two lines stand on the bar's centre, in both orientations, whatever the buttons beside
// them leave: the title view is the bar's own, so it knows where it sits on the bar.
TEST_F(DiveListTest, TheTwoLineTitleIsCentredOnTheBar) {
  for (auto idiom : {ui::UserInterfaceIdiom::Phone, ui::UserInterfaceIdiom::Pad}) {
    SCOPED_TRACE(idiom == ui::UserInterfaceIdiom::Pad ? "pad" : "phone");
    ui::Device::currentDevice().setUserInterfaceIdiom(idiom);
    insertDives(30);
    auto& list = showList();
    for (auto orientation : {ui::InterfaceOrientation::Portrait, ui::InterfaceOrientation::LandscapeLeft}) {
      ui::Application::sharedApplication().rotateTo(orientation);
      window_->layoutIfNeeded();
      ASSERT_TRUE(list.titleItem());
      const BarTitleItem& title = *list.titleItem();
      const ui::NavigationBar& bar = *nav_->navigationBar();
      ASSERT_EQ(title.superview(), &bar);
      EXPECT_EQ(title.frame(), bar.itemLayout().title);
      const BarTitleItem::Lines lines = title.layoutLines();
      EXPECT_NEAR(title.frame().x() + lines.title.rect.midX(), bar.bounds().midX(), 0.5);
      EXPECT_NEAR(title.frame().x() + lines.subTitle.rect.midX(), bar.bounds().midX(), 0.5);
    }
    ui::Application::sharedApplication().rotateTo(ui::InterfaceOrientation::Portrait);
    window_.reset();
    exec("DELETE FROM Logbook");
    DivesData::sharedLogbook().reloadData();
  }
}

TEST_F(DiveListTest, LoadWaitsBehindTheLoadingView) {
  insertDives(3);
  auto& list = showList(false);
  EXPECT_TRUE(list.loadingView());
  EXPECT_EQ(list.numberOfDives(), 0);
  advance(0.01);
  EXPECT_FALSE(list.loadingView());
  EXPECT_EQ(list.numberOfDives(), 3);
  EXPECT_TRUE(list.diveListLoaded());
}

TEST_F(DiveListTest, DeletionBringsTheTableInStepOnlyInEditMode) {
  insertDives(201);
  auto& list = showList();
  // A swipe outside edit mode offers nothing.
  EXPECT_FALSE(table().canEditRow({0, 0}));
  list.setEditing(true, false);
  EXPECT_EQ(table().sectionIndexMinimumDisplayRowCount(), INT_MAX);
  // The only row of the last section: that section goes.
  ASSERT_TRUE(table().commitEditingForRow({2, 0}));
  EXPECT_EQ(table().numberOfSections(), 2);
  EXPECT_EQ(list.numberOfDives(), 200);
  // A row of the last section: only that row.
  ASSERT_TRUE(table().commitEditingForRow({1, 99}));
  EXPECT_EQ(table().numberOfRowsInSection(1), 99);
  // A row of an earlier section moves later rows across a boundary: the table reloads.
  ASSERT_TRUE(table().commitEditingForRow({0, 0}));
  EXPECT_EQ(table().numberOfRowsInSection(0), 100);
  EXPECT_EQ(table().numberOfRowsInSection(1), 98);
  EXPECT_EQ(list.titleItem()->subTitle(), "2 - 199");
  EXPECT_EQ(queryRows(LogbookDB::commonLogbookDatabaseHandle(), "SELECT COUNT(*) FROM Logbook")[0][0], "198");
}

TEST_F(DiveListTest, DeletingTheLastDiveEndsEditMode) {
  insertDives(1);
  auto& list = showList();
  list.setEditing(true, false);
  ASSERT_TRUE(table().commitEditingForRow({0, 0}));
  EXPECT_EQ(list.numberOfDives(), 0);
  EXPECT_FALSE(list.isEditing());
  EXPECT_EQ(list.titleItem()->subTitle(), "");
}

TEST_F(DiveListTest, AFailedRemovalKeepsTheRowAndSaysSo) {
  insertDives(2);
  auto& list = showList();
  list.setEditing(true, false);
  exec("CREATE TRIGGER keep BEFORE DELETE ON Logbook BEGIN SELECT RAISE(ABORT, 'kept'); END");
  table().commitEditingForRow({0, 1});
  EXPECT_EQ(list.numberOfDives(), 2);
  EXPECT_EQ(table().numberOfRowsInSection(0), 2);
  auto alert = std::dynamic_pointer_cast<ui::AlertView>(ui::ModalChoice::topmost());
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->title(), "Failed to remove dive.");
}

TEST_F(DiveListTest, IPhoneRestoresTheOpenDetailsOrTheLastVisibleRow) {
  insertDives(300);
  {
    auto& list = showList();
    list.showDiveAtIndex(120, false, false);
    EXPECT_EQ(nav_->topViewController(), std::static_pointer_cast<ui::ViewController>(list.diveDetailsController()));
    list.saveCurrentState();
  }
  EXPECT_EQ(foundation::UserDefaults::standard().integerForKey("DiveByNumberInitialDive"), 120);
  window_.reset();
  auto& again = showList();
  auto details = std::dynamic_pointer_cast<DiveDetailsController>(nav_->topViewController());
  ASSERT_TRUE(details);
  EXPECT_EQ(details->dive()->diveNumber(), 121);
  EXPECT_EQ(again.currentDisplayedDive(), 120);

  // Quitting from the list keeps the scroll position: the remembered row at the bottom.
  foundation::UserDefaults::standard().setInteger("DiveByNumberInitialDive", -1);
  foundation::UserDefaults::standard().setInteger("DiveByNumberLastVisibleDive", 42);
  window_.reset();
  auto& third = showList();
  EXPECT_EQ(nav_->topViewController().get(), static_cast<ui::ViewController*>(&third));
  auto visible = table().indexPathsForVisibleRows();
  ASSERT_FALSE(visible.empty());
  EXPECT_EQ(visible.back(), (IndexPath{0, 42}));
  third.saveCurrentState();
  EXPECT_EQ(foundation::UserDefaults::standard().integerForKey("DiveByNumberLastVisibleDive"), 42);
}

TEST_F(DiveListTest, IPadShowsTheLastDiveWhenNoneIsRemembered) {
  ui::Device::currentDevice().setUserInterfaceIdiom(ui::UserInterfaceIdiom::Pad);
  struct Case {
    int count;
    int64_t remembered;
    std::optional<int64_t> shownNumber;
    bool first, last;
  } cases[] = {{5, -1, 5, false, true}, {5, 2, 3, false, false}, {5, 0, 1, true, false}, {5, 9, 5, false, true}, {0, -1, std::nullopt, true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.remembered);
    exec("DELETE FROM Logbook");
    DivesData::sharedLogbook().reloadData();
    insertDives(c.count);
    foundation::UserDefaults::standard().setInteger("DiveByNumberInitialDive", c.remembered);
    auto& list = showList();
    auto& pane = list.diveDetailsDetailViewController();
    EXPECT_EQ(pane->dive() ? pane->dive()->diveNumber() : std::nullopt, c.shownNumber);
    EXPECT_EQ(pane->isFirstItem(), c.first);
    EXPECT_EQ(pane->isLastItem(), c.last);
    EXPECT_EQ(pane->detailViewControllerDelegate(), static_cast<BNDetailViewControllerDelegate*>(&list));
  }
}

TEST_F(DiveListTest, SteppingBackScrollsTheDiveToTheTopOnReturn) {
  insertDives(60);
  auto& list = showList();
  table().scrollToRowAtIndexPath({0, 59}, ui::TableViewScrollPosition::Bottom, false);
  table().tapRow({0, 9});
  advance(1);
  auto details = list.diveDetailsController();
  ASSERT_EQ(nav_->topViewController(), std::static_pointer_cast<ui::ViewController>(details));
  EXPECT_TRUE(details->forwardBackControl());
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(details->forwardBackControl()->tapSegment(0));
  EXPECT_EQ(details->dive()->diveNumber(), 7);
  EXPECT_EQ(details->title(), "Dive 7");
  nav_->popViewControllerAnimated(false);
  window_->layoutIfNeeded();
  auto visible = table().indexPathsForVisibleRows();
  ASSERT_FALSE(visible.empty());
  EXPECT_EQ(visible.front(), (IndexPath{0, 6}));
  EXPECT_EQ(list.currentDisplayedDive(), -1);
  EXPECT_FALSE(details->dive());
}

TEST_F(DiveListTest, ANumberChangedInTheDetailsKeepsTheStepFlags) {
  insertDives(5);
  auto& list = showList();
  list.showDiveAtIndex(0, false, false);
  auto details = list.diveDetailsController();
  EXPECT_TRUE(details->isFirstDive());
  auto dive = details->dive();
  dive->setDiveNumber(9);
  ASSERT_TRUE(DivesData::sharedLogbook().updateDiveItemValues(dive));
  EXPECT_EQ(list.currentDisplayedDive(), 4);
  EXPECT_FALSE(details->isFirstDive());
  EXPECT_TRUE(details->isLastDive());
  EXPECT_EQ(list.dives()[4], dive);
}

TEST_F(DiveListTest, AListLockedAtLaunchShowsTheDivesWithoutARestart) {
  for (bool byStoring : {false, true}) {
    SCOPED_TRACE(byStoring ? "after a dive is stored" : "when the list appears again");
    exec("DELETE FROM Logbook");
    insertDives(3);
    // Another program holds the logbook's lock while the list first loads.
    DivesData::finalizeStatements();
    LogbookDB::closeDB();
    DivesData::sharedLogbook().reloadData();
    LockingConnection other(LogbookDB::activeLogbookPath(), "BEGIN EXCLUSIVE");
    const auto start = std::chrono::steady_clock::now();
    auto& list = showList();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2)) << "no wait of seconds";
    EXPECT_EQ(list.numberOfDives(), 0);
    auto alert = std::dynamic_pointer_cast<ui::AlertView>(ui::ModalChoice::topmost());
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "Could not open the logbook.");

    other.release();
    ASSERT_TRUE(alert->tapButtonAtIndex(0));
    if (byStoring) {
      // Another screen (statistics, say) stores a dive: the list follows with every dive.
      auto dive = std::make_shared<DiveItem>();
      dive->setDiveNumber(4);
      ASSERT_TRUE(DivesData::sharedLogbook().updateDiveItemValues(dive));
      ASSERT_EQ(list.numberOfDives(), 4);
      EXPECT_EQ(list.dives().back(), dive) << "the stored dive itself, not a copy";
    } else {
      nav_->pushViewController(std::make_shared<ui::ViewController>(), false);
      nav_->popViewControllerAnimated(false);
      window_->layoutIfNeeded();
      EXPECT_EQ(list.numberOfDives(), 3);
    }
    EXPECT_EQ(table().numberOfRowsInSection(0), list.numberOfDives());
    EXPECT_EQ(list.titleItem()->subTitle(), byStoring ? "1 - 4" : "1 - 3");
    EXPECT_EQ(ui::ModalChoice::presented().size(), 1u);
    ui::ModalChoice::clearPresentedForTesting();
  }
}

TEST_F(DiveListTest, ReducingMemorySparesOnlyTheShownDive) {
  insertDives(4);
  auto& list = showList();
  for (const auto& d : list.dives()) ASSERT_TRUE(DivesData::sharedLogbook().loadExpandedDataForItem(*d));
  list.showDiveAtIndex(2, false, false);
  list.reduceMemoryUsage();
  for (int i = 0; i < 4; ++i) EXPECT_EQ(list.dives()[static_cast<size_t>(i)]->expanded(), i == 2) << i;
  EXPECT_TRUE(list.hasDiveDetailsController());
  nav_->popViewControllerAnimated(false);
  list.reduceMemoryUsage();
  EXPECT_FALSE(list.hasDiveDetailsController());
}

TEST_F(DiveListTest, IPadDeleteQuestionDeletesOnlyWhenConfirmed) {
  ui::Device::currentDevice().setUserInterfaceIdiom(ui::UserInterfaceIdiom::Pad);
  insertDives(3);
  auto& list = showList();
  auto& pane = list.diveDetailsDetailViewController();
  ASSERT_EQ(pane->dive()->diveNumber(), 3);
  auto button = ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::Trash);
  ASSERT_TRUE(pane->deleteItem(*button));
  auto alert = std::dynamic_pointer_cast<ui::AlertView>(ui::ModalChoice::topmost());
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->message(), "Do you really want to delete dive number 3? This will permanently delete dive number 3 from your logbook.");
  alert->tapButtonAtIndex(alert->cancelButtonIndex());
  EXPECT_EQ(list.numberOfDives(), 3);
  EXPECT_FALSE(list.pendingDeleteItem());
  ASSERT_TRUE(pane->deleteItem(*button));
  alert = std::dynamic_pointer_cast<ui::AlertView>(ui::ModalChoice::topmost());
  alert->tapButtonAtIndex(alert->firstOtherButtonIndex());
  EXPECT_EQ(list.numberOfDives(), 2);
  EXPECT_EQ(pane->dive()->diveNumber(), 2);
  EXPECT_TRUE(pane->isLastItem());
  EXPECT_EQ(table().indexPathForSelectedRow(), (IndexPath{0, 1}));
}

// A location too long for the row's two lines makes its row taller, in edit mode too where the
// row is narrower; a short one keeps the row's own height.
TEST_F(DiveListTest, ALongLocationGrowsItsRowAndAShortOneKeepsTheRowHeight) {
  // Laid out and checked in the fonts the screen draws with.
  const InstalledFontMetrics fonts;
  insertDives(3);
  exec("UPDATE Logbook SET Place = 'Blue Hole', City = 'Dahab', Country = 'Egypt' WHERE Number = 1");
  exec("UPDATE Logbook SET Place = 'Shark and Yolanda Reef, Ras Mohamed Park', City = 'Sharm el-Sheikh and Naama Bay District',"
       " Country = 'Arab Republic of Egypt, South Sinai Coast' WHERE Number = 2");
  showList();
  const double rowHeight = table().rowHeight();
  for (bool editing : {false, true}) {
    SCOPED_TRACE(editing ? "editing" : "not editing");
    // As the Edit button does it: the list is laid out at once, the table enters its edit mode
    // a moment later.
    list_->setEditing(editing, true);
    window_->layoutIfNeeded();
    advance(0.5);
    window_->layoutIfNeeded();
    EXPECT_DOUBLE_EQ(table().rectForRowAtIndexPath({0, 0}).height(), rowHeight);
    EXPECT_DOUBLE_EQ(table().rectForRowAtIndexPath({0, 2}).height(), rowHeight);
    EXPECT_GT(table().rectForRowAtIndexPath({0, 1}).height(), rowHeight + 20);
    for (const auto& finding : ui::checkLayout(*window_))
      if (finding.problem == ui::LayoutProblem::TextCut || finding.problem == ui::LayoutProblem::Overlap)
        ADD_FAILURE() << ui::layoutFindingLine(finding);
  }
}

}  // namespace
}  // namespace benthar::test
