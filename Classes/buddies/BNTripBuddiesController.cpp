#include "buddies/BNTripBuddiesController.h"

#include "Platform/contacts/Person.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/ui/Bars.h"
#include "database/BuddyData.h"
#include "database/BuddyItem.h"
#include "shell/ControllerActions.h"

BNTripBuddiesController::BNTripBuddiesController(ui::TableViewStyle style) : ui::TableViewController(style) {
  setTitle(foundation::localized("Buddies"));
  setPreferredContentSize(ui::Size{320, 480});
}

void BNTripBuddiesController::viewDidLoad() {
  ui::TableViewController::viewDidLoad();
  if (!isEditing()) return;
  auto self = sharedSelf<BNTripBuddiesController>(this);
  navigationItem()->setLeftBarButtonItem(
      ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::Cancel, barAction(self, &BNTripBuddiesController::cancelClicked)));
  navigationItem()->setRightBarButtonItem(
      ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::Save, barAction(self, &BNTripBuddiesController::saveClicked)));
}

int BNTripBuddiesController::numberOfRowsInSection(ui::TableView&, int) {
  if (!updatedBuddyIDs_) return 0;
  return static_cast<int>(BuddyData::sharedBuddyData().buddyListForBuddyIDs(*updatedBuddyIDs_).size());
}

std::shared_ptr<ui::TableViewCell> BNTripBuddiesController::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  auto cell = table.dequeueReusableCellWithIdentifier("TripBuddyCell");
  if (!cell) cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "TripBuddyCell");
  if (updatedBuddyIDs_) {
    auto buddies = BuddyData::sharedBuddyData().buddyListForBuddyIDs(*updatedBuddyIDs_);
    if (path.row >= 0 && static_cast<size_t>(path.row) < buddies.size() && buddies[static_cast<size_t>(path.row)]->buddy())
      cell->textLabel()->setText(buddies[static_cast<size_t>(path.row)]->buddy()->compositeName());
  }
  return cell;
}
