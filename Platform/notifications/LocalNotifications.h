// LocalNotifications: the application's scheduled local notifications. A notification here only
// sets the application icon badge when it fires; it fires on the main run loop's clock at the
// wall-clock time of its fire date, so it follows the device into another time zone.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

#include "Platform/foundation/Date.h"
#include "Platform/foundation/TimeZone.h"

namespace notifications {

struct LocalNotification {
  foundation::Date fireDate;
  // The zone the fire date's wall-clock time is read in when scheduled; none: the device's.
  std::optional<foundation::TimeZone> timeZone;
  int64_t applicationIconBadgeNumber = 0;

  bool operator==(const LocalNotification&) const = default;
};

class LocalNotifications {
public:
  static LocalNotifications& shared();
  // Test hook: nothing scheduled, nothing fired.
  static void resetForTesting();

  // Each is safe from any thread.
  void scheduleLocalNotification(const LocalNotification& notification);
  void cancelAllLocalNotifications();
  // What is still to fire, in the order scheduled; fire dates as they now fall in the
  // device's zone.
  std::vector<LocalNotification> scheduledLocalNotifications() const;

  // Main thread: fires what is due at the loop's clock and waits for the next.
  void fireDueNotifications();

private:
  LocalNotifications();
  struct Pending {
    LocalNotification notification;
    // The wall-clock fields of the fire date in the zone it was scheduled in.
    int year, month, day, hour, minute, second;
  };
  static foundation::Date instantInDeviceZone(const Pending& pending);
  void rescheduleTimerLocked();

  mutable std::mutex mutex_;
  std::vector<Pending> pending_;
};

}  // namespace notifications
