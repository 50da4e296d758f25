#include <gtest/gtest.h>

#include "Classes/statistics/StatisticsTestSupport.h"
#include "Platform/foundation/NotificationCenter.h"
#include "Platform/ui/AlertView.h"
#include "Platform/ui/NavigationController.h"
#include "database/DiveItem.h"
#include "app/BNRootViewController.h"
#include "shell/BarTitleItem.h"
#include "shell/BNDiveOverviewTableViewCell.h"
#include "Platform/foundation/Locale.h"
#include "shell/SettingsNotifications.h"
#include "dives/DiveDetailsDetailViewController.h"
#include "statistics/DivesForSubSetKinds.h"

namespace benthar::test {
namespace {

class DivesForSubSetTest : public StatisticsScreenTest {
protected:
  // The longest-dives list over dives that are all 40 minutes long: every dive belongs.
  std::shared_ptr<DivesForDiveTimesController> openAll(ui::ViewController* below = nullptr) {
    list_ = std::make_shared<DivesForDiveTimesController>();
    list_->setSubsetTitle("Longest Dives");
    list_->setStartTime(40);
    list_->setEndTime(40);
    list_->setRootViewController(root_.get());
    if (below) {
      nav_->pushViewController(list_, false);
    } else {
      nav_ = std::make_shared<ui::NavigationController>(list_);
      show(nav_);
    }
    window_->layoutIfNeeded();
    advance(0.01);
    window_->layoutIfNeeded();
    return list_;
  }
  int count() const { return static_cast<int>(list_->dives()->size()); }
  ui::TableView& table() { return *list_->tableView(); }
  std::shared_ptr<DivesForDiveTimesController> list_;
  std::shared_ptr<ui::NavigationController> nav_;
  std::shared_ptr<BNRootViewController> root_;
};

TEST_F(DivesForSubSetTest, SectionsHeadersAndIndex) {
  struct Case {
    int dives;
    std::vector<int> rows;
    std::vector<std::optional<std::string>> headers;
    std::vector<std::string> index;
    bool indexShown;
  };
  const Case cases[] = {
      {100, {100}, {std::nullopt}, {"100's"}, false},
      {101, {100, 1}, {"1", "101"}, {"100's", "1"}, false},
      {150, {100, 50}, {"1", "101"}, {"100's", "1"}, false},
      {250, {100, 100, 50}, {"1", "101", "201"}, {"100's", "1", "2"}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dives);
    exec("DELETE FROM Logbook");
    insertDives(1, c.dives);
    openAll();
    ASSERT_EQ(table().numberOfSections(), static_cast<int>(c.rows.size()));
    for (size_t s = 0; s < c.rows.size(); ++s) {
      EXPECT_EQ(table().numberOfRowsInSection(static_cast<int>(s)), c.rows[s]);
      EXPECT_EQ(table().titleForHeaderInSection(static_cast<int>(s)), c.headers[s]);
    }
    EXPECT_EQ(list_->sectionIndexTitlesForTableView(table()), c.index);
    EXPECT_EQ(c.dives >= table().sectionIndexMinimumDisplayRowCount(), c.indexShown);
    window_.reset();
  }
  exec("DELETE FROM Logbook");
  DivesData::sharedLogbook().reloadData();
  openAll();
  EXPECT_EQ(table().numberOfSections(), 1);
  EXPECT_EQ(table().numberOfRowsInSection(0), 0);
  EXPECT_TRUE(list_->sectionIndexTitlesForTableView(table()).empty());
}

TEST_F(DivesForSubSetTest, TheListShowsAtOnceAndLoadsBehindTheLoadingView) {
  insertDives(1, 3);
  list_ = std::make_shared<DivesForDiveTimesController>();
  list_->setSubsetTitle("Longest Dives");
  list_->setStartTime(40);
  list_->setEndTime(40);
  nav_ = std::make_shared<ui::NavigationController>(list_);
  show(nav_);
  EXPECT_TRUE(list_->loadingView());
  EXPECT_EQ(count(), 0);
  advance(0.01);
  EXPECT_FALSE(list_->loadingView());
  EXPECT_EQ(count(), 3);
  EXPECT_EQ(list_->title(), "40 min");
  ASSERT_TRUE(list_->titleView());
  EXPECT_EQ(list_->titleView()->title(), "Longest Dives");
  // Asked for the whole bar, it gets the room the bar's buttons leave, and keeps its lines on
  // the bar's centre.
  window_->layoutIfNeeded();
  const ui::NavigationBar& bar = *nav_->navigationBar();
  ASSERT_EQ(list_->titleView()->superview(), &bar);
  EXPECT_EQ(list_->titleView()->frame(), bar.itemLayout().title);
  EXPECT_NEAR(list_->titleView()->frame().x() + list_->titleView()->layoutLines().title.rect.midX(), bar.bounds().midX(), 0.5);
  EXPECT_EQ(list_->navigationItem()->backBarButtonItem()->title(), "40 min");
}

TEST_F(DivesForSubSetTest, EditModeDeletions) {
  insertDives(1, 101);
  openAll();
  list_->setEditing(true, true);
  EXPECT_FALSE(table().isEditing()) << "the table follows 0.1 s later";
  advance(0.1);
  EXPECT_TRUE(table().isEditing());
  // Dive 101, alone in the last section: the section goes.
  ASSERT_TRUE(table().commitEditingForRow(ui::IndexPath::forRow(0, 1)));
  EXPECT_EQ(table().numberOfSections(), 1);
  EXPECT_EQ(count(), 100);
  EXPECT_FALSE(diveNumbered(101));
  // A row of the only section goes alone.
  ASSERT_TRUE(table().commitEditingForRow(ui::IndexPath::forRow(10, 0)));
  EXPECT_EQ(table().numberOfRowsInSection(0), 99);
  window_.reset();

  exec("DELETE FROM Logbook");
  insertDives(1, 150);
  openAll();
  list_->setEditing(true, false);
  // A row of an earlier section moves rows between sections: the table reloads.
  ASSERT_TRUE(table().commitEditingForRow(ui::IndexPath::forRow(5, 0)));
  EXPECT_EQ(table().numberOfRowsInSection(0), 100);
  EXPECT_EQ(table().numberOfRowsInSection(1), 49);
  window_.reset();

  exec("DELETE FROM Logbook");
  insertDives(1, 1);
  openAll();
  list_->setEditing(true, false);
  ASSERT_TRUE(table().commitEditingForRow(ui::IndexPath::forRow(0, 0)));
  EXPECT_FALSE(list_->isEditing()) << "the last deletion leaves editing";
  EXPECT_EQ(count(), 0);
}

TEST_F(DivesForSubSetTest, AFailedRemovalIsReported) {
  insertDives(1, 2);
  openAll();
  list_->setEditing(true, false);
  exec("CREATE TRIGGER refuse BEFORE DELETE ON Logbook BEGIN SELECT RAISE(ABORT, 'no'); END;");
  ui::ModalChoice::clearPresentedForTesting();
  ASSERT_TRUE(table().commitEditingForRow(ui::IndexPath::forRow(0, 0)));
  EXPECT_EQ(count(), 2);
  auto alert = std::dynamic_pointer_cast<ui::AlertView>(ui::ModalChoice::topmost());
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->title(), "Failed to remove dive.");
  alert->tapButtonAtIndex(0);
  exec("DROP TRIGGER refuse");
  ASSERT_TRUE(DivesData::sharedLogbook().removeDiveItem(diveNumbered(2)));
  EXPECT_EQ(count(), 1) << "removals made elsewhere still arrive";
}

TEST_F(DivesForSubSetTest, PhoneDetailsStepAndARemovalElsewherePopsBack) {
  insertDives(1, 3);
  openAll();
  table().tapRow(ui::IndexPath::forRow(1, 0));
  auto details = list_->diveDetailsController();
  ASSERT_TRUE(details);
  EXPECT_EQ(nav_->topViewController(), details);
  EXPECT_EQ(details->dive()->diveNumber(), 2);
  details->previousNextSegmentTapped(1);
  EXPECT_EQ(details->dive()->diveNumber(), 3);
  EXPECT_TRUE(details->isLastDive());
  details->previousNextSegmentTapped(1);
  EXPECT_EQ(details->dive()->diveNumber(), 3) << "past the end nothing moves";
  ASSERT_TRUE(DivesData::sharedLogbook().removeDiveItem(diveNumbered(3)));
  EXPECT_EQ(nav_->topViewController(), list_);
  EXPECT_EQ(list_->currentDisplayedDive(), -1);
  EXPECT_FALSE(details->dive());
  EXPECT_EQ(count(), 2);
}

TEST_F(DivesForSubSetTest, PhoneRemovalOfTheLastDiveWhileItsDetailsArePushedPopsTheList) {
  insertDives(1, 1);
  auto below = std::make_shared<ui::ViewController>();
  nav_ = std::make_shared<ui::NavigationController>(below);
  show(nav_);
  openAll(below.get());
  table().tapRow(ui::IndexPath::forRow(0, 0));
  ASSERT_EQ(nav_->viewControllers().size(), 3u);
  ASSERT_TRUE(DivesData::sharedLogbook().removeDiveItem(diveNumbered(1)));
  EXPECT_EQ(nav_->topViewController(), below);
}

TEST_F(DivesForSubSetTest, PhoneReturnScrollsByTheWayTheUserStepped) {
  insertDives(1, 100);
  openAll();
  auto rowTop = [&](int index) { return table().rectForRowAtIndexPath(DivesForSubSetController::indexPathForDiveIndex(index)).y(); };
  table().scrollToRowAtIndexPath(ui::IndexPath::forRow(50, 0), ui::TableViewScrollPosition::Middle, false);
  table().tapRow(ui::IndexPath::forRow(50, 0));
  auto details = list_->diveDetailsController();
  details->previousNextSegmentTapped(0);
  details->previousNextSegmentTapped(0);
  table().setContentOffset(ui::Point{0, 0});
  nav_->popViewControllerAnimated(false);
  window_->layoutIfNeeded();
  EXPECT_DOUBLE_EQ(table().contentOffset().y + table().contentInset().top, rowTop(48)) << "stepped back: the row at the top";
  EXPECT_EQ(list_->currentDisplayedDive(), -1);
}

class PadSubsetTest : public DivesForSubSetTest {
protected:
  void SetUp() override {
    DivesForSubSetTest::SetUp();
    usePad();
    root_ = std::make_shared<BNRootViewController>();
  }
  DiveDetailsDetailViewController& pane() { return *list_->diveDetailsDetailViewController(); }
  int64_t paneNumber() { return pane().dive() ? pane().dive()->diveNumber().value_or(-1) : -1; }
};

TEST_F(PadSubsetTest, TheLastDiveShowsAtOnceAndThePaneDeletes) {
  insertDives(1, 3);
  openAll();
  EXPECT_EQ(root_->detailViewController(), list_->existingDiveDetailsDetailViewController());
  EXPECT_EQ(paneNumber(), 3);
  EXPECT_TRUE(pane().isLastItem());
  pane().previousNextSegmentTapped(0);
  EXPECT_EQ(paneNumber(), 2);
  // Cancel leaves the list and lets the dive go.
  ui::ModalChoice::clearPresentedForTesting();
  pane().deleteButtonTapped();
  auto alert = std::dynamic_pointer_cast<ui::AlertView>(ui::ModalChoice::topmost());
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->title(), "Delete Dive?");
  EXPECT_EQ(alert->message(),
            "Do you really want to delete dive number 2? This will permanently delete dive number 2 from your logbook.");
  EXPECT_TRUE(list_->pendingDeleteItem());
  alert->tapButtonAtIndex(alert->cancelButtonIndex());
  EXPECT_FALSE(list_->pendingDeleteItem());
  EXPECT_EQ(count(), 3);
  // Deleting a middle dive shows the one that took its place.
  pane().deleteButtonTapped();
  std::dynamic_pointer_cast<ui::AlertView>(ui::ModalChoice::topmost())->tapButtonAtIndex(1);
  EXPECT_EQ(count(), 2);
  EXPECT_EQ(paneNumber(), 3);
  // Deleting the last one clears the pane and pops the list.
  pane().deleteButtonTapped();
  std::dynamic_pointer_cast<ui::AlertView>(ui::ModalChoice::topmost())->tapButtonAtIndex(1);
  EXPECT_EQ(paneNumber(), 1);
  pane().deleteButtonTapped();
  std::dynamic_pointer_cast<ui::AlertView>(ui::ModalChoice::topmost())->tapButtonAtIndex(1);
  EXPECT_EQ(paneNumber(), -1);
  EXPECT_TRUE(pane().isFirstItem() && pane().isLastItem());
}

