// Lock: the platform's lock and condition, over the standard library's.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace dispatch {

using Lock = std::mutex;
using RecursiveLock = std::recursive_mutex;

// NSCondition: a lock with a condition to wait on and signal.
class Condition {
public:
  void lock() { mutex_.lock(); }
  void unlock() { mutex_.unlock(); }
  bool try_lock() { return mutex_.try_lock(); }
  // With the lock held: releases it while waiting.
  void wait() {
    std::unique_lock<std::mutex> l(mutex_, std::adopt_lock);
    cv_.wait(l);
    l.release();
  }
  // Answers false when `seconds` passed first (real time: for hand-overs between threads).
  bool waitFor(double seconds) {
    std::unique_lock<std::mutex> l(mutex_, std::adopt_lock);
    bool signalled = cv_.wait_for(l, std::chrono::duration<double>(seconds)) == std::cv_status::no_timeout;
    l.release();
    return signalled;
  }
  void signal() { cv_.notify_one(); }
  void broadcast() { cv_.notify_all(); }

private:
  std::mutex mutex_;
  std::condition_variable cv_;
};

}  // namespace dispatch
