#include "Platform/net/Reachability.h"

#include <fstream>
#include <sstream>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <mutex>
#include <set>

#include "Platform/foundation/NotificationCenter.h"

namespace net {

namespace {

std::mutex gMutex;
std::optional<NetworkStatus> gSimulated;
// The started monitors, so that a simulated change reaches them.
std::set<Reachability*>& startedMonitors() {
  static std::set<Reachability*> monitors;
  return monitors;
}

bool isWireless(const std::string& name) {
  std::error_code ec;
  return std::filesystem::exists("/sys/class/net/" + name + "/wireless", ec);
}

}  // namespace

std::optional<std::vector<InterfaceAddress>> localIPv4Interfaces() {
  ifaddrs* list = nullptr;
  if (::getifaddrs(&list) != 0) return std::nullopt;
  std::vector<InterfaceAddress> out;
  for (ifaddrs* i = list; i; i = i->ifa_next) {
    if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET) continue;
    if (!(i->ifa_flags & IFF_UP) || (i->ifa_flags & IFF_LOOPBACK)) continue;
    char text[INET_ADDRSTRLEN] = {};
    const auto* in = reinterpret_cast<const sockaddr_in*>(i->ifa_addr);
    if (!::inet_ntop(AF_INET, &in->sin_addr, text, sizeof text)) continue;
    out.push_back({i->ifa_name, text, isWireless(i->ifa_name)});
  }
  ::freeifaddrs(list);
  return out;
}

std::shared_ptr<Reachability> Reachability::reachabilityForLocalWiFi() {
  return std::shared_ptr<Reachability>(new Reachability());
}

std::shared_ptr<Reachability> Reachability::reachabilityForInternetConnection() {
  auto monitor = std::shared_ptr<Reachability>(new Reachability());
  monitor->internet_ = true;
  return monitor;
}

NetworkStatus Reachability::defaultRouteStatus() {
  // IPv4: a line whose destination is 00000000 and whose flags say up (1).
  std::ifstream v4("/proc/net/route");
  std::string line;
  std::getline(v4, line);
  while (std::getline(v4, line)) {
    std::istringstream fields(line);
    std::string name, destination, gateway;
    unsigned flags = 0;
    if (fields >> name >> destination >> gateway >> std::hex >> flags && destination == "00000000" && (flags & 1))
      return interfaceStatus() == NetworkStatus::NotReachable ? NetworkStatus::ReachableViaWWAN : interfaceStatus();
  }
  // IPv6: destination ::/0 on an interface other than the loopback.
  std::ifstream v6("/proc/net/ipv6_route");
  while (std::getline(v6, line)) {
    std::istringstream fields(line);
    std::string destination, prefix, rest, name;
    if (!(fields >> destination >> prefix)) continue;
    for (int i = 0; i < 7 && fields >> rest; ++i) {
    }
    fields >> name;
    if (destination == std::string(32, '0') && prefix == "00" && !name.empty() && name != "lo") return NetworkStatus::ReachableViaWiFi;
  }
  return NetworkStatus::NotReachable;
}

Reachability::~Reachability() { stopNotifier(); }

NetworkStatus Reachability::interfaceStatus() {
  auto interfaces = localIPv4Interfaces();
  return interfaces && !interfaces->empty() ? NetworkStatus::ReachableViaWiFi : NetworkStatus::NotReachable;
}

void Reachability::setSimulatedStatus(std::optional<NetworkStatus> status) {
  std::vector<std::weak_ptr<Reachability>> monitors;
  {
    std::lock_guard<std::mutex> l(gMutex);
    gSimulated = status;
    for (Reachability* r : startedMonitors()) monitors.push_back(r->weak_from_this());
  }
  for (auto& weak : monitors)
    dispatch::RunLoop::main().perform([weak] {
      if (auto self = weak.lock()) self->recheck();
    });
}

std::optional<NetworkStatus> Reachability::simulatedStatus() {
  std::lock_guard<std::mutex> l(gMutex);
  return gSimulated;
}

NetworkStatus Reachability::currentReachabilityStatus() const {
  if (auto simulated = simulatedStatus()) return *simulated;
  return internet_ ? defaultRouteStatus() : interfaceStatus();
}

bool Reachability::startNotifier() {
  if (started_) return true;
  started_ = true;
  lastStatus_ = currentReachabilityStatus();
  {
    std::lock_guard<std::mutex> l(gMutex);
    startedMonitors().insert(this);
  }
  // The kernel tells of address and link changes; without that socket only simulated changes
  // are heard.
  netlinkFd_ = ::socket(AF_NETLINK, SOCK_RAW | SOCK_NONBLOCK | SOCK_CLOEXEC, NETLINK_ROUTE);
  if (netlinkFd_ >= 0) {
    sockaddr_nl address{};
    address.nl_family = AF_NETLINK;
    address.nl_groups = RTMGRP_LINK | RTMGRP_IPV4_IFADDR | (internet_ ? RTMGRP_IPV4_ROUTE | RTMGRP_IPV6_ROUTE : 0);
    if (::bind(netlinkFd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
      ::close(netlinkFd_);
      netlinkFd_ = -1;
    }
  }
  if (netlinkFd_ >= 0) {
    std::weak_ptr<Reachability> weak = weak_from_this();
    source_ = dispatch::RunLoop::main().addDescriptorSource(netlinkFd_, dispatch::DescriptorReadable, [weak](unsigned) {
      auto self = weak.lock();
      if (!self) return;
      char buffer[8192];
      while (::recv(self->netlinkFd_, buffer, sizeof buffer, MSG_DONTWAIT) > 0) {
      }
      self->recheck();
    });
  }
  return true;
}

void Reachability::stopNotifier() {
  if (!started_) return;
  started_ = false;
  {
    std::lock_guard<std::mutex> l(gMutex);
    startedMonitors().erase(this);
  }
  if (source_) dispatch::RunLoop::main().removeDescriptorSource(source_);
  source_ = 0;
  if (netlinkFd_ >= 0) ::close(netlinkFd_);
  netlinkFd_ = -1;
}

void Reachability::recheck() {
  if (!started_) return;
  NetworkStatus now = currentReachabilityStatus();
  if (now == lastStatus_) return;
  lastStatus_ = now;
  auto keep = shared_from_this();
  foundation::NotificationCenter::defaultCenter().post(ReachabilityChangedNotification, keep);
}

}  // namespace net
