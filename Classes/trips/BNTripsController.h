// BNTripsController: the trips list, the trips tab's root.
#pragma once

#include <cstdint>

#include "Platform/ui/NavigationController.h"
#include "Platform/ui/TableView.h"
#include "shell/BentharApplicationProtocol.h"

class BNRootViewController;

class BNTripsController : public ui::TableViewController {
public:
  explicit BNTripsController(std::string nibName = "TripsTab");

  // The tab's navigation controller, not owned.
  void setBaseNavigationController(ui::NavigationController* nav) { baseNavigationController_ = nav; }
  ui::NavigationController* baseNavigationController() const { return baseNavigationController_; }
  // The iPad root list, not owned.
  void setRootViewController(BNRootViewController* root) { rootViewController_ = root; }
  BNRootViewController* rootViewController() const { return rootViewController_; }

  // When no trip is shown, marks the remembered trip to be shown when the list loads.
  void attemptToRestoreInitialState();
  int64_t shownItemKey() const { return shownItemKey_; }
  int64_t itemKeyToRestore() const { return itemKeyToRestore_; }

private:
  ui::NavigationController* baseNavigationController_ = nullptr;
  BNRootViewController* rootViewController_ = nullptr;
  int64_t shownItemKey_ = -1;
  int64_t itemKeyToRestore_ = -1;
};
