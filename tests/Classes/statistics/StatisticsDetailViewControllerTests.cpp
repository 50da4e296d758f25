#include <gtest/gtest.h>

#include "Classes/statistics/StatisticsTestSupport.h"
#include "Platform/foundation/NotificationCenter.h"
#include "Platform/ui/Automation.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/SplitViewController.h"
#include "app/BNRootViewController.h"
#include "shell/SettingsNotifications.h"
#include "statistics/StatisticsController.h"
#include "statistics/StatisticsDetailViewController.h"

namespace benthar::test {
namespace {

class StatisticsPaneTest : public StatisticsScreenTest {
protected:
  std::shared_ptr<StatisticsDetailViewController> showPane(std::optional<foundation::Dictionary> stats) {
    usePad();
    pane_ = std::make_shared<StatisticsDetailViewController>();
    pane_->setStatsDict(std::move(stats));
    show(pane_);
    window_->layoutIfNeeded();
    return pane_;
  }
  std::shared_ptr<StatisticsDetailViewController> pane_;
};

const foundation::Dictionary kStats{{"LogEntryCount", int64_t{1234}}, {"MinimumDiveNumber", int64_t{1}},
                                    {"MaximumDiveNumber", int64_t{1234}}, {"TotalDiveTime", 1505.0},
                                    {"MaximumDiveTime", 2.5}, {"AverageDiveTime", 2.5}, {"AverageDepth", 30.46}};

TEST_F(StatisticsPaneTest, LabelsAndPartialRefreshes) {
  showPane(kStats);
  EXPECT_EQ(pane_->diveCount()->text(), "1,234");
  EXPECT_EQ(pane_->diveTime()->text(), "1 01:05");
  EXPECT_EQ(pane_->diveTimeLabel()->text(), "Total Dive Time (days:hours:minutes):");
  EXPECT_EQ(pane_->longestDiveTime()->text(), "3 min");
  EXPECT_EQ(pane_->deepestDiveDepth()->text(), "") << "an absent figure is empty";
  EXPECT_EQ(pane_->averageMaximumDepth()->text(), "30.5m");
  int depths = pane_->depthWrites(), times = pane_->diveTimeWrites(), totals = pane_->totalWrites();
  foundation::UserDefaults::standard().setBool("MetricSystem?", false);
  foundation::NotificationCenter::defaultCenter().post(MeasurementSystemChangedNotification);
  EXPECT_EQ(pane_->averageMaximumDepth()->text(), "100 ft");
  EXPECT_EQ(pane_->deepestDiveDepth()->text(), "");
  EXPECT_EQ(pane_->depthWrites(), depths + 1);
  EXPECT_EQ(pane_->diveTimeWrites(), times) << "the unit change rewrites the depths only";
  EXPECT_EQ(pane_->totalWrites(), totals);
  foundation::UserDefaults::standard().setBool("FreeDiveMode?", true);
  foundation::NotificationCenter::defaultCenter().post(FreeDiveModeChangedNotification);
  EXPECT_EQ(pane_->longestDiveTime()->text(), "2:30");
  // The same figures again rewrite nothing; new ones rewrite all.
  pane_->setStatsDict(kStats);
  EXPECT_EQ(pane_->depthWrites(), depths + 1);
  pane_->setStatsDict(foundation::Dictionary{});
  EXPECT_EQ(pane_->diveCount()->text(), "");
  EXPECT_EQ(pane_->diveTime()->text(), "00:00");
}

TEST_F(StatisticsPaneTest, TappingTheTotalSwitchesItsFormat) {
  showPane(kStats);
  int posted = 0;
  foundation::ScopedObserver counter(TotalDiveTimeFormatChangedNotification, nullptr,
                                     [&](const foundation::Notification&) { ++posted; });
  ui::Automation automation(window_.get());
  auto result = automation.run("tap label \"1 01:05\"");
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(pane_->diveTime()->text(), "25:05");
  EXPECT_EQ(pane_->diveTimeLabel()->text(), "Total Dive Time (hours:minutes):");
  result = automation.run("tap label \"Total Dive Time (hours:minutes):\"");
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(pane_->diveTime()->text(), "1 01:05");
  EXPECT_EQ(posted, 2);
  EXPECT_EQ(foundation::UserDefaults::standard().integerForKey("TotalDiveTimeFormat"), 0);
  EXPECT_FALSE(automation.run("tap label \"1,234\"").ok) << "other labels do not answer taps";
}

TEST_F(StatisticsPaneTest, TheContentStaysUnderTheToolbar) {
  showPane(kStats);
  double toolbarBottom = pane_->toolbar()->frame().maxY();
  EXPECT_GE(pane_->scrollView()->frame().y(), toolbarBottom);
  EXPECT_DOUBLE_EQ(pane_->topToAnchorConstant(), StatisticsDetailViewController::kTopToAnchorConstant + pane_->toolbar()->frame().y());
}

TEST_F(StatisticsPaneTest, ThePadSummaryShowsThePaneOnEveryAppearance) {
  usePad();
  insertDives(1, 2);
  auto root = std::make_shared<BNRootViewController>();
  auto summary = std::make_shared<StatisticsController>();
  summary->setRootViewController(root.get());
  auto nav = std::make_shared<ui::NavigationController>(summary);
  show(nav);
  window_->layoutIfNeeded();
  auto pane = summary->existingStatisticsDetailViewController();
  ASSERT_TRUE(pane);
  EXPECT_EQ(root->detailViewController(), pane);
  summary->tableView()->tapRow(ui::IndexPath::forRow(2, 0));
  advance(0.01);
  EXPECT_NE(root->detailViewController(), pane) << "the list of dives shows its dive there";
  nav->popViewControllerAnimated(false);
  EXPECT_EQ(root->detailViewController(), pane);
  // A dive change hands the pane new figures.
  ASSERT_TRUE(DivesData::sharedLogbook().removeDiveItem(diveNumbered(1)));
  EXPECT_EQ(pane->statsDict()->at("LogEntryCount").integerValue(), 1);
}

}  // namespace
}  // namespace benthar::test