TEST_F(PadSubsetTest, ADiveWithoutNumberIsAskedAboutInTheOtherForm) {
  insertDives(1, 1);
  diveNumbered(1)->setDiveNumber(std::nullopt);
  list_ = std::make_shared<DivesForDiveTimesController>();
  list_->setStartTime(40);
  list_->setEndTime(40);
  nav_ = std::make_shared<ui::NavigationController>(list_);
  show(nav_);
  advance(0.01);
  ui::ModalChoice::clearPresentedForTesting();
  pane().deleteButtonTapped();
  auto alert = std::dynamic_pointer_cast<ui::AlertView>(ui::ModalChoice::topmost());
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->message(),
            "Do you really want to delete this Dive? This will permanently delete this Dive from your logbook.");
}

// --- Kinds ---

TEST_F(DivesForSubSetTest, IdListMembership) {
  const std::tuple<std::optional<std::string>, int64_t, bool> cases[] = {
      {"3,12", 3, true},  {"3,12", 12, true}, {"3,12", 1, false}, {"3,12", 2, false},
      {"", 0, false},     {std::nullopt, 3, false}, {"12", 1, false}, {" 7 ;x8", 8, true},
      {"99999999999999999999", 9, false},
  };
  for (const auto& [text, key, belongs] : cases) EXPECT_EQ(idListTextContains(text, key), belongs) << text.value_or("(none)") << " " << key;
}

