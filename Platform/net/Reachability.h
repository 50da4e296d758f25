// Reachability: whether the device is on a local network, watched from its interfaces.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/dispatch/RunLoop.h"

namespace net {

enum class NetworkStatus { NotReachable = 0, ReachableViaWiFi = 1, ReachableViaWWAN = 2 };

// One IPv4 address of an interface that is up and not the loopback, in the system's order.
struct InterfaceAddress {
  std::string name;     // "wlan0", "eth0", "ppp0", ...
  std::string address;  // dotted decimal
  bool wireless = false;
};

// The interfaces, or nothing when they cannot be read.
std::optional<std::vector<InterfaceAddress>> localIPv4Interfaces();

// Watches the local network while started; posts ReachabilityChangedNotification (object: the
// monitor) on the main run loop when its status changes.
class Reachability : public std::enable_shared_from_this<Reachability> {
public:
  static constexpr const char* ReachabilityChangedNotification = "ReachabilityChangedNotification";

  static std::shared_ptr<Reachability> reachabilityForLocalWiFi();
  // Watches the internet instead: reachable while the system has a default route.
  static std::shared_ptr<Reachability> reachabilityForInternetConnection();
  ~Reachability();

  bool startNotifier();
  void stopNotifier();
  NetworkStatus currentReachabilityStatus() const;

  // The status from the interfaces: an up, non-loopback IPv4 interface is the local network.
  static NetworkStatus interfaceStatus();
  // The status from the routing table: a default route (IPv4 or IPv6) is the internet.
  static NetworkStatus defaultRouteStatus();
  // Seam: the status every monitor reports from now on (nothing: the interfaces again). Started
  // monitors whose status changes post their notification.
  static void setSimulatedStatus(std::optional<NetworkStatus> status);
  static std::optional<NetworkStatus> simulatedStatus();

private:
  Reachability() = default;
  void recheck();

  bool internet_ = false;
  NetworkStatus lastStatus_ = NetworkStatus::NotReachable;
  bool started_ = false;
  int netlinkFd_ = -1;
  dispatch::SourceId source_ = 0;
};

}  // namespace net
