// VoiceOver: whether the screen reader runs, and the announcements posted to it. Headless: a
// test (or the executable) switches it on, and every announcement is kept in order.
#pragma once

#include <string>
#include <vector>

namespace ui {

// Posted (no object) when the screen reader is switched on or off.
inline constexpr const char* VoiceOverStatusChangedNotification = "VoiceOverStatusChangedNotification";

class VoiceOver {
public:
  static bool isRunning();
  // As the person switches the screen reader on or off in the settings.
  static void setRunning(bool running);
  // Speaks `text` when the screen reader runs; nothing is kept while it is off, as nothing is
  // spoken.
  static void postAnnouncement(std::string text);
  // Everything spoken since the last reset, oldest first.
  static const std::vector<std::string>& announcements();
  static void clearAnnouncements();
  // Off, nothing announced.
  static void resetForTesting();
};

}  // namespace ui
