#include "app/BNRootViewController.h"

#include <gtest/gtest.h>

#include <map>

#include "Platform/foundation/UserDefaults.h"
#include "Platform/ui/ImageNamed.h"
#include "Platform/ui/ScreenText.h"
#include "ShellTestSupport.h"
#include "browsing/CitiesController.h"
#include "browsing/CountriesController.h"
#include "browsing/DiveSitesController.h"
#include "locations/LocationsOverviewDetailViewController.h"
#include "dives/DiveByNumberController.h"
#include "download/BNDownloadTabController.h"
#include "personal/PersonalDetailViewController.h"
#include "shell/BNDetailNavigationController.h"
#include "shell/BNDetailViewController.h"
#include "app/BentharAppDelegate_iPad.h"
#include "app/SettingsController.h"
#include "statistics/StatisticsController.h"
#include "sync/BNSynchronizeTabController.h"
#include "sync/SyncController.h"
#include "trips/BNTripsController.h"

namespace benthar::test {
namespace {

using ui::IndexPath;
using ui::InterfaceOrientation;
using foundation::Value;

class RootListTest : public ShellTest {
protected:
  void SetUp() override {
    ShellTest::SetUp();
    ui::Device::currentDevice().setUserInterfaceIdiom(ui::UserInterfaceIdiom::Pad);
  }
  // Launches the iPad's main interface held in `orientation`.
  void launchPad(InterfaceOrientation orientation = InterfaceOrientation::LandscapeLeft) {
    ui::Device::currentDevice().setOrientation(orientation);
    ui::setInterfaceOrientation(orientation);
    delegate = std::make_shared<BentharAppDelegate_iPad>();
    BentharMainInterface::connectPad(*delegate);
    launch(delegate);
    root = delegate->rootViewController();
    ASSERT_TRUE(root);
  }
  // The process ends and starts again with the same stored defaults.
  void relaunch(InterfaceOrientation orientation = InterfaceOrientation::LandscapeLeft) {
    root.reset();
    delegate.reset();
    ui::Application::resetForTesting();
    BentharAppDelegate::resetProcessStateForTesting();
    ui::Device::currentDevice().setUserInterfaceIdiom(ui::UserInterfaceIdiom::Pad);
    launchPad(orientation);
  }
  ui::NavigationController& master() { return *root->navigationController(); }
  std::vector<std::string> rowTitles() {
    std::vector<std::string> titles;
    auto& table = *root->tableView();
    for (int s = 0; s < table.numberOfSections(); ++s)
      for (int r = 0; r < table.numberOfRowsInSection(s); ++r)
        titles.push_back(root->cellForRowAtIndexPath(table, IndexPath{s, r})->textLabel()->text());
    return titles;
  }
  static void remember(const char* name) { foundation::UserDefaults::standard().setObject(BNRootViewController::kInitialItemKey, Value(name)); }
  // The toolbar of the pane on the detail side.
  std::shared_ptr<ui::Toolbar> paneToolbar() {
    auto* pane = dynamic_cast<BNDetailViewController*>(root->detailViewController().get());
    return pane ? pane->toolbar() : nullptr;
  }
  std::shared_ptr<ui::CountBadgeTableViewCell> cellAt(IndexPath p) {
    return std::dynamic_pointer_cast<ui::CountBadgeTableViewCell>(root->cellForRowAtIndexPath(*root->tableView(), p));
  }

