#include "Platform/dispatch/OperationQueue.h"

#include <algorithm>

#include "Platform/dispatch/BackgroundWork.h"

namespace dispatch {

OperationQueue::OperationQueue(std::string name) : name_(std::move(name)) {}

OperationQueue::~OperationQueue() {
  std::vector<std::thread> workers;
  {
    std::lock_guard<std::mutex> l(mutex_);
    shuttingDown_ = true;
    for (auto& op : pending_) op->cancel();
    for (auto& op : running_) op->cancel();
    startWorkersLocked();
    changed_.notify_all();
    workers.swap(workers_);
  }
  for (auto& w : workers) w.join();
}

size_t OperationQueue::limitLocked() const {
  if (maxConcurrent_ >= 0) return static_cast<size_t>(maxConcurrent_);
  return std::max(1u, std::thread::hardware_concurrency());
}

// A cancelled operation only finishes (no main()), so it needs no slot of the limit.
bool OperationQueue::canStartLocked() const {
  return !pending_.empty() && (pending_.front()->isCancelled() || running_.size() < limitLocked());
}

void OperationQueue::startWorkersLocked() {
  if (pending_.empty()) return;
  size_t wanted = std::max<size_t>(1, std::min(limitLocked(), running_.size() + pending_.size()));
  while (workers_.size() < wanted) workers_.emplace_back([this] { workerLoop(); });
}

void OperationQueue::setMaxConcurrentOperationCount(int n) {
  std::lock_guard<std::mutex> l(mutex_);
  maxConcurrent_ = n < 0 ? -1 : n;
  startWorkersLocked();
  changed_.notify_all();
}

int OperationQueue::maxConcurrentOperationCount() const {
  std::lock_guard<std::mutex> l(mutex_);
  return maxConcurrent_;
}

void OperationQueue::addOperation(std::shared_ptr<Operation> op) {
  if (!op) return;
  BackgroundWork::begin();
  std::lock_guard<std::mutex> l(mutex_);
  pending_.push_back(std::move(op));
  startWorkersLocked();
  changed_.notify_all();
}

std::shared_ptr<Operation> OperationQueue::addOperationWithBlock(std::function<void(Operation&)> block) {
  auto op = std::make_shared<BlockOperation>(std::move(block));
  addOperation(op);
  return op;
}

void OperationQueue::cancelAllOperations() {
  std::lock_guard<std::mutex> l(mutex_);
  for (auto& op : pending_) op->cancel();
  for (auto& op : running_) op->cancel();
  changed_.notify_all();
}

void OperationQueue::waitUntilAllOperationsAreFinished() {
  std::unique_lock<std::mutex> l(mutex_);
  finished_.wait(l, [&] { return pending_.empty() && running_.empty(); });
}

size_t OperationQueue::operationCount() const {
  std::lock_guard<std::mutex> l(mutex_);
  return pending_.size() + running_.size();
}

void OperationQueue::workerLoop() {
  std::unique_lock<std::mutex> l(mutex_);
  for (;;) {
    ++idleWorkers_;
    changed_.wait(l, [&] { return canStartLocked() || (shuttingDown_ && pending_.empty()); });
    --idleWorkers_;
    if (!canStartLocked()) return;  // shutting down with nothing left
    std::shared_ptr<Operation> op = std::move(pending_.front());
    pending_.pop_front();
    running_.push_back(op);
    l.unlock();

    if (!op->isCancelled()) {
      op->executing_.store(true);
      op->main();
      op->executing_.store(false);
    }
    op->finished_.store(true);
    std::function<void()> completion = std::move(op->completion_);
    if (completion) completion();
    completion = nullptr;

    l.lock();
    running_.erase(std::find(running_.begin(), running_.end(), op));
    finished_.notify_all();
    changed_.notify_all();  // a slot is free
    l.unlock();
    op.reset();  // may be the last owner; its destructor must not run under our lock
    BackgroundWork::end();
    l.lock();
  }
}

}  // namespace dispatch
