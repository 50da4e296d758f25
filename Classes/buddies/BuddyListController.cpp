#include "buddies/BuddyListController.h"

#include <algorithm>

#include "Platform/dispatch/RunLoop.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/ui/AlertView.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/TabBarController.h"
#include "buddies/BuddyEditorController.h"
#include "buddies/BuddySyncExplaination.h"
#include "buddies/BuddyTableViewCell.h"
#include "buddies/ExistingBuddyPicker.h"
#include "shell/BNNavigationController.h"
#include "shell/BNTableViewCell.h"
#include "shell/BentharApplicationServices.h"
#include "shell/ControllerActions.h"
#include "database/SharedAddressBook.h"

namespace {

constexpr double kPopoverWidth = 320;
constexpr double kPopoverHeight = 480;

std::shared_ptr<contacts::AddressBook> sharedBook() {
  return SharedAddressBook::shared().addressBook();
}

}  // namespace

BuddyListController::BuddyListController(ui::TableViewStyle style) : ui::TableViewController(style) {
  setTitle(foundation::localized("Buddy List"));
  setPreferredContentSize(ui::Size{kPopoverWidth, kPopoverHeight});
}

BuddyListController::~BuddyListController() { dispatch::RunLoop::main().cancelPreviousPerformRequests(this); }

bool BuddyListController::isPad() { return ui::Device::currentDevice().userInterfaceIdiom() == ui::UserInterfaceIdiom::Pad; }

std::string BuddyListController::buddyDBStringForBuddy(const contacts::Person* person) {
  if (!person) return {};
  auto part = [&](contacts::Property p) -> std::string { return person->value(p).value_or(""); };
  auto join = [](const std::string& a, const std::string& b) { return a.empty() ? b : b.empty() ? a : a + " " + b; };
  const std::string given = join(part(contacts::Property::FirstName), part(contacts::Property::MiddleName));
  const std::string family = join(part(contacts::Property::LastName), part(contacts::Property::Suffix));
  return join(given, family);
}

const BuddyItemList& BuddyListController::buddies() {
  if (!buddies_) {
    buddies_ = resolve();
    sortBuddies();
  }
  return *buddies_;
}

BuddyItemList& BuddyListController::mutableBuddies() {
  buddies();
  return *buddies_;
}

void BuddyListController::sortBuddies() {
  if (!buddies_) return;
  std::stable_sort(buddies_->begin(), buddies_->end(), [](const auto& a, const auto& b) { return compareBuddiesByName(a, b) < 0; });
}

void BuddyListController::dropList() {
  if (!buddies_) return;
  buddies_.reset();
  addressBookObserver_.reset();
}

void BuddyListController::observeAddressBook() {
  std::weak_ptr<ui::ViewController> weak = weak_from_this();
  addressBookObserver_ = foundation::ScopedObserver(AddressBookDidReloadNotification, nullptr, [this, weak](const foundation::Notification&) {
    auto keep = weak.lock();
    if (!keep) return;
    dropList();
    if (isViewLoaded()) tableView()->reloadData();
  });
}

bool BuddyListController::storedKeys(std::vector<int64_t>& keys, std::string* names) {
  bool allStored = true;
  keys.clear();
  for (const auto& buddy : buddies()) {
    if (buddy->primaryKey() < 0 && !BuddyData::sharedBuddyData().updateBuddyItem(buddy)) allStored = false;
    if (names) {
      std::string name = buddyDBStringForBuddy(buddy->buddy().get());
      if (!name.empty()) *names += (names->empty() ? "" : ", ") + name;
    }
    if (buddy->primaryKey() < 0) {
      allStored = false;
      continue;
    }
    keys.push_back(buddy->primaryKey());
  }
  return allStored;
}

void BuddyListController::showWriteFailure() {
  ui::AlertView::make(foundation::localized("Buddies Not Saved"),
                      foundation::localized("The buddy list could not be stored in the logbook. Your changes are kept here and "
                                            "stored with the next change."),
                      nullptr, foundation::localized("Okay"))
      ->show();
}

// --- Table ---

int BuddyListController::numberOfRowsInSection(ui::TableView&, int) {
  return static_cast<int>(buddies().size()) + (isEditing() ? 1 : 0);
}

