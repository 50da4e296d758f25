// DiveByNumberController: the dive list, the dives tab's root.
#pragma once

#include "Platform/ui/TableView.h"
#include "shell/BentharApplicationProtocol.h"

class BNRootViewController;

class DiveByNumberController : public ui::TableViewController,
                               public BentharApplicationProtocol::PrepareToReloadData {
public:
  explicit DiveByNumberController(std::string nibName = "DivesByNumber");

  // The iPad root list, not owned.
  void setRootViewController(BNRootViewController* root) { rootViewController_ = root; }
  BNRootViewController* rootViewController() const { return rootViewController_; }

  // Forgets the remembered dive and scroll position.
  static void resetInitialDefaults();

  // Tells every controller of its navigation stack that it is about to be dropped.
  void prepareToReloadData() override;

private:
  BNRootViewController* rootViewController_ = nullptr;
};
