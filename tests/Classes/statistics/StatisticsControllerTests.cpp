#include <gtest/gtest.h>

#include "Classes/statistics/StatisticsTestSupport.h"
#include "Platform/foundation/Locale.h"
#include "Platform/foundation/NotificationCenter.h"
#include "Platform/ui/Automation.h"
#include "Platform/ui/NavigationController.h"
#include "shell/InfoTableViewCell.h"
#include "shell/SettingsNotifications.h"
#include "statistics/DiveTimeOffsetEditorController.h"
#include "statistics/DivesForSubSetKinds.h"
#include "statistics/StatisticsController.h"
#include "statistics/StatisticsTexts.h"

namespace benthar::test {
namespace {

class StatisticsControllerTest : public StatisticsScreenTest {
protected:
  std::shared_ptr<StatisticsController> showSummary() {
    summary_ = std::make_shared<StatisticsController>();
    nav_ = std::make_shared<ui::NavigationController>(summary_);
    show(nav_);
    window_->layoutIfNeeded();
    return summary_;
  }
  InfoTableViewCell& row(int r) {
    auto cell = summary_->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(r, 0));
    EXPECT_TRUE(cell) << "row " << r;
    return dynamic_cast<InfoTableViewCell&>(*cell);
  }
  std::string contents(int r) { return row(r).contents().value_or(""); }
  std::shared_ptr<StatisticsController> summary_;
  std::shared_ptr<ui::NavigationController> nav_;
};

TEST_F(StatisticsControllerTest, TimeTexts) {
  struct Case {
    double minutes;
    const char* hoursMinutes;
    const char* daysHoursMinutes;
  };
  const Case cases[] = {
      {0, "00:00", "00:00"},       {59, "00:59", "00:59"},          {59.9, "00:59", "00:59"},
      {60, "01:00", "01:00"},      {1439, "23:59", "23:59"},        {1440, "24:00", "1 00:00"},
      {1505, "25:05", "1 01:05"},  {-59, "00:-59", "00:-59"},       {-60, "-1:00", "-1:00"},
      {-1439, "-23:-59", "-23:-59"}, {-1440, "-24:00", "-1 00:00"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(statistics::hoursMinutesFromNumber(c.minutes), c.hoursMinutes) << c.minutes;
    EXPECT_EQ(statistics::daysHoursMinutesFromNumber(c.minutes), c.daysHoursMinutes) << c.minutes;
  }
  const std::pair<double, const char*> seconds[] = {{2.5, "2:30"}, {0.5, "0:30"}, {1.0 / 120, "0:01"}, {0.99, "0:59"},
                                                    {61, "61:00"}, {-0.5, "0:-30"}};
  for (const auto& [minutes, text] : seconds) EXPECT_EQ(statistics::timeWithSecondsFromNumber(minutes), text) << minutes;
}

TEST_F(StatisticsControllerTest, SpokenTotalsOfSixtyOneMinutes) {
  EXPECT_EQ(statistics::accessibilityHoursMinutesFromNumber(61), "01 hour, 01 minute");
  EXPECT_EQ(statistics::accessibilityDaysHoursMinutesFromNumber(61), "1 hour, 1 minute");
  EXPECT_EQ(statistics::accessibilityDaysHoursMinutesFromNumber(2881), "2 days, 0 hours, 1 minute");
  EXPECT_EQ(statistics::accessibilityHoursMinutesFromNumber(30), "30 minutes");
}

TEST_F(StatisticsControllerTest, DepthsAndDiveTimesFollowTheSettings) {
  auto& defaults = foundation::UserDefaults::standard();
  defaults.setBool("MetricSystem?", false);
  EXPECT_EQ(statistics::depthText(30), "98 ft");
  defaults.setBool("MetricSystem?", true);
  EXPECT_EQ(statistics::depthText(30.46), "30.5m");
  EXPECT_EQ(statistics::depthText(30), "30m");
  EXPECT_EQ(statistics::diveTimeText(2.5, true), "3 min");
  EXPECT_EQ(statistics::diveTimeText(2.5, false), "2.5 min");
  defaults.setBool("FreeDiveMode?", true);
  EXPECT_EQ(statistics::diveTimeText(2.5, true), "2:30");
}

TEST_F(StatisticsControllerTest, EmptyLogbookShowsTheOffsetAlone) {
  exec("UPDATE DBInfo SET DivetimeOffset=1505");
  showSummary();
  EXPECT_EQ(contents(0), "0");
  for (int r : {1, 2, 4, 5, 6, 7}) {
    EXPECT_EQ(contents(r), "") << r;
    EXPECT_EQ(row(r).selectionStyle(), ui::TableViewCellSelectionStyle::None) << r;
    EXPECT_EQ(row(r).accessoryType(), ui::TableViewCellAccessoryType::None) << r;
  }
  EXPECT_EQ(contents(3), "1 01:05");
  EXPECT_EQ(row(3).accessoryType(), ui::TableViewCellAccessoryType::DetailButton);
  EXPECT_EQ(row(3).contentsLabel()->accessibilityLabel(), "1 day, 1 hour, 5 minutes");
  // Inert rows push nothing.
  summary_->tableView()->tapRow(ui::IndexPath::forRow(1, 0));
  EXPECT_EQ(nav_->viewControllers().size(), 1u);
}

TEST_F(StatisticsControllerTest, TheFiguresOfASmallLogbook) {
  insertDives(1, 3, 52.8, 30.46);
  exec("UPDATE Logbook SET Divetime=20, Depth=10 WHERE Number=1");
  showSummary();
  EXPECT_EQ(contents(0), "3");
  EXPECT_EQ(contents(1), "1");
  EXPECT_EQ(contents(2), "3");
  EXPECT_EQ(contents(3), "02:05");
  EXPECT_EQ(contents(4), "53 min");
  EXPECT_EQ(contents(5), "41.9 min");
  EXPECT_EQ(contents(6), "30.5m");
  EXPECT_EQ(row(6).accessoryType(), ui::TableViewCellAccessoryType::DisclosureIndicator);
  EXPECT_EQ(summary_->navigationItem()->backBarButtonItem()->title(), "Stats");
}

TEST_F(StatisticsControllerTest, RowThreeTogglesTheFormatAndTheCacheStays) {
  insertDives(1, 1, 1505);
  showSummary();
  int posted = 0;
  foundation::ScopedObserver counter(TotalDiveTimeFormatChangedNotification, nullptr,
                                     [&](const foundation::Notification&) { ++posted; });
  auto& defaults = foundation::UserDefaults::standard();
  summary_->tableView()->tapRow(ui::IndexPath::forRow(3, 0));
  EXPECT_EQ(defaults.integerForKey("TotalDiveTimeFormat"), 1);
  EXPECT_EQ(contents(3), "25:05");
  EXPECT_EQ(row(3).title(), "total dive time (hours:minutes)");
  // The setting only redisplays: a change made behind the logbook's back does not show.
  exec("UPDATE Logbook SET Divetime=10");
  summary_->tableView()->tapRow(ui::IndexPath::forRow(3, 0));
  EXPECT_EQ(defaults.integerForKey("TotalDiveTimeFormat"), 0);
  EXPECT_EQ(contents(3), "1 01:05");
  EXPECT_EQ(posted, 2);
  // A dive change drops it.
  foundation::NotificationCenter::defaultCenter().post(DiveItemChangedNotification, diveNumbered(1));
  EXPECT_EQ(contents(3), "00:10");
}

TEST_F(StatisticsControllerTest, DeletingTheFirstDiveMovesTheFirstDiveList) {
  insertDives(1, 3);
  showSummary();
  summary_->tableView()->tapRow(ui::IndexPath::forRow(1, 0));
  runUntilIdle();
  advance(0.1);
  ASSERT_EQ(nav_->viewControllers().size(), 2u);
  auto list = std::dynamic_pointer_cast<DivesForDiveNumberController>(nav_->topViewController());
  ASSERT_TRUE(list);
  EXPECT_EQ(summary_->viewingStatsFor(), 1);
  EXPECT_EQ(list->diveNumber(), 1);
  ASSERT_TRUE(DivesData::sharedLogbook().removeDiveItem(diveNumbered(1)));
  EXPECT_EQ(list->diveNumber(), 2);
  ASSERT_TRUE(list->dives());
  ASSERT_EQ(list->dives()->size(), 1u);
  EXPECT_EQ(list->dives()->front()->diveNumber(), 2);
  EXPECT_EQ(list->subsetSubTitle(), "# 2");
  EXPECT_EQ(contents(1), "2");
}

// The summary hands the list its new member while the list's own deletion is under way; the
// list then shows the new first, last, longest or deepest dives.
TEST_F(StatisticsControllerTest, DeletingInAFiguresListShowsItsNewDives) {
  struct Case {
    const char* what;
    int row;
    const char* change;  // applied to the dives below
    int deleted;         // the dive number of the row deleted
    std::vector<int64_t> shown;
    const char* subtitle;
  };
  const Case cases[] = {
      {"First Dive", 1, "", 1, {2}, "# 2"},
      {"Last Dive", 2, "", 5, {4}, "# 4"},
      {"Longest Dives", 4, "", 3, {5}, "55 min"},
      {"Deepest Dives", 6, "", 3, {4}, "30m"},
      {"Deepest Dives, the first of two", 6, "UPDATE Logbook SET Depth=35 WHERE Number=2", 2, {3}, "35m"},
      {"Deepest Dives, the last of two", 6, "UPDATE Logbook SET Depth=35 WHERE Number=2", 3, {2}, "35m"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    exec("DELETE FROM Logbook");
    // Numbers 1 to 5, in minutes and metres: 40 20, 50 25, 60 35, 30 30, 55 25.
    const std::pair<double, double> dives[] = {{40, 20}, {50, 25}, {60, 35}, {30, 30}, {55, 25}};
    for (int n = 1; n <= 5; ++n) insertDives(n, n, dives[n - 1].first, dives[n - 1].second);
    if (*c.change) exec(c.change);
    DivesData::sharedLogbook().reloadData();
    showSummary();
    summary_->tableView()->tapRow(ui::IndexPath::forRow(c.row, 0));
    runUntilIdle();
    advance(0.1);
    auto list = std::dynamic_pointer_cast<DivesForSubSetController>(nav_->topViewController());
    ASSERT_TRUE(list);
    ASSERT_TRUE(list->dives());
    list->setEditing(true, false);
    int index = -1;
    for (size_t i = 0; i < list->dives()->size(); ++i)
      if ((*list->dives())[i]->diveNumber() == c.deleted) index = static_cast<int>(i);
    ASSERT_GE(index, 0);
    ASSERT_TRUE(list->tableView()->commitEditingForRow(ui::IndexPath::forRow(index, 0)));
    EXPECT_FALSE(diveNumbered(c.deleted)) << "the dive left the logbook";
    std::vector<int64_t> listed;
    for (const auto& dive : *list->dives()) listed.push_back(dive->diveNumber().value_or(-1));
    EXPECT_EQ(listed, c.shown);
    EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), static_cast<int>(c.shown.size()));
    EXPECT_EQ(list->subsetSubTitle(), c.subtitle);
    EXPECT_TRUE(list->isEditing());
    window_.reset();
  }
}

TEST_F(StatisticsControllerTest, DeletingTheOnlyDivePopsItsList) {
  insertDives(7, 7);
  showSummary();
  summary_->tableView()->tapRow(ui::IndexPath::forRow(2, 0));
  advance(0.1);
  ASSERT_EQ(nav_->viewControllers().size(), 2u);
  ASSERT_TRUE(DivesData::sharedLogbook().removeDiveItem(diveNumbered(7)));
  EXPECT_EQ(nav_->viewControllers().size(), 1u);
  EXPECT_EQ(contents(0), "0");
}

TEST_F(StatisticsControllerTest, TheOffsetEditorSavesAndCancels) {
  exec("UPDATE DBInfo SET DivetimeOffset=60");
  showSummary();
  ui::Automation automation;
  ASSERT_TRUE(automation.run("tap accessory 0 3").ok);
  auto presented = std::dynamic_pointer_cast<ui::NavigationController>(nav_->presentedViewController());
  ASSERT_TRUE(presented);
  auto editor = std::dynamic_pointer_cast<DiveTimeOffsetEditorController>(presented->topViewController());
  ASSERT_TRUE(editor);
  EXPECT_EQ(editor->title(), "Prior Dive Time");
  EXPECT_EQ(editor->field(DiveTimeOffsetEditorController::kHoursTag)->text(), "1");
  // Cancel after typing leaves the offset.
  ASSERT_TRUE(automation.run("type \"5\"").ok);
  ASSERT_TRUE(automation.run("tap button Cancel").ok);
  EXPECT_FALSE(nav_->presentedViewController());
  EXPECT_EQ(DivesData::sharedLogbook().diveTimeOffset(), 60);
  EXPECT_EQ(contents(3), "01:00");
  // Save stores it and rewrites row 3.
  ASSERT_TRUE(automation.run("tap accessory 0 3").ok);
  ASSERT_TRUE(automation.run("type \"2\"").ok);
  ASSERT_TRUE(automation.run("tap button Save").ok);
  EXPECT_FALSE(nav_->presentedViewController());
  EXPECT_EQ(DivesData::sharedLogbook().diveTimeOffset(), 2 * 1440 + 60) << "2 days typed beside the hour shown";
  EXPECT_EQ(contents(3), "2 01:00");
}

TEST_F(StatisticsControllerTest, HooksDropTheCacheAndReturnToTheSummary) {
  insertDives(1, 2);
  showSummary();
  EXPECT_TRUE(summary_->hasCachedStatistics());
  summary_->prepareForBackgroundByReducingMemoryUsage();
  EXPECT_FALSE(summary_->hasCachedStatistics());
  summary_->tableView()->tapRow(ui::IndexPath::forRow(6, 0));
  advance(0.1);
  ASSERT_EQ(nav_->viewControllers().size(), 2u);
  summary_->reloadData();
  EXPECT_EQ(nav_->viewControllers().size(), 1u);
  window_->layoutIfNeeded();
  EXPECT_TRUE(summary_->hasCachedStatistics()) << "the reloaded table read the figures again";
  foundation::NotificationCenter::defaultCenter().post(MeasurementSystemChangedNotification);
  window_->layoutIfNeeded();
  EXPECT_TRUE(summary_->hasCachedStatistics());
}

}  // namespace
}  // namespace benthar::test
