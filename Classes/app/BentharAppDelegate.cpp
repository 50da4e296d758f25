#include "app/BentharAppDelegate.h"

#include <algorithm>

#include "Platform/bluetooth/CentralManager.h"
#include "Platform/capabilities/Capabilities.h"
#include "Platform/cloud/KeyValueStore.h"
#include "Platform/cloud/UbiquityIdentity.h"
#include "Platform/dispatch/Queue.h"
#include "Platform/dispatch/RunLoop.h"
#include "Platform/foundation/FileManager.h"
#include "Platform/foundation/Locale.h"
#include "Platform/foundation/Log.h"
#include "Platform/foundation/PropertyList.h"
#include "Platform/foundation/UserDefaults.h"
#include "Platform/contacts/AddressBook.h"
#include "buddies/BNExistingShopPicker.h"
#include "buddies/ExistingBuddyPicker.h"
#include "dives/DiveByNumberController.h"
#include "download/BNDownloadTabController.h"
#include "equipment/BNNotificationPermissionHandler.h"
#include "equipment/EquipmentTabController.h"
#include "equipment/PushNotificationOperationQueue.h"
#include "equipment/PushServiceAvailabilityMonitor.h"
#include "equipment/PushServiceConfiguration.h"
#include "browsing/LocationsTabController.h"
#include "personal/PersonalController.h"
#include "shell/AboutViewController.h"
#include "app/SettingsController.h"
#include "statistics/StatisticsController.h"
#include "sync/BNiCloudSyncController.h"
#include "sync/CloudStorageManager.h"
#include "sync/SyncFileStore.h"
#include "tanks/MixPicker.h"
#include "trips/BNTripsController.h"

namespace {

constexpr const char* kMixItemsKey = "MixItems";

// One answer per capability for the life of the process (nothing: not asked yet).
struct CapabilityCaches {
  std::optional<bool> maps, mail, push, local, keyValueStore, iCloudStorage;
};
CapabilityCaches& capabilityCaches() {
  static CapabilityCaches caches;
  return caches;
}

bool cached(std::optional<bool>& cache, bool (*test)(const capabilities::Capabilities&)) {
  if (!cache) cache = test(capabilities::Capabilities::current());
  return *cache;
}

// The Bluetooth LE check: the manager made before launch finishes, read once.
struct BluetoothCheck {
  std::shared_ptr<bluetooth::CentralManager> manager;
  bool checked = false;
  bool unsupported = false;
};
BluetoothCheck& bluetoothCheck() {
  static BluetoothCheck check;
  return check;
}

}  // namespace

BentharAppDelegate::BentharAppDelegate() : dataServices_(BentharDataServices::logbook()) {
  // The address book service sits below the delegate; it reloads the buddy data through the
  // shared application's delegate of the moment.
  SharedAddressBook::setBuddyDataReload([] {
    auto* delegate = sharedDelegate();
    if (!delegate || !delegate->dataServices().reloadBuddyData) return false;
    delegate->dataServices().reloadBuddyData();
    return true;
  });
}

BentharAppDelegate::~BentharAppDelegate() {
  stopPushWork();
  if (pushNotificationOperationQueue_) pushNotificationOperationQueue_->invalidate();
  if (tabBarController_ && tabBarController_->delegate() == this) tabBarController_->setDelegate(nullptr);
  dispatch::RunLoop::main().cancelPreviousPerformRequests(this);
}

BentharAppDelegate* BentharAppDelegate::sharedDelegate() {
  return dynamic_cast<BentharAppDelegate*>(ui::Application::sharedApplication().delegate());
}

void BentharAppDelegate::resetProcessStateForTesting() {
  capabilityCaches() = CapabilityCaches{};
  bluetoothCheck() = BluetoothCheck{};
  SharedAddressBook::resetForTesting();
  resetReminderProcessState();
}

// --- Outlets -----------------------------------------------------------------------------------

void BentharAppDelegate::setTabBarController(std::shared_ptr<ui::TabBarController> t) {
  if (tabBarController_ && tabBarController_->delegate() == this) tabBarController_->setDelegate(nullptr);
  tabBarController_ = std::move(t);
}

const std::shared_ptr<ui::NavigationController>& BentharAppDelegate::navigationControllerForTab(BentharTab tab) const {
  return tabs_.at(static_cast<size_t>(tab)).nav;
}

const std::shared_ptr<ui::ViewController>& BentharAppDelegate::rootControllerForTab(BentharTab tab) const {
  return tabs_.at(static_cast<size_t>(tab)).root;
}

