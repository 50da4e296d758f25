#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "Platform/dispatch/Queue.h"
#include "Platform/dispatch/RunLoop.h"
#include "Platform/foundation/Date.h"
#include "support/TestEnvironment.h"

namespace {

using dispatch::Queue;
using dispatch::RunLoop;

class QueueTest : public benthar::test::BentharTest {};

TEST_F(QueueTest, SerialQueueRunsOneTaskAtATimeInOrder) {
  auto queue = Queue::serial("test.serial");
  EXPECT_EQ(queue->label(), "test.serial");
  constexpr int kTasks = 500;
  std::vector<int> order;  // unguarded on purpose: the queue's exclusion is what keeps it sound
  std::atomic<int> inFlight{0}, mostInFlight{0};
  for (int i = 0; i < kTasks; ++i)
    queue->async([&, i] {
      int now = ++inFlight;
      int seen = mostInFlight.load();
      while (now > seen && !mostInFlight.compare_exchange_weak(seen, now)) {
      }
      order.push_back(i);
      --inFlight;
    });
  // sync waits behind everything queued before it.
  size_t seenBySync = 0;
  queue->sync([&] { seenBySync = order.size(); });
  EXPECT_EQ(seenBySync, static_cast<size_t>(kTasks));
  dispatch::drainAllQueuesForTesting();
  ASSERT_EQ(order.size(), static_cast<size_t>(kTasks));
  for (int i = 0; i < kTasks; ++i) ASSERT_EQ(order[i], i);
  EXPECT_EQ(mostInFlight.load(), 1);
}

TEST_F(QueueTest, SyncOnASerialQueueFromItsOwnWorkRunsAtOnce) {
  auto queue = Queue::serial("test.reentrant");
  std::vector<std::string> order;
  queue->sync([&] {
    order.push_back("outer");
    queue->sync([&] { order.push_back("inner"); });
    order.push_back("outer end");
  });
  EXPECT_EQ(order, (std::vector<std::string>{"outer", "inner", "outer end"}));
}

TEST_F(QueueTest, GlobalQueueRunsWorkConcurrently) {
  // Each task waits for the other, which only ends if both run at once.
  std::mutex m;
  std::condition_variable cv;
  int arrived = 0;
  bool bothSeen[2] = {false, false};
  for (int i = 0; i < 2; ++i)
    Queue::global()->async([&, i] {
      std::unique_lock<std::mutex> l(m);
      ++arrived;
      cv.notify_all();
      bothSeen[i] = cv.wait_for(l, std::chrono::seconds(30), [&] { return arrived == 2; });
    });
  dispatch::drainAllQueuesForTesting();
  EXPECT_TRUE(bothSeen[0]);
  EXPECT_TRUE(bothSeen[1]);
}

TEST_F(QueueTest, TheWaitBeforeExitEndsWhenTheWorkDoesOrWhenItsTimeIsUp) {
  std::mutex m;
  std::condition_variable cv;
  bool released = false;
  Queue::global()->async([&] {
    std::unique_lock<std::mutex> l(m);
    cv.wait(l, [&] { return released; });
  });
  // Held work: the wait gives up after its time and says so.
  EXPECT_FALSE(dispatch::queuesAreIdle());
  EXPECT_FALSE(dispatch::waitForQueuesBeforeExit(0.05));
  {
    std::lock_guard<std::mutex> l(m);
    released = true;
  }
  cv.notify_all();
  EXPECT_TRUE(dispatch::waitForQueuesBeforeExit(30));
  EXPECT_TRUE(dispatch::queuesAreIdle());
}

TEST_F(QueueTest, AfterWaitsForTheMainLoopsClockThenDispatches) {
  struct Case {
    std::shared_ptr<Queue> queue;
    const char* name;
  };
  const std::vector<Case> cases = {{Queue::mainQueue(), "main"},
                                   {Queue::global(), "global"},
                                   {Queue::serial("test.after"), "serial"}};
  for (const auto& c : cases) {
    RunLoop::resetForTesting();
    const auto start = foundation::Date::now();
    std::atomic<double> ranAt{-1};
    std::atomic<bool> onMain{false};
    c.queue->after(2, [&] {
      ranAt = foundation::Date::now().timeIntervalSince(start);
      onMain = RunLoop::isMainThread();
    });
    advance(1.9);
    dispatch::drainAllQueuesForTesting();
    EXPECT_EQ(ranAt.load(), -1) << c.name;
    advance(0.1);
    dispatch::drainAllQueuesForTesting();
    EXPECT_NEAR(ranAt.load(), 2.0, 1e-6) << c.name;
    EXPECT_EQ(onMain.load(), c.queue == Queue::mainQueue()) << c.name;
  }
}

TEST_F(QueueTest, DrainLetsQueuedWorkThatWaitsForTheMainQueueFinish) {
  auto queue = Queue::serial("test.handback");
  std::vector<std::string> order;  // main thread only
  std::atomic<bool> finished{false};
  queue->async([&] {
    Queue::mainQueue()->sync([&] { order.push_back("on main"); });
    finished = true;
  });
  dispatch::drainAllQueuesForTesting();
  EXPECT_TRUE(finished.load());
  EXPECT_EQ(order, (std::vector<std::string>{"on main"}));
}

}  // namespace
