// PushServiceAvailabilityMonitor: watches whether the hosted reminder service's host can be
// reached, for clearing what earlier versions left there. The host counts as reachable when its
// name resolves.
#pragma once

#include <functional>
#include <string>

class PushServiceAvailabilityMonitor {
public:
  // Posted (object: the monitor) when the host's availability changes.
  static constexpr const char* AvailabilityChangedNotification = "PushServiceAvailabilityChangedNotification";
  static constexpr const char* kPushServiceHost = "psh.bn.invalid";

  using Resolver = std::function<bool(const std::string& host)>;

  explicit PushServiceAvailabilityMonitor(std::string host = kPushServiceHost) : host_(std::move(host)) {}

  const std::string& host() const { return host_; }
  // Starts watching; the host's availability is looked up at once.
  bool startNotifier();
  void stopNotifier();
  bool isMonitoring() const { return monitoring_; }
  bool isReachable() const { return reachable_; }
  // The platform's answer about the host; announces a change.
  void setReachable(bool reachable);

  // Test seam: how host names are resolved (the system's resolver unless set).
  static void setResolverForTesting(Resolver resolver);

private:
  std::string host_;
  bool monitoring_ = false;
  bool reachable_ = false;
};
