#include "editors/DurationWheelsController.h"

#include <algorithm>

#include "Platform/foundation/Bundle.h"

DurationWheelsController::DurationWheelsController(std::string nibName, Wheels wheels)
    : PickerViewController(std::move(nibName)), wheels_(wheels) {}

void DurationWheelsController::viewDidLoad() {
  PickerViewController::viewDidLoad();
  placeWheels();
}

void DurationWheelsController::viewWillAppear(bool animated) {
  PickerViewController::viewWillAppear(animated);
  placeWheels();
}

int DurationWheelsController::numberOfRowsInComponent(ui::PickerView&, int component) {
  return component >= 0 && component < 3 ? wheels_.rows[static_cast<size_t>(component)] : 0;
}

std::string DurationWheelsController::titleForRow(ui::PickerView&, int row, int component) {
  if (component < 0 || component >= 3) return "";
  return std::to_string(row) + " " + foundation::localized(wheels_.unitKeys[static_cast<size_t>(component)]);
}

int64_t DurationWheelsController::mostUnits() const {
  const int64_t middle = wheels_.rows[1], last = wheels_.rows[2];
  return ((wheels_.rows[0] - 1) * middle + (middle - 1)) * last + (last - 1);
}

void DurationWheelsController::placeWheels() {
  const int64_t units = std::clamp<int64_t>(unitsToShow(), 0, mostUnits());
  const int64_t middle = wheels_.rows[1], last = wheels_.rows[2];
  thePickerView()->selectRow(static_cast<int>(units / (middle * last)), 0, false);
  thePickerView()->selectRow(static_cast<int>(units / last % middle), 1, false);
  thePickerView()->selectRow(static_cast<int>(units % last), 2, false);
  showValue();
}

void DurationWheelsController::didSelectRow(ui::PickerView& picker, int, int) {
  const int64_t middle = wheels_.rows[1], last = wheels_.rows[2];
  wheelsTurned((picker.selectedRowInComponent(0) * middle + picker.selectedRowInComponent(1)) * last +
               picker.selectedRowInComponent(2));
  showValue();
}
