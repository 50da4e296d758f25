#include "buddies/BNExistingShopPicker.h"

#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/UserDefaults.h"

BNExistingShopPicker::BNExistingShopPicker(std::string nibName)
    : ui::TableViewController(ui::TableViewStyle::Plain, std::move(nibName)) {
  setTitle(foundation::localized("Shops", "OperatorAndTrip"));
}

void BNExistingShopPicker::resetInitialDefaults() {
  auto& defaults = foundation::UserDefaults::standard();
  defaults.setInteger("ExistingShopPickerInitialItem", -1);
  defaults.removeObjectForKey("ExistingShopPickerLastVisibleIndexPath");
}

void BNExistingShopPicker::reloadData() {
  if (isViewLoaded()) tableView()->reloadData();
}
