#include "equipment/EquipmentController.h"

#include <cinttypes>

#include "Platform/foundation/Bundle.h"
#include "Platform/ui/AlertView.h"
#include "Platform/ui/Device.h"
#include "database/DivesData.h"
#include "equipment/EquipmentFailureAlert.h"
#include "equipment/EquipmentNameCell.h"
#include "equipment/EquipmentPicker.h"
#include "shell/BNNavigationController.h"

namespace {
bool isPad() { return ui::Device::currentDevice().userInterfaceIdiom() == ui::UserInterfaceIdiom::Pad; }
}  // namespace

EquipmentController::EquipmentController(ui::TableViewStyle style) : ui::TableViewController(style) {
  setPreferredContentSize(ui::Size{320, 460});
}

EquipmentController::~EquipmentController() = default;

std::string EquipmentController::idTextForEquipmentList(const List& list) {
  std::string text;
  for (const auto& item : list) {
    if (!text.empty()) text += ",";
    text += std::to_string(static_cast<long long>(item->primaryKey()));
  }
  return text;
}

EquipmentController::List& EquipmentController::equipmentList() {
  if (!equipmentList_) {
    std::optional<List> read;
    if (dive_ && dive_->equipment()) read = DivesData::sharedLogbook().equipmentListForEquipmentString(dive_->equipment());
    equipmentList_ = read.value_or(List{});
  }
  return *equipmentList_;
}

void EquipmentController::observeDive() {
  diveObserver_ = foundation::ScopedObserver(DiveItemChangedNotification, nullptr, [this](const foundation::Notification& n) {
    auto changed = n.objectAs<DiveItem>();
    if (changed && dive_ && changed->primaryKey() == dive_->primaryKey()) equipmentList_.reset();
  });
}

void EquipmentController::viewDidLoad() {
  ui::TableViewController::viewDidLoad();
  setTitle(foundation::localized("Equipment"));
  if (!isPad()) navigationItem()->setRightBarButtonItem(editButtonItem());
  tableView()->setAllowsSelectionDuringEditing(true);
  equipmentListChanged_ = false;
  if (!isPad() && !startEditing_ && equipmentList().empty()) startEditing_ = true;
  observeDive();
}

void EquipmentController::viewWillAppear(bool animated) {
  ui::TableViewController::viewWillAppear(animated);
  if (startEditing_ && !presentedViewController()) setEditing(true, animated);
}

void EquipmentController::viewDidAppear(bool animated) {
  ui::TableViewController::viewDidAppear(animated);
  tableView()->reloadData();
}

void EquipmentController::setEditing(bool editing, bool animated) {
  // The table never enters editing: the picker does the choosing.
  if (editing) {
    if (isPad()) return;
    auto picker = std::make_shared<EquipmentPicker>("ListPicker");
    auto self = std::static_pointer_cast<EquipmentController>(shared_from_this());
    picker->setTarget(self, &EquipmentController::equipmentPickerSelectedEquipments, &EquipmentController::equipmentPickerCancel);
    picker->setCurrentEquipmentList(equipmentList());
    presentViewController(std::make_shared<BNNavigationController>(picker), animated);
    return;
  }
  startEditing_ = false;
  updateDatabase();
}

void EquipmentController::closePicker(bool animated, bool popBack) {
  dismissViewControllerAnimated(animated);
  if (popBack)
    if (auto* nav = navigationController()) nav->popViewControllerAnimated(true);
}

void EquipmentController::equipmentPickerSelectedEquipments(ListPickerController& base) {
  auto& picker = static_cast<EquipmentPicker&>(base);
  equipmentList_ = picker.updatedEquipmentList();
  equipmentListChanged_ = true;
  const bool animated = !(equipmentList_->empty() && !picker.currentEquipmentList().empty());
  if (startEditing_) {
    startEditing_ = false;
    closePicker(false, true);
  } else {
    closePicker(animated, false);
  }
  setEditing(false, false);
  if (isViewLoaded()) tableView()->reloadData();
}

void EquipmentController::equipmentPickerCancel(ListPickerController& base) {
  auto& picker = static_cast<EquipmentPicker&>(base);
  equipmentList_ = picker.currentEquipmentList();
  if (startEditing_) {
    startEditing_ = false;
    setEditing(false, false);
    closePicker(false, true);
  } else {
    closePicker(true, false);
    setEditing(false, false);
  }
  if (isViewLoaded()) tableView()->reloadData();
}

bool EquipmentController::updateDatabase() {
  if (!equipmentListChanged_ || !dive_) return true;
  diveObserver_.reset();
  dive_->setEquipment(idTextForEquipmentList(equipmentList()));
  const bool stored = DivesData::sharedLogbook().updateDiveItemValues(dive_);
  if (isViewLoaded()) observeDive();
  if (!stored) {
    // Still pending: the next save tries again.
    alerts_.push_back(showEquipmentStoreFailure());
    return false;
  }
  equipmentListChanged_ = false;
  return true;
}

std::optional<std::string> EquipmentController::titleForHeaderInSection(ui::TableView&, int) {
  return foundation::localized("Equipment used for this dive");
}

void EquipmentController::showItemInCell(EquipmentNameCell& cell, int row) {
  const auto& list = equipmentList();
  if (row < 0 || row >= static_cast<int>(list.size())) return;
  const EquipmentItem& item = *list[static_cast<size_t>(row)];
  cell.setNameAndManufacturer(item.name().value_or(""), item.manufacturer().value_or(""));
}

std::shared_ptr<ui::TableViewCell> EquipmentController::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  auto cell = std::dynamic_pointer_cast<EquipmentNameCell>(table.dequeueReusableCellWithIdentifier("EquipmentControllerCell"));
  if (!cell) cell = std::make_shared<EquipmentNameCell>("EquipmentControllerCell");
  cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
  showItemInCell(*cell, path.row);
  return cell;
}

double EquipmentController::heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  if (!measuringCell_) measuringCell_ = std::make_shared<EquipmentNameCell>("EquipmentControllerCell");
  showItemInCell(*measuringCell_, path.row);
  return measuringCell_->heightForWidth(table.bounds().width());
}