TEST_F(DivesForSubSetTest, TheExactRangeDecidesAtTheNextChange) {
  insertDives(1, 2, 52.8);
  exec("UPDATE Logbook SET Divetime=52.4 WHERE Number=1");
  DivesData::sharedLogbook().reloadData();
  list_ = std::make_shared<DivesForDiveTimesController>();
  list_->setSubsetTitle("Longest Dives");
  list_->setStartTime(52.8);
  list_->setEndTime(52.8);
  nav_ = std::make_shared<ui::NavigationController>(list_);
  show(nav_);
  advance(0.01);
  ASSERT_EQ(count(), 2) << "the logbook widens to whole minutes";
  for (int n : {1, 2}) DivesData::sharedLogbook().loadBasicDataForDiveItem(*diveNumbered(n));
  foundation::NotificationCenter::defaultCenter().post(DiveItemChangedNotification, diveNumbered(2));
  EXPECT_EQ(count(), 2);
  foundation::NotificationCenter::defaultCenter().post(DiveItemChangedNotification, diveNumbered(1));
  ASSERT_EQ(count(), 1);
  EXPECT_EQ(list_->dives()->front()->diveNumber(), 2);
}

TEST_F(DivesForSubSetTest, AnUnrelatedChangeReloadsNothing) {
  insertDives(1, 3);
  exec("UPDATE Logbook SET Divetype='3,12' WHERE Number<=2; UPDATE Logbook SET Divetype='1' WHERE Number=3");
  DivesData::sharedLogbook().reloadData();
  auto list = std::make_shared<DivesForDiveTypeController>();
  list->setDiveTypePrimaryKey(12);
  list->setDiveTypeName("Night");
  nav_ = std::make_shared<ui::NavigationController>(list);
  show(nav_);
  advance(0.01);
  window_->layoutIfNeeded();
  ASSERT_EQ(list->dives()->size(), 2u);
  EXPECT_EQ(list->subsetTitle(), "Dive Type");
  EXPECT_EQ(list->subsetSubTitle(), "Night");
  auto cell = list->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0));
  ASSERT_TRUE(cell);
  foundation::NotificationCenter::defaultCenter().post(DiveItemChangedNotification, diveNumbered(3));
  EXPECT_EQ(list->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0)), cell) << "no reload";
  // A dive that takes the type joins, in number order.
  exec("UPDATE Logbook SET Divetype='12' WHERE Number=3");
  diveNumbered(3)->setExpanded(false);
  foundation::NotificationCenter::defaultCenter().post(DiveItemChangedNotification, diveNumbered(3));
  ASSERT_EQ(list->dives()->size(), 3u);
  EXPECT_EQ(list->dives()->back()->diveNumber(), 3);
}

