// PersonalDetailViewController: the iPad pane of the owner's personal data and certifications.
#pragma once

#include "shell/BNDetailViewController.h"

class BNRootViewController;

class PersonalDetailViewController : public BNDetailViewController {
public:
  explicit PersonalDetailViewController(std::string nibName = "PersonalDetailView");

  // The iPad root list, not owned.
  void setRootViewController(BNRootViewController* root) { rootViewController_ = root; }
  BNRootViewController* rootViewController() const { return rootViewController_; }

  // Shows the owner's record again.
  void reloadPersonalDetails();
  int reloadCount() const { return reloads_; }

private:
  BNRootViewController* rootViewController_ = nullptr;
  int reloads_ = 0;
};
