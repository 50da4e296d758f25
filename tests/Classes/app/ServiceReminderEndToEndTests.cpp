// A logbook with equipment due for service, the Settings screen's reminder row, and the badge
// on the Equipment tab and on More.
#include "Classes/database/LogbookTestSupport.h"
#include "Platform/foundation/Calendar.h"
#include "Platform/foundation/UserDefaults.h"
#include "Platform/notifications/LocalNotifications.h"
#include "ShellTestSupport.h"
#include "equipment/EquipmentServiceReminderEditorViewController.h"
#include "app/SettingsController.h"

namespace benthar::test {
namespace {

class ServiceReminderEndToEndTest : public ShellTest {
protected:
  void TearDown() override {
    DivesData::finalizeStatements();
    LogbookDB::closeDB();
    ShellTest::TearDown();
  }
  // Chooses the row of the reminder editor opened from the Settings screen, and saves.
  void chooseReminderWindow(SettingsController& settings, int row) {
    ASSERT_TRUE(settings.theTableView()->tapRow(ui::IndexPath{4, 0}));
    auto sheet = std::dynamic_pointer_cast<ui::NavigationController>(settings.navigationController()->presentedViewController());
    ASSERT_TRUE(sheet);
    auto editor = std::dynamic_pointer_cast<EquipmentServiceReminderEditorViewController>(sheet->topViewController());
    ASSERT_TRUE(editor);
    editor->view();
    // The sheet is not on screen here, so the row is chosen as a tap would choose it.
    editor->didSelectRowAtIndexPath(*editor->tableView(), ui::IndexPath::forRow(row, 0));
    ASSERT_TRUE(editor->navigationItem()->rightBarButtonItem()->tap());
    dispatch::drainAllQueuesForTesting();
    runUntilIdle();
  }
};

TEST_F(ServiceReminderEndToEndTest, ChoosingAWindowInSettingsPutsTheDueCountOnTheEquipmentTab) {
  makeCurrentLogbook(LogbookDB::activeLogbookPath());
  // Three and twenty days after the clock's 1 January 2026.
  execOnFile(LogbookDB::activeLogbookPath(),
             "INSERT INTO Equipment (Object, DateRN) VALUES ('regulator', '2026-01-04'), "
             "('computer', '2026-01-21'), ('fins', NULL)");
  capabilities::NotificationPermissions::shared().setUserAnswer(capabilities::NotificationType::Badge);
  auto delegate = makePhone();
  launch(delegate);
  advance(0.1);
  dispatch::drainAllQueuesForTesting();
  runUntilIdle();
  auto& equipmentItem = delegate->equipmentNavController()->tabBarItem();
  auto& moreItem = delegate->tabBarController()->moreNavigationController()->tabBarItem();
  EXPECT_EQ(equipmentItem->badgeValue(), std::nullopt);

  auto settings = delegate->settingsController();
  ASSERT_TRUE(settings);
  settings->view();
  chooseReminderWindow(*settings, 2);  // 1 week before
  EXPECT_EQ(foundation::UserDefaults::standard().integerForKey("EquipmentServiceDateAlertDaysBefore"), 7);
  EXPECT_EQ(ui::Application::sharedApplication().applicationIconBadgeNumber(), 1);
  EXPECT_EQ(equipmentItem->badgeValue(), std::optional<std::string>("1"));
  EXPECT_EQ(moreItem->badgeValue(), std::optional<std::string>("1"));
  // The computer enters the window a week before its date.
  auto reminders = notifications::LocalNotifications::shared().scheduledLocalNotifications();
  ASSERT_EQ(reminders.size(), 1u);
  EXPECT_EQ(reminders[0].applicationIconBadgeNumber, 2);

  chooseReminderWindow(*settings, 0);  // never
  EXPECT_EQ(ui::Application::sharedApplication().applicationIconBadgeNumber(), 0);
  EXPECT_EQ(equipmentItem->badgeValue(), std::nullopt);
  EXPECT_EQ(moreItem->badgeValue(), std::nullopt);
  EXPECT_TRUE(notifications::LocalNotifications::shared().scheduledLocalNotifications().empty());
}

// The clock reads 1 January 2026, 12:00 GMT: the 2nd in Kiritimati, the 1st in Pago Pago. The
// device's date decides, not the host's, and a move to the other zone recounts.
TEST_F(ServiceReminderEndToEndTest, TheCountAndTheRemindersFollowTheDevicesZone) {
  using foundation::TimeZone;
  const auto kiritimati = TimeZone::named("Pacific/Kiritimati"), pagoPago = TimeZone::named("Pacific/Pago_Pago");
  ASSERT_TRUE(kiritimati && pagoPago);
  TimeZone::setLocal(kiritimati);
  makeCurrentLogbook(LogbookDB::activeLogbookPath());
  execOnFile(LogbookDB::activeLogbookPath(),
             "INSERT INTO Equipment (Object, DateRN) VALUES ('regulator', '2026-01-02'), ('computer', '2026-01-03')");
  capabilities::NotificationPermissions::shared().setUserAnswer(capabilities::NotificationType::Badge);
  foundation::UserDefaults::standard().setInteger("EquipmentServiceDateAlertDaysBefore", 0);
  auto delegate = makePhone();
  launch(delegate);
  advance(0.1);
  dispatch::drainAllQueuesForTesting();
  runUntilIdle();
  auto midnight = [](const TimeZone& zone, int day) {
    foundation::DateComponents c;
    c.year = 2026;
    c.month = 1;
    c.day = day;
    return *foundation::Calendar(zone).dateFromComponents(c);
  };
  auto reminders = [] {
    std::vector<std::pair<foundation::Date, int64_t>> out;
    for (const auto& n : notifications::LocalNotifications::shared().scheduledLocalNotifications())
      out.emplace_back(n.fireDate, n.applicationIconBadgeNumber);
    return out;
  };
  auto& equipmentItem = delegate->equipmentNavController()->tabBarItem();
  EXPECT_EQ(ui::Application::sharedApplication().applicationIconBadgeNumber(), 1) << "the regulator is due today";
  EXPECT_EQ(equipmentItem->badgeValue(), std::optional<std::string>("1"));
  EXPECT_EQ(reminders(), (std::vector<std::pair<foundation::Date, int64_t>>{{midnight(*kiritimati, 3), 2}}));

  TimeZone::setLocal(pagoPago);
  dispatch::drainAllQueuesForTesting();
  runUntilIdle();
  dispatch::drainAllQueuesForTesting();
  runUntilIdle();
  EXPECT_EQ(ui::Application::sharedApplication().applicationIconBadgeNumber(), 0) << "nothing is due yet";
  EXPECT_EQ(equipmentItem->badgeValue(), std::nullopt);
  EXPECT_EQ(reminders(), (std::vector<std::pair<foundation::Date, int64_t>>{{midnight(*pagoPago, 2), 1},
                                                                              {midnight(*pagoPago, 3), 2}}));
  TimeZone::setLocal(std::nullopt);
}

}  // namespace
}  // namespace benthar::test