TEST_F(DivesForSubSetTest, ANewSmallestNumberReadsTheListAgain) {
  insertDives(4, 5);
  auto list = std::make_shared<DivesForDiveNumberController>();
  list->setSubsetTitle("First Dive");
  list->setDiveNumber(4);
  nav_ = std::make_shared<ui::NavigationController>(list);
  show(nav_);
  advance(0.01);
  EXPECT_EQ(list->subsetSubTitle(), "# 4");
  list->tableView()->tapRow(ui::IndexPath::forRow(0, 0));
  ASSERT_EQ(nav_->viewControllers().size(), 2u);
  list->setDiveNumber(5);
  EXPECT_EQ(nav_->topViewController(), list);
  EXPECT_EQ(list->subsetSubTitle(), "# 5");
  ASSERT_EQ(list->dives()->size(), 1u);
  EXPECT_EQ(list->dives()->front()->diveNumber(), 5);
}

TEST_F(DivesForSubSetTest, RangeSubtitlesFollowTheSettings) {
  auto& defaults = foundation::UserDefaults::standard();
  insertDives(1, 1, 1.5, 30);
  auto depths = std::make_shared<DivesForDiveDepthsController>();
  depths->setStartDepth(30);
  depths->setEndDepth(30);
  nav_ = std::make_shared<ui::NavigationController>(depths);
  show(nav_);
  advance(0.01);
  EXPECT_EQ(depths->subsetSubTitle(), "30m");
  defaults.setBool("MetricSystem?", false);
  foundation::NotificationCenter::defaultCenter().post(MeasurementSystemChangedNotification);
  EXPECT_EQ(depths->subsetSubTitle(), "98 ft");
  EXPECT_EQ(depths->navigationItem()->backBarButtonItem()->title(), "98 ft");
  EXPECT_EQ(depths->titleView()->subTitle(), "98 ft");
  const std::tuple<bool, double, double, const char*> times[] = {
      {true, 1.5, 1.5, "1:30"}, {true, 0.75, 0.75, "0:45"}, {true, 12, 12, "12:00"}, {false, 52, 52, "52 min"},
      {false, 40, 52, "40 - 52 min"}, {true, 1, 2, "1:00 - 2:00"}};
  for (const auto& [freeDive, start, end, text] : times) {
    defaults.setBool("FreeDiveMode?", freeDive);
    auto list = std::make_shared<DivesForDiveTimesController>();
    list->setStartTime(start);
    list->setEndTime(end);
    list->view();
    EXPECT_EQ(list->subsetSubTitle(), text);
  }
}


