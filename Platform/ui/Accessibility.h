// Accessibility: what VoiceOver needs of the screens — whether it runs (a seam that tests and the
// `voiceover on|off` command set), the announcements made while it runs, and the elements that
// say more than a label: a value, a hint, traits, and a value a person can step up and down.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Platform/ui/Automation.h"

namespace ui {

class View;
class Window;

class Accessibility {
public:
  // Posted (no object) when VoiceOver starts or stops.
  static constexpr const char* kVoiceOverStatusChangedNotification = "UIAccessibilityVoiceOverStatusChanged";

  static bool isVoiceOverRunning();
  static void setVoiceOverRunning(bool running);
  // Speaks `text` when VoiceOver runs; kept so the screen text and tests can read it. Nothing
  // is said, or kept, while VoiceOver is off.
  static void postAnnouncement(const std::string& text);
  static const std::vector<std::string>& announcements();
  static void clearAnnouncements();
  // Off, nothing announced.
  static void resetForTesting();

  // The lines the screen text adds: VoiceOver's state and the last announcement while it runs.
  static std::string screenLines();
  // "Label: value" of an adjustable element, for the screen text; "" for other views.
  static std::string elementText(const View& view);
  // What VoiceOver says of an element: "label: value", or the one of them that is set.
  static std::string spokenText(const View& view);
};

// `voiceover on|off`; `adjust up|down LABEL` steps the adjustable element of that label.
std::optional<Automation::Result> runAccessibilityCommand(Window& window, const std::string& verb,
                                                          const std::vector<std::string>& args);
std::string accessibilityCommandsHelp();

}  // namespace ui
