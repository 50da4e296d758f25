// The delegate's clean-up of the reminders earlier versions scheduled on the push service:
// once per process it asks for the push token, registers it, cancels every recorded push and
// the device's tokens in one call, and then deletes the push schedule store.
#include "Platform/capabilities/Capabilities.h"
#include "Platform/dispatch/Queue.h"
#include "Platform/dispatch/RunLoop.h"
#include "Platform/foundation/Log.h"
#include "Platform/foundation/UserDefaults.h"
#include "equipment/PushNotificationDB.h"
#include "equipment/PushNotificationOperationQueue.h"
#include "equipment/PushServiceAvailabilityMonitor.h"
#include "equipment/PushServiceConfiguration.h"
#include "app/BentharAppDelegate.h"

namespace {
constexpr const char* kKnownStateKey = "PushServerInKnownState?";
constexpr const char* kRestartSelector = "removeEquipmentPushNotificationSupport";
constexpr double kRestartDelay = 5;
}  // namespace

std::string BentharAppDelegate::deviceTokenText(const std::vector<uint8_t>& bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text;
  text.reserve(bytes.size() * 2);
  for (uint8_t b : bytes) {
    text.push_back(kDigits[b >> 4]);
    text.push_back(kDigits[b & 0xF]);
  }
  return text;
}

PushNotificationOperationQueue& BentharAppDelegate::pushQueue() {
  if (!pushNotificationOperationQueue_) {
    pushNotificationOperationQueue_ = std::make_shared<PushNotificationOperationQueue>(PushServiceConfiguration::current());
    std::weak_ptr<BentharAppDelegate> weak = weak_from_this();
    pushNotificationOperationQueue_->setNetworkErrorHandler([weak](const std::shared_ptr<PushNotificationRequest>& r) {
      if (auto self = weak.lock()) self->pushServerCommunicationError(r);
    });
  }
  return *pushNotificationOperationQueue_;
}

void BentharAppDelegate::removeEquipmentPushNotificationSupport() {
  bool known = foundation::UserDefaults::standard().boolForKey(kKnownStateKey);
  bool exists = PushNotificationDB::editableCopyOfDatabaseExists();
  if (known && !exists) return;
  if (!PushServiceConfiguration::current()) {
    // Without an https address and an account nothing is sent; the store waits for a start
    // that has them.
    BN_LOG_ERROR("The push service's address or account is not set; its reminders are left for now");
    return;
  }
  auto& queue = pushQueue();
  if (known) {
    auto pending = queue.scheduledEquipmentServiceItems();
    if (!pending || pending->empty()) {
      queue.invalidate();
      pushNotificationOperationQueue_.reset();
      PushNotificationDB::closeDB();
      PushNotificationDB::removeDBFile();
      return;
    }
  }
  ui::Application::sharedApplication().registerForRemoteNotificationTypes(capabilities::NotificationType::Badge);
}

void BentharAppDelegate::applicationDidRegisterForRemoteNotificationsWithDeviceToken(ui::Application& app,
                                                                                    const std::vector<uint8_t>& bytes) {
  std::string token = deviceTokenText(bytes);
  app.setNetworkActivityIndicatorVisible(true);
  auto& queue = pushQueue();
  std::weak_ptr<BentharAppDelegate> weak = weak_from_this();
  if (removalOfEquipmentNotificationsSupportBackgroundTask_ == ui::BackgroundTaskInvalid) {
    removalOfEquipmentNotificationsSupportBackgroundTask_ = app.beginBackgroundTaskWithExpirationHandler([weak] {
      dispatch::Queue::mainQueue()->async([weak] {
        auto self = weak.lock();
        if (!self || self->removalOfEquipmentNotificationsSupportBackgroundTask_ == ui::BackgroundTaskInvalid) return;
        // The call may not be seen through: its completion must not mark the known state.
        self->deviceToken_.reset();
        self->endRemovalBackgroundTask();
      });
    });
  }
  queue.registerForDeviceToken(
      token,
      [weak](const std::shared_ptr<PushNotificationRegistrationRequest>& r) {
        if (auto self = weak.lock()) self->pushServerRegistrationSucceeded(r);
      },
      [weak](const std::shared_ptr<PushNotificationRegistrationRequest>& r) {
        if (auto self = weak.lock()) self->pushServerRegistrationFailed(r);
      });
}

void BentharAppDelegate::applicationDidFailToRegisterForRemoteNotificationsWithError(ui::Application&,
                                                                                    const foundation::Error& error) {
  BN_LOG_INFO("No push token: %s", error.description.c_str());
  deviceToken_.reset();
}

void BentharAppDelegate::pushServerRegistrationSucceeded(const std::shared_ptr<PushNotificationRegistrationRequest>& r) {
  ui::Application::sharedApplication().setNetworkActivityIndicatorVisible(false);
  deviceToken_ = r->deviceToken();
  processRemovalOfEquipmentNotificationSupport();
}

