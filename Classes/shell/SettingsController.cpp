#include "shell/SettingsController.h"

#include "Platform/foundation/Bundle.h"

SettingsController::SettingsController(std::string nibName)
    : ui::TableViewController(ui::TableViewStyle::Grouped, std::move(nibName)) {
  setTitle(foundation::localized("Settings"));
}
