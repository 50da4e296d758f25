// PushServiceAvailabilityMonitor: watches whether the hosted reminder service's host can be
// reached, for clearing what earlier versions left there.
#pragma once

#include <string>

class PushServiceAvailabilityMonitor {
public:
  // Posted (object: the monitor) when the host's availability changes.
  static constexpr const char* AvailabilityChangedNotification = "PushServiceAvailabilityChangedNotification";
  static constexpr const char* kPushServiceHost = "push.benthar.invalid";

  explicit PushServiceAvailabilityMonitor(std::string host = kPushServiceHost) : host_(std::move(host)) {}

  const std::string& host() const { return host_; }
  bool startNotifier();
  void stopNotifier();
  bool isMonitoring() const { return monitoring_; }
  bool isReachable() const { return reachable_; }
  // The platform's answer about the host; announces a change.
  void setReachable(bool reachable);

private:
  std::string host_;
  bool monitoring_ = false;
  bool reachable_ = false;
};