std::optional<std::string> BuddyListController::titleForHeaderInSection(ui::TableView&, int) { return foundation::localized("Buddies"); }

std::shared_ptr<ui::TableViewCell> BuddyListController::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  const auto& list = buddies();
  if (path.row < static_cast<int>(list.size())) {
    auto cell = std::dynamic_pointer_cast<BuddyTableViewCell>(table.dequeueReusableCellWithIdentifier(kBuddyCellIdentifier));
    if (!cell) {
      cell = std::make_shared<BuddyTableViewCell>(ui::TableViewCellStyle::Default, kBuddyCellIdentifier);
      cell->setFontSize(kFontSize);
    }
    cell->setBuddy(list[path.row]->buddy());
    return cell;
  }
  auto cell = std::dynamic_pointer_cast<BNTableViewCell>(table.dequeueReusableCellWithIdentifier(kAddCellIdentifier));
  if (!cell) {
    cell = std::make_shared<BNTableViewCell>(ui::TableViewCellStyle::Default, kAddCellIdentifier);
    cell->setMainTextFont(ui::Font::boldSystemFontOfSize(kFontSize));
  }
  cell->setMainText(foundation::localized("Add Buddy"));
  return cell;
}

double BuddyListController::heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  const auto& list = buddies();
  const contacts::Person* buddy = path.row < static_cast<int>(list.size()) ? list[path.row]->buddy().get() : nullptr;
  return BuddyTableViewCell::heightForBuddyIn(table, buddy, false, kFontSize);
}

ui::TableViewCellEditingStyle BuddyListController::editingStyleForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) {
  return path.row < static_cast<int>(buddies().size()) ? ui::TableViewCellEditingStyle::Delete : ui::TableViewCellEditingStyle::Insert;
}

std::string BuddyListController::titleForDeleteConfirmationButtonForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
  return foundation::localized("REMOVE_BUTTON");
}

void BuddyListController::removeBuddyItemAtIndex(size_t index) {
  auto& list = mutableBuddies();
  if (index >= list.size()) return;
  list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
  noteEdited();
}

void BuddyListController::commitEditingStyle(ui::TableView& table, ui::TableViewCellEditingStyle style, const ui::IndexPath& path) {
  if (style == ui::TableViewCellEditingStyle::Insert) {
    openBuddyPicker();
    return;
  }
  if (style != ui::TableViewCellEditingStyle::Delete || path.row >= static_cast<int>(buddies().size())) return;
  removeBuddyItemAtIndex(static_cast<size_t>(path.row));
  table.deleteRowsAtIndexPaths({path}, ui::TableViewRowAnimation::Top);
  noteEdited();
  writeList();
}

void BuddyListController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  auto keep = shared_from_this();
  const auto& list = buddies();
  if (path.row >= static_cast<int>(list.size())) {
    selectedBuddy_.reset();
    openBuddyPicker();
    table.deselectRowAtIndexPath(path, false);
    return;
  }
  selectedBuddy_ = list[path.row];
  const auto& record = selectedBuddy_->buddy();
  if (record && record->recordID() == contacts::kInvalidRecordID) {
    if (isEditing()) {
      showUnlinkedSheet();
    } else if (auto* nav = navigationController()) {
      auto viewer = std::make_shared<contacts::UnknownPersonViewController>();
      viewer->setDisplayedPerson(record);
      viewer->setAddressBook(sharedBook());
      viewer->setAllowsAddingToAddressBook(false);
      viewer->setAllowsActions(true);
      viewer->setUnknownPersonViewDelegate(this);
      nav->pushViewController(viewer, true);
    }
  } else if (record) {
    pushContactCard(record, isEditing());
  }
  table.deselectRowAtIndexPath(path, false);
}

void BuddyListController::pushContactCard(const std::shared_ptr<contacts::Person>& person, bool editing) {
  auto* nav = navigationController();
  if (!nav) return;
  auto card = std::make_shared<contacts::PersonViewController>();
  card->setDisplayedPerson(person);
  card->setAddressBook(sharedBook());
  card->setPersonViewDelegate(this);
  card->setAllowsEditing(editing);
  card->setShouldShowLinkedPeople(true);
  if (editing) {
    card->setEditing(true, false);
    nav->setDelegate(this);
  }
  nav->pushViewController(card, true);
}

