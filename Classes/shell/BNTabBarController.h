// BNTabBarController: the iPhone's tab bar controller; it turns with the device every way.
#pragma once

#include "Platform/ui/TabBarController.h"

class BNTabBarController : public ui::TabBarController {
public:
  using ui::TabBarController::TabBarController;

  bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation) const override { return true; }
  bool shouldAutorotate() const override { return true; }
  ui::InterfaceOrientationMask supportedInterfaceOrientations() const override { return ui::OrientationMask::All; }
};
