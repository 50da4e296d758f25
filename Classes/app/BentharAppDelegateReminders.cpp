// The delegate's service reminders: the due count on the icon and the badge-only local
// notifications that raise it on the days further equipment falls due.
#include <algorithm>

#include "Platform/capabilities/Capabilities.h"
#include "Platform/dispatch/Queue.h"
#include "Platform/dispatch/RunLoop.h"
#include "Platform/foundation/Calendar.h"
#include "Platform/foundation/Log.h"
#include "Platform/foundation/UserDefaults.h"
#include "equipment/BNNotificationPermissionHandler.h"
#include "app/BentharAppDelegate.h"

namespace {

// The platform keeps no more pending notifications than this per application.
constexpr size_t kMaximumReminders = 64;

// Created on the first scheduling of the process and kept for its life.
struct ReminderProcessState {
  bool scheduledOnce = false;
  std::shared_ptr<dispatch::Queue> queue;
};
ReminderProcessState& reminderProcessState() {
  static ReminderProcessState state;
  return state;
}

}  // namespace

void BentharAppDelegate::resetReminderProcessState() {
  auto& state = reminderProcessState();
  if (state.queue) state.queue->sync([] {});
  state = ReminderProcessState{};
}

std::shared_ptr<dispatch::Queue> BentharAppDelegate::localNotificationsQueue() { return reminderProcessState().queue; }

void BentharAppDelegate::applicationSignificantTimeChange(ui::Application&) { updateApplicationAndTabBarBadge(); }

void BentharAppDelegate::updateApplicationAndTabBarBadge() {
  // A direct recount supersedes the delayed one of the activation.
  dispatch::RunLoop::main().cancelPreviousPerformRequests(this, kBadgeSelector);
  std::optional<int64_t> count = equipmentDueDateCountAfterSchedulingLocalNotifications();
  if (!count) return;
  if (BNNotificationPermissionHandler::canSendNotificationTypes(capabilities::NotificationType::Badge))
    ui::Application::sharedApplication().setApplicationIconBadgeNumber(*count);
}

std::vector<notifications::LocalNotification> BentharAppDelegate::reminderNotifications(
    const std::vector<foundation::Date>& later, int64_t window, int64_t dueNow) {
  std::vector<notifications::LocalNotification> reminders;
  foundation::Calendar calendar;
  foundation::TimeZone zone = foundation::TimeZone::local();
  int days = static_cast<int>(std::clamp<int64_t>(window, 0, INT32_MAX));
  for (size_t j = 0; j < later.size() && reminders.size() < kMaximumReminders; ++j) {
    // Of a run of equal dates only the last is scheduled, badged with the whole run.
    if (j + 1 < later.size() && later[j] == later[j + 1]) continue;
    // A step in calendar days keeps the fire time at local midnight across a change of
    // daylight-saving time.
    foundation::Date fire = calendar.dateByAdding(foundation::CalendarUnit::Day, -days, later[j]);
    reminders.push_back({fire, zone, dueNow + static_cast<int64_t>(j) + 1});
  }
  return reminders;
}

std::optional<int64_t> BentharAppDelegate::equipmentDueDateCountAfterSchedulingLocalNotifications() {
  int64_t window = foundation::UserDefaults::standard().integerForKey("EquipmentServiceDateAlertDaysBefore");

  auto& state = reminderProcessState();
  if (!state.scheduledOnce) {
    state.scheduledOnce = true;
    removalOfEquipmentNotificationsSupportBackgroundTask_ = ui::BackgroundTaskInvalid;
    removeEquipmentPushNotificationSupport();
    state.queue = dispatch::Queue::serial("com.quenlith.localNotificationsQueue");
    localNotificationsBackgroundTask_ = ui::BackgroundTaskInvalid;
  }

  // The queries come first: when the logbook cannot answer, the icon and the reminders
  // scheduled from the last good answer stay.
  bool badgesAllowed = BNNotificationPermissionHandler::canSendNotificationTypes(capabilities::NotificationType::Badge);
  int64_t dueNow = 0;
  std::optional<std::vector<foundation::Date>> later;
  if (badgesAllowed && window >= 0) {
    std::optional<int64_t> counted =
        dataServices_.countOfEquipmentDueForService ? dataServices_.countOfEquipmentDueForService(window) : std::nullopt;
    if (!counted) {
      BN_LOG_ERROR("Could not count the equipment due for service; the badge and reminders are kept");
      return std::nullopt;
    }
    later = dataServices_.datesOfEquipmentDueForServiceAfter ? dataServices_.datesOfEquipmentDueForServiceAfter(window)
                                                             : std::nullopt;
    if (!later) {
      BN_LOG_ERROR("Could not read the service dates of the equipment; the badge and reminders are kept");
      return std::nullopt;
    }
    dueNow = *counted;
  }

  std::weak_ptr<BentharAppDelegate> weak = weak_from_this();
  auto& app = ui::Application::sharedApplication();
  if (backgroundSupported_ && localNotificationsBackgroundTask_ == ui::BackgroundTaskInvalid) {
    localNotificationsBackgroundTask_ = app.beginBackgroundTaskWithExpirationHandler([weak] {
      dispatch::Queue::mainQueue()->async([weak] {
        auto self = weak.lock();
        if (!self || self->localNotificationsBackgroundTask_ == ui::BackgroundTaskInvalid) return;
        ui::Application::sharedApplication().endBackgroundTask(self->localNotificationsBackgroundTask_);
        self->localNotificationsBackgroundTask_ = ui::BackgroundTaskInvalid;
      });
    });
    localNotificationsClearCount_ = 0;
  }

  state.queue->async([] { notifications::LocalNotifications::shared().cancelAllLocalNotifications(); });
  if (later && !later->empty()) {
    state.queue->async([later = std::move(*later), window, dueNow] {
      auto& center = notifications::LocalNotifications::shared();
      for (const auto& reminder : reminderNotifications(later, window, dueNow)) center.scheduleLocalNotification(reminder);
    });
  }
  if (backgroundSupported_) {
    ++localNotificationsClearCount_;
    state.queue->async([weak] {
      dispatch::Queue::mainQueue()->async([weak] {
        auto self = weak.lock();
        if (!self) return;
        --self->localNotificationsClearCount_;
        if (self->localNotificationsBackgroundTask_ != ui::BackgroundTaskInvalid && self->localNotificationsClearCount_ < 1) {
          ui::Application::sharedApplication().endBackgroundTask(self->localNotificationsBackgroundTask_);
          self->localNotificationsBackgroundTask_ = ui::BackgroundTaskInvalid;
        }
      });
    });
  }
  return dueNow;
}
