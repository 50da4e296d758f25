#include "Platform/notifications/LocalNotifications.h"

#include <algorithm>
#include <cmath>

#include "Platform/dispatch/RunLoop.h"
#include "Platform/foundation/Calendar.h"
#include "Platform/ui/Application.h"

namespace notifications {
namespace {
constexpr const char* kFireSelector = "fireDueLocalNotifications";
}

LocalNotifications& LocalNotifications::shared() {
  static auto* instance = new LocalNotifications();
  return *instance;
}

LocalNotifications::LocalNotifications() {
  // A new zone moves every wall-clock fire time to another instant.
  foundation::TimeZone::addLocalChangeHandler([] {
    dispatch::RunLoop::main().perform([] {
      auto& self = shared();
      std::lock_guard<std::mutex> l(self.mutex_);
      self.rescheduleTimerLocked();
    });
  });
}

void LocalNotifications::resetForTesting() {
  auto& self = shared();
  std::lock_guard<std::mutex> l(self.mutex_);
  self.pending_.clear();
  dispatch::RunLoop::main().cancelPreviousPerformRequests(&self, kFireSelector);
}

foundation::Date LocalNotifications::instantInDeviceZone(const Pending& p) {
  foundation::Calendar calendar(foundation::TimeZone::local());
  foundation::DateComponents c;
  c.year = p.year;
  c.month = p.month;
  c.day = p.day;
  c.hour = p.hour;
  c.minute = p.minute;
  c.second = p.second;
  return calendar.dateFromComponents(c).value_or(p.notification.fireDate);
}

void LocalNotifications::scheduleLocalNotification(const LocalNotification& notification) {
  foundation::Calendar calendar(notification.timeZone.value_or(foundation::TimeZone::local()));
  foundation::DateComponents c = calendar.components(notification.fireDate);
  Pending p{notification, c.year.value_or(1970), c.month.value_or(1), c.day.value_or(1),
            c.hour.value_or(0),   c.minute.value_or(0), c.second.value_or(0)};
  std::lock_guard<std::mutex> l(mutex_);
  pending_.push_back(std::move(p));
  rescheduleTimerLocked();
}

void LocalNotifications::cancelAllLocalNotifications() {
  std::lock_guard<std::mutex> l(mutex_);
  pending_.clear();
  rescheduleTimerLocked();
}

std::vector<LocalNotification> LocalNotifications::scheduledLocalNotifications() const {
  std::lock_guard<std::mutex> l(mutex_);
  std::vector<LocalNotification> out;
  for (const auto& p : pending_) {
    LocalNotification n = p.notification;
    n.fireDate = instantInDeviceZone(p);
    out.push_back(std::move(n));
  }
  return out;
}

void LocalNotifications::rescheduleTimerLocked() {
  auto& loop = dispatch::RunLoop::main();
  loop.cancelPreviousPerformRequests(this, kFireSelector);
  if (pending_.empty()) return;
  foundation::Date next = instantInDeviceZone(pending_.front());
  for (const auto& p : pending_) next = std::min(next, instantInDeviceZone(p));
  double delay = std::max(0.0, next.secondsSince1970 - loop.clock().now());
  loop.performAfterDelay(this, kFireSelector, delay, [] { shared().fireDueNotifications(); });
}

void LocalNotifications::fireDueNotifications() {
  std::optional<int64_t> badge;
  {
    std::lock_guard<std::mutex> l(mutex_);
    double now = dispatch::RunLoop::main().clock().now();
    // The latest of the due ones decides the badge.
    std::optional<foundation::Date> latest;
    for (auto it = pending_.begin(); it != pending_.end();) {
      foundation::Date at = instantInDeviceZone(*it);
      if (at.secondsSince1970 <= now) {
        if (!latest || at >= *latest) {
          latest = at;
          badge = it->notification.applicationIconBadgeNumber;
        }
        it = pending_.erase(it);
      } else {
        ++it;
      }
    }
    rescheduleTimerLocked();
  }
  if (badge) ui::Application::sharedApplication().setApplicationIconBadgeNumber(*badge);
}

}  // namespace notifications
