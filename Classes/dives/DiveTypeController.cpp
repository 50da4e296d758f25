#include "dives/DiveTypeController.h"

#include <algorithm>

#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/StringFormat.h"
#include "Platform/ui/AlertView.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/NavigationController.h"
#include "database/DiveItem.h"
#include "database/DiveTypeItem.h"
#include "editors/NameEditorController.h"
#include "shell/BNNavigationController.h"
#include "shell/BNTabBarController.h"
#include "shell/BNTableViewCell.h"
#include "shell/BentharNumberFormatter.h"
#include "shell/ControllerActions.h"

namespace {

constexpr ui::Size kPopoverSize{320, 460};
constexpr size_t kListedNumbers = 5;

bool isPad() { return ui::Device::currentDevice().userInterfaceIdiom() == ui::UserInterfaceIdiom::Pad; }
std::string text(const char* key) { return foundation::localized(key); }
std::string number(int64_t n) { return BentharNumberFormatter::decimalStyleFormatter().stringFromNumber(static_cast<double>(n)); }

using DiveTypeList = DivesData::DiveTypeList;

DiveTypeList::iterator findKey(DiveTypeList& list, int64_t key) {
  return std::find_if(list.begin(), list.end(), [key](const auto& item) { return item && item->primaryKey() == key; });
}
bool holdsKey(DiveTypeList& list, int64_t key) { return findKey(list, key) != list.end(); }
void eraseKey(DiveTypeList& list, int64_t key) {
  if (auto it = findKey(list, key); it != list.end()) list.erase(it);
}
void showAlert(const std::string& title, const std::string& message) {
  ui::AlertView::make(title, message, nullptr, text("Okay"))->show();
}

}  // namespace

// --- DiveTypePicker ---

DiveTypePicker::DiveTypePicker(std::string nibName) : ListPickerController(std::move(nibName)) {
  setPreferredContentSize(kPopoverSize);
}

DiveTypeList& DiveTypePicker::diveTypeItems() {
  if (!diveTypeItems_) diveTypeItems_ = DivesData::sharedLogbook().diveTypeItems().value_or(DiveTypeList{});
  return *diveTypeItems_;
}

bool DiveTypePicker::shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation) const {
  return BNTabBarController::autorotationFlag();
}

void DiveTypePicker::viewDidLoad() {
  ListPickerController::viewDidLoad();
  navigationItem()->setPrompt(text("Select dive type(s) or edit available types"));
  setTitle(text("Dive Types"));
  updatedDiveTypeList_ = currentDiveTypeList_;
  theTableView()->setAllowsSelectionDuringEditing(true);
  editingDiveTypeItem_.reset();
}

int DiveTypePicker::numberOfRowsInSection(ui::TableView&, int) { return static_cast<int>(diveTypeItems().size()); }

const std::shared_ptr<DiveTypeItem>* DiveTypePicker::itemAt(int row) {
  auto& items = diveTypeItems();
  if (row < 0 || static_cast<size_t>(row) >= items.size()) return nullptr;
  return &items[static_cast<size_t>(row)];
}

std::shared_ptr<ui::TableViewCell> DiveTypePicker::cellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) {
  auto cell = std::dynamic_pointer_cast<BNTableViewCell>(tableView.dequeueReusableCellWithIdentifier("Cell"));
  if (!cell) {
    cell = std::make_shared<BNTableViewCell>(ui::TableViewCellStyle::Default, "Cell");
    cell->setShowsReorderControl(true);
    cell->setWrapsTexts(true);
  }
  const auto* found = itemAt(indexPath.row);
  if (!found) return cell;
  const auto& item = *found;
  cell->setMainText(item->name().value_or(""));
  cell->setAccessoryType(holdsKey(updatedDiveTypeList_, item->primaryKey()) ? ui::TableViewCellAccessoryType::Checkmark
                                                                           : ui::TableViewCellAccessoryType::None);
  return cell;
}