void BuddyListController::showUnlinkedSheet() {
  auto sheet = ui::ActionSheet::make(foundation::localized("Edit Buddy not currently linked to Contacts", "BuddyEditor"), nullptr,
                                     foundation::localized("Cancel"), "",
                                     {foundation::localized("Edit (keep unlinked)", "BuddyEditor"),
                                      foundation::localized("Edit (save as Contact)", "BuddyEditor")});
  sheet->setDestructiveButtonIndex(1);
  sheet->setTag(kUnlinkedSheetTag);
  std::weak_ptr<ui::ViewController> weak = weak_from_this();
  sheet->setHandler([this, weak](int index) {
    if (auto keep = weak.lock()) unlinkedSheetChose(index);
  });
  auto* delegate = BentharApplicationServices::shared();
  auto tabs = delegate ? delegate->tabBarController() : nullptr;
  if (tabs && !(tabs->selectedViewController() && tabs->selectedViewController()->presentedViewController())) {
    if (tabs->tabBar()) sheet->showFromTabBar(tabs->tabBar().get());
    else sheet->showInView(tabs->view().get());
  } else {
    sheet->showInView(view().get());
  }
}

void BuddyListController::unlinkedSheetChose(int index) {
  auto* nav = navigationController();
  if (!nav || !selectedBuddy_) return;
  if (index == 0) {
    auto editor = std::make_shared<BuddyEditorController>(ui::TableViewStyle::Grouped);
    editor->setTarget(sharedSelf<BuddyListController>(this), &BuddyListController::updateUnlinkedBuddy,
                      &BuddyListController::cancelEditUnlinkedBuddy);
    editor->setBuddy(selectedBuddy_);
    nav->pushViewController(editor, true);
  } else if (index == 1) {
    auto viewer = std::make_shared<contacts::UnknownPersonViewController>();
    viewer->setDisplayedPerson(selectedBuddy_->buddy());
    viewer->setAddressBook(sharedBook());
    viewer->setUnknownPersonViewDelegate(this);
    viewer->setAllowsAddingToAddressBook(true);
    viewer->setAllowsActions(false);
    nav->pushViewController(viewer, true);
  }
}

void BuddyListController::updateUnlinkedBuddy(BuddyEditorController&) {
  auto keep = shared_from_this();
  if (selectedBuddy_ && !BuddyData::sharedBuddyData().updateBuddyItem(selectedBuddy_)) showWriteFailure();
  noteEdited();
  writeList();
  sortBuddies();
  if (isViewLoaded()) tableView()->reloadData();
  if (auto* nav = navigationController()) nav->popToViewController(this, true);
}

void BuddyListController::cancelEditUnlinkedBuddy(BuddyEditorController&) {
  auto keep = shared_from_this();
  selectedBuddy_.reset();
  if (auto* nav = navigationController()) nav->popToViewController(this, true);
}

void BuddyListController::didResolveToPerson(contacts::UnknownPersonViewController&, const std::shared_ptr<contacts::Person>& person) {
  if (!person || !selectedBuddy_) return;
  noteEdited();
  selectedBuddy_->setBuddy(person);
  if (!BuddyData::sharedBuddyData().updateBuddyItem(selectedBuddy_)) showWriteFailure();
  writeList();
  sortBuddies();
  auto buddy = selectedBuddy_;
  std::weak_ptr<ui::ViewController> weak = weak_from_this();
  dispatch::RunLoop::main().performAfterDelay(this, "dismissUnknownPersonViewController", 0, [this, weak, buddy] {
    if (auto keep = weak.lock()) dismissUnknownPersonViewController(buddy);
  });
}

void BuddyListController::dismissUnknownPersonViewController(const std::shared_ptr<BuddyItem>& buddy) {
  auto* nav = navigationController();
  if (!nav) return;
  nav->popToViewController(this, false);
  selectedBuddy_ = buddy;
  nav->setDelegate(this);
  if (!buddy || !buddy->buddy()) return;
  auto card = std::make_shared<contacts::PersonViewController>();
  card->setDisplayedPerson(buddy->buddy());
  card->setAddressBook(sharedBook());
  card->setPersonViewDelegate(this);
  card->setAllowsEditing(true);
  card->setShouldShowLinkedPeople(true);
  nav->pushViewController(card, false);
}

