#include "editors/WeightEditorController.h"

#include <algorithm>
#include <cmath>

#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Locale.h"
#include "Platform/foundation/UserDefaults.h"
#include "editors/EditorUnits.h"
#include "shell/BentharNumberFormatter.h"

WeightEditorController::WeightEditorController(std::string nibName)
    : PickerViewController(std::move(nibName)), isMetric_(foundation::UserDefaults::standard().boolForKey("MetricSystem?")) {
  setPreferredContentSize(ui::Size{320, 460});
}

void WeightEditorController::setWeight(std::optional<double> kilograms) {
  weight_ = kilograms;
  updatedWeight_ = kilograms;
  if (isViewLoaded()) placeWheels();
}

void WeightEditorController::viewDidLoad() {
  PickerViewController::viewDidLoad();
  placeWheels();
}

void WeightEditorController::viewWillAppear(bool animated) {
  PickerViewController::viewWillAppear(animated);
  placeWheels();
}

int WeightEditorController::numberOfRowsInComponent(ui::PickerView&, int component) {
  if (!isMetric_) return kMaximumPounds + 1;
  return component == 0 ? kMaximumKilograms + 1 : 10;
}

std::string WeightEditorController::titleForRow(ui::PickerView&, int row, int component) {
  if (!isMetric_) return std::to_string(row) + " " + foundation::localized("lbs");
  if (component == 0) return std::to_string(row);
  return foundation::Locale::current().decimalSeparator() + std::to_string(row) + " " + foundation::localized("kg");
}

void WeightEditorController::placeWheels() {
  double kg = updatedWeight_.value_or(0);
  if (!std::isfinite(kg)) kg = 0;
  if (isMetric_) {
    long tenths = std::lround(std::clamp(kg, 0.0, kMaximumKilograms + 0.9) * 10);
    thePickerView()->selectRow(static_cast<int>(tenths / 10), 0, false);
    thePickerView()->selectRow(static_cast<int>(tenths % 10), 1, false);
  } else {
    long pounds = std::lround(std::clamp(kg * editorunits::kPoundsPerKilogram, 0.0, double(kMaximumPounds)));
    thePickerView()->selectRow(static_cast<int>(pounds), 0, false);
  }
  showValue();
}

void WeightEditorController::showValue() {
  if (!updatedWeight_) return setCellString(std::nullopt);
  if (isMetric_)
    return setCellString(BentharNumberFormatter::oneDecimalFormatter().stringFromNumber(*updatedWeight_) + " " +
                         foundation::localized("kg"));
  setCellString(BentharNumberFormatter::zeroDecimalFormatter().stringFromNumber(*updatedWeight_ * editorunits::kPoundsPerKilogram) +
                " " + foundation::localized("lbs"));
}

void WeightEditorController::didSelectRow(ui::PickerView& picker, int, int) {
  if (isMetric_)
    updatedWeight_ = picker.selectedRowInComponent(0) + picker.selectedRowInComponent(1) / 10.0;
  else
    updatedWeight_ = picker.selectedRowInComponent(0) / editorunits::kPoundsPerKilogram;
  showValue();
}
