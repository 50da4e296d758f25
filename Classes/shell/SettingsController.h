// SettingsController: the settings screen, the settings tab's root.
#pragma once

#include "Platform/ui/TableView.h"
#include "shell/BentharApplicationProtocol.h"

class SettingsController : public ui::TableViewController {
public:
  explicit SettingsController(std::string nibName = "Settings");
};
