// BNNavigationController: the navigation controller that screens wrap around the editors and
// pickers they present; it turns with the device every way.
#pragma once

#include "Platform/ui/NavigationController.h"

class BNNavigationController : public ui::NavigationController {
public:
  using ui::NavigationController::NavigationController;

  bool shouldAutorotate() const override { return true; }
  ui::InterfaceOrientationMask supportedInterfaceOrientations() const override { return ui::OrientationMask::All; }
};
