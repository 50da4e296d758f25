#include "equipment/EquipmentPicker.h"

#include <algorithm>

#include "Platform/foundation/Bundle.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/NavigationController.h"
#include "database/DivesData.h"
#include "equipment/EquipmentNameCell.h"
#include "equipment/EquipmentDetailsEditorController.h"
#include "equipment/EquipmentFailureAlert.h"
#include "shell/BentharApplicationServices.h"
#include "shell/ControllerActions.h"

namespace {

bool isPad() { return ui::Device::currentDevice().userInterfaceIdiom() == ui::UserInterfaceIdiom::Pad; }

template <class List>
auto findKey(List& list, int64_t key) {
  return std::find_if(list.begin(), list.end(), [key](const auto& i) { return i && i->primaryKey() == key; });
}

}  // namespace

EquipmentPicker::EquipmentPicker(std::string nibName) : ListPickerController(std::move(nibName)) {
  setPreferredContentSize(ui::Size{320, 460});
}

EquipmentPicker::~EquipmentPicker() = default;

void EquipmentPicker::sortByName(List& list) {
  // Plain byte order of the names, as the logbook sorts them.
  std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a->name().value_or("") < b->name().value_or(""); });
}

EquipmentPicker::List& EquipmentPicker::equipmentItems() {
  if (!equipmentItems_) equipmentItems_ = DivesData::sharedLogbook().equipmentItems().value_or(List{});
  return *equipmentItems_;
}

bool EquipmentPicker::chosen(const EquipmentItem& item) const {
  return std::any_of(updatedEquipmentList_.begin(), updatedEquipmentList_.end(),
                     [&](const auto& i) { return i->primaryKey() == item.primaryKey(); });
}

const EquipmentPicker::List& EquipmentPicker::displayableEquipmentItems() {
  if (!displayable_) {
    List rows;
    for (const auto& item : equipmentItems())
      if (doNotFilterInactiveItems_ || !item->inactive() || chosen(*item)) rows.push_back(item);
    displayable_ = std::move(rows);
  }
  return *displayable_;
}

const ui::BarButtonItems& EquipmentPicker::toolBarNotEditingItems() {
  auto self = sharedSelf<EquipmentPicker>(this);
  std::shared_ptr<ListPickerController> base = self;
  toolBarNotEditingItems_ = {
      ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::Edit, barAction(base, &ListPickerController::editAction)),
      ui::BarButtonItem::flexibleSpace(),
      ui::BarButtonItem::withTitle(foundation::localized(doNotFilterInactiveItems_ ? "Hide Inactive" : "Show Inactive", "Equipment"),
                                   ui::BarButtonItemStyle::Plain, barAction(self, &EquipmentPicker::filterInactiveAction)),
      ui::BarButtonItem::flexibleSpace(),
      ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::Add, barAction(self, &EquipmentPicker::addAction)),
  };
  return toolBarNotEditingItems_;
}

void EquipmentPicker::viewDidLoad() {
  ListPickerController::viewDidLoad();
  navigationItem()->setPrompt(foundation::localized("Select equipment or edit available equipment"));
  setTitle(foundation::localized("Equipment"));
  updatedEquipmentList_ = currentEquipmentList_;
  theTableView()->setAllowsSelectionDuringEditing(true);
  editingEquipmentItem_.reset();
}

std::shared_ptr<ui::TableViewCell> EquipmentPicker::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  auto cell = std::dynamic_pointer_cast<EquipmentNameCell>(table.dequeueReusableCellWithIdentifier("EquipmentPickerCell"));
  if (!cell) cell = std::make_shared<EquipmentNameCell>("EquipmentPickerCell");
  const auto& rows = displayableEquipmentItems();
  if (path.row < 0 || path.row >= static_cast<int>(rows.size())) return cell;
  const EquipmentItem& item = *rows[static_cast<size_t>(path.row)];
  showItemInCell(*cell, item);
  const auto mark = chosen(item) ? ui::TableViewCellAccessoryType::Checkmark : ui::TableViewCellAccessoryType::None;
  cell->setAccessoryType(mark);
  cell->setEditingAccessoryType(mark);
  return cell;
}

void EquipmentPicker::showItemInCell(EquipmentNameCell& cell, const EquipmentItem& item) const {
  cell.setNameAndManufacturer(item.name().value_or(""), item.manufacturer().value_or(""));
  cell.textLabel()->setTextColor(item.inactive() ? ui::Color::grayColor() : ui::Color::blackColor());
  cell.detailTextLabel()->setTextColor(item.inactive() ? ui::Color::lightGrayColor() : ui::Color::darkGrayColor());
}