void BuddyListController::willShowViewController(ui::NavigationController& nav, ui::ViewController& vc, bool) {
  if (&vc != this) return;
  nav.setDelegate(nullptr);
  if (!selectedBuddy_ || !isEditing()) return;
  noteEdited();
  selectedBuddy_->setDirty(true);
  if (!BuddyData::sharedBuddyData().updateBuddyItem(selectedBuddy_)) showWriteFailure();
  if (buddies_) {
    for (const auto& entry : *buddies_) {
      if (entry->primaryKey() != selectedBuddy_->primaryKey() || !entry->isLinked()) continue;
      if (auto book = sharedBook())
        if (auto fresh = book->personWithRecordID(entry->buddy()->recordID())) entry->setBuddy(fresh);
    }
  }
  dropList();
  writeList();
  sortBuddies();
  if (isViewLoaded()) tableView()->reloadData();
}

void BuddyListController::viewDidLoad() {
  ui::TableViewController::viewDidLoad();
  tableView()->setAllowsSelectionDuringEditing(true);
  ownView_ = view().get();
}

ui::Size BuddyListController::preferredContentSize() const {
  const ui::Size set = ui::TableViewController::preferredContentSize();
  const bool explaining = BuddySyncExplaination::isDue() || (ownView_ && BuddySyncExplaination::isShownOn(*ownView_));
  if (!isPad() || !explaining) return set;
  const double width = set.width > 0 ? set.width : kPopoverWidth;
  return ui::Size{width, std::max(set.height, BuddySyncExplaination::heightThatFits(width) + ui::kNavigationBarHeight)};
}

void BuddyListController::viewDidAppear(bool animated) {
  ui::TableViewController::viewDidAppear(animated);
  sortBuddies();
  tableView()->reloadData();
  if (selectedBuddy_) {
    const auto& list = buddies();
    auto it = std::find(list.begin(), list.end(), selectedBuddy_);
    if (it != list.end())
      tableView()->scrollToRowAtIndexPath(ui::IndexPath::forRow(static_cast<int>(it - list.begin()), 0),
                                          ui::TableViewScrollPosition::None, false);
  }
  selectedBuddy_.reset();
  showBuddySyncExplanationOnce(*this, false);
}

void BuddyListController::viewDidLayoutSubviews() {
  ui::TableViewController::viewDidLayoutSubviews();
  // The rows come in as they are laid out and reloaded: the explanation stays above them.
  BuddySyncExplaination::keepOnTop(*view());
}

// --- The picker ---

void BuddyListController::openBuddyPicker() {
  auto picker = std::make_shared<ExistingBuddyPicker>("ExistingBuddyPickerView");
  picker->setTarget(sharedSelf<BuddyListController>(this), &BuddyListController::buddyPickerSelectedBuddy,
                    &BuddyListController::buddyPickerCancel);
  if (isPad()) {
    if (auto* nav = navigationController()) nav->pushViewController(picker, true);
    return;
  }
  presentViewController(std::make_shared<BNNavigationController>(picker), true);
}

void BuddyListController::closePicker(ExistingBuddyPicker&) {
  if (isPad()) {
    if (auto* nav = navigationController()) nav->popToViewController(this, true);
    return;
  }
  dismissViewControllerAnimated(true);
}

void BuddyListController::buddyPickerSelectedBuddy(ExistingBuddyPicker& picker) {
  auto keep = shared_from_this();
  auto keepPicker = picker.shared_from_this();
  if (auto buddy = picker.selectedBuddy(); buddy && addPickedBuddy(buddy) && isViewLoaded()) tableView()->reloadData();
  closePicker(picker);
}

void BuddyListController::buddyPickerCancel(ExistingBuddyPicker& picker) {
  auto keep = shared_from_this();
  auto keepPicker = picker.shared_from_this();
  closePicker(picker);
}