TEST_F(DivesForSubSetTest, TheOnlyDiveLeavingASiteWhileItsDetailsShowPopsBelowTheList) {
  insertDives(1, 1);
  exec("INSERT INTO Place (ID, Place) VALUES (1, 'Reef'), (2, 'Arch'); UPDATE Logbook SET PlaceID=1");
  DivesData::sharedLogbook().reloadData();
  auto below = std::make_shared<ui::ViewController>();
  nav_ = std::make_shared<ui::NavigationController>(below);
  show(nav_);
  auto list = std::make_shared<DivesForDiveSiteController>();
  list->setDiveSiteItem(DivesData::sharedLogbook().newDiveSiteItemForID(1));
  nav_->pushViewController(list, false);
  advance(0.01);
  window_->layoutIfNeeded();
  EXPECT_EQ(list->subsetSubTitle(), "Reef");
  list->tableView()->tapRow(ui::IndexPath::forRow(0, 0));
  ASSERT_EQ(nav_->viewControllers().size(), 3u);
  auto dive = diveNumbered(1);
  ASSERT_TRUE(DivesData::sharedLogbook().loadExpandedDataForItem(*dive));
  dive->setDiveSiteID(2);
  ASSERT_TRUE(DivesData::sharedLogbook().updateDiveItemValues(dive));
  EXPECT_EQ(nav_->topViewController(), below);
  EXPECT_FALSE(list->diveDetailsController()->dive());
}

TEST_F(PadSubsetTest, ARemovalElsewhereMovesThePaneOn) {
  insertDives(1, 3);
  openAll();
  pane().previousNextSegmentTapped(0);
  ASSERT_EQ(paneNumber(), 2);
  ASSERT_TRUE(DivesData::sharedLogbook().removeDiveItem(diveNumbered(1)));
  EXPECT_EQ(paneNumber(), 3) << "the dive now at the displayed position";
  ASSERT_TRUE(DivesData::sharedLogbook().removeDiveItem(diveNumbered(3)));
  EXPECT_EQ(paneNumber(), 2) << "the displayed one was last: the new last";
  EXPECT_TRUE(pane().isFirstItem() && pane().isLastItem());
}

