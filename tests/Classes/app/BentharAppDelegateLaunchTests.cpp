#include <filesystem>

#include "Platform/foundation/Locale.h"
#include "Platform/foundation/UserDefaults.h"
#include "Platform/ui/Window.h"
#include "ShellTestSupport.h"
#include "app/BentharAppDelegate_iPad.h"
#include "equipment/EquipmentTabController.h"
#include "browsing/LocationsTabController.h"
#include "sync/BNSynchronizeTabController.h"
#include "trips/BNTripsController.h"
#include "sync/SyncController.h"

namespace benthar::test {
namespace {

using foundation::Value;

class ShellLaunchTest : public ShellTest {};

const std::vector<std::string> kTwelve = {"0", "1", "2", "3", "7", "8", "9", "10", "4", "5", "11", "6"};
const std::vector<std::string> kEleven = {"0", "1", "2", "3", "7", "8", "9", "10", "4", "5", "6"};

TEST_F(ShellLaunchTest, FirstRunRegistersTheSettingsAndStoresNothing) {
  auto delegate = makePhone();
  launch(delegate);
  auto& defaults = foundation::UserDefaults::standard();

  const std::vector<std::pair<std::string, Value>> registered = {
      {"PairedSyncClients", Value(foundation::Array{})},
      {"MetricSystem?", Value(foundation::Locale::current().usesMetricSystem())},
      {"CoordinateFormat", Value(0)},
      {"TotalDiveTimeFormat", Value(0)},
      {"CoordinateEntryMode", Value(0)},
      {"InformedAboutBuddySync?", Value(false)},
      {"e-mailTo", Value("")},
      {"e-mailCC", Value("")},
      {"e-mailSubject", Value("")},
      {"ViewControllersOrder", Value(strings(kTwelve))},
      {"InitialViewController", Value("0")},
      {"DiveByNumberInitialDive", Value(-1)},
      {"DiveByNumberLastVisibleDive", Value(-1)},
      {"EquipmentServiceDateAlertDaysBefore", Value(-1)},
      {"MapDisplayMode", Value(2)},
      {"PushServerInKnownState?", Value(true)},
      {"FreeDiveMode?", Value(false)},
  };
  // The push service's address and account, 22 characters each, are registered, never stored.
  for (const char* key : {"PushServiceBaseURL", "PushServiceUserName", "PushServicePassword"}) {
    SCOPED_TRACE(key);
    auto read = defaults.stringForKey(key);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->size(), 22u);
  }
  EXPECT_EQ(defaults.stringForKey("PushServiceBaseURL")->rfind("https://", 0), 0u);
  EXPECT_EQ(delegate->initialUserDefaults().size(), registered.size() + 3);
  for (const auto& [key, value] : registered) {
    SCOPED_TRACE(key);
    auto read = defaults.objectForKey(key);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, value);
  }
  // The start tab and the order are strings, not numbers.
  EXPECT_TRUE(defaults.objectForKey("InitialViewController")->isString());

  // The launch wrote nothing, not even after a save of the defaults.
  EXPECT_TRUE(defaults.persistentDomain().empty());
  EXPECT_TRUE(defaults.synchronize());
  EXPECT_FALSE(std::filesystem::exists(defaults.storagePath()));

  // Twelve tabs in the default order, Dives shown, four on the bar and More.
  EXPECT_EQ(tabIds(*delegate), kTwelve);
  auto tabBar = delegate->tabBarController();
  EXPECT_EQ(tabBar->selectedIndex(), 0u);
  EXPECT_EQ(tabBar->selectedViewController(), delegate->diveByNumberNavController());
  EXPECT_EQ(delegate->moreTabBarItemIndex(), 4u);
  EXPECT_EQ(delegate->window()->rootViewController(), tabBar);
  EXPECT_EQ(delegate->applicationManagedViewControllers().size(), 12u);
  for (size_t i = 0; i < 12; ++i) {
    auto& nav = dynamic_cast<ui::NavigationController&>(*delegate->applicationViewControllers()[i]);
    EXPECT_EQ(nav.viewControllers().front(), delegate->applicationManagedViewControllers()[i]);
  }
}

TEST_F(ShellLaunchTest, TheDownloadTabNeedsBluetoothLowEnergy) {
  setRadio(bluetooth::ManagerState::Unsupported);
  auto delegate = makePhone();
  launch(delegate);
  EXPECT_FALSE(delegate->bluetoothLowEnergySupported());
  EXPECT_EQ(tabIds(*delegate), kEleven);
  EXPECT_EQ(*foundation::UserDefaults::standard().objectForKey("ViewControllersOrder"), Value(strings(kEleven)));
  EXPECT_TRUE(foundation::UserDefaults::standard().persistentDomain().empty());
}