double EquipmentPicker::heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  const auto& rows = displayableEquipmentItems();
  if (path.row < 0 || path.row >= static_cast<int>(rows.size())) return ui::TableViewCell::kDefaultRowHeight;
  if (!measuringCell_) measuringCell_ = std::make_shared<EquipmentNameCell>("EquipmentPickerCell");
  showItemInCell(*measuringCell_, *rows[static_cast<size_t>(path.row)]);
  // Measured with the checkmark, so that choosing the item leaves its lines room.
  measuringCell_->setAccessoryType(ui::TableViewCellAccessoryType::Checkmark);
  measuringCell_->setEditingAccessoryType(ui::TableViewCellAccessoryType::Checkmark);
  measuringCell_->setEditing(table.isEditing());
  return measuringCell_->heightForWidth(table.bounds().width());
}

void EquipmentPicker::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  const auto& rows = displayableEquipmentItems();
  if (path.row < 0 || path.row >= static_cast<int>(rows.size())) return;
  auto item = rows[static_cast<size_t>(path.row)];
  if (isEditing()) {
    editingEquipmentItem_ = item;
    openEditor(item);
    return;
  }
  auto cell = table.cellForRowAtIndexPath(path);
  if (chosen(*item)) {
    updatedEquipmentList_.erase(findKey(updatedEquipmentList_, item->primaryKey()));
    if (cell) {
      cell->setAccessoryType(ui::TableViewCellAccessoryType::None);
      cell->setEditingAccessoryType(ui::TableViewCellAccessoryType::None);
    }
  } else {
    updatedEquipmentList_.push_back(item);
    sortByName(updatedEquipmentList_);
    if (cell) {
      cell->setAccessoryType(ui::TableViewCellAccessoryType::Checkmark);
      cell->setEditingAccessoryType(ui::TableViewCellAccessoryType::Checkmark);
    }
  }
  table.deselectRowAtIndexPath(path, true);
}

void EquipmentPicker::filterInactiveAction() {
  doNotFilterInactiveItems_ = !doNotFilterInactiveItems_;
  toolBar()->setItems(toolBarNotEditingItems(), true);
  const List old = displayableEquipmentItems();
  displayable_.reset();
  const List& now = displayableEquipmentItems();
  auto holds = [](const List& list, const std::shared_ptr<EquipmentItem>& item) {
    return std::any_of(list.begin(), list.end(), [&](const auto& i) { return i->primaryKey() == item->primaryKey(); });
  };
  std::vector<ui::IndexPath> paths;
  if (now.size() < old.size()) {
    for (size_t r = 0; r < old.size(); ++r)
      if (!holds(now, old[r])) paths.push_back(ui::IndexPath::forRow(static_cast<int>(r), 0));
    theTableView()->beginUpdates();
    theTableView()->deleteRowsAtIndexPaths(paths, ui::TableViewRowAnimation::Top);
    theTableView()->endUpdates();
  } else if (now.size() > old.size()) {
    for (size_t r = 0; r < now.size(); ++r)
      if (!holds(old, now[r])) paths.push_back(ui::IndexPath::forRow(static_cast<int>(r), 0));
    theTableView()->beginUpdates();
    theTableView()->insertRowsAtIndexPaths(paths, ui::TableViewRowAnimation::Top);
    theTableView()->endUpdates();
  }
}

void EquipmentPicker::addAction() {
  editingEquipmentItem_.reset();
  openEditor(nullptr);
}

void EquipmentPicker::openEditor(const std::shared_ptr<EquipmentItem>& item) {
  auto editor = std::make_shared<EquipmentDetailsEditorController>("EquipmentDetailsEditor");
  auto self = sharedSelf<EquipmentPicker>(this);
  editor->setTarget(self, item ? &EquipmentPicker::updateEquipment : &EquipmentPicker::addNewEquipment, &EquipmentPicker::cancelEditEquipment);
  editor->setName(item ? item->name() : std::nullopt);
  editor->setManufacturer(item ? item->manufacturer() : std::nullopt);
  editor->setTitle(foundation::localized(item ? "Edit Item" : "New Item"));
  editor->setPlaceholder(foundation::localized(item ? "Type a new name for the equipment item" : "Type a name for the equipment item"));
  editor->setPlaceholderManufacturer(foundation::localized(item ? "Type a new manufacturer's name" : "Enter the manufacturer's name"));
  auto* nav = navigationController();
  if (isPad() && nav) {
    nav->pushViewController(editor, true);
    return;
  }
  auto wrapper = std::make_shared<ui::NavigationController>(editor);
  (nav ? static_cast<ui::ViewController*>(nav) : this)->presentViewController(wrapper, true);
}

