#include "locations/CityTypeEditorController.h"

#include <algorithm>

#include "Platform/foundation/Bundle.h"
#include "database/CityItem.h"

CityTypeEditorController::CityTypeEditorController(std::string nibName) : PickerViewController(std::move(nibName)) {
  setPreferredContentSize(ui::Size{320, 460});
  setTitle(foundation::localized("City/Island Type", "AdditionalStrings"));
}

void CityTypeEditorController::setCityType(int32_t type) {
  cityType_ = type;
  newCityType_ = type;
  if (isViewLoaded()) placeWheel();
}

void CityTypeEditorController::viewDidLoad() {
  PickerViewController::viewDidLoad();
  placeWheel();
}

void CityTypeEditorController::viewWillAppear(bool animated) {
  PickerViewController::viewWillAppear(animated);
  setCellString(CityItem::stringForCityType(newCityType_));
}

void CityTypeEditorController::placeWheel() {
  // A type beyond the rows places the wheel at the nearest row; the cell still names it.
  thePickerView()->selectRow(std::clamp(newCityType_ + 1, 0, kNumberOfRows - 1), 0, false);
  setCellString(CityItem::stringForCityType(newCityType_));
}

std::string CityTypeEditorController::titleForRow(ui::PickerView&, int row, int) {
  if (row == 0) return foundation::localized("No City Type");
  if (row < 0 || row >= kNumberOfRows) return "";
  return CityItem::stringForCityType(row - 1);
}

void CityTypeEditorController::didSelectRow(ui::PickerView&, int row, int) {
  newCityType_ = row - 1;
  setCellString(CityItem::stringForCityType(newCityType_));
}
