// A logbook with equipment due for service, the Settings screen's reminder row, and the badge
// on the Equipment tab and on More.
#include "Classes/database/LogbookTestSupport.h"
#include "Platform/foundation/UserDefaults.h"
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
  execOnFile(LogbookDB::activeLogbookPath(),
             "INSERT INTO Equipment (Object, DateRN) VALUES ('regulator', date('now', 'localtime', '+3 day')), "
             "('computer', date('now', 'localtime', '+20 day')), ('fins', NULL)");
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

}  // namespace
}  // namespace benthar::test
