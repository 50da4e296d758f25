// ShellTestSupport: a fresh application, device and platform answers per test, the launch of
// the iPhone main interface, and tab roots that record the hooks they are sent.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Platform/bluetooth/CentralManager.h"
#include "Platform/capabilities/Capabilities.h"
#include "Platform/cloud/KeyValueStore.h"
#include "Platform/notifications/LocalNotifications.h"
#include "equipment/PushNotificationOperationQueue.h"
#include "equipment/PushServiceAvailabilityMonitor.h"
#include "Platform/ui/Application.h"
#include "Platform/ui/TableView.h"
#include "app/BentharAppDelegate_iPhone.h"
#include "app/BentharMainInterface.h"
#include "support/TestEnvironment.h"
#include "sync/CloudStorageManager.h"

namespace benthar::test {

// What happened, in order, from any thread.
class EventLog {
public:
  void add(std::string e) {
    std::lock_guard<std::mutex> l(mutex_);
    events_.push_back(std::move(e));
  }
  std::vector<std::string> take() {
    std::lock_guard<std::mutex> l(mutex_);
    return std::exchange(events_, {});
  }

private:
  std::mutex mutex_;
  std::vector<std::string> events_;
};

// A tab root that adopts every hook and writes "<hook> <name>" to the log.
class RecordingRoot : public ui::TableViewController,
                      public BentharApplicationProtocol::PrepareToReloadData,
                      public BentharApplicationProtocol::ReloadData,
                      public BentharApplicationProtocol::SaveCurrentState,
                      public BentharApplicationProtocol::MovingToTheMoreNavigationController,
                      public BentharApplicationProtocol::PrepareForBackgroundByReducingMemoryUsage {
public:
  RecordingRoot(std::string name, EventLog& log) : name_(std::move(name)), log_(log) { setTitle(name_); }
  void prepareToReloadData() override { log_.add("prepare " + name_); }
  void reloadData() override { log_.add("reload " + name_); }
  void saveCurrentState() override { log_.add("save " + name_); }
  void movingToTheMoreNavigationController() override { log_.add("more " + name_); }
  void prepareForBackgroundByReducingMemoryUsage() override { log_.add("reduce " + name_); }

private:
  std::string name_;
  EventLog& log_;
};

// The names the recording roots go by, by tab id.
inline const char* tabName(BentharTab tab) {
  static const char* names[] = {"Dives", "Buddies", "Locations", "Statistics", "Settings", "Sync",
                                "About", "Personal", "Equipment", "Trips",     "Shops",    "Download"};
  return names[static_cast<int>(tab)];
}

// A transport that finds no server.
class RefusingTransport : public net::HTTPTransport {
public:
  net::HTTPResult send(const net::HTTPRequest&) override {
    return net::HTTPFailure{net::FailureKind::Connection, "refused"};
  }
};

class ShellTest : public BentharTest {
protected:
  void SetUp() override {
    BentharTest::SetUp();
    ui::Application::resetForTesting();
    BentharAppDelegate::resetProcessStateForTesting();
    notifications::LocalNotifications::resetForTesting();
    // No test reaches past the machine: hosts do not resolve and calls find no server.
    PushServiceAvailabilityMonitor::setResolverForTesting([](const std::string&) { return false; });
    PushNotificationOperationQueue::setTransportForTesting(std::make_shared<RefusingTransport>());
    capabilities::Capabilities::setForTesting(std::nullopt);
    capabilities::NotificationPermissions::resetForTesting();
    cloud::KeyValueStore::resetDefaultStore();
    CloudStorageManager::resetSharedManagerForTesting();
    setRadio(bluetooth::ManagerState::PoweredOn);
  }
  void TearDown() override {
    ui::Application::resetForTesting();
    bluetooth::CentralManager::setRadioForTesting(std::nullopt);
    capabilities::Capabilities::setForTesting(std::nullopt);
    BentharTest::TearDown();
  }

  static void setRadio(bluetooth::ManagerState state, bool settles = true) {
    bluetooth::CentralManager::setRadioForTesting(bluetooth::RadioSimulation{state, settles});
  }

  // The iPhone's delegate with its main interface, not launched yet.
  std::shared_ptr<BentharAppDelegate_iPhone> makePhone() {
    auto delegate = std::make_shared<BentharAppDelegate_iPhone>();
    BentharMainInterface::connectPhone(*delegate);
    return delegate;
  }

  // Puts a recording root in every tab (inside the tab's own navigation controller).
  void useRecordingRoots(BentharAppDelegate& delegate) {
    for (int id = 0; id < kBentharTabCount; ++id) {
      auto tab = static_cast<BentharTab>(id);
      auto root = std::make_shared<RecordingRoot>(tabName(tab), log_);
      auto nav = delegate.navigationControllerForTab(tab);
      nav->setViewControllers({root});
      delegate.setTab(tab, nav, root);
    }
  }

  // Logbook operations that only write to the log.
  BentharDataServices recordingServices() {
    BentharDataServices s;
    s.finalizeDivesDataStatements = [this] { log_.add("finalize DivesData"); };
    s.finalizeBuddyDataStatements = [this] { log_.add("finalize BuddyData"); };
    s.finalizePersonalDataStatements = [this] { log_.add("finalize PersonalData"); };
    s.closeDB = [this] { log_.add("closeDB"); };
    s.reloadDivesData = [this] { log_.add("reload DivesData"); };
    s.reloadBuddyData = [this] { log_.add("reload BuddyData"); };
    s.countOfEquipmentDueForService = [this](int64_t days) -> std::optional<int64_t> {
      log_.add("count due within " + std::to_string(days));
      return dueEquipment_;
    };
    s.datesOfEquipmentDueForServiceAfter = [this](int64_t days) -> std::optional<std::vector<foundation::Date>> {
      log_.add("dates due after " + std::to_string(days));
      return laterDueDates_;
    };
    return s;
  }

  // Makes `delegate` the shared application's and launches it.
  static void launch(const std::shared_ptr<BentharAppDelegate>& delegate) {
    auto& app = ui::Application::sharedApplication();
    app.setDelegate(delegate);
    ASSERT_TRUE(app.launch());
    runUntilIdle();
  }

  // The tab ids of the tab bar, in display order, read from the tab bar items.
  static std::vector<std::string> tabIds(BentharAppDelegate& delegate) {
    std::vector<std::string> ids;
    for (const auto& vc : delegate.tabBarController()->viewControllers())
      ids.push_back(std::to_string(vc->tabBarItem()->tag()));
    return ids;
  }

  static foundation::Array strings(const std::vector<std::string>& v) {
    foundation::Array a;
    for (const auto& s : v) a.emplace_back(s);
    return a;
  }

  EventLog log_;
  std::optional<int64_t> dueEquipment_ = 0;
  std::optional<std::vector<foundation::Date>> laterDueDates_ = std::vector<foundation::Date>{};
};

}  // namespace benthar::test
