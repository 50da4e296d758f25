#include "editors/SurfaceIntervalEditorController.h"

#include <algorithm>

#include "Platform/foundation/Bundle.h"

namespace {

constexpr int64_t kMinutesPerDay = 1440;
constexpr int kUnits[3] = {SurfaceIntervalEditorController::kMaximumDays + 1, 24, 60};
constexpr const char* kUnitKeys[3] = {"d", "h", "min"};

}  // namespace

SurfaceIntervalEditorController::SurfaceIntervalEditorController(std::string nibName)
    : PickerViewController(std::move(nibName)) {}

void SurfaceIntervalEditorController::setSurfaceInterval(std::optional<int64_t> minutes) {
  surfaceInterval_ = minutes;
  updatedSurfaceInterval_ = minutes;
  if (isViewLoaded()) placeWheels();
}

void SurfaceIntervalEditorController::viewDidLoad() {
  PickerViewController::viewDidLoad();
  placeWheels();
}

void SurfaceIntervalEditorController::viewWillAppear(bool animated) {
  PickerViewController::viewWillAppear(animated);
  placeWheels();
}

int SurfaceIntervalEditorController::numberOfRowsInComponent(ui::PickerView&, int component) {
  return component >= 0 && component < 3 ? kUnits[component] : 0;
}

std::string SurfaceIntervalEditorController::titleForRow(ui::PickerView&, int row, int component) {
  if (component < 0 || component >= 3) return "";
  return std::to_string(row) + " " + foundation::localized(kUnitKeys[component]);
}

void SurfaceIntervalEditorController::placeWheels() {
  const int64_t most = kMaximumDays * kMinutesPerDay + 23 * 60 + 59;
  int64_t minutes = std::clamp<int64_t>(updatedSurfaceInterval_.value_or(0), 0, most);
  thePickerView()->selectRow(static_cast<int>(minutes / kMinutesPerDay), 0, false);
  thePickerView()->selectRow(static_cast<int>(minutes / 60 % 24), 1, false);
  thePickerView()->selectRow(static_cast<int>(minutes % 60), 2, false);
  showValue();
}

void SurfaceIntervalEditorController::showValue() {
  int64_t minutes = updatedSurfaceInterval_.value_or(0);
  std::string text;
  if (minutes >= kMinutesPerDay) text = std::to_string(minutes / kMinutesPerDay) + " " + foundation::localized("d") + " ";
  text += std::to_string(minutes / 60 % 24) + " " + foundation::localized("h") + " " + std::to_string(minutes % 60) + " " +
          foundation::localized("min");
  setCellString(text);
}

void SurfaceIntervalEditorController::didSelectRow(ui::PickerView& picker, int, int) {
  updatedSurfaceInterval_ = picker.selectedRowInComponent(0) * kMinutesPerDay + picker.selectedRowInComponent(1) * 60 +
                            picker.selectedRowInComponent(2);
  showValue();
}
