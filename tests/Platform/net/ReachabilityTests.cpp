// The internet monitor: its status from the routing table or the seam, and a change notice
// from a started monitor only when the status changes.
#include <gtest/gtest.h>

#include "Platform/foundation/NotificationCenter.h"
#include "Platform/net/Reachability.h"
#include "support/TestEnvironment.h"

namespace benthar::test {
namespace {

class ReachabilityTest : public BentharTest {
protected:
  void TearDown() override {
    net::Reachability::setSimulatedStatus(std::nullopt);
    BentharTest::TearDown();
  }
};

TEST_F(ReachabilityTest, AStartedInternetMonitorTellsOfEachChange) {
  net::Reachability::setSimulatedStatus(net::NetworkStatus::ReachableViaWiFi);
  auto monitor = net::Reachability::reachabilityForInternetConnection();
  int notices = 0;
  foundation::ScopedObserver observer(net::Reachability::ReachabilityChangedNotification, monitor.get(),
                                      [&](const foundation::Notification&) { ++notices; });
  ASSERT_TRUE(monitor->startNotifier());
  EXPECT_EQ(monitor->currentReachabilityStatus(), net::NetworkStatus::ReachableViaWiFi);
  net::Reachability::setSimulatedStatus(net::NetworkStatus::ReachableViaWiFi);
  runUntilIdle();
  EXPECT_EQ(notices, 0) << "no change, no notice";
  net::Reachability::setSimulatedStatus(net::NetworkStatus::NotReachable);
  runUntilIdle();
  EXPECT_EQ(notices, 1);
  EXPECT_EQ(monitor->currentReachabilityStatus(), net::NetworkStatus::NotReachable);
  monitor->stopNotifier();
  net::Reachability::setSimulatedStatus(net::NetworkStatus::ReachableViaWWAN);
  runUntilIdle();
  EXPECT_EQ(notices, 1) << "a stopped monitor is quiet";
}

TEST_F(ReachabilityTest, WithoutTheSeamTheInternetIsTheDefaultRoute) {
  auto monitor = net::Reachability::reachabilityForInternetConnection();
  EXPECT_EQ(monitor->currentReachabilityStatus(), net::Reachability::defaultRouteStatus());
}

}  // namespace
}  // namespace benthar::test
