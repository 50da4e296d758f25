// LocationListController: what the dive-site, city and country lists share on iPad — the root
// list they show their records through and the record remembered between launches.
#pragma once

#include <cstdint>
#include <string>

#include "Platform/ui/TableView.h"
#include "shell/BentharApplicationProtocol.h"

class BNRootViewController;

class LocationListController : public ui::TableViewController {
public:
  // The iPad root list, not owned.
  void setRootViewController(BNRootViewController* root) { rootViewController_ = root; }
  BNRootViewController* rootViewController() const { return rootViewController_; }

  // When no item is shown, marks the remembered item to be shown when the list loads.
  void attemptToRestoreInitialState();
  // The key of the item shown, negative when none.
  int64_t shownItemKey() const { return shownItemKey_; }
  // The key marked for restoring, negative when none.
  int64_t itemKeyToRestore() const { return itemKeyToRestore_; }

protected:
  // `name` prefixes the list's defaults keys ("DiveSitesController" and the like).
  LocationListController(std::string nibName, std::string name);
  // Forgets the list's remembered item and position.
  static void resetInitialDefaults(const std::string& name);

private:
  std::string name_;
  BNRootViewController* rootViewController_ = nullptr;
  int64_t shownItemKey_ = -1;
  int64_t itemKeyToRestore_ = -1;
};

// The dive-site list.
class DiveSitesController : public LocationListController {
public:
  explicit DiveSitesController(std::string nibName = "DiveSitesController");
  static void resetInitialDefaults() { LocationListController::resetInitialDefaults("DiveSitesController"); }
};

// The city list.
class CitiesController : public LocationListController {
public:
  explicit CitiesController(std::string nibName = "CitiesController");
  static void resetInitialDefaults() { LocationListController::resetInitialDefaults("CitiesController"); }
};

// The country list.
class CountriesController : public LocationListController {
public:
  explicit CountriesController(std::string nibName = "CountriesController");
  static void resetInitialDefaults() { LocationListController::resetInitialDefaults("CountriesController"); }
};