TEST_F(ShellLaunchTest, ARadioThatHasNotSettledCountsAsSupportedForTheWholeRun) {
  for (auto state : {bluetooth::ManagerState::Unknown, bluetooth::ManagerState::PoweredOff,
                     bluetooth::ManagerState::Unauthorized}) {
    SCOPED_TRACE(static_cast<int>(state));
    BentharAppDelegate::resetProcessStateForTesting();
    setRadio(state, state != bluetooth::ManagerState::Unknown);
    BentharAppDelegate_iPhone delegate;
    delegate.willFinishLaunchingWithOptions(ui::Application::sharedApplication(), {});
    EXPECT_TRUE(delegate.bluetoothLowEnergySupported());
    // The state is read once: a radio that turns out unsupported later changes nothing.
    setRadio(bluetooth::ManagerState::Unsupported);
    EXPECT_TRUE(delegate.bluetoothLowEnergySupported());
  }
}

TEST_F(ShellLaunchTest, WithoutCloudStorageTheSyncTabShowsWiFiSynchronisation) {
  for (bool cloudStorage : {true, false}) {
    SCOPED_TRACE(cloudStorage);
    ui::Application::resetForTesting();
    BentharAppDelegate::resetProcessStateForTesting();
    capabilities::Capabilities answers;
    answers.ubiquityIdentityToken = cloudStorage;
    capabilities::Capabilities::setForTesting(answers);
    auto delegate = makePhone();
    launch(delegate);
    auto sync = delegate->syncController();
    auto stack = delegate->syncNavController()->viewControllers();
    ASSERT_EQ(stack.size(), 1u);
    EXPECT_EQ(stack.front(), sync);
    if (cloudStorage) {
      EXPECT_NE(std::dynamic_pointer_cast<BNSynchronizeTabController>(sync), nullptr);
    } else {
      ASSERT_NE(std::dynamic_pointer_cast<SyncController>(sync), nullptr);
      EXPECT_EQ(sync->title(), "Synchronize");
      EXPECT_EQ(sync->nibName(), "Sync");
    }
    auto* protocol = dynamic_cast<BNSynchronizeTabControllerProtocol*>(sync.get());
    ASSERT_NE(protocol, nullptr);
    EXPECT_EQ(protocol->baseNavigationController(), delegate->syncNavController().get());
    // The roots that keep their tab's navigation controller got it, and the sync tab sits
    // where the order puts it.
    EXPECT_EQ(delegate->equipmentTabController()->baseNavigationController(), delegate->equipmentNavController().get());
    EXPECT_EQ(delegate->tripsController()->baseNavigationController(), delegate->tripsNavController().get());
    EXPECT_EQ(delegate->locationsTabController()->baseNavigationController(), delegate->locationsTabNavController().get());
    EXPECT_EQ(delegate->applicationManagedViewControllers()[9], sync);
  }
}

TEST_F(ShellLaunchTest, PushServerStateIsUnknownOnlyWhereOldRemoteRegistrationsMayExist) {
  struct Case {
    bool push;
    bool perUserSettings;
    unsigned enabledRemoteTypes;
    bool knownState;
  };
  const Case cases[] = {
      {true, false, 7, false},
      {true, false, 0, true},
      {true, true, 7, true},
      {false, false, 7, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.push << c.perUserSettings << c.enabledRemoteTypes);
    BentharAppDelegate::resetProcessStateForTesting();
    capabilities::Capabilities answers;
    answers.remoteNotificationRegistration = c.push;
    answers.userNotificationSettings = c.perUserSettings;
    capabilities::Capabilities::setForTesting(answers);
    capabilities::NotificationPermissions::shared().setEnabledRemoteNotificationTypes(c.enabledRemoteTypes);
    BentharAppDelegate_iPhone delegate;
    EXPECT_EQ(delegate.initialUserDefaults().at("PushServerInKnownState?"), Value(c.knownState));
  }
}

TEST_F(ShellLaunchTest, TheBuddyExplanationFlagIsReadAtLaunchAndStoredWhenSet) {
  foundation::UserDefaults::standard().setBool("InformedAboutBuddySync?", true);
  auto delegate = makePhone();
  launch(delegate);
  EXPECT_TRUE(delegate->informedAboutBuddySync());
  delegate->setInformedAboutBuddySync(false);
  EXPECT_EQ(foundation::UserDefaults::standard().persistentDomain().at("InformedAboutBuddySync?"), Value(false));
}

TEST_F(ShellLaunchTest, TheIPadInstallsTheSplitViewAndRegistersItsOrder) {
  ui::Device::currentDevice().setUserInterfaceIdiom(ui::UserInterfaceIdiom::Pad);
  auto delegate = std::make_shared<BentharAppDelegate_iPad>();
  BentharMainInterface::connectPad(*delegate);
  launch(delegate);
  EXPECT_EQ(delegate->window()->rootViewController(), delegate->splitViewController());
  EXPECT_EQ(*foundation::UserDefaults::standard().objectForKey("ViewControllersOrder"),
            Value(strings({"0", "1", "2", "3", "7", "8", "9", "10", "11", "4", "5"})));
  EXPECT_EQ(delegate->moreTabBarItemIndex(), ui::NotFound);
  EXPECT_TRUE(foundation::UserDefaults::standard().persistentDomain().empty());
}

}  // namespace
}  // namespace benthar::test
