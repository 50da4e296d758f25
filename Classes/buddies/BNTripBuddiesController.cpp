#include "buddies/BNTripBuddiesController.h"

#include <algorithm>

#include "Platform/ui/Bars.h"
#include "shell/ControllerActions.h"

BNTripBuddiesController::BNTripBuddiesController(ui::TableViewStyle style) : BuddyListController(style) {}

BNTripBuddiesController::~BNTripBuddiesController() = default;

void BNTripBuddiesController::setBuddyIDs(std::optional<std::vector<int64_t>> ids) {
  updatedBuddyIDs_ = ids;
  dropList();
  buddyIDs_ = std::move(ids);
}

BuddyItemList BNTripBuddiesController::resolve() {
  if (!updatedBuddyIDs_) return {};
  BuddyItemList list = BuddyData::sharedBuddyData().buddyListForBuddyIDs(*updatedBuddyIDs_);
  observeAddressBook();
  return list;
}

void BNTripBuddiesController::updateBuddyIDs() {
  std::vector<int64_t> keys;
  const bool stored = storedKeys(keys, nullptr);
  updatedBuddyIDs_ = std::move(keys);
  if (!stored) showWriteFailure();
}

bool BNTripBuddiesController::addBuddyItem(const std::shared_ptr<BuddyItem>& buddy) {
  auto& list = mutableBuddies();
  if (!buddy || std::find(list.begin(), list.end(), buddy) != list.end()) return false;
  list.push_back(buddy);
  sortBuddies();
  updateBuddyIDs();
  return true;
}

void BNTripBuddiesController::removeBuddyItemAtIndex(size_t index) {
  BuddyListController::removeBuddyItemAtIndex(index);
  updateBuddyIDs();
}

void BNTripBuddiesController::viewDidLoad() {
  BuddyListController::viewDidLoad();
  // Editing switched on before the view existed reached only the flag: the table made now
  // must take it too, or the rows would show no delete and insert controls.
  if (isEditing()) tableView()->setEditing(true, false);
  if (!hasTarget() && !isEditing()) return;
  auto self = sharedSelf<BNTripBuddiesController>(this);
  navigationItem()->setLeftBarButtonItem(
      ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::Cancel, barAction(self, &BNTripBuddiesController::cancelClicked)));
  navigationItem()->setRightBarButtonItem(
      ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::Done, barAction(self, &BNTripBuddiesController::doneClicked)));
}

void BNTripBuddiesController::viewWillAppear(bool animated) {
  BuddyListController::viewWillAppear(animated);
  if (hasTarget() && !isEditing()) {
    ui::TableViewController::setEditing(true, false);
    navigationItem()->setHidesBackButton(true, false);
  }
}

void BNTripBuddiesController::setEditing(bool editing, bool animated) {
  const bool was = isEditing();
  if (editing) {
    navigationItem()->setHidesBackButton(true, animated);
  } else if (hasTarget()) {
    if (auto* nav = navigationController()) nav->popViewControllerAnimated(true);
    return;
  } else {
    navigationItem()->setHidesBackButton(false, animated);
  }
  // The callers switch editing on before the view exists: then there is no row to animate.
  if (!isViewLoaded() || editing == was) {
    ui::TableViewController::setEditing(editing, animated);
    return;
  }
  auto table = tableView();
  const int addRow = static_cast<int>(buddies().size());
  table->beginUpdates();
  ui::TableViewController::setEditing(editing, animated);
  if (editing) table->insertRowsAtIndexPaths({ui::IndexPath::forRow(addRow, 0)}, ui::TableViewRowAnimation::Top);
  else table->deleteRowsAtIndexPaths({ui::IndexPath::forRow(addRow, 0)}, ui::TableViewRowAnimation::Top);
  table->endUpdates();
}
