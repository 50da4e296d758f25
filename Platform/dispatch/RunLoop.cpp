#include "Platform/dispatch/RunLoop.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <stdexcept>

#include "Platform/dispatch/BackgroundWork.h"

namespace dispatch {

TimeInterval RealClock::now() const {
  return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

namespace {

// A repeating timer never fires more often than this, so a zero interval cannot spin the loop.
constexpr TimeInterval kMinimumRepeatInterval = 0.0001;

// clock() hands out references, so a replaced clock is kept alive for the life of the process.
std::mutex& retiredClocksMutex() {
  static std::mutex m;
  return m;
}
void retireClock(std::shared_ptr<Clock> clock) {
  if (!clock) return;
  static auto* retired = new std::vector<std::shared_ptr<Clock>>();
  std::lock_guard<std::mutex> l(retiredClocksMutex());
  retired->push_back(std::move(clock));
}

void installWallClock(const std::shared_ptr<Clock>& clock) {
  if (clock && clock->isVirtual())
    foundation::setWallClock([c = clock] { return c->now(); });
  else
    foundation::setWallClock({});
}

std::atomic<size_t> gBackgroundWork{0};

// Waits are bounded so that a huge timeout cannot overflow the clocks' tick counts.
std::chrono::duration<double> secondsFrom(TimeInterval seconds) {
  constexpr TimeInterval kLongest = 1e8;
  return std::chrono::duration<double>(seconds > 0 ? (seconds < kLongest ? seconds : kLongest) : 0);
}

}  // namespace

// --- Background work --------------------------------------------------------------------------

void BackgroundWork::begin() { gBackgroundWork.fetch_add(1); }

void BackgroundWork::end() {
  if (gBackgroundWork.fetch_sub(1) == 1) RunLoop::main().wake();
}

size_t BackgroundWork::outstanding() { return gBackgroundWork.load(); }

// --- The run loop -----------------------------------------------------------------------------

RunLoop::RunLoop() : clock_(std::make_shared<RealClock>()), mainThread_(std::this_thread::get_id()) {
  wakeFd_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (wakeFd_ < 0) throw std::runtime_error("RunLoop: no eventfd for waking the loop");
}

RunLoop& RunLoop::main() {
  // Never destroyed: worker threads may still post to it while the process exits.
  static RunLoop* loop = new RunLoop();
  return *loop;
}

void RunLoop::resetForTesting() {
  RunLoop& loop = main();
  auto clock = std::make_shared<VirtualClock>();
  std::deque<Task> droppedTasks;
  std::map<TimerId, TimerEntry> droppedTimers;
  std::map<SourceId, DescriptorSource> droppedSources;
  std::shared_ptr<Clock> oldClock;
  {
    std::lock_guard<std::mutex> l(loop.mutex_);
    droppedTasks.swap(loop.tasks_);
    droppedTimers.swap(loop.timers_);
    droppedSources.swap(loop.sources_);
    loop.schedule_.clear();
    loop.stopRequested_ = false;
    loop.mainThread_ = std::this_thread::get_id();
    oldClock = std::move(loop.clock_);
    loop.clock_ = clock;
    loop.bumpLocked();
  }
  retireClock(std::move(oldClock));
  installWallClock(clock);
  // The dropped work is destroyed here, outside the lock: its captures may call back in.
}

bool RunLoop::isMainThread() {
  RunLoop& loop = main();
  std::lock_guard<std::mutex> l(loop.mutex_);
  return loop.mainThread_ == std::this_thread::get_id();
}

Clock& RunLoop::clock() {
  std::lock_guard<std::mutex> l(mutex_);
  return *clock_;
}

void RunLoop::setClock(std::shared_ptr<Clock> clock) {
  if (!clock) clock = std::make_shared<RealClock>();
  std::shared_ptr<Clock> old;
  {
    std::lock_guard<std::mutex> l(mutex_);
    old = std::move(clock_);
    clock_ = clock;
    bumpLocked();
  }
  retireClock(std::move(old));
  installWallClock(clock);
}

VirtualClock* RunLoop::virtualClock() {
  std::lock_guard<std::mutex> l(mutex_);
  return clock_->isVirtual() ? static_cast<VirtualClock*>(clock_.get()) : nullptr;
}

void RunLoop::bumpLocked() {
  ++generation_;
  const uint64_t one = 1;
  // A full counter is still readable, so a failed write loses no wake-up.
  [[maybe_unused]] ssize_t written = ::write(wakeFd_, &one, sizeof one);
}

// --- Descriptor sources -----------------------------------------------------------------------

SourceId RunLoop::addDescriptorSource(int fd, unsigned events, DescriptorHandler handler) {
  std::lock_guard<std::mutex> l(mutex_);
  SourceId id = nextSource_++;
  sources_.emplace(id, DescriptorSource{fd, events, std::make_shared<DescriptorHandler>(std::move(handler))});
  bumpLocked();
  return id;
}

void RunLoop::setDescriptorSourceEvents(SourceId id, unsigned events) {
  std::lock_guard<std::mutex> l(mutex_);
  auto it = sources_.find(id);
  if (it == sources_.end() || it->second.events == events) return;
  it->second.events = events;
  bumpLocked();
}

void RunLoop::removeDescriptorSource(SourceId id) {
  std::shared_ptr<DescriptorHandler> doomed;  // destroyed after the lock is released
  std::lock_guard<std::mutex> l(mutex_);
  auto it = sources_.find(id);
  if (it == sources_.end()) return;
  doomed = std::move(it->second.handler);
  sources_.erase(it);
  bumpLocked();
}

bool RunLoop::isDescriptorSourceValid(SourceId id) const {
  std::lock_guard<std::mutex> l(mutex_);
  return sources_.count(id) != 0;
}

int RunLoop::pollOnce(TimeInterval seconds) {
  std::vector<pollfd> fds{{wakeFd_, POLLIN, 0}};
  std::vector<SourceId> ids{0};
  {
    std::lock_guard<std::mutex> l(mutex_);
    for (const auto& [id, source] : sources_) {
      short events = 0;
      if (source.events & DescriptorReadable) events |= POLLIN;
      if (source.events & DescriptorWritable) events |= POLLOUT;
      if (!events) continue;
      fds.push_back({source.fd, events, 0});
      ids.push_back(id);
    }
  }
  int timeoutMs = -1;
  if (seconds >= 0) timeoutMs = static_cast<int>(std::ceil(std::min(seconds, 1e6) * 1000));
  int ready = ::poll(fds.data(), fds.size(), timeoutMs);
  if (ready <= 0) return 0;  // time-out, or a signal: the caller looks again
  bool woken = false;
  if (fds[0].revents) {
    uint64_t count;
    while (::read(wakeFd_, &count, sizeof count) == static_cast<ssize_t>(sizeof count)) {
    }
    woken = true;
  }
  int ran = 0;
  for (size_t i = 1; i < fds.size(); ++i) {
    const short r = fds[i].revents;
    if (!r) continue;
    std::shared_ptr<DescriptorHandler> handler;
    unsigned events = 0;
    {
      std::lock_guard<std::mutex> l(mutex_);
      auto it = sources_.find(ids[i]);
      if (it == sources_.end()) continue;  // removed by an earlier handler
      const unsigned wanted = it->second.events;
      if ((r & (POLLIN | POLLHUP)) && (wanted & DescriptorReadable)) events |= DescriptorReadable;
      if ((r & POLLOUT) && (wanted & DescriptorWritable)) events |= DescriptorWritable;
      if (r & (POLLERR | POLLHUP | POLLNVAL)) events |= DescriptorError;
      // A closed descriptor would be reported again and again: it goes quiet.
      if (r & POLLNVAL) it->second.events = 0;
      handler = it->second.handler;
    }
    if (handler && *handler && events) {
      (*handler)(events);
      ++ran;
    }
  }
  return ran ? ran : (woken ? -1 : 0);
}

void RunLoop::perform(Task task) {
  if (!task) return;
  std::lock_guard<std::mutex> l(mutex_);
  tasks_.push_back(std::move(task));
  bumpLocked();
}

void RunLoop::wake() {
  std::lock_guard<std::mutex> l(mutex_);
  bumpLocked();
}

void RunLoop::scheduleLocked(TimerEntry& entry) {
  entry.order = sequence_++;
  schedule_.emplace(ScheduleKey{entry.fireTime, entry.order}, entry.id);
}

TimerId RunLoop::addTimer(TimeInterval delay, TimeInterval interval, bool repeats, Task task) {
  if (repeats && !(interval >= kMinimumRepeatInterval)) interval = kMinimumRepeatInterval;
  if (!(delay > 0)) delay = 0;
  std::lock_guard<std::mutex> l(mutex_);
  TimerId id = nextTimer_++;
  TimerEntry entry{id, clock_->now() + delay, interval, repeats, nullptr, {},
                   std::make_shared<Task>(std::move(task)), 0};
  auto& stored = timers_.emplace(id, std::move(entry)).first->second;
  scheduleLocked(stored);
  bumpLocked();
  return id;
}

void RunLoop::invalidateTimer(TimerId id) {
  std::shared_ptr<Task> doomed;  // destroyed after the lock is released
  std::lock_guard<std::mutex> l(mutex_);
  auto it = timers_.find(id);
  if (it == timers_.end()) return;
  schedule_.erase(ScheduleKey{it->second.fireTime, it->second.order});
  doomed = std::move(it->second.task);
  timers_.erase(it);
}

bool RunLoop::isTimerValid(TimerId id) const {
  std::lock_guard<std::mutex> l(mutex_);
  return timers_.count(id) != 0;
}

void RunLoop::performAfterDelay(const void* target, const std::string& selector, TimeInterval delay, Task task) {
  TimerId id = addTimer(delay, 0, false, std::move(task));
  std::lock_guard<std::mutex> l(mutex_);
  auto it = timers_.find(id);
  if (it == timers_.end()) return;
  it->second.target = target;
  it->second.selector = selector;
}

void RunLoop::cancelPreviousPerformRequests(const void* target, const std::string& selector) {
  std::vector<std::shared_ptr<Task>> doomed;  // destroyed after the lock is released
  std::lock_guard<std::mutex> l(mutex_);
  for (auto it = timers_.begin(); it != timers_.end();) {
    const TimerEntry& e = it->second;
    if (e.target == target && target != nullptr && (selector.empty() || e.selector == selector)) {
      schedule_.erase(ScheduleKey{e.fireTime, e.order});
      doomed.push_back(std::move(it->second.task));
      it = timers_.erase(it);
    } else {
      ++it;
    }
  }
}

bool RunLoop::runOnePostedTask() {
  Task task;
  {
    std::lock_guard<std::mutex> l(mutex_);
    if (tasks_.empty()) return false;
    task = std::move(tasks_.front());
    tasks_.pop_front();
  }
  task();
  return true;
}

bool RunLoop::runOneDueTimer() {
  std::shared_ptr<Task> task;
  {
    std::lock_guard<std::mutex> l(mutex_);
    if (schedule_.empty()) return false;
    auto first = schedule_.begin();
    TimeInterval now = clock_->now();
    if (first->first.first > now) return false;
    TimerId id = first->second;
    schedule_.erase(first);
    auto it = timers_.find(id);
    if (it == timers_.end()) return true;
    TimerEntry& e = it->second;
    if (e.repeats) {
      // The task keeps a share of itself alive, so invalidating from inside it is safe.
      task = e.task;
      TimeInterval next = e.fireTime + e.interval;
      if (next <= now)  // firings missed while the loop was busy are skipped, not caught up
        next = e.fireTime + e.interval * (std::floor((now - e.fireTime) / e.interval) + 1);
      e.fireTime = next;
      scheduleLocked(e);
    } else {
      task = std::move(e.task);
      timers_.erase(it);
    }
  }
  if (task && *task) (*task)();
  return true;
}

size_t RunLoop::runUntilIdle() {
  // A source whose handler leaves its descriptor ready would never let the loop be idle; past
  // this many passes what is still ready waits for the next call.
  constexpr int kDescriptorPasses = 64;
  int passes = 0;
  size_t ran = 0;
  for (;;) {
    if (runOnePostedTask() || runOneDueTimer()) {
      ++ran;
      continue;
    }
    bool watching;
    {
      std::lock_guard<std::mutex> l(mutex_);
      watching = !sources_.empty();
    }
    if (!watching || passes++ >= kDescriptorPasses) return ran;
    if (int handled = pollOnce(0); handled > 0) {
      ran += static_cast<size_t>(handled);
      continue;
    }
    std::lock_guard<std::mutex> l(mutex_);
    if (tasks_.empty()) return ran;
  }
}

bool RunLoop::nextFireTimeLocked(TimeInterval& when) const {
  if (schedule_.empty()) return false;
  when = schedule_.begin()->first.first;
  return true;
}

void RunLoop::advance(TimeInterval seconds) {
  VirtualClock* vc = virtualClock();
  if (!vc) throw std::logic_error("RunLoop::advance needs the virtual clock");
  const TimeInterval target = vc->now() + (seconds > 0 ? seconds : 0);
  runUntilIdle();
  for (;;) {
    TimeInterval next;
    {
      std::lock_guard<std::mutex> l(mutex_);
      if (!nextFireTimeLocked(next) || next > target) break;
    }
    // Each timer sees the clock at its own moment.
    if (next > vc->now()) vc->set(next);
    runUntilIdle();
  }
  if (target > vc->now()) vc->set(target);
  runUntilIdle();
}

void RunLoop::run() {
  for (;;) {
    runUntilIdle();
    TimeInterval wait = -1;
    {
      std::lock_guard<std::mutex> l(mutex_);
      if (stopRequested_) {
        stopRequested_ = false;
        return;
      }
      if (!tasks_.empty()) continue;
      TimeInterval next;
      if (!clock_->isVirtual() && nextFireTimeLocked(next)) wait = secondsFrom(next - clock_->now()).count();
    }
    // Whatever changed since the work above ran has written the wake-up descriptor, so the
    // poll returns at once for it.
    pollOnce(wait);
  }
}

void RunLoop::stop() {
  std::lock_guard<std::mutex> l(mutex_);
  stopRequested_ = true;
  bumpLocked();
}

bool RunLoop::runUntil(const std::function<bool()>& done, TimeInterval timeout) {
  const auto realDeadline =
      std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(secondsFrom(timeout));
  const TimeInterval deadline = clock().now() + (timeout > 0 ? timeout : 0);
  auto realRemaining = [&] {
    return std::chrono::duration<double>(realDeadline - std::chrono::steady_clock::now()).count();
  };
  for (;;) {
    runUntilIdle();
    if (done()) return true;

    std::unique_lock<std::mutex> l(mutex_);
    if (!tasks_.empty()) continue;
    TimeInterval next;
    const bool hasTimer = nextFireTimeLocked(next);
    if (clock_->isVirtual()) {
      auto* vc = static_cast<VirtualClock*>(clock_.get());
      if (hasTimer && next <= deadline && BackgroundWork::outstanding() == 0) {
        if (next > vc->now()) vc->set(next);
        continue;
      }
      // Only another thread or a peer can help now: wait for what they post or send.
      l.unlock();
      const double remaining = realRemaining();
      if (remaining <= 0 || (pollOnce(remaining) == 0 && realRemaining() <= 0)) {
        if (deadline > vc->now()) vc->set(deadline);
        runUntilIdle();
        return done();
      }
    } else {
      const TimeInterval now = clock_->now();
      if (now >= deadline) {
        l.unlock();
        return done();
      }
      const TimeInterval until = hasTimer && next < deadline ? next : deadline;
      l.unlock();
      pollOnce(secondsFrom(until - now).count());
    }
  }
}

TimeInterval RunLoop::nextTimerFireTime() const {
  std::lock_guard<std::mutex> l(mutex_);
  TimeInterval next;
  return nextFireTimeLocked(next) ? next : -1;
}

size_t RunLoop::pendingTaskCount() const {
  std::lock_guard<std::mutex> l(mutex_);
  return tasks_.size();
}

// --- Timer handles ----------------------------------------------------------------------------

std::shared_ptr<Timer> Timer::scheduled(TimeInterval interval, bool repeats, Task task) {
  TimerId id = RunLoop::main().addTimer(interval, interval, repeats, std::move(task));
  return std::shared_ptr<Timer>(new Timer(id));
}

Timer::~Timer() { invalidate(); }

void Timer::invalidate() { RunLoop::main().invalidateTimer(id_); }

bool Timer::isValid() const { return RunLoop::main().isTimerValid(id_); }

}  // namespace dispatch
