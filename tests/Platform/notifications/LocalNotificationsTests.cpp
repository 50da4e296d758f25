#include "Platform/notifications/LocalNotifications.h"

#include <thread>

#include "Platform/foundation/Calendar.h"
#include "Platform/ui/Application.h"
#include "support/TestEnvironment.h"

namespace benthar::test {
namespace {

using foundation::Date;
using foundation::TimeZone;
using notifications::LocalNotification;
using notifications::LocalNotifications;

class LocalNotificationsTest : public BentharTest {
protected:
  void SetUp() override {
    BentharTest::SetUp();
    ui::Application::resetForTesting();
    LocalNotifications::resetForTesting();
    TimeZone::setLocal(TimeZone::named("Europe/Berlin"));
  }
  void TearDown() override {
    LocalNotifications::resetForTesting();
    TimeZone::setLocal(std::nullopt);
    BentharTest::TearDown();
  }
  static int64_t icon() { return ui::Application::sharedApplication().applicationIconBadgeNumber(); }
  // The clock starts at 2026-01-01 12:00 GMT, 13:00 in Berlin.
  static Date inHours(double hours) { return Date::fromTimeIntervalSince1970(1767268800.0 + hours * 3600); }
};

TEST_F(LocalNotificationsTest, EachFiresAtItsTimeAndSetsTheIconBadge) {
  auto& center = LocalNotifications::shared();
  center.scheduleLocalNotification({inHours(2), std::nullopt, 4});
  center.scheduleLocalNotification({inHours(1), TimeZone::local(), 3});
  EXPECT_EQ(center.scheduledLocalNotifications().size(), 2u);
  advance(3600 - 1);
  EXPECT_EQ(icon(), 0);
  advance(1);
  EXPECT_EQ(icon(), 3);
  ASSERT_EQ(center.scheduledLocalNotifications().size(), 1u);
  advance(3600);
  EXPECT_EQ(icon(), 4);
  EXPECT_TRUE(center.scheduledLocalNotifications().empty());
}

TEST_F(LocalNotificationsTest, CancellingAllLeavesNothingToFire) {
  auto& center = LocalNotifications::shared();
  center.scheduleLocalNotification({inHours(1), std::nullopt, 3});
  center.cancelAllLocalNotifications();
  advance(7200);
  EXPECT_EQ(icon(), 0);
  EXPECT_TRUE(center.scheduledLocalNotifications().empty());
}

TEST_F(LocalNotificationsTest, ANewZoneMovesTheFireTimeToTheSameWallClockTime) {
  auto& center = LocalNotifications::shared();
  // Midnight of 2 January in Berlin, 11 hours ahead.
  center.scheduleLocalNotification({inHours(11), TimeZone::local(), 7});
  // In New York that wall-clock time comes six hours later.
  TimeZone::setLocal(TimeZone::named("America/New_York"));
  runUntilIdle();
  ASSERT_EQ(center.scheduledLocalNotifications().size(), 1u);
  EXPECT_EQ(center.scheduledLocalNotifications()[0].fireDate, inHours(17));
  advance(11 * 3600);
  EXPECT_EQ(icon(), 0);
  advance(6 * 3600);
  EXPECT_EQ(icon(), 7);
}

TEST_F(LocalNotificationsTest, SchedulingFromAnotherThreadFiresOnTheMainLoop) {
  std::thread worker([] { LocalNotifications::shared().scheduleLocalNotification({inHours(1), std::nullopt, 2}); });
  worker.join();
  runUntilIdle();
  advance(3600);
  EXPECT_EQ(icon(), 2);
}

}  // namespace
}  // namespace benthar::test
