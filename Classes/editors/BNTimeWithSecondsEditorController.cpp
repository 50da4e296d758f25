#include "editors/BNTimeWithSecondsEditorController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Platform/foundation/Bundle.h"

namespace {

constexpr const char* kUnitKeys[3] = {"h", "min", "s"};

}  // namespace

BNTimeWithSecondsEditorController::BNTimeWithSecondsEditorController(std::string nibName)
    : PickerViewController(std::move(nibName)) {}

void BNTimeWithSecondsEditorController::setTime(std::optional<double> minutes) {
  time_ = minutes;
  updatedTime_ = minutes;
  if (isViewLoaded()) placeWheels();
}

void BNTimeWithSecondsEditorController::viewDidLoad() {
  PickerViewController::viewDidLoad();
  placeWheels();
}

void BNTimeWithSecondsEditorController::viewWillAppear(bool animated) {
  PickerViewController::viewWillAppear(animated);
  placeWheels();
}

int BNTimeWithSecondsEditorController::numberOfRowsInComponent(ui::PickerView&, int component) {
  if (component == 0) return kMaximumHours + 1;
  return component == 1 || component == 2 ? 60 : 0;
}

std::string BNTimeWithSecondsEditorController::titleForRow(ui::PickerView&, int row, int component) {
  if (component < 0 || component >= 3) return "";
  return std::to_string(row) + " " + foundation::localized(kUnitKeys[component]);
}

void BNTimeWithSecondsEditorController::placeWheels() {
  const double most = (kMaximumHours * 3600 + 59 * 60 + 59);
  double minutes = updatedTime_.value_or(0);
  long seconds = std::lround(std::clamp(std::isfinite(minutes) ? minutes * 60 : 0.0, 0.0, most));
  thePickerView()->selectRow(static_cast<int>(seconds / 3600), 0, false);
  thePickerView()->selectRow(static_cast<int>(seconds / 60 % 60), 1, false);
  thePickerView()->selectRow(static_cast<int>(seconds % 60), 2, false);
  showValue();
}

void BNTimeWithSecondsEditorController::showValue() {
  double minutes = updatedTime_.value_or(0);
  long seconds = std::isfinite(minutes) ? std::lround(std::max(0.0, minutes) * 60) : 0;
  char text[48];
  if (seconds >= 3600)
    std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", seconds / 3600, seconds / 60 % 60, seconds % 60);
  else
    std::snprintf(text, sizeof text, "%ld:%02ld", seconds / 60, seconds % 60);
  setCellString(std::string(text));
}

void BNTimeWithSecondsEditorController::didSelectRow(ui::PickerView& picker, int, int) {
  int seconds = picker.selectedRowInComponent(0) * 3600 + picker.selectedRowInComponent(1) * 60 + picker.selectedRowInComponent(2);
  updatedTime_ = seconds / 60.0;
  showValue();
}
