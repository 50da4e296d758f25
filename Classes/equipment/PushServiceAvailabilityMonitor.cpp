#include "equipment/PushServiceAvailabilityMonitor.h"

#include <netdb.h>
#include <sys/socket.h>

#include "Platform/foundation/NotificationCenter.h"

namespace {

PushServiceAvailabilityMonitor::Resolver& resolver() {
  static PushServiceAvailabilityMonitor::Resolver r;
  return r;
}

bool systemResolves(const std::string& host) {
  addrinfo hints{};
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  int status = getaddrinfo(host.c_str(), nullptr, &hints, &found);
  if (found) freeaddrinfo(found);
  return status == 0;
}

}  // namespace

void PushServiceAvailabilityMonitor::setResolverForTesting(Resolver r) { resolver() = std::move(r); }

bool PushServiceAvailabilityMonitor::startNotifier() {
  monitoring_ = true;
  reachable_ = resolver() ? resolver()(host_) : systemResolves(host_);
  return true;
}

void PushServiceAvailabilityMonitor::stopNotifier() { monitoring_ = false; }

void PushServiceAvailabilityMonitor::setReachable(bool reachable) {
  if (reachable == reachable_) return;
  reachable_ = reachable;
  if (monitoring_) foundation::NotificationCenter::defaultCenter().post(AvailabilityChangedNotification, this);
}