  std::shared_ptr<BentharAppDelegate_iPad> delegate;
  std::shared_ptr<BNRootViewController> root;
};

TEST_F(RootListTest, SectionsWithAndWithoutBluetoothLE) {
  const std::vector<std::string> common = {"Dives",      "Buddies", "Locations", "Dive Sites", "Cities/Islands", "Countries/Regions",
                                           "Equipment",  "Statistics", "Personal",  "Trips",      "Shops"};
  struct Case {
    bluetooth::ManagerState radio;
    bool downloads;
  } cases[] = {{bluetooth::ManagerState::PoweredOn, true},
               {bluetooth::ManagerState::PoweredOff, true},
               {bluetooth::ManagerState::Unsupported, false}};
  for (const auto& c : cases) {
    setRadio(c.radio);
    relaunch();
    auto expected = common;
    if (c.downloads) expected.push_back("Downloads");
    EXPECT_EQ(root->tableView()->numberOfSections(), c.downloads ? 9 : 8) << static_cast<int>(c.radio);
    EXPECT_EQ(rowTitles(), expected) << static_cast<int>(c.radio);
  }
  // Every row opens something; the location lists sit indented under Locations.
  EXPECT_EQ(cellAt({2, 1})->indentationLevel(), 8);
  EXPECT_EQ(cellAt({2, 0})->indentationLevel(), 0);
  EXPECT_EQ(cellAt({7, 0})->accessoryType(), ui::TableViewCellAccessoryType::DisclosureIndicator);
}

TEST_F(RootListTest, FirstLaunchPushesTheDivesListWithoutAnimation) {
  ui::View::clearRecordedAnimations();
  launchPad();
  ASSERT_EQ(master().viewControllers().size(), 2u);
  EXPECT_TRUE(std::dynamic_pointer_cast<DiveByNumberController>(master().topViewController()));
  EXPECT_EQ(root->currentlySelectedViewController(), master().topViewController());
  EXPECT_EQ(root->tableView()->indexPathForSelectedRow(), (IndexPath{0, 0}));
  for (const auto& a : ui::View::recordedAnimations()) EXPECT_NE(a.kind, "push");
  // The list carries the root list's toolbar.
  EXPECT_EQ(master().topViewController()->toolbarItems(), root->toolbarItems());
  EXPECT_FALSE(master().isToolbarHidden());
}

TEST_F(RootListTest, RememberedAreaOpensAtLaunch) {
  struct Case {
    std::optional<const char*> stored;
    bluetooth::ManagerState radio;
    IndexPath row;
    bool pane;
  } cases[] = {
      {"Locations", bluetooth::ManagerState::PoweredOn, {2, 0}, true},
      {"Personal", bluetooth::ManagerState::PoweredOn, {5, 0}, true},
      {"DiveSites", bluetooth::ManagerState::PoweredOn, {2, 1}, false},
      {"Statistics", bluetooth::ManagerState::PoweredOn, {4, 0}, false},
      {"Shops", bluetooth::ManagerState::PoweredOn, {7, 0}, false},
      {"Downloads", bluetooth::ManagerState::PoweredOn, {8, 0}, false},
      // Without Bluetooth LE there is no downloads row: the dives open instead.
      {"Downloads", bluetooth::ManagerState::Unsupported, {0, 0}, false},
      {"None", bluetooth::ManagerState::PoweredOn, {0, 0}, false},
      {"Somewhere", bluetooth::ManagerState::PoweredOn, {0, 0}, false},
      {"", bluetooth::ManagerState::PoweredOn, {0, 0}, false},
      {std::nullopt, bluetooth::ManagerState::PoweredOn, {0, 0}, false},
  };
  for (const auto& c : cases) {
    std::string label = c.stored ? *c.stored : "(missing)";
    if (c.stored) remember(*c.stored);
    else foundation::UserDefaults::standard().removeObjectForKey(BNRootViewController::kInitialItemKey);
    setRadio(c.radio);
    relaunch();
    EXPECT_EQ(root->currentlySelectedItem(), c.row) << label;
    EXPECT_EQ(root->tableView()->indexPathForSelectedRow(), c.row) << label;
    EXPECT_EQ(master().viewControllers().size(), c.pane ? 1u : 2u) << label;
    EXPECT_EQ(root->currentlySelectedViewController() == nullptr, c.pane) << label;
  }
}

TEST_F(RootListTest, EachAreaOpensItsListOrPane) {
  launchPad();
  master().popToRootViewControllerAnimated(false);
  auto tap = [&](IndexPath p) { ASSERT_TRUE(root->tableView()->tapRow(p)); };

  tap({2, 0});
  auto overview = std::dynamic_pointer_cast<LocationsOverviewDetailViewController>(root->detailViewController());
  ASSERT_TRUE(overview);
  EXPECT_EQ(overview->rootViewController(), root.get());
  EXPECT_EQ(overview->reloadCount(), 1);
  EXPECT_EQ(delegate->splitViewController()->detailViewController(), overview);
  // The chosen pane row again does nothing.
  tap({2, 0});
  EXPECT_EQ(root->detailViewController(), overview);
  EXPECT_EQ(overview->reloadCount(), 1);

  tap({5, 0});
  auto personal = std::dynamic_pointer_cast<PersonalDetailViewController>(root->detailViewController());
  ASSERT_TRUE(personal);
  EXPECT_EQ(personal->reloadCount(), 1);

  tap({6, 0});
  auto trips = std::dynamic_pointer_cast<BNTripsController>(master().topViewController());
  ASSERT_TRUE(trips);
  EXPECT_EQ(trips->rootViewController(), root.get());
  // Back on the root list, the same row brings back the same list.
  master().popViewControllerAnimated(false);
  tap({6, 0});
  EXPECT_EQ(master().topViewController(), trips);

  // The download list is made once and kept.
  master().popViewControllerAnimated(false);
  tap({8, 0});
  auto downloads = root->downloadTabController();
  ASSERT_TRUE(downloads);
  EXPECT_EQ(master().topViewController(), downloads);
  master().popViewControllerAnimated(false);
  tap({3, 0});
  master().popViewControllerAnimated(false);
  tap({8, 0});
  EXPECT_EQ(master().topViewController(), downloads);
}

TEST_F(RootListTest, ChosenAreaIsRememberedForTheNextLaunch) {
  launchPad();
  master().popToRootViewControllerAnimated(false);
  root->tableView()->tapRow({2, 2});
  root->saveCurrentState();
  EXPECT_EQ(foundation::UserDefaults::standard().stringForKey(BNRootViewController::kInitialItemKey), "Cities");
  relaunch();
  EXPECT_TRUE(std::dynamic_pointer_cast<CitiesController>(master().topViewController()));
  EXPECT_EQ(root->currentlySelectedItem(), (IndexPath{2, 2}));
}

TEST_F(RootListTest, RowsOutsideTheTableAreRememberedAsNone) {
  launchPad();
  struct Case {
    std::optional<IndexPath> row;
    const char* stored;
  } cases[] = {{IndexPath{0, 0}, "DivesByNumber"}, {IndexPath{2, 3}, "Countries"}, {IndexPath{8, 0}, "Downloads"},
               {IndexPath{0, 1}, "None"},          {IndexPath{2, 4}, "None"},      {IndexPath{9, 0}, "None"},
               {std::nullopt, "DivesByNumber"}};
  for (const auto& c : cases) {
    root->writeDefaultsInitialItem(c.row);
    EXPECT_EQ(foundation::UserDefaults::standard().stringForKey(BNRootViewController::kInitialItemKey), c.stored);
  }
}

TEST_F(RootListTest, RotationHidesAndShowsTheMasterBehindTheBarButton) {
  launchPad(InterfaceOrientation::Portrait);
  // In portrait with the Dives list pushed, the pane's first toolbar item is the list's button.
  auto button = root->rootBarButtonItem();
  ASSERT_TRUE(button);
  EXPECT_EQ(button->title(), "Dives");
  ASSERT_TRUE(paneToolbar());
  ASSERT_FALSE(paneToolbar()->items().empty());
  EXPECT_EQ(paneToolbar()->items().front(), button);
  EXPECT_EQ(root->statusLabel()->textColor(), ui::Color::whiteColor());

  // The button shows the master in the popover; back on the root list it reads "Contents".
  ASSERT_TRUE(button->tap());
  ASSERT_TRUE(root->popoverController());
  EXPECT_TRUE(root->popoverController()->isPopoverVisible());
  master().popViewControllerAnimated(false);
  EXPECT_EQ(button->title(), "Contents");
  // A list without a title.
  master().pushViewController(std::make_shared<ui::ViewController>(), false);
  EXPECT_EQ(button->title(), "--Fix--");
  master().popViewControllerAnimated(false);

  // Choosing a pane closes the popover and hands the button to the new pane.
  auto oldToolbar = paneToolbar();
  root->tableView()->tapRow({5, 0});
  EXPECT_FALSE(root->popoverController()->isPopoverVisible());
  EXPECT_TRUE(oldToolbar->items().empty());
  EXPECT_EQ(paneToolbar()->items().front(), button);

  // Landscape: the master is beside the pane, the button goes away.
  ASSERT_TRUE(ui::Application::sharedApplication().rotateTo(InterfaceOrientation::LandscapeLeft));
  EXPECT_FALSE(root->rootBarButtonItem());
  EXPECT_FALSE(root->popoverController());
  {
    // The pane keeps its own buttons; the master's is gone.
    auto items = paneToolbar()->items();
    EXPECT_EQ(std::find(items.begin(), items.end(), button), items.end());
  }
  EXPECT_TRUE(delegate->splitViewController()->isMasterShown());
  EXPECT_TRUE(root->isVisible());
  EXPECT_EQ(root->statusLabel()->textColor(), ui::Color::darkGrayColor());

  ASSERT_TRUE(ui::Application::sharedApplication().rotateTo(InterfaceOrientation::Portrait));
  ASSERT_TRUE(root->rootBarButtonItem());
  EXPECT_EQ(root->rootBarButtonItem()->title(), "Contents");
  EXPECT_EQ(paneToolbar()->items().front(), root->rootBarButtonItem());
}

TEST_F(RootListTest, DetailNavigationPaneTakesTheButtonOnItsTopScreenAfterADelay) {
  launchPad(InterfaceOrientation::Portrait);
  // The dive list's deferred load shows its own pane first.
  advance(0.05);
  auto top = std::make_shared<ui::ViewController>();
  auto pane = std::make_shared<BNDetailNavigationController>(top);
  root->displayDetailViewController(pane, true);
  EXPECT_FALSE(top->navigationItem()->leftBarButtonItem());
  advance(BNDetailNavigationController::kAddButtonDelay);
  EXPECT_EQ(top->navigationItem()->leftBarButtonItem(), root->rootBarButtonItem());
  ASSERT_TRUE(ui::Application::sharedApplication().rotateTo(InterfaceOrientation::LandscapeRight));
  EXPECT_FALSE(top->navigationItem()->leftBarButtonItem());
}

TEST_F(RootListTest, EquipmentDueShowsInTheStatusAndTheBadge) {
  launchPad();
  struct Case {
    int64_t due;
    const char* status;
    std::optional<std::string> badge;
  } cases[] = {{0, "", std::nullopt}, {3, "Equipment Service: 3", "3"}, {12, "Equipment Service: 12", "12"}, {0, "", std::nullopt}};
  for (const auto& c : cases) {
    ui::Application::sharedApplication().setApplicationIconBadgeNumber(c.due);
    root->updateEquipmentServiceBadges(c.due);
    EXPECT_EQ(root->statusLabel()->text(), c.status);
    EXPECT_EQ(root->equipmentCellBadgeString(), c.badge);
    auto cell = cellAt({3, 0});
    EXPECT_EQ(cell->badgeString(), c.badge);
    if (c.badge) {
      EXPECT_EQ(cell->badgeColor(), BNRootViewController::kEquipmentBadgeColor);
    }
    EXPECT_FALSE(cellAt({4, 0})->badgeString());
  }
  // The status reads as text between the toolbar's buttons.
  ui::Application::sharedApplication().setApplicationIconBadgeNumber(3);
  root->updateEquipmentServiceBadges(3);
  std::string screen = ui::screenText(*delegate->window());
  EXPECT_NE(screen.find("Toolbar: [Sync] Equipment Service: 3 [Settings]"), std::string::npos) << screen;
}

TEST_F(RootListTest, TheDelegatesBadgeCountReachesTheRootList) {
  launchPad();
  delegate->setDataServices(recordingServices());
  capabilities::NotificationPermissions::shared().setAllowedTypes(capabilities::NotificationType::Badge);
  foundation::UserDefaults::standard().setInteger("EquipmentServiceDateAlertDaysBefore", 7);
  dueEquipment_ = 2;
  delegate->updateApplicationAndTabBarBadge();
  EXPECT_EQ(ui::Application::sharedApplication().applicationIconBadgeNumber(), 2);
  EXPECT_EQ(root->statusLabel()->text(), "Equipment Service: 2");
  EXPECT_EQ(cellAt({3, 0})->badgeString(), std::optional<std::string>("2"));

  // Nothing due any more: the status and the row's badge clear.
  dueEquipment_ = 0;
  delegate->updateApplicationAndTabBarBadge();
  EXPECT_EQ(ui::Application::sharedApplication().applicationIconBadgeNumber(), 0);
  EXPECT_EQ(root->statusLabel()->text(), "");
  EXPECT_EQ(cellAt({3, 0})->badgeString(), std::nullopt);
}

TEST_F(RootListTest, AreaRowsAndToolbarButtonsShowTheirGlyphsFromTheBundle) {
  launchPad();
  const std::map<std::pair<int, int>, std::string> glyphs = {
      {{0, 0}, "byNumber_gray"}, {{1, 0}, "buddies_outline"}, {{2, 0}, "globe_outline"},  {{3, 0}, "equipment_gray"},
      {{4, 0}, "stats_gray"},    {{5, 0}, "personal_gray"},   {{6, 0}, "trips_gray"},     {{7, 0}, "shop_gray"},
      {{8, 0}, "download_gray"}};
  auto& table = *root->tableView();
  for (int s = 0; s < table.numberOfSections(); ++s)
    for (int r = 0; r < table.numberOfRowsInSection(s); ++r) {
      auto image = cellAt({s, r})->imageView()->image();
      auto glyph = glyphs.find({s, r});
      if (glyph == glyphs.end()) {
        EXPECT_FALSE(image) << s << "." << r;  // the location lists under Locations go without
        continue;
      }
      ASSERT_TRUE(image) << glyph->second;
      EXPECT_EQ(ui::nameOfImage(*image), glyph->second);
      EXPECT_LE(image->size().width, 30) << glyph->second;
      EXPECT_EQ(image->scale(), 2) << glyph->second;
    }

  // Sync, the status and Settings share the master's toolbar: the buttons are glyphs, not
  // their names, and all three fit the master's width with the bar's margins.
  double used = 16;
  for (const auto& item : root->toolbarItems()) {
    if (item->systemItem() == ui::BarButtonSystemItem::FlexibleSpace) continue;
    if (auto& view = item->customView()) {
      used += view->frame().width();
      continue;
    }
    ASSERT_TRUE(item->image()) << item->displayTitle();
    EXPECT_TRUE(item->title().empty());
    used += item->image()->size().width + 16;
  }
  EXPECT_LE(used, master().view()->bounds().width());
}

TEST_F(RootListTest, SettingsAndSyncOpenAsFormSheets) {
  launchPad();
  auto tapToolbar = [&](const std::string& name) {
    for (const auto& item : root->toolbarItems())
      if (item->displayTitle() == name) return item->tap();
    return false;
  };
  ASSERT_TRUE(tapToolbar("Settings"));
  auto sheet = std::dynamic_pointer_cast<ui::NavigationController>(delegate->splitViewController()->presentedViewController());
  ASSERT_TRUE(sheet);
  EXPECT_EQ(sheet->modalPresentationStyle(), ui::ModalPresentationStyle::FormSheet);
  auto settings = root->settingsController();
  ASSERT_TRUE(settings);
  EXPECT_EQ(sheet->topViewController(), settings);
  settings->donePressed();
  EXPECT_FALSE(delegate->splitViewController()->presentedViewController());
  EXPECT_FALSE(root->settingsController());

  struct Case {
    bool cloud;
    bool wifiScreen;
  } cases[] = {{true, false}, {false, true}};
  for (const auto& c : cases) {
    capabilities::Capabilities caps;
    caps.ubiquityIdentityToken = c.cloud;
    capabilities::Capabilities::setForTesting(caps);
    BentharAppDelegate::resetProcessStateForTesting();
    ASSERT_TRUE(tapToolbar("Sync"));
    auto screen = root->syncController();
    ASSERT_TRUE(screen);
    // The Wi-Fi screen names itself once its view is loaded for the sheet.
    EXPECT_EQ(screen->title(), c.wifiScreen ? "Wi-Fi Sync" : "Synchronize");
    EXPECT_EQ(std::dynamic_pointer_cast<SyncController>(screen) != nullptr, c.wifiScreen);
    EXPECT_EQ(std::dynamic_pointer_cast<BNSynchronizeTabController>(screen) != nullptr, !c.wifiScreen);
    auto* done = dynamic_cast<BNSynchronizeTabControllerProtocol*>(screen.get());
    ASSERT_TRUE(done && done->doneAction());
    done->doneAction()(*screen);
    EXPECT_FALSE(delegate->splitViewController()->presentedViewController());
    EXPECT_FALSE(root->syncController());
  }
}

TEST_F(RootListTest, HandOverForgetsRememberedSelectionsAndReloadsWhatIsShown) {
  launchPad();
  auto& defaults = foundation::UserDefaults::standard();
  defaults.setInteger("DiveByNumberInitialDive", 42);
  defaults.setInteger("DiveSitesControllerInitialItem", 7);
  defaults.setObject("CitiesControllerLastVisibleIndexPath", Value("3"));
  root->reloadData();
  EXPECT_EQ(defaults.integerForKey("DiveByNumberInitialDive"), -1);
  EXPECT_EQ(defaults.integerForKey("DiveSitesControllerInitialItem"), -1);
  EXPECT_FALSE(defaults.objectForKey("CitiesControllerLastVisibleIndexPath"));
  // The list already shown stays.
  EXPECT_TRUE(std::dynamic_pointer_cast<DiveByNumberController>(master().topViewController()));

  // The delegate's hand-over reaches the root list.
  defaults.setInteger("DiveByNumberInitialDive", 42);
  delegate->setDataServices(recordingServices());
  delegate->databaseWillBeSynced();
  delegate->databaseWasSynced();
  EXPECT_EQ(defaults.integerForKey("DiveByNumberInitialDive"), -1);
}

}  // namespace
}  // namespace benthar::test
