// BNiCloudSyncController: the screen of synchronisation through the cloud (its title only, for
// now).
#pragma once

#include "Platform/ui/ViewController.h"

class BNiCloudSyncController : public ui::ViewController {
public:
  explicit BNiCloudSyncController(std::string nibName = "iCloudSync");
  bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation) const override { return true; }
};
