#include "editors/CodeWheelController.h"

#include <algorithm>

CodeWheelController::CodeWheelController(std::string nibName, int numberOfCodes)
    : PickerViewController(std::move(nibName)), numberOfCodes_(numberOfCodes) {}

void CodeWheelController::setGivenCode(std::optional<int64_t> code) {
  given_ = code;
  result_ = code;
  if (isViewLoaded()) placeWheel();
}

void CodeWheelController::viewDidLoad() {
  PickerViewController::viewDidLoad();
  placeWheel();
}

void CodeWheelController::viewWillAppear(bool animated) {
  PickerViewController::viewWillAppear(animated);
  placeWheel();
}

void CodeWheelController::placeWheel() {
  int64_t row = std::clamp<int64_t>(result_.value_or(0), 0, numberOfCodes_ - 1);
  thePickerView()->selectRow(static_cast<int>(row), 0, false);
  // The cell names the code kept, also one that has no row.
  setCellString(textForCode(result_.value_or(0)));
}

void CodeWheelController::didSelectRow(ui::PickerView&, int row, int) {
  result_ = row;
  setCellString(textForCode(row));
}
