#include "tanks/PressureEditorController.h"

#include "Platform/foundation/Bundle.h"
#include "shell/BentharNumberFormatter.h"
#include "tanks/PressureWheels.h"
#include "tanks/TankArithmetic.h"

namespace {

std::string pressureText(double bar, bool metric) {
  const auto& zero = BentharNumberFormatter::zeroDecimalFormatter();
  if (metric) return zero.stringFromNumber(static_cast<float>(bar)) + " " + foundation::localized("bar");
  return zero.stringFromNumber(TankArithmetic::psiFromBar(bar)) + " " + foundation::localized("psi");
}

}  // namespace

PressureEditorController::PressureEditorController(std::string nibName)
    : PickerViewController(std::move(nibName)), isMetric_(TankArithmetic::metricSetting()) {
  setPreferredContentSize(ui::Size{320, 460});
}

void PressureEditorController::setPressure(std::optional<double> bar) {
  pressure_ = bar.value_or(0.0);
  if (updatedPressure_ && updatedPressure_ == pressure_) return;
  updatedPressure_ = pressure_;
  if (isViewLoaded()) {
    placeWheels();
    showValue(isMetric_);
  }
}

void PressureEditorController::viewDidLoad() {
  PickerViewController::viewDidLoad();
  if (!updatedPressure_) updatedPressure_ = pressure_;
  placeWheels();
  showValue(isMetric_);
}

void PressureEditorController::viewWillAppear(bool animated) {
  PickerViewController::viewWillAppear(animated);
  showValue(isMetric_);
}

void PressureEditorController::placeWheels() { PressureWheels::place(*thePickerView(), updatedPressure_.value_or(0), isMetric_); }

void PressureEditorController::showValue(bool metric) { setCellString(pressureText(updatedPressure_.value_or(0), metric)); }

int PressureEditorController::numberOfComponentsInPickerView(ui::PickerView&) { return PressureWheels::kComponents; }

int PressureEditorController::numberOfRowsInComponent(ui::PickerView& picker, int component) {
  return PressureWheels::numberOfRows(picker, component, isMetric_);
}

std::string PressureEditorController::titleForRow(ui::PickerView&, int row, int component) { return PressureWheels::title(row, component); }

void PressureEditorController::didSelectRow(ui::PickerView& picker, int row, int component) {
  if (component == PressureWheels::kUnitComponent) {
    const bool metric = row == 0;
    if (metric == isMetric_) return;
    isMetric_ = metric;
    PressureWheels::switchUnit(picker, metric);
    return;
  }
  if (isMetric_) PressureWheels::keepBarInRange(picker, component);
  updatedPressure_ = PressureWheels::shownBar(picker, isMetric_);
  showValue(TankArithmetic::metricSetting());
}
