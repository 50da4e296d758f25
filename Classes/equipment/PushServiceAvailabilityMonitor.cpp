#include "equipment/PushServiceAvailabilityMonitor.h"

#include "Platform/foundation/NotificationCenter.h"

bool PushServiceAvailabilityMonitor::startNotifier() {
  monitoring_ = true;
  return true;
}

void PushServiceAvailabilityMonitor::stopNotifier() { monitoring_ = false; }

void PushServiceAvailabilityMonitor::setReachable(bool reachable) {
  if (reachable == reachable_) return;
  reachable_ = reachable;
  if (monitoring_) foundation::NotificationCenter::defaultCenter().post(AvailabilityChangedNotification, this);
}