double DiveTypePicker::heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) {
  const auto* item = itemAt(indexPath.row);
  if (!item) return ui::TableViewCell::kDefaultRowHeight;
  if (!measuringCell_) {
    measuringCell_ = std::make_shared<BNTableViewCell>(ui::TableViewCellStyle::Default, "Cell");
    measuringCell_->setShowsReorderControl(true);
    measuringCell_->setWrapsTexts(true);
    // Measured with the tick, so that ticking a type leaves its lines room.
    measuringCell_->setAccessoryType(ui::TableViewCellAccessoryType::Checkmark);
  }
  measuringCell_->setMainText((*item)->name().value_or(""));
  measuringCell_->setEditing(tableView.isEditing());
  return measuringCell_->heightForWidth(tableView.bounds().width(), tableView.rowHeight());
}

void DiveTypePicker::didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) {
  auto& items = diveTypeItems();
  if (indexPath.row < 0 || static_cast<size_t>(indexPath.row) >= items.size()) return;
  auto item = items[static_cast<size_t>(indexPath.row)];
  if (isEditing()) {
    editingDiveTypeItem_ = item;
    auto editor = std::make_shared<NameEditorController>("NameEditor");
    editor->setTarget(sharedSelf<DiveTypePicker>(this), &DiveTypePicker::updateDiveType, &DiveTypePicker::cancelEditDiveType);
    editor->setName(item->name());
    editor->setTitle(text("Edit Dive Type"));
    editor->setPlaceholder(text("Type a new name for the dive type"));
    showEditor(editor);
    return;
  }
  auto cell = tableView.cellForRowAtIndexPath(indexPath);
  if (auto it = findKey(updatedDiveTypeList_, item->primaryKey()); it != updatedDiveTypeList_.end()) {
    updatedDiveTypeList_.erase(it);
    if (cell) cell->setAccessoryType(ui::TableViewCellAccessoryType::None);
  } else {
    auto later = std::find_if(updatedDiveTypeList_.begin(), updatedDiveTypeList_.end(),
                              [&](const auto& entry) { return entry->sortOrder() > item->sortOrder(); });
    updatedDiveTypeList_.insert(later, item);
    if (cell) cell->setAccessoryType(ui::TableViewCellAccessoryType::Checkmark);
  }
  tableView.deselectRowAtIndexPath(indexPath, true);
}

void DiveTypePicker::showEditor(const std::shared_ptr<NameEditorController>& editor) {
  nameEditor_ = editor;
  auto* nav = navigationController();
  if (!nav) return;
  if (isPad()) {
    nav->pushViewController(editor, true);
    return;
  }
  nav->presentViewController(std::make_shared<ui::NavigationController>(editor), true);
}

void DiveTypePicker::closeEditor() {
  nameEditor_.reset();
  auto* nav = navigationController();
  if (!nav) return;
  if (isPad()) nav->popViewControllerAnimated(true);
  else nav->dismissViewControllerAnimated(true);
}

void DiveTypePicker::addAction() {
  auto editor = std::make_shared<NameEditorController>("NameEditor");
  editor->setTarget(sharedSelf<DiveTypePicker>(this), &DiveTypePicker::addNewDiveType, &DiveTypePicker::cancelEditDiveType);
  editor->setTitle(text("New Dive Type"));
  editor->setPlaceholder(text("Type a name for the new dive type"));
  showEditor(editor);
}

void DiveTypePicker::addNewDiveType(NameEditorController& editor) {
  auto item = std::make_shared<DiveTypeItem>();
  item->setName(editor.updatedName());
  item->setDirty(true);
  // Listed only once stored: an unstored type would be written into a dive as "-1".
  if (!DivesData::sharedLogbook().updateDiveTypeItem(item) || item->primaryKey() < 0) {
    showAlert(text("Failed to save dive type."), text("The new dive type could not be saved. Please try again."));
  } else {
    auto& items = diveTypeItems();
    items.push_back(item);
    auto& table = *theTableView();
    table.reloadData();
    table.scrollToRowAtIndexPath(ui::IndexPath{0, static_cast<int>(items.size()) - 1}, ui::TableViewScrollPosition::Bottom, false);
  }
  closeEditor();
}

