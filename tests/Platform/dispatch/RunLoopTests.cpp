#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "Platform/dispatch/OperationQueue.h"
#include "Platform/dispatch/Queue.h"
#include "Platform/dispatch/RunLoop.h"
#include "Platform/foundation/Date.h"
#include "support/TestEnvironment.h"

namespace {

using dispatch::RunLoop;
using foundation::Date;

// Moments near 2026 as seconds since 1970 carry about 2e-7 s of rounding.
constexpr double kTimeTolerance = 1e-6;

class RunLoopTest : public benthar::test::BentharTest {
protected:
  void SetUp() override {
    BentharTest::SetUp();
    start_ = Date::now();
  }
  RunLoop& loop() { return RunLoop::main(); }
  // Seconds since the test began, by the wall clock dates are read from.
  double elapsed() const { return Date::now().timeIntervalSince(start_); }
  // Records what fired and when.
  std::function<void()> record(const std::string& name) {
    return [this, name] { events_.emplace_back(name, elapsed()); };
  }
  using Events = std::vector<std::pair<std::string, double>>;
  void expectEvents(const Events& expected) {
    ASSERT_EQ(events_.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
      EXPECT_EQ(events_[i].first, expected[i].first) << "event " << i;
      EXPECT_NEAR(events_[i].second, expected[i].second, kTimeTolerance) << "event " << i << " " << expected[i].first;
    }
  }

  Date start_;
  Events events_;
};

TEST_F(RunLoopTest, FreshLoopHasVirtualClockThatDatesAgreeWith) {
  ASSERT_NE(loop().virtualClock(), nullptr);
  EXPECT_TRUE(RunLoop::isMainThread());
  bool otherIsMain = true;
  std::thread([&] { otherIsMain = RunLoop::isMainThread(); }).join();
  EXPECT_FALSE(otherIsMain);

  EXPECT_DOUBLE_EQ(start_.timeIntervalSince1970(), loop().clock().now());
  advance(2.5);
  EXPECT_DOUBLE_EQ(elapsed(), 2.5);
  EXPECT_DOUBLE_EQ(Date::now().timeIntervalSince1970(), loop().clock().now());
}

TEST_F(RunLoopTest, PostedWorkRunsInOrderIncludingWorkPostedByWork) {
  std::vector<int> order;
  loop().perform([&] {
    order.push_back(1);
    loop().perform([&] { order.push_back(3); });
  });
  loop().perform([&] { order.push_back(2); });
  EXPECT_EQ(loop().pendingTaskCount(), 2u);
  EXPECT_TRUE(order.empty()) << "perform must not run the work at once";
  EXPECT_EQ(runUntilIdle(), 3u);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(runUntilIdle(), 0u);
}

TEST_F(RunLoopTest, PostsFromOtherThreadsArriveInEachThreadsOrder) {
  constexpr int kThreads = 4, kPosts = 200;
  std::vector<std::vector<int>> seen(kThreads);  // touched only on the main thread
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < kPosts; ++i) loop().perform([&seen, t, i] { seen[t].push_back(i); });
    });
  for (auto& th : threads) th.join();
  runUntilIdle();
  for (int t = 0; t < kThreads; ++t) {
    ASSERT_EQ(seen[t].size(), static_cast<size_t>(kPosts)) << "thread " << t;
    for (int i = 0; i < kPosts; ++i) ASSERT_EQ(seen[t][i], i) << "thread " << t;
  }
}

