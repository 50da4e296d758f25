#include <set>

#include "Platform/foundation/UserDefaults.h"
#include "Platform/graphics/Image.h"
#include "ShellTestSupport.h"
#include "shell/BNNavigationController.h"
#include "shell/BNTabBarController.h"

namespace benthar::test {
namespace {

using foundation::Value;

const std::vector<std::string> kTwelve = {"0", "1", "2", "3", "7", "8", "9", "10", "4", "5", "11", "6"};
const std::vector<std::string> kEleven = {"0", "1", "2", "3", "7", "8", "9", "10", "4", "5", "6"};

class ShellTabBarTest : public ShellTest {
protected:
  foundation::UserDefaults& defaults() { return foundation::UserDefaults::standard(); }

  std::shared_ptr<BentharAppDelegate_iPhone> launchWithRecordingRoots() {
    auto delegate = makePhone();
    useRecordingRoots(*delegate);
    delegate->setDataServices(recordingServices());
    launch(delegate);
    log_.take();
    return delegate;
  }

  std::vector<std::string> storedOrder() {
    std::vector<std::string> ids;
    for (const auto& v : defaults().arrayForKey("ViewControllersOrder").value_or(foundation::Array{}))
      ids.push_back(v.stringValue());
    return ids;
  }
};

TEST_F(ShellTabBarTest, TheSavedOrderIsReconciledWithTheTabsThereAre) {
  struct Case {
    const char* what;
    foundation::Array saved;
    bool bluetoothLE;
    std::vector<std::string> order;
    bool changed;
  };
  const Case cases[] = {
      {"never rearranged", strings(kTwelve), true, kTwelve, false},
      {"rearranged, complete", strings({"8", "0", "1", "2", "3", "7", "9", "10", "4", "5", "11", "6"}), true,
       {"8", "0", "1", "2", "3", "7", "9", "10", "4", "5", "11", "6"}, false},
      {"saved without the download tab", strings({"6", "0", "1", "2", "3", "7", "8", "9", "10", "4", "5"}), true,
       {"6", "0", "1", "2", "3", "7", "8", "9", "10", "4", "5", "11"}, true},
      {"download tab without Bluetooth LE", strings({"11", "6", "0", "1", "2", "3", "7", "8", "9", "10", "4", "5"}),
       false, {"6", "0", "1", "2", "3", "7", "8", "9", "10", "4", "5"}, true},
      {"fewer", strings({"3", "2"}), true, {"3", "2", "0", "1", "7", "8", "9", "10", "4", "5", "11", "6"}, true},
      {"empty", foundation::Array{}, false, kEleven, true},
      {"duplicates at full length", strings({"0", "0", "1", "2", "3", "7", "8", "9", "10", "4", "5", "11"}), true,
       {"0", "1", "2", "3", "7", "8", "9", "10", "4", "5", "11", "6"}, true},
      {"unknown ids", strings({"1", "99", "-1", "abc", "", " 2", "0"}), true,
       {"1", "0", "2", "3", "7", "8", "9", "10", "4", "5", "11", "6"}, true},
      {"more entries, all known", strings({"0", "1", "2", "3", "7", "8", "9", "10", "4", "5", "11", "6", "6", "0"}),
       true, kTwelve, true},
      {"numbers instead of strings",
       foundation::Array{Value(1), Value(0), Value(2), Value(3), Value(7), Value(8), Value(9), Value(10), Value(4),
                         Value(5), Value(11), Value(6)},
       true, {"1", "0", "2", "3", "7", "8", "9", "10", "4", "5", "11", "6"}, true},
      {"not strings at all", foundation::Array{Value(true), Value(2.5), Value(foundation::Array{})}, false, kEleven, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto result = BentharAppDelegate_iPhone::reconcileTabOrder(c.saved, BentharAppDelegate_iPhone::defaultTabOrder(c.bluetoothLE));
    EXPECT_EQ(result.order, c.order);
    EXPECT_EQ(result.changed, c.changed);
  }
}

TEST_F(ShellTabBarTest, LaunchPlacesEachTabOnceInTheReconciledOrderAndStoresItWhenItChanged) {
  struct Case {
    std::vector<std::string> saved;
    bool bluetoothLE;
    std::vector<std::string> shown;
    bool stored;
  };
  const Case cases[] = {
      {{"8", "9", "0", "1", "2", "3", "7", "10", "4", "5", "11", "6"}, true,
       {"8", "9", "0", "1", "2", "3", "7", "10", "4", "5", "11", "6"}, false},
      {{"9", "9", "9", "9", "0", "1", "2", "3", "7", "8", "4", "5"}, true,
       {"9", "0", "1", "2", "3", "7", "8", "4", "5", "10", "11", "6"}, true},
      {{"11", "0", "1", "2", "3", "7", "8", "9", "10", "4", "5", "6"}, false, kEleven, true},
      {{"42", "6"}, false, {"6", "0", "1", "2", "3", "7", "8", "9", "10", "4", "5"}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.saved));
    ui::Application::resetForTesting();
    BentharAppDelegate::resetProcessStateForTesting();
    foundation::UserDefaults::resetStandard();
    setRadio(c.bluetoothLE ? bluetooth::ManagerState::PoweredOn : bluetooth::ManagerState::Unsupported);
    defaults().setObject("ViewControllersOrder", Value(strings(c.saved)));
    ASSERT_TRUE(defaults().synchronize());
    foundation::UserDefaults::resetStandard();

    auto delegate = makePhone();
    launch(delegate);
    EXPECT_EQ(tabIds(*delegate), c.shown);
    EXPECT_EQ(storedOrder(), c.stored ? c.shown : c.saved);
    std::set<ui::ViewController*> navs, roots;
    for (const auto& vc : delegate->applicationViewControllers()) navs.insert(vc.get());
    for (const auto& vc : delegate->applicationManagedViewControllers()) roots.insert(vc.get());
    EXPECT_EQ(navs.size(), c.shown.size());
    EXPECT_EQ(roots.size(), c.shown.size());
    // Each tab's root sits in its own tab.
    for (size_t i = 0; i < c.shown.size(); ++i) {
      auto tab = static_cast<BentharTab>(std::stoi(c.shown[i]));
      EXPECT_EQ(delegate->applicationViewControllers()[i], delegate->navigationControllerForTab(tab));
      EXPECT_EQ(delegate->applicationManagedViewControllers()[i], delegate->rootControllerForTab(tab));
    }
  }
}

TEST_F(ShellTabBarTest, TheStartTabIsTheOneLastShown) {
  struct Case {
    Value initial;
    bool moreList;
    size_t index;  // the selected index when not the More list
  };
  const Case cases[] = {
      {Value("0"), false, 0},
      {Value("3"), false, 3},
      {Value("8"), false, 5},   // equipment, shown from the More list
      {Value("-1"), true, 0},
      {Value(-1), true, 0},
      {Value("42"), false, 0},  // not in the order: the first tab
      {Value("abc"), false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.initial.stringValue()) + std::to_string(c.initial.integerValue()));
    ui::Application::resetForTesting();
    BentharAppDelegate::resetProcessStateForTesting();
    defaults().setObject("InitialViewController", c.initial);
    auto delegate = makePhone();
    launch(delegate);
    auto tabBar = delegate->tabBarController();
    if (c.moreList) {
      EXPECT_EQ(tabBar->selectedViewController(), tabBar->moreNavigationController());
      EXPECT_EQ(tabBar->selectedIndex(), ui::NotFound);
    } else {
      EXPECT_EQ(tabBar->selectedIndex(), c.index);
      EXPECT_EQ(tabBar->selectedViewController(), delegate->applicationViewControllers()[c.index]);
    }
  }
}

TEST_F(ShellTabBarTest, SavingRecordsTheShownTabIncludingTheMoreList) {
  auto delegate = launchWithRecordingRoots();
  auto tabBar = delegate->tabBarController();
  auto& app = ui::Application::sharedApplication();
  auto saveAndRead = [&] {
    app.enterBackground();
    runUntilIdle();
    app.enterForeground();
    runUntilIdle();
    return defaults().stringForKey("InitialViewController").value_or("");
  };

  ASSERT_TRUE(tabBar->tapBarItem(2));
  EXPECT_EQ(saveAndRead(), "2");
  // A tab chosen from the More list: the More stack holds the list and that tab's root.
  ASSERT_TRUE(tabBar->tapBarItem(4));
  ASSERT_TRUE(tabBar->chooseFromMoreList(1));  // position 5: equipment
  EXPECT_EQ(saveAndRead(), "8");
  // The bare More list.
  tabBar->moreNavigationController()->popToRootViewControllerAnimated(false);
  EXPECT_EQ(saveAndRead(), "-1");
  ASSERT_TRUE(tabBar->tapBarItem(0));
  EXPECT_EQ(saveAndRead(), "0");
}

TEST_F(ShellTabBarTest, CustomisingStoresTheNewOrderAndTellsTheRootsMovedUnderMore) {
  auto delegate = launchWithRecordingRoots();
  auto tabBar = delegate->tabBarController();

  // Swapping two of the first four tells nobody but stores the order.
  tabBar->beginCustomizingTabBar();
  ASSERT_TRUE(tabBar->moveViewController(0, 3));
  tabBar->endCustomizing();
  EXPECT_TRUE(log_.take().empty());
  EXPECT_EQ(storedOrder(), (std::vector<std::string>{"3", "1", "2", "0", "7", "8", "9", "10", "4", "5", "11", "6"}));

  // Equipment (position 5) onto the bar, Buddies (position 1) under More.
  tabBar->beginCustomizingTabBar();
  ASSERT_TRUE(tabBar->moveViewController(5, 1));
  tabBar->endCustomizing();
  EXPECT_EQ(log_.take(), (std::vector<std::string>{"more Buddies"}));
  std::vector<std::string> expected = {"3", "8", "2", "0", "7", "1", "9", "10", "4", "5", "11", "6"};
  EXPECT_EQ(storedOrder(), expected);
  EXPECT_EQ(tabIds(*delegate), expected);
  for (size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(delegate->applicationManagedViewControllers()[i],
              delegate->rootControllerForTab(static_cast<BentharTab>(std::stoi(expected[i]))));

  // Ending without a change stores nothing.
  defaults().removeObjectForKey("ViewControllersOrder");
  tabBar->beginCustomizingTabBar();
  tabBar->endCustomizing();
  EXPECT_FALSE(defaults().hasPersistentValue("ViewControllersOrder"));

  // The next launch comes up in the new order.
  defaults().setObject("ViewControllersOrder", Value(strings(expected)));
  defaults().synchronize();
  ui::Application::resetForTesting();
  BentharAppDelegate::resetProcessStateForTesting();
  foundation::UserDefaults::resetStandard();
  auto relaunched = makePhone();
  launch(relaunched);
  EXPECT_EQ(tabIds(*relaunched), expected);
}

TEST_F(ShellTabBarTest, TheEquipmentBadgeFollowsTheEquipmentTabUnderMore) {
  auto delegate = launchWithRecordingRoots();
  auto tabBar = delegate->tabBarController();
  auto& moreItem = tabBar->moreNavigationController()->tabBarItem();
  auto& equipmentItem = delegate->equipmentNavController()->tabBarItem();
  capabilities::NotificationPermissions::shared().setAllowedTypes(capabilities::NotificationType::Badge);
  defaults().setInteger("EquipmentServiceDateAlertDaysBefore", 7);

  // Equipment starts under More (position 5): both badges show the count.
  dueEquipment_ = 3;
  delegate->updateApplicationAndTabBarBadge();
  EXPECT_EQ(ui::Application::sharedApplication().applicationIconBadgeNumber(), 3);
  EXPECT_EQ(equipmentItem->badgeValue(), std::optional<std::string>("3"));
  EXPECT_EQ(moreItem->badgeValue(), std::optional<std::string>("3"));

  // Customising clears the More badge; moving equipment onto the bar keeps it clear.
  tabBar->beginCustomizingTabBar();
  EXPECT_EQ(moreItem->badgeValue(), std::nullopt);
  ASSERT_TRUE(tabBar->moveViewController(5, 0));
  tabBar->endCustomizing();
  EXPECT_EQ(moreItem->badgeValue(), std::nullopt);
  delegate->updateApplicationAndTabBarBadge();
  EXPECT_EQ(moreItem->badgeValue(), std::nullopt);
  EXPECT_EQ(equipmentItem->badgeValue(), std::optional<std::string>("3"));

  // Back under More: the More tab shows the equipment badge again.
  tabBar->beginCustomizingTabBar();
  ASSERT_TRUE(tabBar->moveViewController(0, 7));
  tabBar->endCustomizing();
  EXPECT_EQ(moreItem->badgeValue(), std::optional<std::string>("3"));

  // Nothing due: no badge text anywhere.
  dueEquipment_ = 0;
  delegate->updateApplicationAndTabBarBadge();
  EXPECT_EQ(equipmentItem->badgeValue(), std::nullopt);
  EXPECT_EQ(moreItem->badgeValue(), std::nullopt);
}

TEST_F(ShellTabBarTest, BadgesAreCountedOnlyWithAReminderWindowAndShownOnlyWhenAllowed) {
  struct Case {
    int64_t window;
    unsigned allowed;
    int64_t counted;
    int64_t iconBadge;
    bool queried;
  };
  const Case cases[] = {
      {-1, capabilities::NotificationType::Badge, 4, 0, false},
      {0, capabilities::NotificationType::Badge, 4, 4, true},
      {30, capabilities::NotificationType::Alert, 4, 9, false},  // badges not allowed: icon unchanged
  };
  auto delegate = launchWithRecordingRoots();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.window);
    ui::Application::sharedApplication().setApplicationIconBadgeNumber(9);
    capabilities::NotificationPermissions::shared().setAllowedTypes(c.allowed);
    defaults().setInteger("EquipmentServiceDateAlertDaysBefore", c.window);
    dueEquipment_ = c.counted;
    delegate->updateApplicationAndTabBarBadge();
    EXPECT_EQ(ui::Application::sharedApplication().applicationIconBadgeNumber(), c.iconBadge);
    EXPECT_EQ(log_.take().size(), c.queried ? 2u : 0u);
  }
}

