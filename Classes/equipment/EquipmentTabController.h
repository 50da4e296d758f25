// EquipmentTabController: the equipment list, the equipment tab's root.
#pragma once

#include <cstdint>

#include "Platform/ui/NavigationController.h"
#include "Platform/ui/TableView.h"
#include "shell/BentharApplicationProtocol.h"

class BNRootViewController;

class EquipmentTabController : public ui::TableViewController {
public:
  explicit EquipmentTabController(std::string nibName = "EquipmentTab");

  // The tab's navigation controller, not owned.
  void setBaseNavigationController(ui::NavigationController* nav) { baseNavigationController_ = nav; }
  ui::NavigationController* baseNavigationController() const { return baseNavigationController_; }
  // The iPad root list, not owned.
  void setRootViewController(BNRootViewController* root) { rootViewController_ = root; }
  BNRootViewController* rootViewController() const { return rootViewController_; }

  // When no item is shown, marks the remembered item to be shown when the list loads.
  void attemptToRestoreInitialState();
  // The key of the item shown, negative when none.
  int64_t shownItemKey() const { return shownItemKey_; }
  // The key marked for restoring, negative when none.
  int64_t itemKeyToRestore() const { return itemKeyToRestore_; }

private:
  ui::NavigationController* baseNavigationController_ = nullptr;
  BNRootViewController* rootViewController_ = nullptr;
  int64_t shownItemKey_ = -1;
  int64_t itemKeyToRestore_ = -1;
};