void EquipmentPicker::closeEditor(NameEditorController& editor) {
  if (isPad()) {
    if (auto* nav = navigationController()) nav->popViewControllerAnimated(true);
    return;
  }
  editor.dismissViewControllerAnimated(true);
}

void EquipmentPicker::addNewEquipment(NameEditorController& editor) {
  auto* details = dynamic_cast<EquipmentDetailsEditorController*>(&editor);
  auto item = std::make_shared<EquipmentItem>();
  item->setName(editor.updatedName());
  item->setManufacturer(details ? std::optional<std::string>(details->updatedManufacturer()) : std::nullopt);
  // An item whose insert failed has no row id, so it must not join the lists a dive's id text
  // is built from.
  if (!DivesData::sharedLogbook().updateEquipmentItem(item)) {
    closeEditor(editor);
    alerts_.push_back(showEquipmentStoreFailure());
    return;
  }
  equipmentItems().push_back(item);
  sortByName(equipmentItems());
  displayable_.reset();
  theTableView()->reloadData();
  const auto& rows = displayableEquipmentItems();
  for (size_t r = 0; r < rows.size(); ++r)
    if (rows[r] == item) theTableView()->scrollToRowAtIndexPath(ui::IndexPath::forRow(static_cast<int>(r), 0), ui::TableViewScrollPosition::Middle, false);
  closeEditor(editor);
}

void EquipmentPicker::updateEquipment(NameEditorController& editor) {
  if (!editingEquipmentItem_) {
    closeEditor(editor);
    return;
  }
  auto* details = dynamic_cast<EquipmentDetailsEditorController*>(&editor);
  const auto name = editor.updatedName();
  const std::optional<std::string> manufacturer = details ? std::optional<std::string>(details->updatedManufacturer()) : std::nullopt;
  editingEquipmentItem_->setName(name);
  editingEquipmentItem_->setManufacturer(manufacturer);
  if (!DivesData::sharedLogbook().updateEquipmentItem(editingEquipmentItem_)) alerts_.push_back(showEquipmentStoreFailure());
  sortByName(equipmentItems());
  displayable_.reset();
  for (List* list : {&updatedEquipmentList_, &currentEquipmentList_}) {
    auto it = findKey(*list, editingEquipmentItem_->primaryKey());
    if (it == list->end()) continue;
    (*it)->setName(name);
    (*it)->setManufacturer(manufacturer);
    sortByName(*list);
  }
  editingEquipmentItem_.reset();
  theTableView()->reloadData();
  closeEditor(editor);
}

void EquipmentPicker::cancelEditEquipment(NameEditorController& editor) {
  editingEquipmentItem_.reset();
  closeEditor(editor);
}

void EquipmentPicker::commitEditingStyle(ui::TableView& table, ui::TableViewCellEditingStyle style, const ui::IndexPath& path) {
  if (style != ui::TableViewCellEditingStyle::Delete) return;
  const auto& rows = displayableEquipmentItems();
  if (path.row < 0 || path.row >= static_cast<int>(rows.size())) return;
  auto item = rows[static_cast<size_t>(path.row)];
  std::optional<DivesData::DiveNumbers> inUse;
  if (!DivesData::sharedLogbook().removeEquipmentItem(item, &inUse)) {
    alerts_.push_back(showEquipmentInUse(inUse));
    return;
  }
  auto& all = equipmentItems();
  if (auto it = findKey(all, item->primaryKey()); it != all.end()) all.erase(it);
  displayable_->erase(displayable_->begin() + path.row);
  table.deleteRowsAtIndexPaths({path}, ui::TableViewRowAnimation::Top);
  for (List* list : {&updatedEquipmentList_, &currentEquipmentList_})
    if (auto it = findKey(*list, item->primaryKey()); it != list->end()) list->erase(it);
  if (item->nextServiceDate())
    if (auto* app = BentharApplicationServices::shared()) app->updateApplicationAndTabBarBadge();
}