TEST_F(RunLoopTest, AdvanceFiresTimersInTimeOrderAtTheirOwnMoments) {
  loop().addTimer(0.5, 0, false, record("once@0.5"));
  auto repeating = loop().addTimer(0.3, 0.3, true, record("every0.3"));
  auto cancelled = loop().addTimer(0.4, 0, false, record("cancelled"));
  loop().addTimer(1.0, 0, false, [&] {
    events_.emplace_back("once@1.0", elapsed());
    loop().invalidateTimer(repeating);
    // Work posted by a timer runs before the next timer, at the same moment.
    loop().perform(record("posted@1.0"));
    loop().addTimer(0.25, 0, false, record("scheduled@1.25"));
  });
  loop().invalidateTimer(cancelled);
  EXPECT_FALSE(loop().isTimerValid(cancelled));
  EXPECT_NEAR(loop().nextTimerFireTime() - start_.timeIntervalSince1970(), 0.3, kTimeTolerance);

  advance(0.29);
  EXPECT_TRUE(events_.empty());
  advance(1.71);
  expectEvents({{"every0.3", 0.3},
                {"once@0.5", 0.5},
                {"every0.3", 0.6},
                {"every0.3", 0.9},
                {"once@1.0", 1.0},
                {"posted@1.0", 1.0},
                {"scheduled@1.25", 1.25}});
  EXPECT_FALSE(loop().isTimerValid(repeating));
  EXPECT_LT(loop().nextTimerFireTime(), 0);
  EXPECT_DOUBLE_EQ(elapsed(), 2.0);
}

TEST_F(RunLoopTest, RepeatingTimerCanInvalidateItselfAndOneShotBecomesInvalid) {
  int fired = 0;
  dispatch::TimerId id = 0;
  id = loop().addTimer(1, 1, true, [&] {
    if (++fired == 3) loop().invalidateTimer(id);
  });
  auto once = loop().addTimer(1, 0, false, [] {});
  EXPECT_TRUE(loop().isTimerValid(once));
  advance(10);
  EXPECT_EQ(fired, 3);
  EXPECT_FALSE(loop().isTimerValid(id));
  EXPECT_FALSE(loop().isTimerValid(once));
}

TEST_F(RunLoopTest, TimerHandleInvalidatesWhenReleased) {
  int fired = 0;
  auto kept = dispatch::Timer::scheduled(1, true, [&] { ++fired; });
  {
    auto dropped = dispatch::Timer::scheduled(0.5, false, [&] { fired += 100; });
    EXPECT_TRUE(dropped->isValid());
  }
  advance(2);
  EXPECT_EQ(fired, 2);
  kept->invalidate();
  EXPECT_FALSE(kept->isValid());
  advance(2);
  EXPECT_EQ(fired, 2);
}

TEST_F(RunLoopTest, CancelThenPerformAfterDelayDebounces) {
  int targetA = 0, targetB = 0;
  auto touch = [&](const void* target, const std::string& name) {
    loop().cancelPreviousPerformRequests(target, "refresh");
    loop().performAfterDelay(target, "refresh", 1.1, record(name));
  };
  // A burst of changes to A, each within the quiet period of the one before.
  touch(&targetA, "A");
  advance(0.5);
  touch(&targetA, "A");
  touch(&targetB, "B");  // another target keeps its own request
  advance(1.0);
  touch(&targetA, "A");
  advance(1.0);
  EXPECT_EQ(events_.size(), 1u) << "only B's quiet period has ended";
  advance(5);
  expectEvents({{"B", 1.6}, {"A", 2.6}});
}

TEST_F(RunLoopTest, CancelPreviousPerformRequestsMatchesTargetAndSelector) {
  int a = 0, b = 0;
  struct Case {
    const void* target;
    std::string selector;
    std::vector<std::string> survivors;
  };
  const std::vector<Case> cases = {
      {&a, "save", {"a.load", "b.save"}},
      {&a, "", {"b.save"}},
      {&b, "load", {"a.save", "a.load", "b.save"}},
      {nullptr, "", {"a.save", "a.load", "b.save"}},
  };
  for (const auto& c : cases) {
    RunLoop::resetForTesting();
    std::vector<std::string> ran;
    loop().performAfterDelay(&a, "save", 1, [&] { ran.push_back("a.save"); });
    loop().performAfterDelay(&a, "load", 2, [&] { ran.push_back("a.load"); });
    loop().performAfterDelay(&b, "save", 3, [&] { ran.push_back("b.save"); });
    loop().cancelPreviousPerformRequests(c.target, c.selector);
    advance(5);
    EXPECT_EQ(ran, c.survivors) << "selector '" << c.selector << "'";
  }
}

