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

// Traits beyond the view's own (AccessibilityTraits in View.h), as the platform numbers them.
namespace AccessibilityTrait {
inline constexpr unsigned Button = 1u << 0;
inline constexpr unsigned Header = 1u << 16;
inline constexpr unsigned StaticText = 1u << 6;
inline constexpr unsigned Adjustable = 1u << 12;
}  // namespace AccessibilityTrait

// A view that VoiceOver reads with more than its label. Mix it into the view.
class AccessibilityElement {
public:
  virtual ~AccessibilityElement() = default;
  virtual std::string accessibilityValue() const { return value_; }
  void setAccessibilityValue(std::string v) { value_ = std::move(v); }
  const std::string& accessibilityHint() const { return hint_; }
  void setAccessibilityHint(std::string h) { hint_ = std::move(h); }
  virtual unsigned accessibilityTraits() const { return traits_; }
  void setAccessibilityTraits(unsigned t) { traits_ = t; }
  // Swipes up and down on an element with the adjustable trait.
  virtual void accessibilityIncrement() {}
  virtual void accessibilityDecrement() {}

private:
  std::string value_;
  std::string hint_;
  unsigned traits_ = 0;
};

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
  // Off, nothing announced.
  static void resetForTesting();

  // The lines the screen text adds: VoiceOver's state and the last announcement while it runs.
  static std::string screenLines();
  // "Label: value" of an element that has a value, for the screen text; "" for other views.
  static std::string elementText(const View& view);
};

// `voiceover on|off`; `adjust up|down LABEL` steps the adjustable element of that label.
std::optional<Automation::Result> runAccessibilityCommand(Window& window, const std::string& verb,
                                                          const std::vector<std::string>& args);
std::string accessibilityCommandsHelp();

}  // namespace ui