void DiveTypePicker::updateDiveType(NameEditorController& editor) {
  if (auto item = editingDiveTypeItem_) {
    auto oldName = item->name();
    item->setName(editor.updatedName());
    if (DivesData::sharedLogbook().updateDiveTypeItem(item)) {
      for (auto* list : {&updatedDiveTypeList_, &currentDiveTypeList_})
        if (auto it = findKey(*list, item->primaryKey()); it != list->end()) (*it)->setName(editor.updatedName());
    } else {
      item->setName(oldName);
      item->setDirty(false);
      showAlert(text("Failed to save dive type."), text("The dive type could not be renamed. Please try again."));
    }
    editingDiveTypeItem_.reset();
    theTableView()->reloadData();
  }
  closeEditor();
}

void DiveTypePicker::cancelEditDiveType(NameEditorController&) {
  editingDiveTypeItem_.reset();
  closeEditor();
}

std::pair<std::string, std::string> DiveTypePicker::inUseTexts(const DivesData::DiveNumbers& numbers) {
  const size_t n = numbers.size();
  if (n == 0)
    return {text("Dive Type or Activity is assigned to one or more dives."),
            text("This Dive Type or Activity is currently assigned to one or more dives. It can not be deleted while it is in use.")};
  if (n == 1)
    return {text("Dive Type or Activity is in use."),
            foundation::formatWithObjects(text("This Dive Type or Activity is currently assigned to dive number: %@. You must remove it "
                                               "from that dive before you can delete it."),
                                          {number(numbers[0])})};
  const size_t m = std::min(n, kListedNumbers);
  std::string list = number(numbers[0]);
  for (size_t i = 1; i + 1 < m; ++i) list += foundation::formatWithObjects(", %@", {number(numbers[i])});
  list += foundation::formatWithObjects(text(" and %@"), {number(numbers[m - 1])});
  return {text("Dive Type or Activity is in use."),
          foundation::formatWithObjects(text("This Dive Type or Activity is currently assigned to %@ dives (including: %@). You can not "
                                             "remove a Dive Type or Activity that is in use."),
                                        {number(static_cast<int64_t>(n)), list})};
}

void DiveTypePicker::commitEditingStyle(ui::TableView& tableView, ui::TableViewCellEditingStyle style, const ui::IndexPath& indexPath) {
  if (style != ui::TableViewCellEditingStyle::Delete) return;
  auto& items = diveTypeItems();
  if (indexPath.row < 0 || static_cast<size_t>(indexPath.row) >= items.size()) return;
  auto item = items[static_cast<size_t>(indexPath.row)];
  std::optional<DivesData::DiveNumbers> inUse;
  if (DivesData::sharedLogbook().removeDiveTypeItem(item, &inUse)) {
    items.erase(items.begin() + indexPath.row);
    tableView.deleteRowsAtIndexPaths({indexPath}, ui::TableViewRowAnimation::Top);
    eraseKey(updatedDiveTypeList_, item->primaryKey());
    eraseKey(currentDiveTypeList_, item->primaryKey());
    return;
  }
  auto [title, message] = inUseTexts(inUse.value_or(DivesData::DiveNumbers{}));
  showAlert(title, message);
}

