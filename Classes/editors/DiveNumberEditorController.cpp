#include "editors/DiveNumberEditorController.h"

#include <algorithm>

#include "Platform/foundation/Bundle.h"
#include "shell/BentharNumberFormatter.h"

DiveNumberEditorController::DiveNumberEditorController(std::string nibName) : PickerViewController(std::move(nibName)) {
  setTitle(foundation::localized("Dive Number"));
}

void DiveNumberEditorController::setNumberOfComponents(int count) {
  numberOfComponents_ = std::clamp(count, 1, kMaximumNumberOfComponents);
  if (isViewLoaded()) {
    thePickerView()->reloadAllComponents();
    placeWheels();
  }
}

void DiveNumberEditorController::setDiveNumber(std::optional<int64_t> number) {
  diveNumber_ = number;
  updatedDiveNumber_ = number;
  if (isViewLoaded()) placeWheels();
}

void DiveNumberEditorController::viewDidLoad() {
  PickerViewController::viewDidLoad();
  placeWheels();
}

void DiveNumberEditorController::viewWillAppear(bool animated) {
  PickerViewController::viewWillAppear(animated);
  placeWheels();
}

int64_t DiveNumberEditorController::wheelModulus() const {
  int64_t modulus = 1;
  for (int i = 0; i < numberOfComponents_; ++i) modulus *= 10;
  return modulus;
}

void DiveNumberEditorController::placeWheels() {
  int64_t shown = std::max<int64_t>(0, updatedDiveNumber_.value_or(0)) % wheelModulus();
  for (int c = numberOfComponents_ - 1; c >= 0; --c) {
    thePickerView()->selectRow(static_cast<int>(shown % 10), c, false);
    shown /= 10;
  }
  setCellString(updatedDiveNumber_ ? BentharNumberFormatter::decimalStyleFormatter().stringFromNumber(
                                         static_cast<double>(*updatedDiveNumber_))
                                   : std::string());
}

void DiveNumberEditorController::didSelectRow(ui::PickerView& picker, int, int) {
  int64_t wheels = 0;
  for (int c = 0; c < numberOfComponents_; ++c) wheels = wheels * 10 + std::max(0, picker.selectedRowInComponent(c));
  const int64_t modulus = wheelModulus();
  int64_t higher = std::max<int64_t>(0, updatedDiveNumber_.value_or(0)) / modulus * modulus;
  updatedDiveNumber_ = higher + wheels;
  setCellString(BentharNumberFormatter::decimalStyleFormatter().stringFromNumber(static_cast<double>(*updatedDiveNumber_)));
}
