#include "Platform/foundation/NotificationCenter.h"

#include <algorithm>

namespace foundation {

NotificationCenter& NotificationCenter::defaultCenter() {
  // Never destroyed: observers held by other process-wide objects unregister during exit,
  // after function-local statics of this file would already be gone.
  static NotificationCenter* center = new NotificationCenter;
  return *center;
}

ObserverToken NotificationCenter::addObserver(const std::string& name, const void* object, Handler handler) {
  std::lock_guard<std::mutex> l(mutex_);
  ObserverToken t = next_++;
  entries_.push_back(Entry{t, name, object, std::make_shared<Handler>(std::move(handler))});
  return t;
}

void NotificationCenter::removeObserver(ObserverToken token) {
  std::lock_guard<std::mutex> l(mutex_);
  std::erase_if(entries_, [token](const Entry& e) { return e.token == token; });
}

void NotificationCenter::removeAllObservers() {
  std::lock_guard<std::mutex> l(mutex_);
  entries_.clear();
}

void NotificationCenter::post(const Notification& n) {
  std::vector<Entry> matching;
  {
    std::lock_guard<std::mutex> l(mutex_);
    for (const Entry& e : entries_) {
      if (!e.name.empty() && e.name != n.name) continue;
      if (e.object && e.object != n.object) continue;
      matching.push_back(e);
    }
  }
  for (const Entry& e : matching) {
    bool stillRegistered;
    {
      std::lock_guard<std::mutex> l(mutex_);
      stillRegistered = std::any_of(entries_.begin(), entries_.end(),
                                    [&](const Entry& x) { return x.token == e.token; });
    }
    if (stillRegistered) (*e.handler)(n);
  }
}

void NotificationCenter::post(const std::string& name, const void* object, Dictionary userInfo) {
  post(Notification{name, object, nullptr, std::move(userInfo)});
}

ScopedObserver::ScopedObserver(const std::string& name, const void* object, NotificationCenter::Handler h,
                               NotificationCenter& center)
    : center_(&center), token_(center.addObserver(name, object, std::move(h))) {}

ScopedObserver& ScopedObserver::operator=(ScopedObserver&& o) noexcept {
  if (this != &o) {
    reset();
    center_ = o.center_;
    token_ = o.token_;
    o.token_ = 0;
  }
  return *this;
}

void ScopedObserver::reset() {
  if (center_ && token_) center_->removeObserver(token_);
  token_ = 0;
}

}  // namespace foundation
