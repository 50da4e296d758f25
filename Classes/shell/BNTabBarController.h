// BNTabBarController: the iPhone's tab bar controller; it turns with the device every way.
#pragma once

#include "Platform/ui/TabBarController.h"

class BNTabBarController : public ui::TabBarController {
public:
  using ui::TabBarController::TabBarController;

  bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation) const override { return true; }
  bool shouldAutorotate() const override { return true; }

  // The application-wide autorotation flag that the screens answer whatever the orientation:
  // set when the application object can register for remote notifications, which ours can.
  static bool autorotationFlag() { return autorotationFlagStorage(); }
  static void setAutorotationFlagForTesting(bool on) { autorotationFlagStorage() = on; }
  ui::InterfaceOrientationMask supportedInterfaceOrientations() const override { return ui::OrientationMask::All; }

private:
  static bool& autorotationFlagStorage() {
    static bool flag = true;
    return flag;
  }
};
