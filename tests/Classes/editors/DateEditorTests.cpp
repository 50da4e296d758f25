// The date editors: what they start at and hand back, with the device in zones far apart.
#include <gtest/gtest.h>

#include "Classes/editors/EditorTestSupport.h"
#include "Platform/foundation/Calendar.h"
#include "Platform/ui/Application.h"
#include "Platform/ui/Automation.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/PopoverController.h"
#include "editors/BNTripDatesEditorController.h"
#include "editors/BuddyBirthdateEditorController.h"
#include "editors/ServiceDateEditorController.h"
#include "editors/TimeEditorController.h"
#include "editors/TimeOfDayEditorController.h"

using namespace benthar::test;
using foundation::Date;
using foundation::TimeZone;

namespace {

// A GMT moment from its fields.
Date gmt(int year, int month, int day, int hour = 0, int minute = 0) {
  foundation::DateComponents c;
  c.year = year;
  c.month = month;
  c.day = day;
  c.hour = hour;
  c.minute = minute;
  return *foundation::Calendar(TimeZone::gmt()).dateFromComponents(c);
}

class DateEditorTest : public EditorTest {
protected:
  void TearDown() override {
    TimeZone::setLocal(std::nullopt);
    EditorTest::TearDown();
  }
  void pick(const std::string& line) {
    auto r = driver.run(line);
    ASSERT_TRUE(r.ok) << line << ": " << r.error;
  }
  ui::Automation driver;
};

// The virtual clock stands at 2026-01-01 12:00 GMT: already 2 January fourteen hours east,
// still 1 January ten hours west.
struct Zone {
  int hoursFromGMT;
  int today;  // the day of January 2026 the device shows
};
const Zone kZones[] = {{-10, 1}, {14, 2}};

TEST_F(DateEditorTest, BirthdateStaysTheDayPickedWhereverTheDeviceIs) {
  for (const auto& zone : kZones) {
    SCOPED_TRACE(zone.hoursFromGMT);
    TimeZone::setLocal(TimeZone::forSecondsFromGMT(zone.hoursFromGMT * 3600));
    // A given date comes back exactly, time of day and all, when the picker is not turned.
    auto given = std::make_shared<BuddyBirthdateEditorController>();
    given->setBirthdate(gmt(1980, 6, 15, 12, 34));
    auto caller = present(given);
    EXPECT_EQ(given->datePicker()->displayText(), "Jun 15, 1980");
    tapSave(*given);
    EXPECT_EQ(caller->log, std::vector<std::string>{"saved"});
    EXPECT_EQ(given->updatedBirthdate(), gmt(1980, 6, 15, 12, 34));
    pick("pick date 1981-07-20");
    EXPECT_EQ(given->updatedBirthdate(), gmt(1981, 7, 20));

    // Without one it starts today, as the device sees the day, at the base hour GMT.
    auto fresh = std::make_shared<BuddyBirthdateEditorController>();
    fresh->setBaseHour(12);
    present(fresh);
    EXPECT_EQ(fresh->updatedBirthdate(), gmt(2026, 1, zone.today, 12));
    EXPECT_EQ(fresh->datePicker()->displayText(), "Jan " + std::to_string(zone.today) + ", 2026");
    pick("pick date 2024-02-29");
    EXPECT_EQ(fresh->updatedBirthdate(), gmt(2024, 2, 29, 12));
    EXPECT_EQ(fresh->preferredContentSize(), (ui::Size{320, 460}));
  }
}

TEST_F(DateEditorTest, TwoDatesInGMTEachClearable) {
  for (const auto& zone : kZones) {
    SCOPED_TRACE(zone.hoursFromGMT);
    TimeZone::setLocal(TimeZone::forSecondsFromGMT(zone.hoursFromGMT * 3600));
    auto editor = std::make_shared<ServiceDateEditorController>();
    editor->setFirstDate(gmt(2025, 3, 10));
    editor->setSecondDate(gmt(2026, 3, 10));
    auto caller = present<BNDatesEditorController>(editor);
    auto cell = editor->tableView()->cellForRowAtIndexPath(ui::IndexPath{0, 0});
    EXPECT_EQ(cell->textLabel()->text(), "Last Service Date");
    EXPECT_EQ(cell->detailTextLabel()->text(), "3/10/25");
    EXPECT_EQ(editor->tableView()->cellForRowAtIndexPath(ui::IndexPath{0, 1})->textLabel()->text(), "Next Service Date");
    EXPECT_EQ(editor->footerText(), "Configure equipment service reminders in Settings");
    tapSave(*editor);
    EXPECT_EQ(editor->updatedFirstDate(), gmt(2025, 3, 10));
    EXPECT_EQ(editor->updatedSecondDate(), gmt(2026, 3, 10));

    pick("pick date 2025-04-01");
    ASSERT_TRUE(editor->tableView()->tapRow(ui::IndexPath{0, 1}));
    EXPECT_EQ(editor->datePicker()->displayText(), "Mar 10, 2026");
    pick("pick date 2026-09-30");
    tapSave(*editor);
    EXPECT_EQ(editor->updatedFirstDate(), gmt(2025, 4, 1));
    EXPECT_EQ(editor->updatedSecondDate(), gmt(2026, 9, 30));

    // Clearing empties only the row on the picker; each can be cleared.
    ASSERT_TRUE(driver.run("tap button Clear").ok);
    EXPECT_EQ(editor->updatedSecondDate(), std::nullopt);
    EXPECT_EQ(editor->updatedFirstDate(), gmt(2025, 4, 1));
    EXPECT_FALSE(editor->clearButton()->isEnabled());
    ASSERT_TRUE(editor->tableView()->tapRow(ui::IndexPath{0, 0}));
    ASSERT_TRUE(driver.run("tap button Clear").ok);
    tapSave(*editor);
    EXPECT_EQ(editor->updatedFirstDate(), std::nullopt);
    EXPECT_EQ(editor->updatedSecondDate(), std::nullopt);
    EXPECT_EQ(caller->log, (std::vector<std::string>{"saved", "saved", "saved"}));
    // An emptied row offers today as the device sees it.
    EXPECT_EQ(editor->datePicker()->date(), gmt(2026, 1, zone.today));
  }
}

TEST_F(DateEditorTest, TripEndIsProposedAWeekAfterTheStart) {
  for (const auto& zone : kZones) {
    SCOPED_TRACE(zone.hoursFromGMT);
    TimeZone::setLocal(TimeZone::forSecondsFromGMT(zone.hoursFromGMT * 3600));
    auto editor = std::make_shared<BNTripDatesEditorController>();
    editor->setFirstDate(gmt(2025, 8, 2));
    present<BNDatesEditorController>(editor);
    EXPECT_EQ(editor->tableView()->cellForRowAtIndexPath(ui::IndexPath{0, 0})->textLabel()->text(), "Trip Start Date");
    tapSave(*editor);
    EXPECT_EQ(editor->updatedSecondDate(), std::nullopt);  // nothing proposed until a person asks
    ASSERT_TRUE(editor->tableView()->tapRow(ui::IndexPath{0, 1}));
    EXPECT_EQ(editor->updatedSecondDate(), gmt(2025, 8, 9));
    EXPECT_EQ(editor->datePicker()->displayText(), "Aug 9, 2025");
    pick("pick date 2025-08-20");
    EXPECT_EQ(editor->updatedSecondDate(), gmt(2025, 8, 20));
    // Without a start, an empty row starts at today as the device sees it.
    ASSERT_TRUE(editor->tableView()->tapRow(ui::IndexPath{0, 0}));
    ASSERT_TRUE(driver.run("tap button Clear").ok);
    EXPECT_EQ(editor->datePicker()->date(), gmt(2026, 1, zone.today));
    ASSERT_TRUE(editor->tableView()->tapRow(ui::IndexPath{0, 1}));
    ASSERT_TRUE(driver.run("tap button Clear").ok);
    EXPECT_EQ(editor->datePicker()->date(), gmt(2026, 1, zone.today));
    tapSave(*editor);
    EXPECT_EQ(editor->updatedFirstDate(), std::nullopt);
    EXPECT_EQ(editor->updatedSecondDate(), std::nullopt);
  }
}

TEST_F(DateEditorTest, NarrowRowsOfAPhoneTurnedSidewaysTakeTheShortTitles) {
  auto editor = std::make_shared<BNTripDatesEditorController>();
  present<BNDatesEditorController>(editor);
  EXPECT_FALSE(editor->usesShortTitles());
  ASSERT_TRUE(ui::Application::sharedApplication().rotateTo(ui::InterfaceOrientation::LandscapeLeft));
  runUntilIdle();
  EXPECT_TRUE(editor->usesShortTitles());
  EXPECT_EQ(editor->tableView()->cellForRowAtIndexPath(ui::IndexPath{0, 1})->textLabel()->text(), "End Date");
  EXPECT_LE(editor->tableView()->frame().maxX(), editor->datePicker()->frame().x());
  ASSERT_TRUE(ui::Application::sharedApplication().rotateTo(ui::InterfaceOrientation::Portrait));
  runUntilIdle();
  EXPECT_EQ(editor->tableView()->cellForRowAtIndexPath(ui::IndexPath{0, 1})->textLabel()->text(), "Trip End Date");
  EXPECT_LE(editor->tableView()->frame().maxY(), editor->datePicker()->frame().y());
}

TEST_F(DateEditorTest, InAPopoverShortenedToTheWindowTheRowsStayAboveTheClearButton) {
  ui::Device::currentDevice().setUserInterfaceIdiom(ui::UserInterfaceIdiom::Pad);
  auto host = std::make_shared<ui::ViewController>();
  show(host);
  ASSERT_TRUE(ui::Application::sharedApplication().rotateTo(ui::InterfaceOrientation::LandscapeLeft));
  auto editor = std::make_shared<ServiceDateEditorController>();
  auto popover = std::make_shared<ui::PopoverController>(std::make_shared<ui::NavigationController>(editor));
  popover->setPopoverContentSize(editor->preferredContentSize());
  // Anchored half way down the short landscape window and kept above or below the anchor, the
  // popover cannot be as tall as it asks.
  popover->presentPopoverFromRect({400, 380, 300, 30}, host->view().get(), ui::PopoverArrow::Up | ui::PopoverArrow::Down, false);
  runUntilIdle();
  editor->view()->layoutIfNeeded();
  auto& table = *editor->tableView();
  ASSERT_LT(editor->view()->bounds().height(), editor->preferredContentSize().height - ui::kNavigationBarHeight);
  const double rows = table.rectForSection(0).maxY();
  EXPECT_LE(table.frame().maxY(), editor->clearButton()->frame().y() + 0.5);
  EXPECT_LE(editor->clearButton()->frame().maxY(), editor->datePicker()->frame().y() + 0.5);
  if (rows > table.bounds().height()) {
    EXPECT_TRUE(table.clipsToBounds()) << "rows drawn under the Clear button";
    EXPECT_TRUE(table.isScrollEnabled()) << "rows out of reach";
  }
  popover->dismissPopoverAnimated(false);
  ui::Application::sharedApplication().rotateTo(ui::InterfaceOrientation::Portrait);
  ui::Device::currentDevice().setUserInterfaceIdiom(ui::UserInterfaceIdiom::Phone);
}

TEST_F(DateEditorTest, CountDownTimeInMinutes) {
  struct Case {
    std::optional<double> given;
    double shownSeconds;
    const char* pick;
    double picked;
  };
  const Case cases[] = {
      {47.5, 2820, "pick duration 1:05", 65},
      {std::nullopt, 0, "pick duration 0:42", 42},
      {2000.0, 86340, "pick duration 0:00", 1},
  };
  for (const auto& c : cases) {
    auto editor = std::make_shared<TimeEditorController>();
    editor->setTime(c.given);
    auto caller = present(editor);
    EXPECT_EQ(editor->datePicker()->datePickerMode(), ui::DatePickerMode::CountDownTimer);
    EXPECT_DOUBLE_EQ(editor->datePicker()->countDownDuration(), c.shownSeconds);
    tapSave(*editor);
    EXPECT_EQ(editor->updatedTime(), c.given);
    pick(c.pick);
    tapSave(*editor);
    EXPECT_EQ(editor->updatedTime(), c.picked);
  }
}

TEST_F(DateEditorTest, TimeOfDayInGMTKeptOnTheFirstDayOf1970) {
  TimeZone::setLocal(TimeZone::forSecondsFromGMT(14 * 3600));
  auto editor = std::make_shared<TimeOfDayEditorController>();
  editor->setTimeValue(Date{9 * 3600 + 15 * 60 + 7});
  auto caller = present(editor);
  EXPECT_EQ(editor->datePicker()->displayText(), "9:15\u202fAM");
  tapSave(*editor);
  EXPECT_EQ(editor->updatedTimeValue(), Date{9 * 3600 + 15 * 60 + 7});
  pick("pick time 14:30");
  EXPECT_EQ(editor->updatedTimeValue(), Date{14 * 3600 + 30 * 60});
  tapCancel(*editor);
  EXPECT_EQ(caller->log, (std::vector<std::string>{"saved", "cancelled"}));
  // Without a time it starts at the current one and hands back the time of day alone.
  auto fresh = std::make_shared<TimeOfDayEditorController>();
  present(fresh);
  pick("pick time 7:05");
  EXPECT_EQ(fresh->updatedTimeValue(), Date{7 * 3600 + 5 * 60});
}

}  // namespace
