#include "tanks/TankTypeEditorController.h"

#include "Platform/foundation/Bundle.h"
#include "database/DiveItem.h"

TankTypeEditorController::TankTypeEditorController(std::string nibName) : PickerViewController(std::move(nibName)) {
  setTitle(foundation::localized("Tank Type"));
  setPreferredContentSize(ui::Size{320, 460});
}

void TankTypeEditorController::setTankType(int32_t code) {
  tankType_ = code;
  newTankType_ = code;
  if (!isViewLoaded()) return;
  thePickerView()->selectRow(code, 0, false);
  showType();
}

void TankTypeEditorController::viewDidLoad() {
  PickerViewController::viewDidLoad();
  thePickerView()->selectRow(newTankType_, 0, false);
  showType();
}

void TankTypeEditorController::viewWillAppear(bool animated) {
  PickerViewController::viewWillAppear(animated);
  showType();
}

std::string TankTypeEditorController::titleForRow(ui::PickerView&, int row, int) { return DiveItem::stringForTankType(row); }

void TankTypeEditorController::didSelectRow(ui::PickerView&, int row, int) {
  newTankType_ = row;
  showType();
}

void TankTypeEditorController::showType() { setCellString(DiveItem::stringForTankType(newTankType_)); }
