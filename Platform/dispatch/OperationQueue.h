// OperationQueue: operations on worker threads with a concurrency limit, cancel and wait.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace dispatch {

class Operation : public std::enable_shared_from_this<Operation> {
public:
  virtual ~Operation() = default;
  // The work. Long work checks isCancelled() and returns early.
  virtual void main() = 0;

  void cancel() { cancelled_.store(true); }
  bool isCancelled() const { return cancelled_.load(); }
  bool isExecuting() const { return executing_.load(); }
  bool isFinished() const { return finished_.load(); }
  // Runs on the worker thread after main() (also for an operation cancelled before it began).
  void setCompletionBlock(std::function<void()> block) { completion_ = std::move(block); }

private:
  friend class OperationQueue;
  std::atomic<bool> cancelled_{false};
  std::atomic<bool> executing_{false};
  std::atomic<bool> finished_{false};
  std::function<void()> completion_;
};

class BlockOperation : public Operation {
public:
  // The block receives its operation, so it can test cancellation.
  explicit BlockOperation(std::function<void(Operation&)> block) : block_(std::move(block)) {}
  void main() override { block_(*this); }

private:
  std::function<void(Operation&)> block_;
};

class OperationQueue {
public:
  explicit OperationQueue(std::string name = {});
  // Cancels what has not begun and waits for what runs.
  ~OperationQueue();
  OperationQueue(const OperationQueue&) = delete;
  OperationQueue& operator=(const OperationQueue&) = delete;

  // -1 means as many as the machine has cores; 0 starts nothing until it is raised.
  void setMaxConcurrentOperationCount(int n);
  int maxConcurrentOperationCount() const;

  void addOperation(std::shared_ptr<Operation> op);
  std::shared_ptr<Operation> addOperationWithBlock(std::function<void(Operation&)> block);
  // Marks every queued and running operation cancelled; queued ones finish without running main().
  void cancelAllOperations();
  // Blocks until every operation added so far has finished.
  void waitUntilAllOperationsAreFinished();
  size_t operationCount() const;
  const std::string& name() const { return name_; }

private:
  void workerLoop();
  void startWorkersLocked();
  size_t limitLocked() const;
  bool canStartLocked() const;
  std::string name_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;   // workers wait here for something to start
  std::condition_variable finished_;  // waitUntilAllOperationsAreFinished waits here
  std::deque<std::shared_ptr<Operation>> pending_;
  std::vector<std::shared_ptr<Operation>> running_;
  std::vector<std::thread> workers_;
  int maxConcurrent_ = -1;
  int idleWorkers_ = 0;
  bool shuttingDown_ = false;
};

}  // namespace dispatch
