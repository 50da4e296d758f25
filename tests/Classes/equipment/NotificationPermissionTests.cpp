#include "Platform/capabilities/Capabilities.h"
#include "equipment/BNNotificationPermissionHandler.h"
#include "support/TestEnvironment.h"

namespace benthar::test {
namespace {

using capabilities::Capabilities;
using capabilities::NotificationPermissions;
namespace type = capabilities::NotificationType;

class NotificationPermissionTest : public BentharTest {
protected:
  void SetUp() override {
    BentharTest::SetUp();
    NotificationPermissions::resetForTesting();
  }
  void TearDown() override {
    Capabilities::setForTesting(std::nullopt);
    BentharTest::TearDown();
  }
  static void perUserSettings(bool offered) {
    Capabilities c;
    c.userNotificationSettings = offered;
    Capabilities::setForTesting(c);
  }
};

TEST_F(NotificationPermissionTest, EveryRequestedKindMustBeGranted) {
  struct Case {
    bool perUser;
    unsigned granted;
    unsigned requested;
    bool answer;
  };
  const Case cases[] = {
      {false, 0, 0, true},
      {false, 0, type::Alert, true},
      {true, type::Badge, 0, false},
      {true, 0, 0, false},
      {true, 0, type::Badge, false},
      {true, type::Badge, type::Badge, true},
      {true, type::Badge, type::Alert, false},
      {true, type::Badge, type::Badge | type::Alert, false},
      {true, type::Badge | type::Sound | type::Alert, type::Sound, true},
      {true, type::Alert, type::Sound, false},
      {true, type::Badge, type::Badge | 8, true},  // unknown bits are not asked about
      {true, type::Badge, 8, true},
      {true, 8, type::Badge, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.perUser << " " << c.granted << " " << c.requested);
    perUserSettings(c.perUser);
    NotificationPermissions::shared().setAllowedTypes(c.granted);
    EXPECT_EQ(BNNotificationPermissionHandler::canSendNotificationTypes(c.requested), c.answer);
  }
}

TEST_F(NotificationPermissionTest, CheckingAsksForBadgeAndAlertUntilBothAreGranted) {
  auto& permissions = NotificationPermissions::shared();
  perUserSettings(false);
  BNNotificationPermissionHandler::checkPermissions();
  EXPECT_EQ(permissions.registrationCount(), 0);

  perUserSettings(true);
  permissions.setUserAnswer(type::Badge);
  BNNotificationPermissionHandler::checkPermissions();
  BNNotificationPermissionHandler::checkPermissions();
  EXPECT_EQ(permissions.registrationCount(), 2);
  EXPECT_EQ(permissions.lastRegisteredTypes(), type::Badge | type::Alert);

  permissions.setUserAnswer(type::Badge | type::Alert);
  BNNotificationPermissionHandler::checkPermissions();
  BNNotificationPermissionHandler::checkPermissions();
  EXPECT_EQ(permissions.registrationCount(), 3);
}

}  // namespace
}  // namespace benthar::test
