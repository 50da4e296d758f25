// Queue: main, serial and global dispatch queues, delayed execution and once-only initialisation.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "Platform/dispatch/RunLoop.h"

namespace dispatch {

class Queue : public std::enable_shared_from_this<Queue> {
public:
  virtual ~Queue() = default;
  // The main queue runs its work on the main run loop.
  static std::shared_ptr<Queue> mainQueue();
  // A shared concurrent queue of worker threads.
  static std::shared_ptr<Queue> global();
  // A new serial queue: one worker thread at a time, FIFO.
  static std::shared_ptr<Queue> serial(const std::string& label);

  virtual void async(Task task) = 0;
  // Runs `task` on the queue and waits for it (on the main queue from the main thread, and on a
  // serial queue from its own work, it runs at once).
  virtual void sync(Task task) = 0;
  // Runs `task` on the queue after `delay` seconds of the main run loop's clock.
  void after(TimeInterval delay, Task task);
  virtual const std::string& label() const = 0;
};

// dispatch_once.
using OnceFlag = std::once_flag;
template <class F>
void once(OnceFlag& flag, F&& f) { std::call_once(flag, std::forward<F>(f)); }

// Waits until every queue created by serial() and global() has finished the work it was given
// (test hook; not for product code on the main thread). On the main thread the main loop's
// posted work keeps running meanwhile, so work that waits for the main queue can finish.
void drainAllQueuesForTesting();

// Whether every queue created by serial() and global() has finished the work it was given.
bool queuesAreIdle();

// Waits, at most `seconds` of real time, until queuesAreIdle(), and says whether they became so.
// A process waits for its queues before it returns from main: the worker threads are never
// joined, so work still running would otherwise meet the process's statics as they go. The main
// loop is not served meanwhile, so work that waits for it is left when the time is up.
bool waitForQueuesBeforeExit(TimeInterval seconds);

}  // namespace dispatch
