// RunLoop: the main run loop — posted work, timers and delayed performs on the main thread.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Platform/dispatch/Clock.h"

namespace dispatch {

using Task = std::function<void()>;
using TimerId = uint64_t;
using SourceId = uint64_t;

// What a descriptor source waits for and what it was told (bits of poll(2)'s events).
enum DescriptorEvents : unsigned {
  DescriptorReadable = 1u << 0,
  DescriptorWritable = 1u << 1,
  // Only ever reported: the descriptor failed or the peer hung up.
  DescriptorError = 1u << 2,
};
// Called on the main thread with the events that are ready.
using DescriptorHandler = std::function<void(unsigned events)>;

class RunLoop {
public:
  // The main run loop. The thread that first calls main() is the main thread (resetForTesting()
  // makes its caller the main thread).
  static RunLoop& main();
  // Test hook: a fresh main run loop on the calling thread with a new virtual clock, which is
  // also installed as foundation's wall clock. Pending work of the previous loop is dropped.
  static void resetForTesting();
  static bool isMainThread();

  // The clock timers are scheduled by (a RealClock unless a test installed a virtual one).
  Clock& clock();
  void setClock(std::shared_ptr<Clock> clock);
  // The virtual clock, or nullptr when the loop runs on real time.
  VirtualClock* virtualClock();

  // Runs `task` on the main thread in FIFO order. Safe from any thread.
  void perform(Task task);

  // A timer that fires `delay` seconds from now and then, when `repeats`, every `interval`.
  TimerId addTimer(TimeInterval delay, TimeInterval interval, bool repeats, Task task);
  void invalidateTimer(TimerId id);
  bool isTimerValid(TimerId id) const;

  // Delayed performs keyed by a target and a selector name, as performSelector:afterDelay:.
  void performAfterDelay(const void* target, const std::string& selector, TimeInterval delay, Task task);
  // Cancels the target's pending delayed performs (only those of `selector` when not empty).
  void cancelPreviousPerformRequests(const void* target, const std::string& selector = "");

  // --- Descriptor sources ---
  // Watches `fd` for the given events; the loop calls `handler` while they are ready. The loop
  // never owns or closes the descriptor. A source with no events stays registered but quiet.
  SourceId addDescriptorSource(int fd, unsigned events, DescriptorHandler handler);
  void setDescriptorSourceEvents(SourceId id, unsigned events);
  // Safe from inside the source's own handler.
  void removeDescriptorSource(SourceId id);
  bool isDescriptorSourceValid(SourceId id) const;

  // --- Driving the loop ---
  // Runs posted tasks, due timers and ready descriptor sources until nothing is ready now
  // (virtual time does not move; descriptors are polled without waiting, a bounded number of
  // times, so a source that stays ready cannot hold the loop).
  // Returns the number of tasks run.
  size_t runUntilIdle();
  // Virtual clock only: moves time forward by `seconds`, firing each timer at its own moment,
  // in time order, and running the work they post.
  void advance(TimeInterval seconds);
  // Real application: runs until stop(), waiting in poll(2) for work, a descriptor or the next
  // timer.
  void run();
  void stop();
  // Runs the loop until `done()` is true or `timeout` seconds of the loop's clock pass; with a
  // virtual clock time advances to each next timer. Waits on the descriptor sources meanwhile,
  // at most `timeout` real seconds. Answers done().
  // With a virtual clock, time moves only while no queued background work is outstanding, so
  // results a worker posts arrive before a later timer fires; while waiting for other threads
  // it waits at most `timeout` real seconds.
  bool runUntil(const std::function<bool()>& done, TimeInterval timeout);

  // Makes a waiting run() or runUntil() look again, for state that other threads changed
  // without posting a task. Safe from any thread.
  void wake();

  // The moment the next timer fires, or a negative number when there is none.
  TimeInterval nextTimerFireTime() const;
  size_t pendingTaskCount() const;

private:
  RunLoop();
  struct TimerEntry {
    TimerId id;
    TimeInterval fireTime;
    TimeInterval interval;
    bool repeats;
    const void* target;
    std::string selector;
    std::shared_ptr<Task> task;
    uint64_t order;  // ties between equal fire times go to the earlier scheduled
  };
  using ScheduleKey = std::pair<TimeInterval, uint64_t>;
  bool runOnePostedTask();
  bool runOneDueTimer();
  void scheduleLocked(TimerEntry& entry);
  void bumpLocked();
  // Fire time of the earliest timer; false when there is none.
  bool nextFireTimeLocked(TimeInterval& when) const;
  struct DescriptorSource {
    int fd;
    unsigned events;
    std::shared_ptr<DescriptorHandler> handler;
  };
  // Waits up to `seconds` (negative: without limit) in poll(2) for the wake-up descriptor or a
  // source, then runs the handlers of the ready sources. Answers how many handlers ran, or -1
  // when only the wake-up descriptor fired. Called without the lock.
  int pollOnce(TimeInterval seconds);
  mutable std::mutex mutex_;
  // Signalled by every change a waiting loop may care about (post, timer, wake, stop).
  int wakeFd_ = -1;
  std::map<SourceId, DescriptorSource> sources_;
  SourceId nextSource_ = 1;
  std::deque<Task> tasks_;
  std::map<TimerId, TimerEntry> timers_;
  std::map<ScheduleKey, TimerId> schedule_;
  TimerId nextTimer_ = 1;
  uint64_t sequence_ = 0;
  // Moves whenever something a waiting loop might care about happens (post, timer, wake, stop).
  uint64_t generation_ = 0;
  std::shared_ptr<Clock> clock_;
  bool stopRequested_ = false;
  std::thread::id mainThread_;
  friend struct RunLoopAccess;
};

// A scheduled timer that owns its registration: invalidated when the handle goes away.
class Timer {
public:
  static std::shared_ptr<Timer> scheduled(TimeInterval interval, bool repeats, Task task);
  ~Timer();
  void invalidate();
  bool isValid() const;
  TimerId id() const { return id_; }

private:
  explicit Timer(TimerId id) : id_(id) {}
  TimerId id_;
};

}  // namespace dispatch
