// LocationsOverviewDetailViewController: the iPad pane that gives an overview of the dive sites.
#pragma once

#include "shell/BNDetailViewController.h"

class BNRootViewController;

class LocationsOverviewDetailViewController : public BNDetailViewController {
public:
  explicit LocationsOverviewDetailViewController(std::string nibName = "LocationsOverviewDetailView");

  // The iPad root list, not owned.
  void setRootViewController(BNRootViewController* root) { rootViewController_ = root; }
  BNRootViewController* rootViewController() const { return rootViewController_; }

  // Shows the current dive sites again.
  void reloadLocationOverviewDetails();
  int reloadCount() const { return reloads_; }

private:
  BNRootViewController* rootViewController_ = nullptr;
  int reloads_ = 0;
};
