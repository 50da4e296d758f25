#include <atomic>

#include "Platform/foundation/UserDefaults.h"
#include "ShellTestSupport.h"
#include "equipment/PushNotificationOperationQueue.h"
#include "equipment/PushServiceAvailabilityMonitor.h"

namespace benthar::test {
namespace {

using Events = std::vector<std::string>;

class ShellHandOverTest : public ShellTest {
protected:
  std::shared_ptr<BentharAppDelegate_iPhone> launchWithRecordingRoots() {
    auto delegate = makePhone();
    useRecordingRoots(*delegate);
    delegate->setDataServices(recordingServices());
    launch(delegate);
    log_.take();
    return delegate;
  }

  // `hook` sent to the roots named, in that order.
  static Events sent(const std::string& hook, const std::vector<std::string>& names) {
    Events e;
    for (const auto& n : names) e.push_back(hook + " " + n);
    return e;
  }
  static Events concat(std::initializer_list<Events> parts) {
    Events all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
  }

  const std::vector<std::string> kDisplayOrder = {"Dives",    "Buddies", "Locations", "Statistics",
                                                  "Personal", "Equipment", "Trips",   "Shops",
                                                  "Settings", "Sync",    "Download",  "About"};
  const Events kCloseLogbook = {"finalize DivesData", "finalize BuddyData", "finalize PersonalData", "closeDB"};
};

TEST_F(ShellHandOverTest, WillBeSyncedTellsTheRootsThenDrainsThePushQueueThenClosesTheLogbook) {
  auto delegate = launchWithRecordingRoots();
  auto queue = std::make_shared<PushNotificationOperationQueue>();
  std::atomic<bool> started{false};
  queue->addOperationWithBlock([&](dispatch::Operation& op) {
    started = true;
    while (!op.isCancelled()) std::this_thread::yield();
    log_.add("push work stopped");
  });
  while (!started) std::this_thread::yield();
  delegate->setPushNotificationOperationQueue(queue);

  delegate->databaseWillBeSynced();
  EXPECT_EQ(log_.take(), concat({sent("prepare", {"Locations", "Dives", "Buddies", "Statistics", "Settings",
                                                  "Equipment", "Trips", "Shops"}),
                                 {"push work stopped"},
                                 kCloseLogbook}));
}

TEST_F(ShellHandOverTest, WasSyncedCountsTheBadgeFirstThenReloadsTheDataThenTheRoots) {
  auto delegate = launchWithRecordingRoots();
  foundation::UserDefaults::standard().setInteger("EquipmentServiceDateAlertDaysBefore", 14);
  delegate->databaseWasSynced();
  EXPECT_EQ(log_.take(), concat({{"count due within 14", "dates due after 14", "reload DivesData", "reload BuddyData"},
                                 sent("reload", {"Dives", "Buddies", "Locations", "Statistics", "Settings",
                                                 "Personal", "Equipment", "Trips", "Shops"})}));
}

TEST_F(ShellHandOverTest, AHandOverWithNothingHeldRunsTheRemainingSteps) {
  auto delegate = makePhone();
  delegate->setDataServices(recordingServices());
  launch(delegate);
  log_.take();
  // The real roots: none of the lists holds anything here, and the personal root has no
  // prepare hook.
  delegate->databaseWillBeSynced();
  EXPECT_EQ(log_.take(), kCloseLogbook);
}

TEST_F(ShellHandOverTest, EnteringTheBackgroundSavesAfterwardsUnderABackgroundTask) {
  auto delegate = launchWithRecordingRoots();
  auto& app = ui::Application::sharedApplication();
  app.enterBackground();
  // The save is queued: nothing has happened when the platform's call returns.
  EXPECT_TRUE(log_.take().empty());
  EXPECT_EQ(app.backgroundTaskCount(), 1u);
  EXPECT_NE(delegate->prepareForBackgroundTask(), ui::BackgroundTaskInvalid);

  runUntilIdle();
  EXPECT_EQ(log_.take(), concat({sent("save", kDisplayOrder), kCloseLogbook, sent("reduce", kDisplayOrder)}));
  EXPECT_FALSE(delegate->activeSinceLastSaveOfInitialState());
  EXPECT_EQ(app.backgroundTaskCount(), 0u);
  EXPECT_EQ(delegate->prepareForBackgroundTask(), ui::BackgroundTaskInvalid);
  EXPECT_TRUE(std::filesystem::exists(foundation::UserDefaults::standard().storagePath()));

  // A further save before becoming active again does nothing.
  delegate->bentharDelegateSaveInitialState();
  EXPECT_TRUE(log_.take().empty());
}

TEST_F(ShellHandOverTest, ComingBackBeforeTheQueuedSaveRanKeepsTheFlagAndEndsTheTask) {
  auto delegate = launchWithRecordingRoots();
  auto& app = ui::Application::sharedApplication();
  app.enterBackground();
  app.enterForeground();
  EXPECT_EQ(app.backgroundTaskCount(), 0u);
  runUntilIdle();
  EXPECT_EQ(log_.take(), concat({sent("save", kDisplayOrder), kCloseLogbook, sent("reduce", kDisplayOrder)}));
  EXPECT_TRUE(delegate->activeSinceLastSaveOfInitialState());
}

TEST_F(ShellHandOverTest, ARefusedBackgroundTaskLeavesTheStateUnsaved) {
  auto delegate = launchWithRecordingRoots();
  auto& app = ui::Application::sharedApplication();
  app.setRefusesBackgroundTasks(true);
  app.enterBackground();
  runUntilIdle();
  EXPECT_TRUE(log_.take().empty());
  EXPECT_TRUE(delegate->activeSinceLastSaveOfInitialState());
  // Terminating then saves, since no background task runs.
  app.terminate();
  EXPECT_EQ(log_.take(), concat({sent("save", kDisplayOrder), kCloseLogbook}));
}

TEST_F(ShellHandOverTest, AnExpiringBackgroundTaskIsEndedOnceOnTheMainQueue) {
  auto delegate = launchWithRecordingRoots();
  auto& app = ui::Application::sharedApplication();
  app.enterBackground();
  app.expireBackgroundTasks();
  EXPECT_EQ(app.backgroundTaskCount(), 1u);
  runUntilIdle();
  EXPECT_EQ(app.backgroundTaskCount(), 0u);
  // The save was queued first and ended the task; the expiry's work then finds none to end.
  EXPECT_EQ(log_.take(), concat({sent("save", kDisplayOrder), kCloseLogbook, sent("reduce", kDisplayOrder)}));
  EXPECT_FALSE(delegate->activeSinceLastSaveOfInitialState());
  EXPECT_EQ(delegate->prepareForBackgroundTask(), ui::BackgroundTaskInvalid);
}

TEST_F(ShellHandOverTest, TerminatingWhileTheBackgroundSaveIsPendingLeavesItToThatSave) {
  auto delegate = launchWithRecordingRoots();
  auto& app = ui::Application::sharedApplication();
  app.enterBackground();
  app.terminate();
  EXPECT_TRUE(log_.take().empty());
}

TEST_F(ShellHandOverTest, WithoutMultitaskingResigningSavesAndStopsThePushWork) {
  ui::Device::currentDevice().setMultitaskingSupported(false);
  auto delegate = launchWithRecordingRoots();
  EXPECT_FALSE(delegate->backgroundSupported());
  auto monitor = std::make_shared<PushServiceAvailabilityMonitor>();
  monitor->startNotifier();
  delegate->setPushServiceAvailabilityMonitor(monitor);
  delegate->setWatchOperation(std::make_shared<dispatch::BlockOperation>([](dispatch::Operation&) {}));
  ui::Application::sharedApplication().setNetworkActivityIndicatorVisible(true);

  ui::Application::sharedApplication().resignActive();
  EXPECT_EQ(log_.take(), concat({sent("save", kDisplayOrder), kCloseLogbook}));
  EXPECT_FALSE(delegate->activeSinceLastSaveOfInitialState());
  EXPECT_FALSE(monitor->isMonitoring());
  EXPECT_EQ(delegate->pushServiceAvailabilityMonitor(), nullptr);
  EXPECT_EQ(delegate->watchOperation(), nullptr);
  EXPECT_FALSE(ui::Application::sharedApplication().isNetworkActivityIndicatorVisible());

  // Terminating afterwards finds the state saved.
  ui::Application::sharedApplication().terminate();
  EXPECT_TRUE(log_.take().empty());
}

TEST_F(ShellHandOverTest, AMemoryWarningClosesTheLogbookOnly) {
  auto delegate = launchWithRecordingRoots();
  ui::Application::sharedApplication().receiveMemoryWarning();
  EXPECT_EQ(log_.take(), kCloseLogbook);
  EXPECT_TRUE(delegate->activeSinceLastSaveOfInitialState());
}

TEST_F(ShellHandOverTest, BecomingActiveAsksForPermissionsAndCountsTheBadgeATenthOfASecondLater) {
  auto delegate = makePhone();
  useRecordingRoots(*delegate);
  delegate->setDataServices(recordingServices());
  foundation::UserDefaults::standard().setInteger("EquipmentServiceDateAlertDaysBefore", 0);
  launch(delegate);
  auto& permissions = capabilities::NotificationPermissions::shared();
  EXPECT_EQ(permissions.registrationCount(), 1);
  EXPECT_EQ(permissions.lastRegisteredTypes(), capabilities::NotificationType::Badge | capabilities::NotificationType::Alert);
  EXPECT_TRUE(log_.take().empty());
  advance(0.1);
  EXPECT_EQ(log_.take(), (Events{"count due within 0", "dates due after 0"}));

  // Granted once, not asked again; two activations in a row count once.
  ui::Application::sharedApplication().resignActive();
  ui::Application::sharedApplication().becomeActive();
  ui::Application::sharedApplication().resignActive();
  advance(0.05);
  ui::Application::sharedApplication().becomeActive();
  advance(0.2);
  EXPECT_EQ(permissions.registrationCount(), 1);
  EXPECT_EQ(log_.take(), (Events{"count due within 0", "dates due after 0"}));
}

TEST_F(ShellHandOverTest, ThePushMonitorRunsOnlyWhereRemindersNeedTheHostedService) {
  for (bool local : {true, false}) {
    SCOPED_TRACE(local);
    ui::Application::resetForTesting();
    BentharAppDelegate::resetProcessStateForTesting();
    capabilities::Capabilities answers;
    answers.localNotifications = local;
    capabilities::Capabilities::setForTesting(answers);
    auto delegate = makePhone();
    delegate->setDataServices(recordingServices());
    launch(delegate);
    auto monitor = delegate->pushServiceAvailabilityMonitor();
    EXPECT_EQ(monitor != nullptr, !local);
    if (monitor) {
      EXPECT_TRUE(monitor->isMonitoring());
    }
  }
}

TEST_F(ShellHandOverTest, BecomingActiveAfterTheSortOrderingWasReadReloadsTheContacts) {
  auto delegate = launchWithRecordingRoots();
  int didReload = 0;
  foundation::ScopedObserver observer(BentharAppDelegate::AddressBookDidReloadNotification, nullptr,
                                      [&](const foundation::Notification&) { ++didReload; });
  auto& app = ui::Application::sharedApplication();
  app.resignActive();
  app.becomeActive();
  EXPECT_EQ(didReload, 0);
  delegate->setAddressBookSortOrderingCached(true);
  app.resignActive();
  app.becomeActive();
  EXPECT_EQ(didReload, 1);
  EXPECT_FALSE(delegate->addressBookSortOrderingCached());
  EXPECT_EQ(log_.take(), (Events{"reload BuddyData"}));
}

}  // namespace
}  // namespace benthar::test