void BentharAppDelegate::setTab(BentharTab tab, std::shared_ptr<ui::NavigationController> nav,
                                std::shared_ptr<ui::ViewController> root) {
  tabs_.at(static_cast<size_t>(tab)) = Tab{std::move(nav), std::move(root)};
}

#define BENTHAR_TYPED_ROOT(Type, accessor, tab) \
  std::shared_ptr<Type> BentharAppDelegate::accessor() const { \
    return std::dynamic_pointer_cast<Type>(rootControllerForTab(BentharTab::tab)); \
  }
BENTHAR_TYPED_ROOT(DiveByNumberController, diveByNumberController, Dives)
BENTHAR_TYPED_ROOT(ExistingBuddyPicker, existingBuddyPicker, Buddies)
BENTHAR_TYPED_ROOT(LocationsTabController, locationsTabController, Locations)
BENTHAR_TYPED_ROOT(StatisticsController, statisticsController, Statistics)
BENTHAR_TYPED_ROOT(SettingsController, settingsController, Settings)
BENTHAR_TYPED_ROOT(AboutViewController, aboutViewController, About)
BENTHAR_TYPED_ROOT(PersonalController, personalController, Personal)
BENTHAR_TYPED_ROOT(EquipmentTabController, equipmentTabController, Equipment)
BENTHAR_TYPED_ROOT(BNTripsController, tripsController, Trips)
BENTHAR_TYPED_ROOT(BNExistingShopPicker, shopsController, Shops)
BENTHAR_TYPED_ROOT(BNDownloadTabController, downloadController, Download)
#undef BENTHAR_TYPED_ROOT

// --- Capability tests --------------------------------------------------------------------------

bool BentharAppDelegate::inAppMapViewAvailable() const {
  return cached(capabilityCaches().maps, [](const capabilities::Capabilities& c) { return c.mapViews; });
}
bool BentharAppDelegate::inAppEmailAvailable() const {
  return cached(capabilityCaches().mail, [](const capabilities::Capabilities& c) { return c.mailComposer; });
}
bool BentharAppDelegate::pushNotificationsAvailable() const {
  return cached(capabilityCaches().push,
                [](const capabilities::Capabilities& c) { return c.remoteNotificationRegistration; });
}
bool BentharAppDelegate::localNotificationsAvailable() const {
  return cached(capabilityCaches().local, [](const capabilities::Capabilities& c) { return c.localNotifications; });
}
bool BentharAppDelegate::ubiquitousKeyValueStoreAvailable() const {
  return cached(capabilityCaches().keyValueStore,
                [](const capabilities::Capabilities& c) { return c.ubiquitousKeyValueStore; });
}
bool BentharAppDelegate::iCloudStorageSystemAvailable() const {
  return cached(capabilityCaches().iCloudStorage,
                [](const capabilities::Capabilities& c) { return c.ubiquityIdentityToken; });
}

bool BentharAppDelegate::bluetoothLowEnergySupported() const {
  auto& check = bluetoothCheck();
  if (!check.checked) {
    check.checked = true;
    // A manager that has not settled yet (unknown, resetting) counts as supported.
    if (check.manager && check.manager->state() == bluetooth::ManagerState::Unsupported) check.unsupported = true;
    check.manager.reset();
  }
  return !check.unsupported;
}

// --- Settings ----------------------------------------------------------------------------------

foundation::Dictionary BentharAppDelegate::initialUserDefaults() const {
  foundation::Array order;
  for (const auto& id : viewControllersDefaultOrder_) order.emplace_back(id);

  bool pushServerInKnownState = true;
  if (pushNotificationsAvailable() && !capabilities::Capabilities::current().userNotificationSettings &&
      capabilities::NotificationPermissions::shared().enabledRemoteNotificationTypes() != 0)
    pushServerInKnownState = false;

  foundation::Dictionary defaults{
      {"PairedSyncClients", foundation::Array{}},
      {"MetricSystem?", foundation::Locale::current().usesMetricSystem()},
      {"CoordinateFormat", 0},
      {"TotalDiveTimeFormat", 0},
      {"CoordinateEntryMode", 0},
      {"InformedAboutBuddySync?", false},
      {"e-mailTo", ""},
      {"e-mailCC", ""},
      {"e-mailSubject", ""},
      {"ViewControllersOrder", std::move(order)},
      {"InitialViewController", "0"},
      {"DiveByNumberInitialDive", -1},
      {"DiveByNumberLastVisibleDive", -1},
      {"EquipmentServiceDateAlertDaysBefore", -1},
      {"MapDisplayMode", 2},
      {"PushServerInKnownState?", pushServerInKnownState},
      {"FreeDiveMode?", false},
  };
  for (auto& [key, value] : PushServiceConfiguration::registeredDefaults()) defaults.emplace(key, value);
  return defaults;
}

