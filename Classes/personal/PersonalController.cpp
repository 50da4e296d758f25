#include "personal/PersonalController.h"

#include "Platform/foundation/Bundle.h"

PersonalController::PersonalController(std::string nibName)
    : ui::TableViewController(ui::TableViewStyle::Grouped, std::move(nibName)) {
  setTitle(foundation::localized("Personal", "Personal"));
}

void PersonalController::reloadData() {
  if (isViewLoaded()) tableView()->reloadData();
}
