#include <atomic>

#include "Platform/bluetooth/CentralManager.h"
#include "support/TestEnvironment.h"

namespace benthar::test {
namespace {

class CentralManagerTest : public BentharTest {
protected:
  void TearDown() override {
    bluetooth::CentralManager::setRadioForTesting(std::nullopt);
    BentharTest::TearDown();
  }
};

struct StateListener : bluetooth::CentralManagerDelegate {
  void centralManagerDidUpdateState(bluetooth::CentralManager& central) override {
    state = central.state();
    onQueue = !dispatch::RunLoop::isMainThread();
    ++calls;
  }
  std::atomic<bluetooth::ManagerState> state{bluetooth::ManagerState::Unknown};
  std::atomic<bool> onQueue{false};
  std::atomic<int> calls{0};
};

TEST_F(CentralManagerTest, AManagerSettlesToTheRadiosStateAndTellsItsDelegateOnItsQueue) {
  for (auto radio : {bluetooth::ManagerState::PoweredOn, bluetooth::ManagerState::Unsupported}) {
    SCOPED_TRACE(static_cast<int>(radio));
    bluetooth::CentralManager::setRadioForTesting(bluetooth::RadioSimulation{radio, true});
    StateListener listener;
    auto manager = bluetooth::CentralManager::create(&listener, dispatch::Queue::serial("test.central"));
    EXPECT_EQ(manager->state(), radio);
    dispatch::drainAllQueuesForTesting();
    EXPECT_EQ(listener.calls, 1);
    EXPECT_EQ(listener.state, radio);
    EXPECT_TRUE(listener.onQueue);
  }
}

TEST_F(CentralManagerTest, AManagerWithoutDelegateOrSettlingStaysUnknown) {
  bluetooth::CentralManager::setRadioForTesting(bluetooth::RadioSimulation{bluetooth::ManagerState::PoweredOn, false});
  auto manager = bluetooth::CentralManager::create(nullptr, nullptr);
  EXPECT_EQ(manager->state(), bluetooth::ManagerState::Unknown);
  EXPECT_EQ(manager->queue(), dispatch::Queue::mainQueue());
}

}  // namespace
}  // namespace benthar::test
