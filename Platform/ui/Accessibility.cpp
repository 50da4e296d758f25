#include "Platform/ui/Accessibility.h"

#include <functional>

#include "Platform/foundation/NotificationCenter.h"
#include "Platform/ui/AlertView.h"
#include "Platform/ui/ScreenText.h"
#include "Platform/ui/Touch.h"
#include "Platform/ui/View.h"
#include "Platform/ui/ViewController.h"
#include "Platform/ui/Visibility.h"
#include "Platform/ui/Window.h"

namespace ui {

namespace {

struct State {
  bool running = false;
  std::vector<std::string> announcements;
};

State& state() {
  static State s;
  return s;
}

}  // namespace

bool Accessibility::isVoiceOverRunning() { return state().running; }

void Accessibility::setVoiceOverRunning(bool running) {
  if (state().running == running) return;
  state().running = running;
  foundation::NotificationCenter::defaultCenter().post(kVoiceOverStatusChangedNotification);
}

void Accessibility::postAnnouncement(const std::string& text) {
  if (state().running) state().announcements.push_back(text);
}

const std::vector<std::string>& Accessibility::announcements() { return state().announcements; }

void Accessibility::clearAnnouncements() { state().announcements.clear(); }

void Accessibility::resetForTesting() { state() = State{}; }

std::string Accessibility::screenLines() {
  if (!state().running) return "";
  std::string lines = "VoiceOver: on\n";
  if (!state().announcements.empty()) lines += "VoiceOver said: " + state().announcements.back() + "\n";
  return lines;
}

std::string Accessibility::elementText(const View& view) {
  if (!hasTrait(view.accessibilityTraits(), AccessibilityTraits::Adjustable)) return "";
  return spokenText(view);
}

std::string Accessibility::spokenText(const View& view) {
  std::string value = view.accessibilityValue();
  if (value.empty()) return view.accessibilityLabel();
  return view.accessibilityLabel().empty() ? value : view.accessibilityLabel() + ": " + value;
}

std::optional<Automation::Result> runAccessibilityCommand(Window& window, const std::string& verb,
                                                          const std::vector<std::string>& args) {
  Automation::Result result;
  if (verb == "voiceover" && args.size() == 1 && (args[0] == "on" || args[0] == "off")) {
    Accessibility::setVoiceOverRunning(args[0] == "on");
    return result;
  }
  if (verb == "adjust" && args.size() == 2 && (args[0] == "up" || args[0] == "down")) {
    // The frontmost screen first: a popover's panel floats over the window, outside its views.
    View* found = nullptr;
    auto contents = visibleContentControllers(window);
    for (auto it = contents.rbegin(); it != contents.rend() && !found; ++it) {
      if (!(*it)->isViewLoaded()) continue;
      std::vector<View*> views;
      collectShownViews(*(*it)->view(), views);
      for (View* v : views)
        if (!found && hasTrait(v->accessibilityTraits(), AccessibilityTraits::Adjustable) && v->accessibilityLabel() == args[1])
          found = v;
    }
    if (!found) {
      result.ok = false;
      result.error = "no adjustable element \"" + args[1] + "\" on screen";
      return result;
    }
    // A swipe on it needs a finger on it: not through an alert, a sheet or a popover over it.
    if (ModalChoice::topmost()) {
      result.ok = false;
      result.error = "an alert is in the way";
      return result;
    }
    if (Reach at = reach(*found); !at) {
      result.ok = false;
      result.error = "\"" + args[1] + "\" " + at.error;
      return result;
    }
    if (args[0] == "up") found->accessibilityIncrement();
    else found->accessibilityDecrement();
    return result;
  }
  return std::nullopt;
}

std::string accessibilityCommandsHelp() {
  return "  voiceover on|off             start or stop VoiceOver\n"
         "  adjust up|down LABEL         swipe up or down on an adjustable element\n";
}

}  // namespace ui
