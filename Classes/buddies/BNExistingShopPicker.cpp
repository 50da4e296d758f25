#include "buddies/BNExistingShopPicker.h"

#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/UserDefaults.h"
#include "Platform/ui/Bars.h"
#include "database/BuddyData.h"
#include "database/ShopItem.h"
#include "shell/ControllerActions.h"
#include "trips/TripTexts.h"

BNExistingShopPicker::BNExistingShopPicker(std::string nibName)
    : ui::TableViewController(ui::TableViewStyle::Plain, std::move(nibName)) {
  setTitle(foundation::localized("Shops", "OperatorAndTrip"));
  setPreferredContentSize(ui::Size{320, 460});
}

void BNExistingShopPicker::viewDidLoad() {
  ui::TableViewController::viewDidLoad();
  if (isPicker())
    navigationItem()->setLeftBarButtonItem(ui::BarButtonItem::withSystemItem(
        ui::BarButtonSystemItem::Cancel, barAction(sharedSelf<BNExistingShopPicker>(this), &BNExistingShopPicker::cancelClicked)));
}

int BNExistingShopPicker::numberOfRowsInSection(ui::TableView&, int) {
  auto list = BuddyData::sharedBuddyData().shopList();
  return list ? static_cast<int>(list->size()) : 0;
}

std::shared_ptr<ui::TableViewCell> BNExistingShopPicker::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  auto cell = table.dequeueReusableCellWithIdentifier("ShopCell");
  if (!cell) cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "ShopCell");
  auto list = BuddyData::sharedBuddyData().shopList();
  if (list && path.row >= 0 && static_cast<size_t>(path.row) < list->size())
    cell->textLabel()->setText(triptexts::shopString((*list)[static_cast<size_t>(path.row)].get()));
  return cell;
}

void BNExistingShopPicker::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  table.deselectRowAtIndexPath(path, true);
  auto list = BuddyData::sharedBuddyData().shopList();
  if (!isPicker() || !list || path.row < 0 || static_cast<size_t>(path.row) >= list->size()) return;
  selectedShop_ = (*list)[static_cast<size_t>(path.row)];
  selectedAction_.send(*this);
}

void BNExistingShopPicker::resetInitialDefaults() {
  auto& defaults = foundation::UserDefaults::standard();
  defaults.setInteger("ExistingShopPickerInitialItem", -1);
  defaults.removeObjectForKey("ExistingShopPickerLastVisibleIndexPath");
}

void BNExistingShopPicker::reloadData() {
  if (isViewLoaded()) tableView()->reloadData();
}
