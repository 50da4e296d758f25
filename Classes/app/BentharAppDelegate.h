// BentharAppDelegate: the application's one process-wide object — the shared services every
// screen reaches (capability tests, settings defaults, cloud account tracking, the saved-mixes
// mirror), the logbook hand-over and the life cycle. The idiom's subclass builds the screens.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/foundation/NotificationCenter.h"
#include "Platform/foundation/Value.h"
#include "Platform/notifications/LocalNotifications.h"
#include "Platform/ui/Application.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/TabBarController.h"
#include "Platform/ui/Window.h"
#include "shell/BentharApplicationProtocol.h"
#include "shell/BentharApplicationServices.h"
#include "shell/BentharDataServices.h"
#include "database/SharedAddressBook.h"

namespace contacts {
class AddressBook;
}
namespace dispatch {
class Operation;
class Queue;
}
class AboutViewController;
class BNDownloadTabController;
class BNExistingShopPicker;
class BNTripsController;
class DiveByNumberController;
class EquipmentTabController;
class ExistingBuddyPicker;
class LocationsTabController;
class PersonalController;
class PushNotificationOperationQueue;
class PushNotificationRegistrationRequest;
class PushNotificationRequest;
class PushServiceAvailabilityMonitor;
class SettingsController;
class StatisticsController;

// The tabs by the ids the saved order and the start tab are written in.
enum class BentharTab : int {
  Dives = 0,
  Buddies = 1,
  Locations = 2,
  Statistics = 3,
  Settings = 4,
  Sync = 5,
  About = 6,
  Personal = 7,
  Equipment = 8,
  Trips = 9,
  Shops = 10,
  Download = 11,
};
inline constexpr int kBentharTabCount = 12;