TEST_F(DivesForSubSetTest, ALocaleChangeRefillsTheRows) {
  insertDives(1, 2);
  openAll();
  auto cell = std::dynamic_pointer_cast<BNDiveOverviewTableViewCell>(table().cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0)));
  ASSERT_TRUE(cell);
  cell->setDive(nullptr);
  foundation::NotificationCenter::defaultCenter().post(foundation::CurrentLocaleDidChangeNotification);
  EXPECT_EQ(cell->dive(), diveNumbered(1));
}

TEST_F(DivesForSubSetTest, TheTitleViewIsLowInPhoneLandscapeAndScrollsToTheEnd) {
  insertDives(1, 60);
  openAll();
  table().setContentOffset(ui::Point{0, 0});
  list_->titleView()->touchesBegan();
  auto visible = table().indexPathsForVisibleRows();
  ASSERT_FALSE(visible.empty());
  EXPECT_EQ(visible.back(), ui::IndexPath::forRow(59, 0));
  list_->willAnimateRotationToInterfaceOrientation(ui::InterfaceOrientation::LandscapeLeft, 0.3);
  EXPECT_EQ(list_->titleView()->frame().size, (ui::Size{480, 32}));
}


TEST_F(DivesForSubSetTest, ANewRangeWithoutThePushedDivePopsBackToTheList) {
  insertDives(1, 3, 40, 20);
  exec("UPDATE Logbook SET Depth=30 WHERE Number=3");
  DivesData::sharedLogbook().reloadData();
  auto depths = std::make_shared<DivesForDiveDepthsController>();
  depths->setStartDepth(30);
  depths->setEndDepth(30);
  nav_ = std::make_shared<ui::NavigationController>(depths);
  show(nav_);
  advance(0.01);
  window_->layoutIfNeeded();
  depths->tableView()->tapRow(ui::IndexPath::forRow(0, 0));
  ASSERT_EQ(nav_->viewControllers().size(), 2u);
  depths->setStartDepth(20);
  depths->setEndDepth(20);
  depths->checkRange();
  EXPECT_EQ(nav_->topViewController(), depths);
  EXPECT_EQ(depths->currentDisplayedDive(), -1);
  EXPECT_EQ(depths->dives()->size(), 2u) << "the dives of the new range";
  EXPECT_EQ(depths->subsetSubTitle(), "20m");
}

TEST_F(PadSubsetTest, ANewRangeShowsTheNewLastDiveInThePane) {
  insertDives(1, 3, 40, 20);
  exec("UPDATE Logbook SET Depth=30 WHERE Number=3");
  DivesData::sharedLogbook().reloadData();
  auto depths = std::make_shared<DivesForDiveDepthsController>();
  depths->setStartDepth(30);
  depths->setEndDepth(30);
  depths->setRootViewController(root_.get());
  nav_ = std::make_shared<ui::NavigationController>(depths);
  show(nav_);
  advance(0.01);
  auto& pane = *depths->diveDetailsDetailViewController();
  ASSERT_TRUE(pane.dive());
  EXPECT_EQ(pane.dive()->diveNumber(), 3);
  depths->setStartDepth(20);
  depths->setEndDepth(20);
  depths->checkRange();
  ASSERT_TRUE(pane.dive());
  EXPECT_EQ(pane.dive()->diveNumber(), 2);
  EXPECT_TRUE(pane.isLastItem());
}

// A screen pushed above a list that wants to hear before its stack is dropped.
class RecordingDetails : public ui::ViewController, public BentharApplicationEditorProtocol::WillBeRemovedFromNavigationController {
public:
  void willBeRemovedFromNavigationController() override { ++told; }
  int told = 0;
};

TEST_F(DivesForSubSetTest, HooksTellThePushedScreensAndReloadDropsTheDives) {
  insertDives(1, 2);
  openAll();
  auto details = std::make_shared<RecordingDetails>();
  nav_->pushViewController(details, false);
  list_->prepareToReloadData();
  list_->movingToTheMoreNavigationController();
  EXPECT_EQ(details->told, 2);
  list_->reloadData();
  EXPECT_EQ(nav_->topViewController(), list_);
  EXPECT_FALSE(list_->dives());
  EXPECT_FALSE(list_->hasViewAlreadyBeenVisible());
}

}  // namespace
}  // namespace benthar::test
