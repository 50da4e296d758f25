#include "browsing/LocationListController.h"

#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/UserDefaults.h"
#include "shell/RememberedItem.h"

LocationListController::LocationListController(std::string nibName, std::string name)
    : ui::TableViewController(ui::TableViewStyle::Plain, std::move(nibName)), name_(std::move(name)) {}

void LocationListController::attemptToRestoreInitialState() {
  if (shownItemKey_ >= 0) return;
  itemKeyToRestore_ = rememberedItemKey(name_ + "InitialItem");
}

void LocationListController::resetInitialDefaults(const std::string& name) {
  auto& defaults = foundation::UserDefaults::standard();
  defaults.setInteger(name + "InitialItem", -1);
  defaults.removeObjectForKey(name + "LastVisibleIndexPath");
}

DiveSitesController::DiveSitesController(std::string nibName) : LocationListController(std::move(nibName), "DiveSitesController") {
  setTitle(foundation::localized("Dive Sites"));
}

CitiesController::CitiesController(std::string nibName) : LocationListController(std::move(nibName), "CitiesController") {
  setTitle(foundation::localized("Cities/Islands"));
}

CountriesController::CountriesController(std::string nibName) : LocationListController(std::move(nibName), "CountriesController") {
  setTitle(foundation::localized("Countries/Regions"));
}