void BentharAppDelegate::setupInitialUserDefaults() {
  auto& defaults = foundation::UserDefaults::standard();
  defaults.registerDefaults(initialUserDefaults());
  informedAboutBuddySync_ = defaults.boolForKey("InformedAboutBuddySync?");
}

void BentharAppDelegate::setInformedAboutBuddySync(bool informed) {
  informedAboutBuddySync_ = informed;
  foundation::UserDefaults::standard().setBool("InformedAboutBuddySync?", informed);
}

// --- Contacts ----------------------------------------------------------------------------------

void BentharAppDelegate::setAddressBook(std::shared_ptr<contacts::AddressBook> book) {
  SharedAddressBook::shared().setAddressBook(std::move(book));
}

void BentharAppDelegate::forceAddressBookReload() { SharedAddressBook::shared().forceAddressBookReload(); }

// --- Cloud account and key-value store ---------------------------------------------------------

void BentharAppDelegate::updateCurrentiCloudStorageAvailability(const foundation::Notification*) {
  std::optional<std::string> token = cloud::UbiquityIdentity::currentToken();
  checkPreviousUbiquitousToken(token);
  CloudStorageManager::sharedManager().setIsCloudEnabled(iCloudStorageCurrentlyAvailable_);
  storeCurrentUbiquityToken(token);
  foundation::NotificationCenter::defaultCenter().post(CloudStorageManager::ICloudAvailabilityStatusChangedNotification);
}

void BentharAppDelegate::checkPreviousUbiquitousToken(const std::optional<std::string>& token) {
  iCloudStorageCurrentlyAvailable_ = token.has_value();
}

void BentharAppDelegate::storeCurrentUbiquityToken(const std::optional<std::string>& token) {
  auto& defaults = foundation::UserDefaults::standard();
  if (!token) {
    defaults.removeObjectForKey(kUbiquityIdentityTokenKey);
    return;
  }
  defaults.setObject(kUbiquityIdentityTokenKey, foundation::Value(cloud::UbiquityIdentity::archivedToken(*token)));
}

void BentharAppDelegate::updateUbiquitousKVStoreItems(const foundation::Notification& notification) {
  const foundation::Value* reason = notification.userInfo.count(cloud::KeyValueStore::kChangeReasonKey)
                                        ? &notification.userInfo.at(cloud::KeyValueStore::kChangeReasonKey)
                                        : nullptr;
  // Server changes and the initial sync pass; quota violations and account changes do not.
  if (!reason || !reason->isNumber()) return;
  int64_t why = reason->integerValue(-1);
  if (why != static_cast<int64_t>(cloud::ChangeReason::ServerChange) &&
      why != static_cast<int64_t>(cloud::ChangeReason::InitialSyncChange))
    return;

  auto keys = notification.userInfo.find(cloud::KeyValueStore::kChangedKeysKey);
  if (keys == notification.userInfo.end() || !keys->second.arrayPtr()) return;
  std::optional<foundation::Value> mixItems;
  for (const auto& key : *keys->second.arrayPtr())
    if (key.stringValue() == kMixItemsKey) mixItems = cloud::KeyValueStore::defaultStore().objectForKey(kMixItemsKey);
  if (!mixItems) return;

  // Whatever another device put there becomes the mixes list the gas screens read, so only a
  // list in the mixes' own form may replace the file.
  if (!MixPicker::isValidMixItems(*mixItems)) {
    BN_LOG_INFO("Ignoring saved gas mixes from the cloud that are not a list of mixes");
    return;
  }
  foundation::Error error;
  if (!MixPicker::writeMixItemsFile(*mixItems, &error))
    BN_LOG_ERROR("The saved gas mixes from the cloud could not be written: %s", error.description.c_str());
}

// --- Hand-over ---------------------------------------------------------------------------------

void BentharAppDelegate::finalizeDataStatements() {
  if (dataServices_.finalizeDivesDataStatements) dataServices_.finalizeDivesDataStatements();
  if (dataServices_.finalizeBuddyDataStatements) dataServices_.finalizeBuddyDataStatements();
  if (dataServices_.finalizePersonalDataStatements) dataServices_.finalizePersonalDataStatements();
}

