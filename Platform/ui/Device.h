// Device and Screen: the simulated device's idiom, orientation and screen size.
#pragma once

#include <string>

#include "Platform/ui/Geometry.h"

namespace ui {

enum class UserInterfaceIdiom { Phone = 0, Pad = 1 };

enum class InterfaceOrientation { Portrait = 1, PortraitUpsideDown = 2, LandscapeRight = 3, LandscapeLeft = 4 };

using InterfaceOrientationMask = unsigned;
namespace OrientationMask {
inline constexpr InterfaceOrientationMask Portrait = 1 << 1;
inline constexpr InterfaceOrientationMask PortraitUpsideDown = 1 << 2;
inline constexpr InterfaceOrientationMask LandscapeRight = 1 << 3;
inline constexpr InterfaceOrientationMask LandscapeLeft = 1 << 4;
inline constexpr InterfaceOrientationMask Landscape = LandscapeLeft | LandscapeRight;
inline constexpr InterfaceOrientationMask All = 30;
inline constexpr InterfaceOrientationMask AllButUpsideDown = 26;
}  // namespace OrientationMask

inline InterfaceOrientationMask maskOf(InterfaceOrientation o) { return 1u << static_cast<int>(o); }
inline bool isLandscape(InterfaceOrientation o) {
  return o == InterfaceOrientation::LandscapeLeft || o == InterfaceOrientation::LandscapeRight;
}

class Device {
public:
  static Device& currentDevice();
  // Test hook: a phone in portrait with multitasking.
  static void resetForTesting();

  UserInterfaceIdiom userInterfaceIdiom() const { return idiom_; }
  void setUserInterfaceIdiom(UserInterfaceIdiom idiom) { idiom_ = idiom; }
  // The way the device is held (the interface follows when its controllers allow it).
  InterfaceOrientation orientation() const { return orientation_; }
  void setOrientation(InterfaceOrientation o) { orientation_ = o; }
  bool isMultitaskingSupported() const { return multitasking_; }
  void setMultitaskingSupported(bool m) { multitasking_ = m; }
  std::string model() const { return idiom_ == UserInterfaceIdiom::Pad ? "iPad" : "iPhone"; }
  std::string systemVersion() const { return "7.1"; }
  // Asks for orientation notifications, as a camera picker needs; nested requests count.
  void beginGeneratingDeviceOrientationNotifications() { ++orientationNotificationRequests_; }
  void endGeneratingDeviceOrientationNotifications() {
    if (orientationNotificationRequests_ > 0) --orientationNotificationRequests_;
  }
  bool isGeneratingDeviceOrientationNotifications() const { return orientationNotificationRequests_ > 0; }

private:
  int orientationNotificationRequests_ = 0;
  UserInterfaceIdiom idiom_ = UserInterfaceIdiom::Phone;
  InterfaceOrientation orientation_ = InterfaceOrientation::Portrait;
  bool multitasking_ = true;
};

class Screen {
public:
  static Screen& mainScreen();
  // The screen in points, in the current interface orientation: 320 x 568 for a phone,
  // 768 x 1024 for a pad, width and height swapped in landscape.
  Rect bounds() const;
  double scale() const { return 2; }
  // The bounds without the status bar.
  Rect applicationFrame() const;
  // Points the status bar takes at the top.
  static constexpr double kStatusBarHeight = 20;
};

// The interface's orientation (the application's status-bar orientation).
InterfaceOrientation interfaceOrientation();
void setInterfaceOrientation(InterfaceOrientation o);

// Heights of the bars the containers draw, in points.
inline constexpr double kNavigationBarHeight = 44;
// What a prompt above the title adds to the navigation bar.
inline constexpr double kNavigationBarPromptHeight = 30;
inline constexpr double kToolbarHeight = 44;
inline constexpr double kTabBarHeight = 49;
inline constexpr double kSearchBarHeight = 44;

}  // namespace ui
