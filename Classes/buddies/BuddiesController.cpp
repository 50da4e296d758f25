#include "buddies/BuddiesController.h"

#include <algorithm>

#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/StringFormat.h"
#include "Platform/ui/AlertView.h"
#include "Platform/ui/Bars.h"
#include "database/DivesData.h"
#include "shell/ControllerActions.h"

BuddiesController::BuddiesController(ui::TableViewStyle style) : BuddyListController(style) {}

BuddiesController::~BuddiesController() = default;

void BuddiesController::setDive(std::shared_ptr<DiveItem> dive) {
  dive_ = std::move(dive);
  dropList();
}

BuddyItemList BuddiesController::resolve() {
  if (!dive_) return {};
  auto& data = BuddyData::sharedBuddyData();
  if (const auto& ids = dive_->buddyIDs()) {
    BuddyItemList list = data.buddyListForBuddyIDs(*ids);
    observeAddressBook();
    if (list.size() < ids->size()) showMissingBuddyAlert();
    return list;
  }
  BuddyItemList list = data.buddyListForBuddyString(dive_->buddy().value_or(""));
  observeAddressBook();
  return list;
}

void BuddiesController::showMissingBuddyAlert() {
  auto alert = ui::AlertView::make(foundation::localized("Missing Buddy"),
                                   foundation::localized("One of your previously assigned buddies is missing. Would you like to "
                                                         "permanently Remove them from the dive or try to Restore them?"),
                                   nullptr, foundation::localized("Remove"), {foundation::localized("Restore")});
  std::weak_ptr<ui::ViewController> weak = weak_from_this();
  auto* raw = alert.get();
  alert->setHandler([this, weak, raw](int index) {
    if (auto keep = weak.lock(); keep && index == raw->firstOtherButtonIndex()) restoreMissingBuddies();
  });
  alert->show();
}

void BuddiesController::restoreMissingBuddies() {
  if (!dive_) return;
  BuddyItemList found = BuddyData::sharedBuddyData().buddyListForBuddyString(dive_->buddy().value_or(""));
  auto& list = mutableBuddies();
  for (const auto& buddy : found)
    if (std::find(list.begin(), list.end(), buddy) == list.end()) list.push_back(buddy);
  sortBuddies();
  haveEditedBuddyList_ = true;
  if (isViewLoaded()) tableView()->reloadData();
}

void BuddiesController::updateBuddiesForDive() {
  if (!haveEditedBuddyList_ || !dive_) return;
  std::vector<int64_t> keys;
  std::string names;
  bool stored = storedKeys(keys, &names);
  dive_->setBuddy(names);
  dive_->setBuddyIDs(keys);
  diveObserver_.reset();
  stored = DivesData::sharedLogbook().updateDiveItemValues(dive_) && stored;
  if (isViewLoaded()) viewDidLoadObservers();
  // A failed store keeps the list marked, so the next change or the way back writes it again.
  if (stored) haveEditedBuddyList_ = false;
  else showWriteFailure();
}

void BuddiesController::viewDidLoadObservers() {
  std::weak_ptr<ui::ViewController> weak = weak_from_this();
  diveObserver_ = foundation::ScopedObserver(DiveItemChangedNotification, nullptr, [this, weak](const foundation::Notification& n) {
    auto keep = weak.lock();
    auto changed = n.objectAs<DiveItem>();
    if (!keep || !changed || !dive_ || changed->primaryKey() != dive_->primaryKey()) return;
    dropList();
    if (isViewLoaded()) tableView()->reloadData();
  });
}

bool BuddiesController::addBuddyItemForDive(const std::shared_ptr<BuddyItem>& buddy) {
  auto& list = mutableBuddies();
  if (!buddy || std::find(list.begin(), list.end(), buddy) != list.end()) return false;
  list.push_back(buddy);
  sortBuddies();
  haveEditedBuddyList_ = true;
  updateBuddiesForDive();
  return true;
}

void BuddiesController::removeBuddyItemAtIndex(size_t index) {
  BuddyListController::removeBuddyItemAtIndex(index);
  haveEditedBuddyList_ = true;
}

void BuddiesController::viewDidLoad() {
  BuddyListController::viewDidLoad();
  viewDidLoadObservers();
  const bool phone = !isPad();
  if (phone && !startEditing_ && dive_ && !dive_->buddyIDs() && foundation::trimmingBlanks(dive_->buddy().value_or("")).empty())
    startEditing_ = true;
  auto self = sharedSelf<BuddiesController>(this);
  if (!hasTarget()) navigationItem()->setRightBarButtonItem(editButtonItem());
  else if (startEditing_)
    navigationItem()->setRightBarButtonItem(
        ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::Done, barAction(self, &BuddiesController::doneClicked)));
}

void BuddiesController::viewWillAppear(bool animated) {
  BuddyListController::viewWillAppear(animated);
  if (startEditing_ && !isEditing()) {
    ui::TableViewController::setEditing(true, false);
    navigationItem()->setHidesBackButton(true, false);
  }
}

void BuddiesController::offerBuddiesToSharedList() {
  for (const auto& buddy : buddies()) BuddyData::sharedBuddyData().addBuddyItem(buddy);
}

void BuddiesController::viewWillDisappear(bool animated) {
  BuddyListController::viewWillDisappear(animated);
  if (isEditing() || haveEditedBuddyList_) offerBuddiesToSharedList();
}

void BuddiesController::setEditing(bool editing, bool animated) {
  const bool was = isEditing();
  if (editing) {
    navigationItem()->setHidesBackButton(true, animated);
  } else {
    if (was && haveEditedBuddyList_) offerBuddiesToSharedList();
    if (startEditing_) {
      if (auto* nav = navigationController()) nav->popViewControllerAnimated(true);
      return;
    }
    navigationItem()->setHidesBackButton(false, animated);
  }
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
