// NotificationCenter: synchronous notifications by name, filtered by sender, with user information.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Platform/foundation/Value.h"

namespace foundation {

struct Notification {
  std::string name;
  // The sender's identity; observers registered for an object see only its notifications.
  const void* object = nullptr;
  // Keeps the sender alive during delivery and gives typed access to it (see objectAs).
  std::shared_ptr<void> objectRef;
  Dictionary userInfo;

  template <class T>
  std::shared_ptr<T> objectAs() const { return std::static_pointer_cast<T>(objectRef); }
};

using ObserverToken = uint64_t;

class NotificationCenter {
public:
  using Handler = std::function<void(const Notification&)>;

  static NotificationCenter& defaultCenter();

  // Observe `name` (empty: every name) from `object` (nullptr: any sender).
  ObserverToken addObserver(const std::string& name, const void* object, Handler handler);
  void removeObserver(ObserverToken token);

  // Delivers on the calling thread, to the observers registered when posting starts, in the
  // order they were added. An observer removed during delivery is not called afterwards.
  void post(const Notification& n);
  void post(const std::string& name, const void* object = nullptr, Dictionary userInfo = {});
  template <class T>
  void post(const std::string& name, const std::shared_ptr<T>& object, Dictionary userInfo = {}) {
    post(Notification{name, object.get(), std::static_pointer_cast<void>(std::const_pointer_cast<std::remove_const_t<T>>(object)), std::move(userInfo)});
  }

  // Test hook: drops every observer.
  void removeAllObservers();

private:
  struct Entry {
    ObserverToken token;
    std::string name;
    const void* object;
    std::shared_ptr<Handler> handler;
  };
  std::mutex mutex_;
  std::vector<Entry> entries_;
  ObserverToken next_ = 1;
};

// Removes its observer when it goes away; keep one per observation in the observing object.
class ScopedObserver {
public:
  ScopedObserver() = default;
  ScopedObserver(const std::string& name, const void* object, NotificationCenter::Handler h,
                 NotificationCenter& center = NotificationCenter::defaultCenter());
  ~ScopedObserver() { reset(); }
  ScopedObserver(ScopedObserver&& o) noexcept : center_(o.center_), token_(o.token_) { o.token_ = 0; }
  ScopedObserver& operator=(ScopedObserver&& o) noexcept;
  ScopedObserver(const ScopedObserver&) = delete;
  ScopedObserver& operator=(const ScopedObserver&) = delete;
  void reset();

private:
  NotificationCenter* center_ = nullptr;
  ObserverToken token_ = 0;
};

}  // namespace foundation
