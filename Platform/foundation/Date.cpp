#include "Platform/foundation/Date.h"

#include <chrono>
#include <mutex>

namespace foundation {
namespace {
std::mutex& clockMutex() {
  static std::mutex m;
  return m;
}
std::function<TimeInterval()>& wallClock() {
  static std::function<TimeInterval()> f;
  return f;
}
}  // namespace

Date Date::now() {
  {
    std::lock_guard<std::mutex> l(clockMutex());
    if (wallClock()) return Date{wallClock()()};
  }
  auto d = std::chrono::system_clock::now().time_since_epoch();
  return Date{std::chrono::duration<double>(d).count()};
}

void setWallClock(std::function<TimeInterval()> f) {
  std::lock_guard<std::mutex> l(clockMutex());
  wallClock() = std::move(f);
}

}  // namespace foundation
