// LocationsTabController: the locations tab's root (dive sites, cities and countries).
#pragma once

#include "Platform/ui/NavigationController.h"
#include "Platform/ui/TableView.h"
#include "shell/BentharApplicationProtocol.h"

class LocationsTabController : public ui::TableViewController {
public:
  explicit LocationsTabController(std::string nibName = "LocationsTab");

  // The tab's navigation controller, not owned.
  void setBaseNavigationController(ui::NavigationController* nav) { baseNavigationController_ = nav; }
  ui::NavigationController* baseNavigationController() const { return baseNavigationController_; }

private:
  ui::NavigationController* baseNavigationController_ = nullptr;
};
