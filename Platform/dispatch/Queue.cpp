#include "Platform/dispatch/Queue.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <thread>

#include "Platform/dispatch/BackgroundWork.h"

namespace dispatch {
namespace {

// Work given to serial() and global() queues that has not finished yet.
struct QueueWork {
  std::mutex mutex;
  std::condition_variable idle;
  size_t outstanding = 0;

  static QueueWork& shared() {
    static auto* w = new QueueWork();
    return *w;
  }
  void begin() {
    BackgroundWork::begin();
    std::lock_guard<std::mutex> l(mutex);
    ++outstanding;
  }
  void end() {
    bool nowIdle;
    {
      std::lock_guard<std::mutex> l(mutex);
      nowIdle = --outstanding == 0;
      if (nowIdle) idle.notify_all();
    }
    if (nowIdle) RunLoop::main().wake();
    BackgroundWork::end();
  }
  bool isIdle() {
    std::lock_guard<std::mutex> l(mutex);
    return outstanding == 0;
  }
};

// The shared pool of worker threads behind global() and every serial queue. It grows while all
// its threads are busy, so work that blocks waiting for other queued work still gets a thread.
// It lives as long as the process: its threads are never joined, as with the platform's queues.
class WorkerPool {
public:
  static WorkerPool& shared() {
    static auto* pool = new WorkerPool();
    return *pool;
  }

  void submit(Task task) {
    std::lock_guard<std::mutex> l(mutex_);
    tasks_.push_back(std::move(task));
    if (tasks_.size() > idle_ && threads_ < kMaxThreads) {
      ++threads_;
      std::thread([this] { work(); }).detach();
    } else {
      ready_.notify_one();
    }
  }

private:
  static constexpr size_t kMaxThreads = 64;

  void work() {
    std::unique_lock<std::mutex> l(mutex_);
    for (;;) {
      ++idle_;
      ready_.wait(l, [&] { return !tasks_.empty(); });
      --idle_;
      Task task = std::move(tasks_.front());
      tasks_.pop_front();
      l.unlock();
      task();
      task = nullptr;  // its captures go before the lock is taken again
      l.lock();
    }
  }

  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<Task> tasks_;
  size_t idle_ = 0;
  size_t threads_ = 0;
};

// Blocks the caller until `post` has run the task it was handed (or dropped it unrun).
void runAndWait(Task task, const std::function<void(Task)>& post) {
  struct Handover {
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
  };
  auto handover = std::make_shared<Handover>();
  // Signals when the posted task goes away, run or not, so a dropped task cannot hang us.
  struct Signal {
    std::shared_ptr<Handover> h;
    ~Signal() {
      std::lock_guard<std::mutex> l(h->mutex);
      h->done = true;
      h->finished.notify_all();
    }
  };
  std::shared_ptr<Signal> signal(new Signal{handover});
  post([task = std::move(task), signal = std::move(signal)]() mutable {
    task();
    signal.reset();
  });
  std::unique_lock<std::mutex> l(handover->mutex);
  handover->finished.wait(l, [&] { return handover->done; });
}

class MainQueue final : public Queue {
public:
  void async(Task task) override { RunLoop::main().perform(std::move(task)); }
  void sync(Task task) override {
    if (RunLoop::isMainThread()) {
      task();
      return;
    }
    runAndWait(std::move(task), [](Task t) { RunLoop::main().perform(std::move(t)); });
  }
  const std::string& label() const override { return label_; }

private:
  std::string label_ = "main";
};

class GlobalQueue final : public Queue {
public:
  void async(Task task) override {
    QueueWork::shared().begin();
    WorkerPool::shared().submit([task = std::move(task)]() mutable {
      task();
      task = nullptr;
      QueueWork::shared().end();
    });
  }
  // Concurrent: nothing to wait behind, so the work runs on the calling thread.
  void sync(Task task) override { task(); }
  const std::string& label() const override { return label_; }

private:
  std::string label_ = "global";
};

// The serial queue whose work this thread is running, if any.
thread_local const Queue* tCurrentSerialQueue = nullptr;

class SerialQueue final : public Queue {
public:
  explicit SerialQueue(std::string label) : label_(std::move(label)) {}

  void async(Task task) override {
    QueueWork::shared().begin();
    std::lock_guard<std::mutex> l(mutex_);
    tasks_.push_back(std::move(task));
    if (draining_) return;
    draining_ = true;
    auto self = std::static_pointer_cast<SerialQueue>(shared_from_this());
    WorkerPool::shared().submit([self] { self->drain(); });
  }

  void sync(Task task) override {
    // Waiting for ourselves would never end.
    if (tCurrentSerialQueue == this) {
      task();
      return;
    }
    runAndWait(std::move(task), [this](Task t) { async(std::move(t)); });
  }

  const std::string& label() const override { return label_; }

private:
  void drain() {
    const Queue* outer = tCurrentSerialQueue;
    tCurrentSerialQueue = this;
    for (;;) {
      Task task;
      {
        std::lock_guard<std::mutex> l(mutex_);
        if (tasks_.empty()) {
          draining_ = false;
          break;
        }
        task = std::move(tasks_.front());
        tasks_.pop_front();
      }
      task();
      task = nullptr;
      QueueWork::shared().end();
    }
    tCurrentSerialQueue = outer;
  }

  std::string label_;
  std::mutex mutex_;
  std::deque<Task> tasks_;
  bool draining_ = false;
};

}  // namespace

std::shared_ptr<Queue> Queue::mainQueue() {
  static auto* queue = new std::shared_ptr<Queue>(std::make_shared<MainQueue>());
  return *queue;
}

std::shared_ptr<Queue> Queue::global() {
  static auto* queue = new std::shared_ptr<Queue>(std::make_shared<GlobalQueue>());
  return *queue;
}

std::shared_ptr<Queue> Queue::serial(const std::string& label) { return std::make_shared<SerialQueue>(label); }

void Queue::after(TimeInterval delay, Task task) {
  RunLoop::main().addTimer(delay, 0, false, [queue = shared_from_this(), task = std::move(task)]() mutable {
    queue->async(std::move(task));
  });
}

void drainAllQueuesForTesting() {
  QueueWork& work = QueueWork::shared();
  if (RunLoop::isMainThread()) {
    // Keeps the main loop's posted work going: queued work may be waiting for it.
    constexpr TimeInterval kNoLimit = 1e7;
    RunLoop::main().runUntil([&] { return work.isIdle(); }, kNoLimit);
    return;
  }
  std::unique_lock<std::mutex> l(work.mutex);
  work.idle.wait(l, [&] { return work.outstanding == 0; });
}

bool queuesAreIdle() { return QueueWork::shared().isIdle(); }

bool waitForQueuesBeforeExit(TimeInterval seconds) {
  QueueWork& work = QueueWork::shared();
  std::unique_lock<std::mutex> l(work.mutex);
  return work.idle.wait_for(l, std::chrono::duration<double>(seconds), [&] { return work.outstanding == 0; });
}

}  // namespace dispatch
