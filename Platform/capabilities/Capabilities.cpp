#include "Platform/capabilities/Capabilities.h"

#include <mutex>

namespace capabilities {
namespace {
std::mutex& answersMutex() {
  static std::mutex m;
  return m;
}
std::optional<Capabilities>& answersOverride() {
  static std::optional<Capabilities> a;
  return a;
}
}  // namespace

Capabilities Capabilities::current() {
  std::lock_guard<std::mutex> l(answersMutex());
  return answersOverride().value_or(Capabilities{});
}

void Capabilities::setForTesting(std::optional<Capabilities> answers) {
  std::lock_guard<std::mutex> l(answersMutex());
  answersOverride() = answers;
}

NotificationPermissions& NotificationPermissions::shared() {
  static auto* p = new NotificationPermissions();
  return *p;
}

void NotificationPermissions::resetForTesting() { shared() = NotificationPermissions(); }

void NotificationPermissions::registerUserNotificationSettings(unsigned types) {
  ++registrations_;
  lastRegistered_ = types;
  allowed_ = types & userAnswer_;
}

}  // namespace capabilities