void BentharAppDelegate::databaseWillBeSynced() {
  if (pushNotificationOperationQueue_) {
    pushNotificationOperationQueue_->cancelAllOperations();
    pushNotificationOperationQueue_->waitUntilAllOperationsAreFinished();
  }
  finalizeDataStatements();
  if (dataServices_.closeDB) dataServices_.closeDB();
}

void BentharAppDelegate::databaseWasSynced() {
  // First, so that its query opens the connection on the new file.
  updateApplicationAndTabBarBadge();
  if (const auto& book = heldAddressBook()) book->revert();
  if (dataServices_.reloadDivesData) dataServices_.reloadDivesData();
  if (dataServices_.reloadBuddyData) dataServices_.reloadBuddyData();
}

void BentharAppDelegate::bentharDelegateSaveInitialState() {
  if (!activeSinceLastSaveOfInitialState_) return;
  foundation::UserDefaults::standard().synchronize();
  finalizeDataStatements();
  if (dataServices_.closeDB) dataServices_.closeDB();
}

// --- Launch ------------------------------------------------------------------------------------

bool BentharAppDelegate::willFinishLaunchingWithOptions(ui::Application&, const foundation::Dictionary&) {
  auto queue = dispatch::Queue::serial("com.quenlith.CheckBLEAvailabilityQueue");
  bluetoothCheck().manager = bluetooth::CentralManager::create(nullptr, queue);
  return true;
}

bool BentharAppDelegate::didFinishLaunchingWithOptions(ui::Application&, const foundation::Dictionary&) {
  // Before anything reads the logbook: a cloud merge cut short by the end of the process is
  // finished, so that the dives it was merging are in the active logbook again.
  BNiCloudSyncController::finishInterruptedMerge();
  // A Wi-Fi reception the end of the process cut short left a hidden partial file.
  SyncFileStore::removeUnfinishedReceivedFiles();
  backgroundSupported_ = ui::Device::currentDevice().isMultitaskingSupported();
  prepareForBackgroundTask_ = ui::BackgroundTaskInvalid;
  setAddressBook(nullptr);
  pushNotificationOperationQueue_.reset();

  if (ubiquitousKeyValueStoreAvailable()) {
    auto& store = cloud::KeyValueStore::defaultStore();
    keyValueStoreObserver_ = foundation::ScopedObserver(
        cloud::KeyValueStore::DidChangeExternallyNotification, &store,
        [this](const foundation::Notification& n) { updateUbiquitousKVStoreItems(n); });
    store.synchronize();
  }
  if (iCloudStorageSystemAvailable()) {
    updateCurrentiCloudStorageAvailability(nullptr);
    ubiquityIdentityObserver_ = foundation::ScopedObserver(
        cloud::UbiquityIdentity::DidChangeNotification, nullptr,
        [this](const foundation::Notification& n) { updateCurrentiCloudStorageAvailability(&n); });
  }
  return true;
}

// --- Life cycle --------------------------------------------------------------------------------

void BentharAppDelegate::stopPushWork() {
  availabilityObserver_ = foundation::ScopedObserver();
  if (watchOperation_) {
    watchOperation_.reset();
    ui::Application::sharedApplication().setNetworkActivityIndicatorVisible(false);
  }
  if (pushServiceAvailabilityMonitor_) {
    pushServiceAvailabilityMonitor_->stopNotifier();
    pushServiceAvailabilityMonitor_.reset();
  }
  if (pushNotificationOperationQueue_) pushNotificationOperationQueue_->cancelAllOperations();
}

void BentharAppDelegate::endPrepareForBackgroundTask() {
  if (prepareForBackgroundTask_ == ui::BackgroundTaskInvalid) return;
  ui::Application::sharedApplication().endBackgroundTask(prepareForBackgroundTask_);
  prepareForBackgroundTask_ = ui::BackgroundTaskInvalid;
}

void BentharAppDelegate::applicationWillResignActive(ui::Application&) {
  // With multitasking the save happens on entering the background.
  if (backgroundSupported_) return;
  stopPushWork();
  bentharDelegateSaveInitialState();
  activeSinceLastSaveOfInitialState_ = false;
}