void DiveTypePicker::moveRowAtIndexPath(ui::TableView&, const ui::IndexPath& from, const ui::IndexPath& to) {
  auto& items = diveTypeItems();
  const auto size = static_cast<int>(items.size());
  if (from.row < 0 || from.row >= size || to.row < 0 || to.row >= size) return;
  auto item = items[static_cast<size_t>(from.row)];
  items.erase(items.begin() + from.row);
  items.insert(items.begin() + to.row, item);
  if (DivesData::sharedLogbook().updateDiveTypeItemsSortOrder(items, static_cast<size_t>(from.row), static_cast<size_t>(to.row))) {
    if (currentDiveTypeList_.empty() && updatedDiveTypeList_.empty()) return;
    DiveTypeList current, updated;
    for (const auto& type : items) {
      if (holdsKey(currentDiveTypeList_, type->primaryKey())) current.push_back(type);
      if (holdsKey(updatedDiveTypeList_, type->primaryKey())) updated.push_back(type);
    }
    currentDiveTypeList_ = std::move(current);
    updatedDiveTypeList_ = std::move(updated);
    return;
  }
  showAlert(text("There was an internal error."),
            text("Your editing operation will be cancelled and you will be returned to the previous screen to preserve your saved data."));
  cancelAction().send(*this);
}

// --- DiveTypeController ---

DiveTypeController::DiveTypeController(ui::TableViewStyle style) : ui::TableViewController(style) {
  setPreferredContentSize(kPopoverSize);
}

DiveTypeController::~DiveTypeController() = default;

std::string DiveTypeController::diveTypeString(const DiveTypeList& list) {
  std::string ids;
  for (size_t i = 0; i < list.size(); ++i) ids += (i == 0 ? "" : ",") + std::to_string(list[i]->primaryKey());
  return ids;
}

DiveTypeList& DiveTypeController::diveTypeList() {
  if (!diveTypeList_ && dive_ && dive_->diveType()) diveTypeList_ = DivesData::sharedLogbook().diveTypeListForDiveTypeString(dive_->diveType());
  if (!diveTypeList_) diveTypeList_ = DiveTypeList{};
  return *diveTypeList_;
}

bool DiveTypeController::shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation) const {
  return BNTabBarController::autorotationFlag();
}

void DiveTypeController::observeDive() {
  std::weak_ptr<DiveTypeController> weak = sharedSelf<DiveTypeController>(this);
  diveChangeObserver_ = foundation::ScopedObserver(DiveItemChangedNotification, nullptr, [weak](const foundation::Notification& n) {
    auto screen = weak.lock();
    auto changed = n.objectAs<DiveItem>();
    if (screen && changed && screen->dive_ && changed->primaryKey() == screen->dive_->primaryKey()) screen->diveTypeList_.reset();
  });
}

void DiveTypeController::viewDidLoad() {
  ui::TableViewController::viewDidLoad();
  setTitle(text("Dive Type"));
  if (!isPad()) navigationItem()->setRightBarButtonItem(editButtonItem());
  tableView()->setAllowsSelectionDuringEditing(true);
  diveTypeListChanged_ = false;
  myEditing_ = false;
  if (!isPad() && !startEditing_ && diveTypeList().empty()) startEditing_ = true;
  if (isPad()) startEditing_ = false;
  observeDive();
}

void DiveTypeController::viewWillAppear(bool animated) {
  ui::TableViewController::viewWillAppear(animated);
  if (startEditing_ && !myEditing_) setEditing(true, animated);
}

void DiveTypeController::viewDidAppear(bool animated) {
  ui::TableViewController::viewDidAppear(animated);
  tableView()->reloadData();
}

void DiveTypeController::setEditing(bool editing, bool animated) {
  // The table itself never enters editing: the picker does the editing.
  ui::ViewController::setEditing(editing, animated);
  if (editing) {
    myEditing_ = true;
    picker_ = std::make_shared<DiveTypePicker>("ListPicker");
    picker_->setTarget(sharedSelf<DiveTypeController>(this), &DiveTypeController::diveTypePickerSelectedDiveTypes,
                       &DiveTypeController::diveTypePickerCancel);
    picker_->setCurrentDiveTypeList(diveTypeList());
    auto* presenter = navigationController() ? static_cast<ui::ViewController*>(navigationController()) : this;
    presenter->presentViewController(std::make_shared<BNNavigationController>(picker_), animated);
    return;
  }
  myEditing_ = false;
  startEditing_ = false;
  updateDatabase();
}