class BentharAppDelegate : public ui::ApplicationDelegate,
                           public BentharApplicationServices,
                           public ui::TabBarControllerWillBeginCustomizing,
                           public ui::TabBarControllerDidEndCustomizing,
                           public std::enable_shared_from_this<BentharAppDelegate> {
public:
  // Posted by the address book service (object nil).
  static constexpr const char* AddressBookWillReloadNotification = ::AddressBookWillReloadNotification;
  static constexpr const char* AddressBookDidReloadNotification = ::AddressBookDidReloadNotification;
  // The delayed recount's selector, so that a direct recount can cancel it.
  static constexpr const char* kBadgeSelector = "updateApplicationAndTabBarBadge";
  static constexpr const char* kUbiquityIdentityTokenKey = "com.orvanite.Benthar.UbiquityIdentityToken";

  BentharAppDelegate();
  ~BentharAppDelegate() override;

  // The shared application's delegate, when it is one of ours.
  static BentharAppDelegate* sharedDelegate();
  // Test hook: forgets the process-wide state (capability caches, the Bluetooth LE check).
  static void resetProcessStateForTesting();

  // --- Outlets, set by the main interface before launch finishes ---
  std::shared_ptr<ui::Window> window() override { return window_; }
  void setWindow(std::shared_ptr<ui::Window> w) { window_ = std::move(w); }
  const std::shared_ptr<ui::TabBarController>& tabBarController() const override { return tabBarController_; }
  void setTabBarController(std::shared_ptr<ui::TabBarController> t);
  // A tab's navigation controller and root.
  const std::shared_ptr<ui::NavigationController>& navigationControllerForTab(BentharTab tab) const;
  const std::shared_ptr<ui::ViewController>& rootControllerForTab(BentharTab tab) const;
  void setTab(BentharTab tab, std::shared_ptr<ui::NavigationController> nav, std::shared_ptr<ui::ViewController> root);

  const std::shared_ptr<ui::NavigationController>& diveByNumberNavController() const { return navigationControllerForTab(BentharTab::Dives); }
  std::shared_ptr<DiveByNumberController> diveByNumberController() const;
  const std::shared_ptr<ui::NavigationController>& existingBuddyNavPicker() const { return navigationControllerForTab(BentharTab::Buddies); }
  std::shared_ptr<ExistingBuddyPicker> existingBuddyPicker() const;
  const std::shared_ptr<ui::NavigationController>& locationsTabNavController() const { return navigationControllerForTab(BentharTab::Locations); }
  std::shared_ptr<LocationsTabController> locationsTabController() const;
  const std::shared_ptr<ui::NavigationController>& statisticsNavController() const { return navigationControllerForTab(BentharTab::Statistics); }
  std::shared_ptr<StatisticsController> statisticsController() const;
  const std::shared_ptr<ui::NavigationController>& settingsNavController() const { return navigationControllerForTab(BentharTab::Settings); }
  std::shared_ptr<SettingsController> settingsController() const;
  const std::shared_ptr<ui::NavigationController>& syncNavController() const { return navigationControllerForTab(BentharTab::Sync); }
  // A screen that adopts BNSynchronizeTabControllerProtocol.
  const std::shared_ptr<ui::ViewController>& syncController() const { return rootControllerForTab(BentharTab::Sync); }
  const std::shared_ptr<ui::NavigationController>& aboutViewNavController() const { return navigationControllerForTab(BentharTab::About); }
  std::shared_ptr<AboutViewController> aboutViewController() const;
  const std::shared_ptr<ui::NavigationController>& personalNavController() const { return navigationControllerForTab(BentharTab::Personal); }
  std::shared_ptr<PersonalController> personalController() const;
  const std::shared_ptr<ui::NavigationController>& equipmentNavController() const { return navigationControllerForTab(BentharTab::Equipment); }
  std::shared_ptr<EquipmentTabController> equipmentTabController() const;
  const std::shared_ptr<ui::NavigationController>& tripsNavController() const { return navigationControllerForTab(BentharTab::Trips); }
  std::shared_ptr<BNTripsController> tripsController() const;
  const std::shared_ptr<ui::NavigationController>& shopsNavController() const { return navigationControllerForTab(BentharTab::Shops); }
  std::shared_ptr<BNExistingShopPicker> shopsController() const;
  const std::shared_ptr<ui::NavigationController>& downloadNavController() const { return navigationControllerForTab(BentharTab::Download); }
  std::shared_ptr<BNDownloadTabController> downloadController() const;

  // The tab navigation controllers and their roots in display order, index for index.
  const std::vector<std::shared_ptr<ui::ViewController>>& applicationViewControllers() const { return applicationViewControllers_; }
  const std::vector<std::shared_ptr<ui::ViewController>>& applicationManagedViewControllers() const { return applicationManagedViewControllers_; }

  // --- Capability tests, each answered once per process ---
  bool inAppMapViewAvailable() const override;
  bool inAppEmailAvailable() const override;
  bool pushNotificationsAvailable() const;
  bool localNotificationsAvailable() const override;
  bool ubiquitousKeyValueStoreAvailable() const;
  bool iCloudStorageSystemAvailable() const;
  // Reads the Bluetooth LE state once; only "unsupported" answers false.
  bool bluetoothLowEnergySupported() const;
  // Whether a cloud account was signed in at the last look.
  bool iCloudStorageCurrentlyAvailable() const override { return iCloudStorageCurrentlyAvailable_; }

  // --- Download work files (bare names; the download screens put them in the caches folder) ---
  std::string downloadDiagnosticsFileName() const { return "log-download-dive-computer.txt"; }
  std::string shearwaterDownloadDiagnosticsFileName() const { return "shearwater-log-download-dive-computer.txt"; }
  std::string downloadDiveComputerXMLFileName() const { return "dive_computer_downloaded_dives.xml"; }
  std::string shearwaterDownloadDiveComputerXMLFileName() const { return "shearwater_downloaded_dives.xml"; }

  // --- Settings ---
  // Registers the settings defaults (never stored) and reads the buddy-explanation flag.
  void setupInitialUserDefaults();
  // The registered settings: the idiom's default tab order goes under "ViewControllersOrder".
  foundation::Dictionary initialUserDefaults() const;
  bool informedAboutBuddySync() const override { return informedAboutBuddySync_; }
  void setInformedAboutBuddySync(bool informed) override;
  // The first tab index under More.
  size_t moreTabBarItemIndex() const override { return 4; }

  // --- Contacts (the address book service, SharedAddressBook, keeps them) ---
  // The shared address book, made on first use while contacts access is granted.
  std::shared_ptr<contacts::AddressBook> addressBook() override { return SharedAddressBook::shared().addressBook(); }
  // The user's contacts sort ordering, read once and kept.
  contacts::SortOrdering addressBookSortOrdering() { return SharedAddressBook::shared().addressBookSortOrdering(); }
  const std::shared_ptr<contacts::AddressBook>& heldAddressBook() const {
    return SharedAddressBook::shared().heldAddressBook();
  }
  void setAddressBook(std::shared_ptr<contacts::AddressBook> book);
  // Drops the address book, reloads the buddy data and announces it.
  void forceAddressBookReload();
  bool addressBookSortOrderingCached() const { return SharedAddressBook::shared().sortOrderingIsCached(); }
  void setAddressBookSortOrderingCached(bool cached) { SharedAddressBook::shared().setSortOrderingCached(cached); }

  // --- Cloud account and key-value store ---
  void updateCurrentiCloudStorageAvailability(const foundation::Notification* notification);
  void checkPreviousUbiquitousToken(const std::optional<std::string>& token);
  void storeCurrentUbiquityToken(const std::optional<std::string>& token);
  // Mirrors the store's saved gas mixes into the mixes file when they changed elsewhere.
  void updateUbiquitousKVStoreItems(const foundation::Notification& notification);

  // --- Badges and service reminders (BentharAppDelegateReminders.cpp) ---
  // Counts the equipment due for service, schedules the reminders that raise the icon badge
  // later and, where badges may be shown, puts the count on the application icon. The idioms
  // then show it on their screens.
  void updateApplicationAndTabBarBadge() override;
  // Replaces the scheduled reminders and answers the count to show; nothing when the logbook
  // could not answer, and then the reminders stay as they were.
  std::optional<int64_t> equipmentDueDateCountAfterSchedulingLocalNotifications();
  // The reminders for the due dates `later` (earliest first) of a window of `window` days, with
  // `dueNow` already due: one per distinct date, at most 64, each at local midnight `window`
  // days before its date, badged with the number due by then.
  static std::vector<notifications::LocalNotification> reminderNotifications(
      const std::vector<foundation::Date>& later, int64_t window, int64_t dueNow);
  void applicationSignificantTimeChange(ui::Application& app) override;
  ui::BackgroundTaskIdentifier localNotificationsBackgroundTask() const { return localNotificationsBackgroundTask_; }
  int64_t localNotificationsClearCount() const { return localNotificationsClearCount_; }
  // The serial queue the reminders are scheduled on (none before the first scheduling).
  static std::shared_ptr<dispatch::Queue> localNotificationsQueue();

  // --- Hand-over of the logbook file ---
  void databaseWillBeSynced() override;
  void databaseWasSynced() override;
  // Saves the screen state and closes the logbook (nothing while not active since the last save).
  virtual void bentharDelegateSaveInitialState();
  virtual void bentharDelegateReduceMemoryUsage() {}

  // --- The platform's calls ---
  bool willFinishLaunchingWithOptions(ui::Application& app, const foundation::Dictionary& options) override;
  bool didFinishLaunchingWithOptions(ui::Application& app, const foundation::Dictionary& options) override;
  void applicationDidFinishLaunching(ui::Application& app) { didFinishLaunchingWithOptions(app, {}); }
  void applicationWillResignActive(ui::Application& app) override;
  void applicationDidBecomeActive(ui::Application& app) override;
  void applicationDidEnterBackground(ui::Application& app) override;
  void applicationWillTerminate(ui::Application& app) override;
  void applicationDidReceiveMemoryWarning(ui::Application& app) override;
  void willBeginCustomizingViewControllers(ui::TabBarController& tabBarController, const ui::ViewControllers& vcs) override;
  void didEndCustomizingViewControllers(ui::TabBarController& tabBarController, const ui::ViewControllers& vcs,
                                        bool changed) override;

  // --- Clean-up of the reminders earlier versions left on the push service
  //     (BentharAppDelegatePushCleanUp.cpp) ---
  // Starts or restarts the clean-up.
  void removeEquipmentPushNotificationSupport();
  void applicationDidRegisterForRemoteNotificationsWithDeviceToken(ui::Application& app,
                                                                  const std::vector<uint8_t>& deviceToken) override;
  void applicationDidFailToRegisterForRemoteNotificationsWithError(ui::Application& app,
                                                                  const foundation::Error& error) override;
  void pushServerRegistrationSucceeded(const std::shared_ptr<PushNotificationRegistrationRequest>& request);
  void pushServerRegistrationFailed(const std::shared_ptr<PushNotificationRegistrationRequest>& request);
  // Sends the cancel call and watches it until it is over.
  void processRemovalOfEquipmentNotificationSupport();
  // The watched cancel call is over (main thread, after any failure report of the call).
  void watchedOperationFinished(const std::shared_ptr<dispatch::Operation>& operation);
  void pushServerCommunicationError(const std::shared_ptr<PushNotificationRequest>& request);
  void pushServiceAvailabilityChanged();
  // The token's bytes as upper-case hexadecimal digits, two per byte.
  static std::string deviceTokenText(const std::vector<uint8_t>& bytes);
  ui::BackgroundTaskIdentifier removalOfEquipmentNotificationsSupportBackgroundTask() const {
    return removalOfEquipmentNotificationsSupportBackgroundTask_;
  }

  // --- The reminder service's state ---
  const std::shared_ptr<PushNotificationOperationQueue>& pushNotificationOperationQueue() const { return pushNotificationOperationQueue_; }
  void setPushNotificationOperationQueue(std::shared_ptr<PushNotificationOperationQueue> q) { pushNotificationOperationQueue_ = std::move(q); }
  const std::shared_ptr<dispatch::Operation>& watchOperation() const { return watchOperation_; }
  void setWatchOperation(std::shared_ptr<dispatch::Operation> op) { watchOperation_ = std::move(op); }
  const std::shared_ptr<PushServiceAvailabilityMonitor>& pushServiceAvailabilityMonitor() const { return pushServiceAvailabilityMonitor_; }
  void setPushServiceAvailabilityMonitor(std::shared_ptr<PushServiceAvailabilityMonitor> m) { pushServiceAvailabilityMonitor_ = std::move(m); }
  const std::optional<std::string>& deviceToken() const { return deviceToken_; }
  void setDeviceToken(std::optional<std::string> token) { deviceToken_ = std::move(token); }

  // --- State of the life cycle ---
  bool activeSinceLastSaveOfInitialState() const { return activeSinceLastSaveOfInitialState_; }
  bool backgroundSupported() const { return backgroundSupported_; }
  ui::BackgroundTaskIdentifier prepareForBackgroundTask() const { return prepareForBackgroundTask_; }

  // The logbook operations the hand-over calls (test seam).
  const BentharDataServices& dataServices() const override { return dataServices_; }
  void setDataServices(BentharDataServices services) { dataServices_ = std::move(services); }

protected:
  // The default tab order while launch runs (ids as decimal strings).
  std::vector<std::string> viewControllersDefaultOrder_;
  std::vector<std::shared_ptr<ui::ViewController>> applicationViewControllers_;
  std::vector<std::shared_ptr<ui::ViewController>> applicationManagedViewControllers_;

  // Finalises the kept statements of the three data-access singletons, in that order.
  void finalizeDataStatements();
  // Stops the reminder service's watched operation, monitor and push queue.
  void stopPushWork();

private:
  void endPrepareForBackgroundTask();
  static void resetReminderProcessState();
  // The push work queue, made when there is none.
  PushNotificationOperationQueue& pushQueue();
  void stopWatchingPushServiceAvailability();
  void endRemovalBackgroundTask();

  std::shared_ptr<ui::Window> window_;
  std::shared_ptr<ui::TabBarController> tabBarController_;
  struct Tab {
    std::shared_ptr<ui::NavigationController> nav;
    std::shared_ptr<ui::ViewController> root;
  };
  std::array<Tab, kBentharTabCount> tabs_;

  bool informedAboutBuddySync_ = false;
  bool iCloudStorageCurrentlyAvailable_ = false;

  bool activeSinceLastSaveOfInitialState_ = false;
  bool backgroundSupported_ = false;
  ui::BackgroundTaskIdentifier prepareForBackgroundTask_ = ui::BackgroundTaskInvalid;

  ui::BackgroundTaskIdentifier localNotificationsBackgroundTask_ = ui::BackgroundTaskInvalid;
  int64_t localNotificationsClearCount_ = 0;
  ui::BackgroundTaskIdentifier removalOfEquipmentNotificationsSupportBackgroundTask_ = ui::BackgroundTaskInvalid;

  std::shared_ptr<PushNotificationOperationQueue> pushNotificationOperationQueue_;
  std::shared_ptr<dispatch::Operation> watchOperation_;
  std::shared_ptr<PushServiceAvailabilityMonitor> pushServiceAvailabilityMonitor_;
  std::optional<std::string> deviceToken_;
  foundation::ScopedObserver availabilityObserver_;

  foundation::ScopedObserver keyValueStoreObserver_;
  foundation::ScopedObserver ubiquityIdentityObserver_;
  BentharDataServices dataServices_;
};