void BentharAppDelegate::applicationDidBecomeActive(ui::Application&) {
  BNNotificationPermissionHandler::checkPermissions();
  SharedAddressBook::shared().reloadIfSortOrderingWasRead();
  if (backgroundSupported_) endPrepareForBackgroundTask();
  activeSinceLastSaveOfInitialState_ = true;
  if (!localNotificationsAvailable() && pushNotificationsAvailable() && !pushServiceAvailabilityMonitor_) {
    pushServiceAvailabilityMonitor_ = std::make_shared<PushServiceAvailabilityMonitor>();
    pushServiceAvailabilityMonitor_->startNotifier();
  }
  std::weak_ptr<BentharAppDelegate> weak = weak_from_this();
  dispatch::RunLoop::main().performAfterDelay(this, BentharAppDelegate::kBadgeSelector, 0.1, [weak] {
    if (auto self = weak.lock()) self->updateApplicationAndTabBarBadge();
  });
}

void BentharAppDelegate::applicationDidEnterBackground(ui::Application& app) {
  std::weak_ptr<BentharAppDelegate> weak = weak_from_this();
  prepareForBackgroundTask_ = app.beginBackgroundTaskWithExpirationHandler([weak] {
    dispatch::Queue::mainQueue()->async([weak] {
      if (auto self = weak.lock()) self->endPrepareForBackgroundTask();
    });
  });
  if (prepareForBackgroundTask_ == ui::BackgroundTaskInvalid) return;
  dispatch::Queue::mainQueue()->async([weak] {
    auto self = weak.lock();
    if (!self) return;
    self->bentharDelegateSaveInitialState();
    self->bentharDelegateReduceMemoryUsage();
    if (self->prepareForBackgroundTask_ == ui::BackgroundTaskInvalid) return;
    if (ui::Application::sharedApplication().applicationState() != ui::ApplicationState::Active)
      self->activeSinceLastSaveOfInitialState_ = false;
    self->endPrepareForBackgroundTask();
  });
}

void BentharAppDelegate::applicationWillTerminate(ui::Application&) {
  // A running background task saves.
  if (backgroundSupported_ && prepareForBackgroundTask_ != ui::BackgroundTaskInvalid) return;
  stopPushWork();
  bentharDelegateSaveInitialState();
}

void BentharAppDelegate::applicationDidReceiveMemoryWarning(ui::Application&) {
  finalizeDataStatements();
  if (dataServices_.closeDB) dataServices_.closeDB();
}

// --- Customising the tab bar -------------------------------------------------------------------

void BentharAppDelegate::willBeginCustomizingViewControllers(ui::TabBarController& tabBarController,
                                                             const ui::ViewControllers&) {
  tabBarController.moreNavigationController()->tabBarItem()->setBadgeValue(std::nullopt);
}

void BentharAppDelegate::didEndCustomizingViewControllers(ui::TabBarController& tabBarController,
                                                          const ui::ViewControllers& vcs, bool changed) {
  if (!changed) return;
  auto& defaults = foundation::UserDefaults::standard();
  foundation::Array saved = defaults.arrayForKey("ViewControllersOrder").value_or(foundation::Array{});
  foundation::Array newOrder = saved;
  auto newRoots = applicationManagedViewControllers_;
  size_t moreIndex = moreTabBarItemIndex();

  for (size_t i = 0; i < vcs.size(); ++i) {
    auto it = std::find(applicationViewControllers_.begin(), applicationViewControllers_.end(), vcs[i]);
    if (it == applicationViewControllers_.end()) continue;
    size_t k = static_cast<size_t>(it - applicationViewControllers_.begin());
    if (k == i || i >= newRoots.size() || k >= applicationManagedViewControllers_.size()) continue;
    if (i < newOrder.size() && k < saved.size()) newOrder[i] = saved[k];
    newRoots[i] = applicationManagedViewControllers_[k];
    if (i >= moreIndex)
      sendHook(newRoots[i].get(),
               &BentharApplicationProtocol::MovingToTheMoreNavigationController::movingToTheMoreNavigationController);
  }
  applicationViewControllers_ = vcs;
  applicationManagedViewControllers_ = std::move(newRoots);

  auto equipment = rootControllerForTab(BentharTab::Equipment);
  auto found = std::find(applicationManagedViewControllers_.begin(), applicationManagedViewControllers_.end(), equipment);
  size_t equipmentIndex = found == applicationManagedViewControllers_.end()
                              ? ui::NotFound
                              : static_cast<size_t>(found - applicationManagedViewControllers_.begin());
  auto& moreItem = tabBarController.moreNavigationController()->tabBarItem();
  if (equipmentIndex < moreIndex) {
    moreItem->setBadgeValue(std::nullopt);
  } else if (auto nav = equipmentNavController()) {
    moreItem->setBadgeValue(nav->tabBarItem()->badgeValue());
  }
  defaults.setObject("ViewControllersOrder", foundation::Value(std::move(newOrder)));
}
