#include "browsing/LocationsOverviewDetailViewController.h"

#include "Platform/foundation/Bundle.h"

LocationsOverviewDetailViewController::LocationsOverviewDetailViewController(std::string nibName)
    : BNDetailViewController(std::move(nibName)) {
  setTitle(foundation::localized("Locations"));
}

void LocationsOverviewDetailViewController::reloadLocationOverviewDetails() { ++reloads_; }
