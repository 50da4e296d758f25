#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Platform/location/LocationManager.h"
#include "Platform/ui/Automation.h"
#include "support/TestEnvironment.h"

namespace benthar::test {
namespace {

using location::AuthorizationStatus;
using location::LocationError;
using location::LocationManager;

struct Listener : location::LocationManagerDelegate {
  std::vector<std::string> log;
  void didUpdateLocations(LocationManager&, const std::vector<location::Fix>& fixes) override {
    log.push_back("fix " + std::to_string(static_cast<int>(fixes.back().location.coordinate().latitude)));
  }
  void didFailWithError(LocationManager&, LocationError e) override { log.push_back("error " + std::to_string(static_cast<int>(e))); }
  void didChangeAuthorizationStatus(LocationManager&, AuthorizationStatus s) override {
    log.push_back("status " + std::to_string(static_cast<int>(s)));
  }
};

class LocationManagerTest : public BentharTest {
protected:
  void SetUp() override {
    BentharTest::SetUp();
    LocationManager::resetForTesting();
  }
  void TearDown() override {
    LocationManager::resetForTesting();
    BentharTest::TearDown();
  }
};

TEST_F(LocationManagerTest, LeaveIsAskedOnceAndTheAnswerComesOnTheMainLoop) {
  LocationManager manager;
  Listener listener;
  manager.setDelegate(&listener);
  manager.startUpdatingLocation();
  runUntilIdle();
  EXPECT_EQ(listener.log, std::vector<std::string>{"error 1"}) << "no leave yet";
  manager.requestWhenInUseAuthorization();
  EXPECT_TRUE(LocationManager::authorizationRequestPending());
  LocationManager::answerAuthorization(true);
  EXPECT_EQ(listener.log.size(), 1u) << "nothing before the loop runs";
  runUntilIdle();
  EXPECT_EQ(listener.log.back(), "status 4");
  LocationManager::deliverFix(12, 34, 10, 59);
  runUntilIdle();
  EXPECT_EQ(listener.log.back(), "fix 12");
  ASSERT_TRUE(manager.location());
  EXPECT_DOUBLE_EQ(manager.location()->horizontalAccuracy, 10);
  EXPECT_NEAR(foundation::Date::now().timeIntervalSince(manager.location()->timestamp), 59, 1e-6);
}

TEST_F(LocationManagerTest, NothingReachesAStoppedOrGoneManager) {
  LocationManager::answerAuthorization(true);
  Listener listener;
  auto manager = std::make_unique<LocationManager>();
  manager->setDelegate(&listener);
  manager->startUpdatingLocation();
  LocationManager::deliverFix(1, 1, 5);
  manager->stopUpdatingLocation();
  runUntilIdle();
  EXPECT_TRUE(listener.log.empty());
  manager->startUpdatingLocation();
  LocationManager::deliverFix(2, 2, 5);
  LocationManager::deliverError(LocationError::LocationUnknown);
  manager.reset();
  auto other = std::make_unique<LocationManager>();  // may take the same address
  other->setDelegate(&listener);
  other->startUpdatingLocation();
  runUntilIdle();
  EXPECT_TRUE(listener.log.empty());
}

TEST_F(LocationManagerTest, ServicesOffOrDeniedGiveTheDeniedErrorAndNoFixes) {
  for (bool servicesOff : {true, false}) {
    LocationManager::resetForTesting();
    if (servicesOff) {
      LocationManager::answerAuthorization(true);
      LocationManager::setLocationServicesEnabled(false);
    } else {
      LocationManager::answerAuthorization(false);
    }
    LocationManager manager;
    Listener listener;
    manager.setDelegate(&listener);
    manager.startUpdatingLocation();
    LocationManager::deliverFix(3, 3, 5);
    runUntilIdle();
    EXPECT_EQ(listener.log, std::vector<std::string>{"error 1"}) << servicesOff;
  }
}

TEST_F(LocationManagerTest, TheCommandDriverAnswersForTheUserAndTheDevice) {
  ui::Automation driver;
  LocationManager manager;
  Listener listener;
  manager.setDelegate(&listener);
  manager.requestWhenInUseAuthorization();
  ASSERT_TRUE(driver.run("location allow").ok);
  EXPECT_EQ(LocationManager::authorizationStatus(), AuthorizationStatus::AuthorizedWhenInUse);
  manager.startUpdatingLocation();
  ASSERT_TRUE(driver.run("location fix -12.51 45 10.5 60").ok);
  ASSERT_TRUE(manager.location());
  EXPECT_DOUBLE_EQ(manager.location()->location.coordinate().latitude, -12.51);
  EXPECT_DOUBLE_EQ(manager.location()->horizontalAccuracy, 10.5);
  EXPECT_NEAR(foundation::Date::now().timeIntervalSince(manager.location()->timestamp), 60, 1e-6);
  for (const char* bad : {"location fix 91 0 5", "location fix 1 2", "location fix a 2 3", "location fix 1 2 nan",
                          "location fix 1 2 3 -1", "location maybe"})
    EXPECT_FALSE(driver.run(bad).ok) << bad;
  ASSERT_TRUE(driver.run("location deny").ok);
  EXPECT_EQ(LocationManager::authorizationStatus(), AuthorizationStatus::Denied);
}

}  // namespace
}  // namespace benthar::test
