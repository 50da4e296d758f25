#include "Platform/ui/VoiceOver.h"

#include <utility>

#include "Platform/foundation/NotificationCenter.h"

namespace ui {

namespace {

struct State {
  bool running = false;
  std::vector<std::string> announcements;
};

// Main thread only, like the rest of the UI model.
State& state() {
  static State s;
  return s;
}

}  // namespace

bool VoiceOver::isRunning() { return state().running; }

void VoiceOver::setRunning(bool running) {
  if (state().running == running) return;
  state().running = running;
  foundation::NotificationCenter::defaultCenter().post(VoiceOverStatusChangedNotification, nullptr);
}

void VoiceOver::postAnnouncement(std::string text) {
  if (!state().running) return;
  state().announcements.push_back(std::move(text));
}

const std::vector<std::string>& VoiceOver::announcements() { return state().announcements; }

void VoiceOver::clearAnnouncements() { state().announcements.clear(); }

void VoiceOver::resetForTesting() { state() = State{}; }

}  // namespace ui