void BentharAppDelegate::pushServerRegistrationFailed(const std::shared_ptr<PushNotificationRegistrationRequest>& r) {
  ui::Application::sharedApplication().setNetworkActivityIndicatorVisible(false);
  pushServerCommunicationError(r);
}

void BentharAppDelegate::processRemovalOfEquipmentNotificationSupport() {
  auto& queue = pushQueue();
  watchOperation_.reset();
  std::weak_ptr<BentharAppDelegate> weak = weak_from_this();
  auto operation = std::make_shared<std::weak_ptr<dispatch::Operation>>();
  watchOperation_ = queue.deleteScheduledNotificationsForDeviceToken(deviceToken_, [weak, operation] {
    // Posted after any failure report the call made, so that report is handled first.
    dispatch::Queue::mainQueue()->async([weak, operation] {
      auto self = weak.lock();
      auto op = operation->lock();
      if (self && op) self->watchedOperationFinished(op);
    });
  });
  *operation = watchOperation_;
  // The call is under way.
  ui::Application::sharedApplication().setNetworkActivityIndicatorVisible(true);
}

void BentharAppDelegate::stopWatchingPushServiceAvailability() {
  availabilityObserver_ = foundation::ScopedObserver();
  if (pushServiceAvailabilityMonitor_) {
    pushServiceAvailabilityMonitor_->stopNotifier();
    pushServiceAvailabilityMonitor_.reset();
  }
}

void BentharAppDelegate::endRemovalBackgroundTask() {
  if (removalOfEquipmentNotificationsSupportBackgroundTask_ == ui::BackgroundTaskInvalid) return;
  ui::Application::sharedApplication().endBackgroundTask(removalOfEquipmentNotificationsSupportBackgroundTask_);
  removalOfEquipmentNotificationsSupportBackgroundTask_ = ui::BackgroundTaskInvalid;
}

void BentharAppDelegate::watchedOperationFinished(const std::shared_ptr<dispatch::Operation>& operation) {
  // A call no longer watched (replaced, or the work was stopped) is not this one's to finish.
  if (operation != watchOperation_) return;
  stopWatchingPushServiceAvailability();
  if (deviceToken_ && !operation->isCancelled()) {
    auto& defaults = foundation::UserDefaults::standard();
    defaults.setBool(kKnownStateKey, true);
    defaults.synchronize();
    deviceToken_.reset();
    if (pushNotificationOperationQueue_) pushNotificationOperationQueue_->invalidate();
    pushNotificationOperationQueue_.reset();
    PushNotificationDB::closeDB();
    PushNotificationDB::removeDBFile();
  }
  endRemovalBackgroundTask();
  ui::Application::sharedApplication().setNetworkActivityIndicatorVisible(false);
  watchOperation_.reset();
}

void BentharAppDelegate::pushServerCommunicationError(const std::shared_ptr<PushNotificationRequest>& request) {
  deviceToken_.reset();
  if (!request || !request->failedForTheNetwork()) {
    // Over for this process: nothing is left for the background task to cover.
    if (!watchOperation_) endRemovalBackgroundTask();
    return;
  }
  if (!pushServiceAvailabilityMonitor_) {
    auto configuration = PushServiceConfiguration::current();
    pushServiceAvailabilityMonitor_ = std::make_shared<PushServiceAvailabilityMonitor>(
        configuration ? configuration->host() : PushServiceAvailabilityMonitor::kPushServiceHost);
    pushServiceAvailabilityMonitor_->startNotifier();
  }
  if (pushServiceAvailabilityMonitor_->isReachable()) {
    std::weak_ptr<BentharAppDelegate> weak = weak_from_this();
    dispatch::RunLoop::main().performAfterDelay(this, kRestartSelector, kRestartDelay, [weak] {
      if (auto self = weak.lock()) self->removeEquipmentPushNotificationSupport();
    });
    return;
  }
  std::weak_ptr<BentharAppDelegate> weak = weak_from_this();
  availabilityObserver_ = foundation::ScopedObserver(PushServiceAvailabilityMonitor::AvailabilityChangedNotification,
                                                     pushServiceAvailabilityMonitor_.get(),
                                                     [weak](const foundation::Notification&) {
                                                       if (auto self = weak.lock()) self->pushServiceAvailabilityChanged();
                                                     });
}

void BentharAppDelegate::pushServiceAvailabilityChanged() {
  if (!pushServiceAvailabilityMonitor_ || !pushServiceAvailabilityMonitor_->isReachable()) return;
  if (deviceToken_)
    processRemovalOfEquipmentNotificationSupport();
  else
    removeEquipmentPushNotificationSupport();
}
