#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "Platform/dispatch/OperationQueue.h"
#include "support/TestEnvironment.h"

namespace {

using dispatch::BlockOperation;
using dispatch::Operation;
using dispatch::OperationQueue;

// Holds operations inside main() until the test lets them go, one at a time, and measures how
// many are inside at once.
class Gate {
public:
  void hold() {
    std::unique_lock<std::mutex> l(mutex_);
    ++started_;
    mostActive_ = std::max(mostActive_, ++active_);
    changed_.notify_all();
    changed_.wait(l, [&] { return passes_ > 0; });
    --passes_;
    --active_;
    ++left_;
    changed_.notify_all();
  }
  void let(int n) {
    std::lock_guard<std::mutex> l(mutex_);
    passes_ += n;
    changed_.notify_all();
  }
  // Bounded so a broken queue fails the test instead of hanging it.
  bool waitUntilStarted(int n, int left = 0) {
    std::unique_lock<std::mutex> l(mutex_);
    return changed_.wait_for(l, std::chrono::seconds(30), [&] { return started_ >= n && left_ >= left; });
  }
  int active() {
    std::lock_guard<std::mutex> l(mutex_);
    return active_;
  }
  int mostActive() {
    std::lock_guard<std::mutex> l(mutex_);
    return mostActive_;
  }

private:
  std::mutex mutex_;
  std::condition_variable changed_;
  int started_ = 0, active_ = 0, mostActive_ = 0, passes_ = 0, left_ = 0;
};

class OperationQueueTest : public benthar::test::BentharTest {};

TEST_F(OperationQueueTest, NeverRunsMoreThanTheMaximumAtOnce) {
  OperationQueue queue("test.limited");
  EXPECT_EQ(queue.maxConcurrentOperationCount(), -1);
  queue.setMaxConcurrentOperationCount(2);
  EXPECT_EQ(queue.maxConcurrentOperationCount(), 2);
  Gate gate;
  constexpr int kOps = 6;
  for (int i = 0; i < kOps; ++i) queue.addOperationWithBlock([&](Operation&) { gate.hold(); });

  for (int released = 0; released < kOps; ++released) {
    // The next operation can only start once a released one has left its slot.
    ASSERT_TRUE(gate.waitUntilStarted(std::min(kOps, released + 2), released)) << "after " << released;
    EXPECT_EQ(gate.active(), std::min(2, kOps - released)) << "after " << released;
    gate.let(1);
  }
  queue.waitUntilAllOperationsAreFinished();
  EXPECT_EQ(gate.mostActive(), 2);
  EXPECT_EQ(queue.operationCount(), 0u);
}

TEST_F(OperationQueueTest, OneOperationQueueRunsInOrderAndCompletionFollowsMain) {
  OperationQueue queue("test.serial");
  queue.setMaxConcurrentOperationCount(1);
  std::mutex m;
  std::vector<std::string> log;
  auto note = [&](std::string s) {
    std::lock_guard<std::mutex> l(m);
    log.push_back(std::move(s));
  };
  std::vector<std::shared_ptr<Operation>> ops;
  for (int i = 0; i < 3; ++i) {
    auto op = std::make_shared<BlockOperation>([&, i](Operation&) { note("main " + std::to_string(i)); });
    op->setCompletionBlock([&, i, raw = op.get()] {
      note("done " + std::to_string(i) + (raw->isFinished() ? " finished" : " unfinished"));
    });
    ops.push_back(op);
    queue.addOperation(op);
  }
  queue.waitUntilAllOperationsAreFinished();
  EXPECT_EQ(log, (std::vector<std::string>{"main 0", "done 0 finished", "main 1", "done 1 finished", "main 2",
                                           "done 2 finished"}));
  for (auto& op : ops) {
    EXPECT_TRUE(op->isFinished());
    EXPECT_FALSE(op->isExecuting());
    EXPECT_FALSE(op->isCancelled());
  }
}

TEST_F(OperationQueueTest, CancelAllSkipsQueuedWorkAndTellsRunningWork) {
  OperationQueue queue("test.cancel");
  queue.setMaxConcurrentOperationCount(1);
  Gate gate;
  std::atomic<int> mainsRun{0}, completions{0};
  std::atomic<bool> runningSawCancel{false};

  auto running = std::make_shared<BlockOperation>([&](Operation& op) {
    gate.hold();
    runningSawCancel = op.isCancelled();
  });
  running->setCompletionBlock([&] { ++completions; });
  queue.addOperation(running);
  std::vector<std::shared_ptr<Operation>> queued;
  for (int i = 0; i < 3; ++i) {
    auto op = std::make_shared<BlockOperation>([&](Operation&) { ++mainsRun; });
    op->setCompletionBlock([&] { ++completions; });
    queued.push_back(op);
    queue.addOperation(op);
  }
  ASSERT_TRUE(gate.waitUntilStarted(1));
  EXPECT_TRUE(running->isExecuting());
  EXPECT_EQ(queue.operationCount(), 4u);

  queue.cancelAllOperations();
  gate.let(1);
  queue.waitUntilAllOperationsAreFinished();
  EXPECT_TRUE(runningSawCancel.load());
  EXPECT_EQ(mainsRun.load(), 0);
  EXPECT_EQ(completions.load(), 4);
  EXPECT_EQ(queue.operationCount(), 0u);
  for (auto& op : queued) {
    EXPECT_TRUE(op->isCancelled());
    EXPECT_TRUE(op->isFinished());
  }

  // Cancelling is not a state of the queue: later work runs.
  auto later = queue.addOperationWithBlock([&](Operation&) { ++mainsRun; });
  queue.waitUntilAllOperationsAreFinished();
  EXPECT_EQ(mainsRun.load(), 1);
  EXPECT_FALSE(later->isCancelled());
}

TEST_F(OperationQueueTest, DestructorCancelsWhatHasNotBegunAndWaitsForWhatRuns) {
  Gate gate;
  std::atomic<bool> runningFinishedMain{false};
  std::atomic<int> queuedMains{0}, completions{0};
  std::shared_ptr<Operation> queued;
  std::thread releaser;
  {
    OperationQueue queue("test.destroyed");
    queue.setMaxConcurrentOperationCount(1);
    queue.addOperationWithBlock([&](Operation&) {
      gate.hold();
      runningFinishedMain = true;
    });
    ASSERT_TRUE(gate.waitUntilStarted(1));
    // Nothing more may start, so the next one is still queued when the queue goes.
    queue.setMaxConcurrentOperationCount(0);
    queued = std::make_shared<BlockOperation>([&](Operation&) { ++queuedMains; });
    queued->setCompletionBlock([&] { ++completions; });
    queue.addOperation(queued);
    releaser = std::thread([&] { gate.let(1); });
  }
  releaser.join();
  EXPECT_TRUE(runningFinishedMain.load());
  EXPECT_EQ(queuedMains.load(), 0);
  EXPECT_EQ(completions.load(), 1);
  EXPECT_TRUE(queued->isCancelled());
  EXPECT_TRUE(queued->isFinished());
}

}  // namespace
