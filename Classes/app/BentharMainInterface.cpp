#include "app/BentharMainInterface.h"

#include "Platform/foundation/Bundle.h"
#include "Platform/ui/Application.h"
#include "Platform/ui/ImageNamed.h"
#include "Platform/ui/Window.h"
#include "buddies/BNExistingShopPicker.h"
#include "buddies/ExistingBuddyPicker.h"
#include "dives/DiveByNumberController.h"
#include "download/BNDownloadTabController.h"
#include "equipment/EquipmentTabController.h"
#include "browsing/LocationsTabController.h"
#include "personal/PersonalController.h"
#include "shell/AboutViewController.h"
#include "shell/BNDetailViewController.h"
#include "app/BNRootViewController.h"
#include "shell/BNTabBarController.h"
#include "app/BentharAppDelegate_iPad.h"
#include "app/BentharAppDelegate_iPhone.h"
#include "app/SettingsController.h"
#include "statistics/StatisticsController.h"
#include "sync/BNSynchronizeTabController.h"
#include "trips/BNTripsController.h"

namespace {

struct TabSpec {
  BentharTab tab;
  const char* title;
  const char* table;
  const char* image;
  std::shared_ptr<ui::ViewController> (*makeRoot)();
};

template <class T>
std::shared_ptr<ui::ViewController> make() {
  return std::make_shared<T>();
}

const TabSpec kPhoneTabs[] = {
    {BentharTab::Dives, "Dives", "", "byNumber_gray.png", make<DiveByNumberController>},
    {BentharTab::Buddies, "Buddies", "", "buddies_outline", make<ExistingBuddyPicker>},
    {BentharTab::Locations, "Locations", "", "globe_outline", make<LocationsTabController>},
    {BentharTab::Statistics, "Statistics", "", "stats_gray.png", make<StatisticsController>},
    {BentharTab::Settings, "Settings", "", "settings_gray.png", make<SettingsController>},
    {BentharTab::Sync, "Sync", "", "sync_gray.png", make<BNSynchronizeTabController>},
    {BentharTab::About, "About", "", "about_gray.png", make<AboutViewController>},
    {BentharTab::Personal, "Personal", "Personal", "personal_gray.png", make<PersonalController>},
    {BentharTab::Equipment, "Equipment", "", "equipment_gray.png", make<EquipmentTabController>},
    {BentharTab::Trips, "Trips", "OperatorAndTrip", "trips_gray.png", make<BNTripsController>},
    {BentharTab::Shops, "Shops", "OperatorAndTrip", "shop_gray.png", make<BNExistingShopPicker>},
    {BentharTab::Download, "Downloads", "DownloadAndImport", "download_gray.png", make<BNDownloadTabController>},
};

}  // namespace

void BentharMainInterface::connectPhone(BentharAppDelegate_iPhone& delegate) {
  delegate.setWindow(std::make_shared<ui::Window>());
  auto tabBar = std::make_shared<BNTabBarController>();
  tabBar->setDelegate(&delegate);
  delegate.setTabBarController(tabBar);
  for (const auto& spec : kPhoneTabs) {
    auto root = spec.makeRoot();
    auto nav = std::make_shared<ui::NavigationController>(root);
    nav->setTabBarItem(std::make_shared<ui::TabBarItem>(foundation::localized(spec.title, spec.table),
                                                        ui::imageNamed(spec.image),
                                                        static_cast<int>(spec.tab)));
    delegate.setTab(spec.tab, nav, root);
  }
}

void BentharMainInterface::connectPad(BentharAppDelegate_iPad& delegate) {
  delegate.setWindow(std::make_shared<ui::Window>());
  auto rootList = std::make_shared<BNRootViewController>();
  auto master = std::make_shared<ui::NavigationController>(rootList);
  // An empty pane until the root list shows its first.
  auto detail = std::make_shared<BNDetailViewController>();
  auto split = std::make_shared<ui::SplitViewController>();
  split->setViewControllers({master, detail});
  split->setDelegate(rootList.get());
  rootList->setDetailViewController(detail);
  delegate.setSplitViewController(split);
  delegate.setRootViewController(rootList);
}

std::shared_ptr<BentharAppDelegate> BentharMainInterface::load(ui::UserInterfaceIdiom idiom) {
  if (idiom == ui::UserInterfaceIdiom::Pad) {
    auto delegate = std::make_shared<BentharAppDelegate_iPad>();
    connectPad(*delegate);
    return delegate;
  }
  auto delegate = std::make_shared<BentharAppDelegate_iPhone>();
  connectPhone(*delegate);
  return delegate;
}

bool BentharApplicationMain(ui::UserInterfaceIdiom idiom) {
  ui::Device::currentDevice().setUserInterfaceIdiom(idiom);
  auto& app = ui::Application::sharedApplication();
  app.setDelegate(BentharMainInterface::load(idiom));
  return app.launch();
}