TEST_F(ShellTabBarTest, TheBarAndWrappingNavigationControllersTurnEveryWay) {
  BNTabBarController tabBar;
  BNNavigationController nav;
  for (auto o : {ui::InterfaceOrientation::Portrait, ui::InterfaceOrientation::PortraitUpsideDown,
                 ui::InterfaceOrientation::LandscapeLeft, ui::InterfaceOrientation::LandscapeRight})
    EXPECT_TRUE(tabBar.shouldAutorotateToInterfaceOrientation(o));
  EXPECT_TRUE(tabBar.shouldAutorotate());
  EXPECT_TRUE(nav.shouldAutorotate());
  EXPECT_EQ(tabBar.supportedInterfaceOrientations(), 30u);
  EXPECT_EQ(nav.supportedInterfaceOrientations(), 30u);
}

TEST_F(ShellTabBarTest, EveryTabShowsAGlyphOfItsOwn) {
  auto delegate = makePhone();
  launch(delegate);
  std::set<const graphics::Image*> seen;
  for (const auto& nav : delegate->applicationViewControllers()) {
    auto& item = *nav->tabBarItem();
    ASSERT_TRUE(item.image()) << item.title();
    EXPECT_LE(item.image()->size().width, 30) << item.title();
    EXPECT_LE(item.image()->size().height, 30) << item.title();
    EXPECT_TRUE(seen.insert(item.image().get()).second) << item.title() << " shares its glyph";
  }
}

TEST_F(ShellTabBarTest, FewerThanSixTabsShowNoMoreList) {
  BentharAppDelegate_iPhone delegate;
  EXPECT_EQ(delegate.moreTabBarItemIndex(), ui::NotFound);
  auto launched = makePhone();
  launch(launched);
  EXPECT_EQ(launched->moreTabBarItemIndex(), 4u);
}

}  // namespace
}  // namespace benthar::test