TEST_F(RunLoopTest, ResetDropsPendingWorkOfThePreviousLoop) {
  bool ran = false;
  loop().perform([&] { ran = true; });
  auto id = loop().addTimer(1, 0, false, [&] { ran = true; });
  RunLoop::resetForTesting();
  EXPECT_FALSE(loop().isTimerValid(id));
  advance(5);
  EXPECT_FALSE(ran);
}

TEST_F(RunLoopTest, RunUntilMovesVirtualTimeToTheTimerItNeeds) {
  bool fired = false;
  loop().addTimer(3, 0, false, [&] { fired = true; });
  loop().addTimer(20, 0, false, record("late"));
  EXPECT_TRUE(loop().runUntil([&] { return fired; }, 10));
  EXPECT_DOUBLE_EQ(elapsed(), 3);
  EXPECT_TRUE(events_.empty());

  // A condition that never comes true gives up at the timeout, before the later timer.
  EXPECT_FALSE(loop().runUntil([] { return false; }, 0.01));
  EXPECT_TRUE(events_.empty());
  EXPECT_NEAR(elapsed(), 3.01, kTimeTolerance);
}

TEST_F(RunLoopTest, RunUntilLetsWorkerResultArriveBeforeALaterTimeout) {
  dispatch::OperationQueue operations("test.worker");
  const std::vector<std::pair<const char*, std::function<void(dispatch::Task)>>> workers = {
      {"global queue", [](dispatch::Task t) { dispatch::Queue::global()->async(std::move(t)); }},
      {"serial queue", [](dispatch::Task t) { dispatch::Queue::serial("test.worker")->async(std::move(t)); }},
      {"operation queue", [&](dispatch::Task t) { operations.addOperationWithBlock([t](dispatch::Operation&) { t(); }); }},
  };
  for (const auto& [name, runOnWorker] : workers) {
    RunLoop::resetForTesting();
    start_ = Date::now();
    bool timedOut = false;
    std::string result;
    loop().addTimer(30, 0, false, [&] { timedOut = true; });
    runOnWorker([&result] {
      std::string computed = "done";
      RunLoop::main().perform([&result, computed] { result = computed; });
    });
    EXPECT_TRUE(loop().runUntil([&] { return !result.empty(); }, 60)) << name;
    EXPECT_FALSE(timedOut) << name;
    EXPECT_LT(elapsed(), 30) << name;
  }
}

TEST_F(RunLoopTest, RunOnRealClockServesPostsAndTimersUntilStopped) {
  loop().setClock(std::make_shared<dispatch::RealClock>());
  EXPECT_EQ(loop().virtualClock(), nullptr);
  std::vector<std::string> order;
  std::thread stopper;
  loop().addTimer(0.001, 0, false, [&] {
    order.push_back("timer");
    stopper = std::thread([] { RunLoop::main().stop(); });
  });
  std::thread([&order] {
    RunLoop::main().perform([&order] { order.push_back("posted"); });
  }).join();
  loop().run();
  stopper.join();
  EXPECT_EQ(order, (std::vector<std::string>{"posted", "timer"}));
}

TEST_F(RunLoopTest, MainQueueSyncFromAnotherThreadWaitsForTheLoop) {
  std::vector<std::string> order;  // touched on the main thread only, or after the join
  bool returned = false;
  std::thread worker([&] {
    dispatch::Queue::mainQueue()->sync([&] { order.push_back("sync"); });
    RunLoop::main().perform([&] {
      order.push_back("after");
      returned = true;
    });
  });
  EXPECT_TRUE(loop().runUntil([&] { return returned; }, 30));
  worker.join();
  EXPECT_EQ(order, (std::vector<std::string>{"sync", "after"}));

  // From the main thread it runs at once.
  dispatch::Queue::mainQueue()->sync([&] { order.push_back("inline"); });
  EXPECT_EQ(order.back(), "inline");
}

}  // namespace
