#include <future>
#include <optional>

#include "Platform/dispatch/Queue.h"
#include "Platform/foundation/Calendar.h"
#include "Platform/foundation/UserDefaults.h"
#include "Platform/notifications/LocalNotifications.h"
#include "ShellTestSupport.h"

namespace benthar::test {
namespace {

using foundation::Calendar;
using foundation::Date;
using foundation::TimeZone;
using notifications::LocalNotification;
using notifications::LocalNotifications;

constexpr unsigned kBadge = capabilities::NotificationType::Badge;

class ServiceReminderTest : public ShellTest {
protected:
  void SetUp() override {
    ShellTest::SetUp();
    TimeZone::setLocal(TimeZone::named("Europe/Berlin"));
  }
  void TearDown() override {
    TimeZone::setLocal(std::nullopt);
    ShellTest::TearDown();
  }

  std::shared_ptr<BentharAppDelegate_iPhone> launched(int64_t window, unsigned allowed = kBadge) {
    auto delegate = makePhone();
    useRecordingRoots(*delegate);
    delegate->setDataServices(recordingServices());
    capabilities::NotificationPermissions::shared().setAllowedTypes(allowed);
    // Asked at activation, the simulated user grants what the test allows.
    capabilities::NotificationPermissions::shared().setUserAnswer(allowed);
    foundation::UserDefaults::standard().setInteger("EquipmentServiceDateAlertDaysBefore", window);
    launch(delegate);
    advance(0.1);
    settle();
    log_.take();
    return delegate;
  }
  // Lets the reminder queue finish and its results reach the main loop.
  static void settle() {
    dispatch::drainAllQueuesForTesting();
    runUntilIdle();
  }

