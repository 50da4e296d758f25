#include "locations/LocationsTabController.h"

#include "Platform/foundation/Bundle.h"

LocationsTabController::LocationsTabController(std::string nibName)
    : ui::TableViewController(ui::TableViewStyle::Plain, std::move(nibName)) {
  setTitle(foundation::localized("Locations"));
}
