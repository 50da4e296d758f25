// ExistingBuddyPicker: the buddy list, the buddies tab's root.
#pragma once

#include "Platform/ui/TableView.h"
#include "shell/BentharApplicationProtocol.h"

class BNRootViewController;

class ExistingBuddyPicker : public ui::TableViewController,
                            public BentharApplicationProtocol::PrepareToReloadData,
                            public BentharApplicationProtocol::ReloadData,
                            public BentharApplicationProtocol::MovingToTheMoreNavigationController {
public:
  explicit ExistingBuddyPicker(std::string nibName = "ExistingBuddyPickerView");

  // The iPad root list, not owned.
  void setRootViewController(BNRootViewController* root) { rootViewController_ = root; }
  BNRootViewController* rootViewController() const { return rootViewController_; }

  // The list then starts without a remembered selection and position.
  static void resetInitialDefaults();

  void prepareToReloadData() override {}
  void reloadData() override;
  void movingToTheMoreNavigationController() override {}

private:
  BNRootViewController* rootViewController_ = nullptr;
};