  // Local midnight of a Berlin day.
  static Date midnight(int year, int month, int day) {
    foundation::DateComponents c;
    c.year = year;
    c.month = month;
    c.day = day;
    return *Calendar(*TimeZone::named("Europe/Berlin")).dateFromComponents(c);
  }
  static std::vector<std::pair<Date, int64_t>> scheduled() {
    std::vector<std::pair<Date, int64_t>> out;
    for (const auto& n : LocalNotifications::shared().scheduledLocalNotifications())
      out.emplace_back(n.fireDate, n.applicationIconBadgeNumber);
    return out;
  }
};

TEST_F(ServiceReminderTest, ThePassSchedulesOneReminderPerDistinctDateBadgedWithAllDueByThen) {
  struct Case {
    const char* what;
    int64_t window;
    unsigned allowed;
    int64_t dueNow;
    std::vector<Date> later;
    std::vector<std::pair<Date, int64_t>> reminders;
    int64_t icon;
  };
  const Date d1 = midnight(2026, 2, 10), d2 = midnight(2026, 2, 20), d4 = midnight(2026, 3, 5);
  const Case cases[] = {
      {"D1 < D2 = D3 < D4", 7, kBadge, 0, {d1, d2, d2, d4},
       {{midnight(2026, 2, 3), 1}, {midnight(2026, 2, 13), 3}, {midnight(2026, 2, 26), 4}}, 0},
      {"three on one day", 0, kBadge, 2, {d2, d2, d2}, {{d2, 5}}, 2},
      {"never", -1, kBadge, 3, {d1, d2}, {}, 0},
      {"no badge permission", 7, capabilities::NotificationType::Alert, 3, {d1, d2}, {}, 9},
      {"nothing later", 14, kBadge, 4, {}, {}, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto delegate = launched(c.window, c.allowed);
    LocalNotifications::shared().scheduleLocalNotification({midnight(2026, 6, 1), std::nullopt, 42});
    ui::Application::sharedApplication().setApplicationIconBadgeNumber(9);
    dueEquipment_ = c.dueNow;
    laterDueDates_ = c.later;
    delegate->updateApplicationAndTabBarBadge();
    settle();
    EXPECT_EQ(scheduled(), c.reminders);
    EXPECT_EQ(ui::Application::sharedApplication().applicationIconBadgeNumber(), c.icon);
    for (const auto& n : LocalNotifications::shared().scheduledLocalNotifications())
      EXPECT_EQ(n.timeZone, TimeZone::local());
    ui::Application::resetForTesting();
    BentharAppDelegate::resetProcessStateForTesting();
  }
}

TEST_F(ServiceReminderTest, OnlyTheSixtyFourEarliestDatesAreScheduled) {
  std::vector<Date> later;
  for (int i = 0; i < 80; ++i) later.push_back(Calendar().dateByAdding(foundation::CalendarUnit::Day, i, midnight(2026, 2, 1)));
  auto reminders = BentharAppDelegate::reminderNotifications(later, 1, 2);
  ASSERT_EQ(reminders.size(), 64u);
  EXPECT_EQ(reminders.front().fireDate, midnight(2026, 1, 31));
  EXPECT_EQ(reminders.front().applicationIconBadgeNumber, 3);
  EXPECT_EQ(reminders.back().fireDate, later[62]);
  EXPECT_EQ(reminders.back().applicationIconBadgeNumber, 66);

  // Equal dates do not use up places.
  std::vector<Date> repeated(10, midnight(2026, 2, 1));
  repeated.insert(repeated.end(), later.begin() + 1, later.end());
  reminders = BentharAppDelegate::reminderNotifications(repeated, 0, 0);
  ASSERT_EQ(reminders.size(), 64u);
  EXPECT_EQ(reminders.front().applicationIconBadgeNumber, 10);
  EXPECT_EQ(reminders.back().fireDate, later[63]);
}

TEST_F(ServiceReminderTest, FireTimesStayAtLocalMidnightAcrossDaylightSavingTime) {
  // Summer time in Berlin starts on 29 March 2026; a week before a day in April is in winter.
  auto reminders = BentharAppDelegate::reminderNotifications({midnight(2026, 4, 2), midnight(2026, 10, 27)}, 7, 0);
  ASSERT_EQ(reminders.size(), 2u);
  EXPECT_EQ(reminders[0].fireDate, midnight(2026, 3, 26));
  EXPECT_EQ(reminders[1].fireDate, midnight(2026, 10, 20));
  Calendar berlin(*TimeZone::named("Europe/Berlin"));
  for (const auto& r : reminders) EXPECT_EQ(berlin.component(foundation::CalendarUnit::Hour, r.fireDate), 0);
  EXPECT_EQ(midnight(2026, 4, 2).timeIntervalSince(reminders[0].fireDate), 7 * 86400 - 3600);
}

TEST_F(ServiceReminderTest, AtMidnightTheRecountAndTheFiredReminderAgree) {
  // The clock starts at 1 January 2026, 13:00 in Berlin.
  auto delegate = launched(1);
  dueEquipment_ = 1;
  laterDueDates_ = std::vector<Date>{midnight(2026, 1, 3), midnight(2026, 1, 5)};
  delegate->updateApplicationAndTabBarBadge();
  settle();
  EXPECT_EQ(ui::Application::sharedApplication().applicationIconBadgeNumber(), 1);
  advance(11 * 3600 - 1);
  EXPECT_EQ(ui::Application::sharedApplication().applicationIconBadgeNumber(), 1);
  // Past midnight the logbook counts the item due on the 3rd.
  dueEquipment_ = 2;
  laterDueDates_ = std::vector<Date>{midnight(2026, 1, 5)};
  advance(2);
  settle();
  EXPECT_EQ(ui::Application::sharedApplication().applicationIconBadgeNumber(), 2);
  EXPECT_EQ(delegate->equipmentNavController()->tabBarItem()->badgeValue(), std::optional<std::string>("2"));
  EXPECT_EQ(scheduled(), (std::vector<std::pair<Date, int64_t>>{{midnight(2026, 1, 4), 3}}));
}

TEST_F(ServiceReminderTest, AFailedQueryKeepsTheIconAndTheReminders) {
  auto delegate = launched(7);
  dueEquipment_ = 2;
  laterDueDates_ = std::vector<Date>{midnight(2026, 3, 1)};
  delegate->updateApplicationAndTabBarBadge();
  settle();
  const auto before = scheduled();
  ASSERT_EQ(before.size(), 1u);
  for (int failing = 0; failing < 2; ++failing) {
    SCOPED_TRACE(failing);
    dueEquipment_ = failing == 0 ? std::nullopt : std::optional<int64_t>(5);
    laterDueDates_ = failing == 1 ? std::nullopt : std::optional<std::vector<Date>>(std::vector<Date>{});
    delegate->updateApplicationAndTabBarBadge();
    settle();
    EXPECT_EQ(scheduled(), before);
    EXPECT_EQ(ui::Application::sharedApplication().applicationIconBadgeNumber(), 2);
    EXPECT_EQ(delegate->equipmentNavController()->tabBarItem()->badgeValue(), std::optional<std::string>("2"));
  }
}

TEST_F(ServiceReminderTest, TwoTriggersInARowLeaveTheSecondsRemindersAndEndTheTaskAfterBoth) {
  ui::Device::currentDevice().setMultitaskingSupported(true);
  auto delegate = launched(0);
  auto& app = ui::Application::sharedApplication();
  ASSERT_EQ(delegate->localNotificationsBackgroundTask(), ui::BackgroundTaskInvalid);
  // Hold the queue so that both calls are queued behind one another.
  std::promise<void> release;
  auto held = release.get_future().share();
  BentharAppDelegate::localNotificationsQueue()->async([held] { held.wait(); });

  laterDueDates_ = std::vector<Date>{midnight(2026, 2, 1)};
  delegate->updateApplicationAndTabBarBadge();
  auto task = delegate->localNotificationsBackgroundTask();
  ASSERT_NE(task, ui::BackgroundTaskInvalid);
  EXPECT_TRUE(app.isBackgroundTaskRunning(task));
  laterDueDates_ = std::vector<Date>{midnight(2026, 3, 1), midnight(2026, 4, 1)};
  delegate->updateApplicationAndTabBarBadge();
  EXPECT_EQ(delegate->localNotificationsBackgroundTask(), task);
  EXPECT_EQ(delegate->localNotificationsClearCount(), 2);

  release.set_value();
  settle();
  EXPECT_EQ(scheduled(), (std::vector<std::pair<Date, int64_t>>{{midnight(2026, 3, 1), 1}, {midnight(2026, 4, 1), 2}}));
  EXPECT_EQ(delegate->localNotificationsClearCount(), 0);
  EXPECT_EQ(delegate->localNotificationsBackgroundTask(), ui::BackgroundTaskInvalid);
  EXPECT_FALSE(app.isBackgroundTaskRunning(task));

  // An expired task is let go and the next call begins another.
  delegate->updateApplicationAndTabBarBadge();
  app.expireBackgroundTasks();
  runUntilIdle();
  EXPECT_EQ(delegate->localNotificationsBackgroundTask(), ui::BackgroundTaskInvalid);
  settle();
}

TEST_F(ServiceReminderTest, ADirectRecountSupersedesTheDelayedOneAndMidnightRecounts) {
  auto delegate = launched(7);
  ui::Application::sharedApplication().resignActive();
  ui::Application::sharedApplication().becomeActive();
  advance(0.05);
  delegate->updateApplicationAndTabBarBadge();
  advance(0.2);
  EXPECT_EQ(log_.take(), (std::vector<std::string>{"count due within 7", "dates due after 7"}));

  // 1 January, 13:00 in Berlin: the day turns eleven hours later, and the recount follows.
  int changes = 0;
  foundation::ScopedObserver observer(ui::ApplicationSignificantTimeChangeNotification, nullptr,
                                      [&](const foundation::Notification&) { ++changes; });
  advance(11 * 3600 - 1);
  EXPECT_TRUE(log_.take().empty());
  advance(2);
  EXPECT_EQ(log_.take(), (std::vector<std::string>{"count due within 7", "dates due after 7"}));
  EXPECT_EQ(changes, 1);
  // So does a change of zone.
  TimeZone::setLocal(TimeZone::named("Asia/Tokyo"));
  runUntilIdle();
  EXPECT_EQ(log_.take(), (std::vector<std::string>{"count due within 7", "dates due after 7"}));
  EXPECT_EQ(changes, 2);
  settle();
}

}  // namespace
}  // namespace benthar::test
