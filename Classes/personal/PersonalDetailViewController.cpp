#include "personal/PersonalDetailViewController.h"

#include "Platform/foundation/Bundle.h"

PersonalDetailViewController::PersonalDetailViewController(std::string nibName) : BNDetailViewController(std::move(nibName)) {
  setTitle(foundation::localized("Personal", "Personal"));
}

void PersonalDetailViewController::reloadPersonalDetails() { ++reloads_; }