void DiveTypeController::closePicker(bool animated) {
  picker_.reset();
  auto* presenter = navigationController() ? static_cast<ui::ViewController*>(navigationController()) : this;
  presenter->dismissViewControllerAnimated(animated);
}

void DiveTypeController::diveTypePickerSelectedDiveTypes(ListPickerController& sender) {
  auto* picker = dynamic_cast<DiveTypePicker*>(&sender);
  if (!picker) return;
  bool wasEmpty = picker->currentDiveTypeList().empty();
  diveTypeList_ = picker->updatedDiveTypeList();
  diveTypeListChanged_ = true;
  bool animated = !(diveTypeList_->empty() && !wasEmpty);
  if (startEditing_) {
    startEditing_ = false;
    closePicker(false);
    if (auto* nav = navigationController()) nav->popViewControllerAnimated(true);
  } else {
    closePicker(animated);
  }
  setEditing(false, false);
}

void DiveTypeController::diveTypePickerCancel(ListPickerController& sender) {
  if (auto* picker = dynamic_cast<DiveTypePicker*>(&sender)) diveTypeList_ = picker->currentDiveTypeList();
  if (startEditing_) {
    startEditing_ = false;
    setEditing(false, false);
    closePicker(false);
    if (auto* nav = navigationController()) nav->popViewControllerAnimated(true);
    return;
  }
  closePicker(true);
  setEditing(false, false);
}

void DiveTypeController::willBeRemovedFromNavigationController() { updateDatabase(); }

void DiveTypeController::updateDatabase() {
  if (!diveTypeListChanged_ || !dive_) return;
  diveChangeObserver_.reset();
  dive_->setDiveType(diveTypeString(diveTypeList()));
  bool stored = DivesData::sharedLogbook().updateDiveItemValues(dive_);
  if (isViewLoaded()) observeDive();
  if (!stored) {
    // Still marked, so the next store writes the list.
    showAlert(text("Failed to save dive."), text("The dive types could not be saved. Please try again."));
    return;
  }
  diveTypeListChanged_ = false;
}

int DiveTypeController::numberOfRowsInSection(ui::TableView&, int) { return static_cast<int>(diveTypeList().size()); }

std::optional<std::string> DiveTypeController::titleForHeaderInSection(ui::TableView&, int) { return text("Activities for this dive"); }

std::string DiveTypeController::nameAt(int row) {
  auto& list = diveTypeList();
  return row >= 0 && static_cast<size_t>(row) < list.size() ? list[static_cast<size_t>(row)]->name().value_or("") : "";
}

std::shared_ptr<ui::TableViewCell> DiveTypeController::cellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) {
  auto cell = std::dynamic_pointer_cast<BNTableViewCell>(tableView.dequeueReusableCellWithIdentifier("DiveTypeControllerCell"));
  if (!cell) {
    cell = std::make_shared<BNTableViewCell>(ui::TableViewCellStyle::Default, "DiveTypeControllerCell");
    cell->setWrapsTexts(true);
  }
  cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
  cell->setAccessoryType(ui::TableViewCellAccessoryType::None);
  cell->setMainText(nameAt(indexPath.row));
  return cell;
}

double DiveTypeController::heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) {
  if (!measuringCell_) {
    measuringCell_ = std::make_shared<BNTableViewCell>(ui::TableViewCellStyle::Default, "DiveTypeControllerCell");
    measuringCell_->setWrapsTexts(true);
  }
  measuringCell_->setMainText(nameAt(indexPath.row));
  return measuringCell_->heightForWidth(tableView.bounds().width(), tableView.rowHeight());
}

void DiveTypeController::didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) {
  tableView.deselectRowAtIndexPath(indexPath, false);
}
