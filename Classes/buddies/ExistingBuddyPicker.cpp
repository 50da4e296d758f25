#include "buddies/ExistingBuddyPicker.h"

#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/UserDefaults.h"

ExistingBuddyPicker::ExistingBuddyPicker(std::string nibName)
    : ui::TableViewController(ui::TableViewStyle::Plain, std::move(nibName)) {
  setTitle(foundation::localized("Buddies"));
}

void ExistingBuddyPicker::resetInitialDefaults() {
  auto& defaults = foundation::UserDefaults::standard();
  defaults.setInteger("ExistingBuddyPickerInitialItem", -1);
  defaults.removeObjectForKey("ExistingBuddyPickerLastVisibleIndexPath");
}

void ExistingBuddyPicker::reloadData() {
  if (isViewLoaded()) tableView()->reloadData();
}
