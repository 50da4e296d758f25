#include "app/BentharAppDelegate_iPhone.h"

#include <algorithm>
#include <charconv>
#include <set>

#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/UserDefaults.h"
#include "Platform/ui/Device.h"
#include "equipment/EquipmentTabController.h"
#include "browsing/LocationsTabController.h"
#include "sync/BNSynchronizeTabControllerProtocol.h"
#include "sync/SyncController.h"
#include "trips/BNTripsController.h"

namespace {

constexpr const char* kOrderKey = "ViewControllersOrder";
constexpr const char* kInitialKey = "InitialViewController";
constexpr const char* kMoreListId = "-1";

// The tab ids in default display order ("11", the download tab, only with Bluetooth LE).
constexpr BentharTab kDefaultOrder[] = {
    BentharTab::Dives,    BentharTab::Buddies, BentharTab::Locations, BentharTab::Statistics,
    BentharTab::Personal, BentharTab::Equipment, BentharTab::Trips,   BentharTab::Shops,
    BentharTab::Settings, BentharTab::Sync,    BentharTab::Download,  BentharTab::About,
};

std::optional<int> parseTabId(const std::string& text) {
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// An entry of a stored order as its id text: strings as they are, integers in decimal.
std::optional<std::string> tabIdText(const foundation::Value& v) {
  if (v.isString()) return v.stringValue();
  if (v.isInteger()) return std::to_string(v.integerValue());
  return std::nullopt;
}

foundation::Array arrayOfStrings(const std::vector<std::string>& ids) {
  foundation::Array a;
  for (const auto& id : ids) a.emplace_back(id);
  return a;
}

template <class Hook>
void sendTo(ui::ViewController* vc, void (Hook::*hook)()) {
  sendHook(vc, hook);
}

}  // namespace

std::vector<std::string> BentharAppDelegate_iPhone::defaultTabOrder(bool bluetoothLowEnergySupported) {
  std::vector<std::string> order;
  for (BentharTab tab : kDefaultOrder) {
    if (tab == BentharTab::Download && !bluetoothLowEnergySupported) continue;
    order.push_back(std::to_string(static_cast<int>(tab)));
  }
  return order;
}

BentharAppDelegate_iPhone::TabOrder BentharAppDelegate_iPhone::reconcileTabOrder(
    const foundation::Array& saved, const std::vector<std::string>& defaultOrder) {
  TabOrder result;
  std::set<std::string> known(defaultOrder.begin(), defaultOrder.end());
  std::set<std::string> placed;
  for (const auto& entry : saved) {
    auto id = tabIdText(entry);
    if (!id || !known.count(*id) || !placed.insert(*id).second) continue;
    result.order.push_back(*id);
  }
  for (const auto& id : defaultOrder)
    if (placed.insert(id).second) result.order.push_back(id);
  result.changed = arrayOfStrings(result.order) != foundation::Value(saved);
  return result;
}

size_t BentharAppDelegate_iPhone::moreTabBarItemIndex() const {
  return applicationViewControllers_.size() < 6 ? ui::NotFound : 4;
}

bool BentharAppDelegate_iPhone::didFinishLaunchingWithOptions(ui::Application& app, const foundation::Dictionary& options) {
  bool result = BentharAppDelegate::didFinishLaunchingWithOptions(app, options);
  bool bluetoothLE = bluetoothLowEnergySupported();
  viewControllersDefaultOrder_ = defaultTabOrder(bluetoothLE);
  setupInitialUserDefaults();

  auto syncNav = syncNavController();
  if (!iCloudStorageSystemAvailable() && syncNav) {
    auto sync = std::make_shared<SyncController>("Sync");
    sync->setTitle(foundation::localized("Synchronize", "SyncController"));
    auto stack = syncNav->viewControllers();
    if (stack.empty()) {
      stack.push_back(sync);
    } else {
      stack.back() = sync;
    }
    syncNav->setViewControllers(stack);
    setTab(BentharTab::Sync, syncNav, sync);
  }

  if (auto locations = locationsTabController()) locations->setBaseNavigationController(locationsTabNavController().get());
  if (auto equipment = equipmentTabController()) equipment->setBaseNavigationController(equipmentNavController().get());
  if (auto trips = tripsController()) trips->setBaseNavigationController(tripsNavController().get());
  if (auto* sync = dynamic_cast<BNSynchronizeTabControllerProtocol*>(syncController().get()))
    sync->setBaseNavigationController(syncNavController().get());

  auto& defaults = foundation::UserDefaults::standard();
  foundation::Array saved = defaults.arrayForKey(kOrderKey).value_or(foundation::Array{});
  TabOrder reconciled = reconcileTabOrder(saved, viewControllersDefaultOrder_);
  if (reconciled.changed) defaults.setObject(kOrderKey, foundation::Value(arrayOfStrings(reconciled.order)));

  // Every id of the order is a known tab, once, so the arrays hold each tab once.
  applicationViewControllers_.clear();
  applicationManagedViewControllers_.clear();
  for (const auto& id : reconciled.order) {
    auto tab = static_cast<BentharTab>(*parseTabId(id));
    applicationViewControllers_.push_back(navigationControllerForTab(tab));
    applicationManagedViewControllers_.push_back(rootControllerForTab(tab));
  }

  auto tabBar = tabBarController();
  auto win = window();
  if (tabBar) tabBar->setViewControllers(applicationViewControllers_);
  if (win) {
    win->setBackgroundColor(ui::Color::blackColor());
    win->setFrame(ui::Screen::mainScreen().bounds());
    win->setRootViewController(tabBar);
    win->makeKeyAndVisible();
  }
  if (tabBar) selectStartTab(reconciled.order);

  viewControllersDefaultOrder_.clear();
  return result;
}

void BentharAppDelegate_iPhone::selectStartTab(const std::vector<std::string>& order) {
  auto tabBar = tabBarController();
  std::string value = foundation::UserDefaults::standard().stringForKey(kInitialKey).value_or("");
  if (parseTabId(value) == -1) {
    tabBar->setSelectedViewController(tabBar->moreNavigationController());
    return;
  }
  auto it = std::find(order.begin(), order.end(), value);
  size_t index = it == order.end() ? 0 : static_cast<size_t>(it - order.begin());
  if (index < applicationViewControllers_.size()) tabBar->setSelectedViewController(applicationViewControllers_[index]);
}

void BentharAppDelegate_iPhone::recordInitialViewController() {
  auto tabBar = tabBarController();
  if (!tabBar) return;
  auto& defaults = foundation::UserDefaults::standard();
  foundation::Array order = defaults.arrayForKey(kOrderKey).value_or(foundation::Array{});
  auto store = [&](size_t k) {
    if (k < order.size()) defaults.setObject(kInitialKey, order[k]);
  };

  size_t selected = tabBar->selectedIndex();
  if (selected < moreTabBarItemIndex()) {
    store(selected);
    return;
  }
  const auto& moreStack = tabBar->moreNavigationController()->viewControllers();
  if (moreStack.size() <= 1) {
    defaults.setString(kInitialKey, kMoreListId);
    return;
  }
  // The second controller is the root of the tab shown from the More list.
  const auto& roots = applicationManagedViewControllers_;
  auto it = std::find(roots.begin(), roots.end(), moreStack[1]);
  if (it != roots.end()) store(static_cast<size_t>(it - roots.begin()));
}

size_t BentharAppDelegate_iPhone::equipmentTabIndex() const {
  const auto& roots = applicationManagedViewControllers_;
  auto it = std::find(roots.begin(), roots.end(), rootControllerForTab(BentharTab::Equipment));
  return it == roots.end() ? ui::NotFound : static_cast<size_t>(it - roots.begin());
}

void BentharAppDelegate_iPhone::updateApplicationAndTabBarBadge() {
  BentharAppDelegate::updateApplicationAndTabBarBadge();
  int64_t n = ui::Application::sharedApplication().applicationIconBadgeNumber();
  std::optional<std::string> text;
  if (n >= 1) text = std::to_string(n);
  if (auto nav = equipmentNavController()) nav->tabBarItem()->setBadgeValue(text);
  size_t index = equipmentTabIndex();
  auto tabBar = tabBarController();
  if (tabBar && index != ui::NotFound && index >= moreTabBarItemIndex())
    tabBar->moreNavigationController()->tabBarItem()->setBadgeValue(text);
}

void BentharAppDelegate_iPhone::sendToRoots(std::initializer_list<BentharTab> tabs, void (*send)(ui::ViewController*)) {
  for (BentharTab tab : tabs) send(rootControllerForTab(tab).get());
}

void BentharAppDelegate_iPhone::databaseWillBeSynced() {
  // The personal, sync, download and about roots hold nothing of the logbook to let go.
  sendToRoots({BentharTab::Locations, BentharTab::Dives, BentharTab::Buddies, BentharTab::Statistics,
               BentharTab::Settings, BentharTab::Equipment, BentharTab::Trips, BentharTab::Shops},
              [](ui::ViewController* vc) {
                sendTo(vc, &BentharApplicationProtocol::PrepareToReloadData::prepareToReloadData);
              });
  BentharAppDelegate::databaseWillBeSynced();
}

void BentharAppDelegate_iPhone::databaseWasSynced() {
  BentharAppDelegate::databaseWasSynced();
  sendToRoots({BentharTab::Dives, BentharTab::Buddies, BentharTab::Locations, BentharTab::Statistics,
               BentharTab::Settings, BentharTab::Personal, BentharTab::Equipment, BentharTab::Trips,
               BentharTab::Shops},
              [](ui::ViewController* vc) { sendTo(vc, &BentharApplicationProtocol::ReloadData::reloadData); });
}

void BentharAppDelegate_iPhone::bentharDelegateSaveInitialState() {
  if (!activeSinceLastSaveOfInitialState()) return;
  recordInitialViewController();
  for (const auto& root : applicationManagedViewControllers_)
    sendTo(root.get(), &BentharApplicationProtocol::SaveCurrentState::saveCurrentState);
  BentharAppDelegate::bentharDelegateSaveInitialState();
}

void BentharAppDelegate_iPhone::bentharDelegateReduceMemoryUsage() {
  for (const auto& root : applicationManagedViewControllers_)
    sendTo(root.get(),
           &BentharApplicationProtocol::PrepareForBackgroundByReducingMemoryUsage::prepareForBackgroundByReducingMemoryUsage);
}
