#include "tanks/PressureWheels.h"

#include <algorithm>
#include <cmath>

#include "Platform/foundation/Bundle.h"
#include "tanks/TankArithmetic.h"

namespace {

int selected(ui::PickerView& picker, int component) { return std::max(0, picker.selectedRowInComponent(component)); }

void placeDigits(ui::PickerView& picker, long number, bool metric, bool animated) {
  if (metric) {
    number = std::clamp(number, 0L, long{PressureWheels::kMaximumBar});
    picker.selectRow(static_cast<int>(number / 100), 1, animated);
    picker.reloadComponent(2);
    picker.selectRow(static_cast<int>(number / 10 % 10), 2, animated);
    picker.selectRow(static_cast<int>(number % 10), 3, animated);
    return;
  }
  number = std::clamp(number, 0L, long{PressureWheels::kMaximumPsi});
  picker.selectRow(static_cast<int>(number / 1000), 0, animated);
  picker.selectRow(static_cast<int>(number / 100 % 10), 1, animated);
  picker.selectRow(static_cast<int>(number / 10 % 10), 2, animated);
  picker.selectRow(static_cast<int>(number % 10), 3, animated);
}

}  // namespace

int PressureWheels::numberOfRows(ui::PickerView& picker, int component, bool metric) {
  if (component == kUnitComponent) return 2;
  if (!metric) return component >= 0 && component < kUnitComponent ? 10 : 0;
  switch (component) {
    case 1: return kMaximumBar / 100 + 1;
    case 2: return selected(picker, 1) == kMaximumBar / 100 ? 9 : 10;
    case 3: return 10;
    default: return 0;
  }
}

std::string PressureWheels::title(int row, int component) {
  if (component == kUnitComponent) return foundation::localized(row == 0 ? "bar" : "psi");
  return std::to_string(row);
}

void PressureWheels::place(ui::PickerView& picker, double bar, bool metric) {
  picker.reloadAllComponents();
  const double shown = metric ? bar : TankArithmetic::psiFromBar(bar);
  placeDigits(picker, TankArithmetic::wheelSteps(shown, 1), metric, false);
  picker.selectRow(metric ? 0 : 1, kUnitComponent, false);
  picker.reloadAllComponents();
}

int PressureWheels::shownNumber(ui::PickerView& picker, bool metric) {
  if (metric) return selected(picker, 1) * 100 + selected(picker, 2) * 10 + selected(picker, 3);
  return selected(picker, 0) * 1000 + selected(picker, 1) * 100 + selected(picker, 2) * 10 + selected(picker, 3);
}

double PressureWheels::shownBar(ui::PickerView& picker, bool metric) {
  const int number = shownNumber(picker, metric);
  return metric ? number : TankArithmetic::barFromPsi(number);
}

void PressureWheels::keepBarInRange(ui::PickerView& picker, int component) {
  if (component != 1) return;
  if (selected(picker, 1) == kMaximumBar / 100 && selected(picker, 2) == 9) {
    picker.selectRow(8, 2, true);
    picker.selectRow(9, 3, true);
  }
  picker.reloadComponent(2);
}

double PressureWheels::switchUnit(ui::PickerView& picker, bool metric) {
  if (!metric) {
    // bar to psi
    const int bar = shownNumber(picker, true);
    picker.reloadComponent(0);
    picker.reloadComponent(1);
    picker.reloadComponent(2);
    placeDigits(picker, TankArithmetic::wheelSteps(TankArithmetic::psiFromBar(bar), 1), false, true);
    return bar;
  }
  const int psi = shownNumber(picker, false);
  picker.selectRow(0, 1, false);
  picker.reloadComponent(0);
  picker.reloadComponent(1);
  picker.reloadComponent(2);
  const double bar = TankArithmetic::barFromPsi(psi);
  placeDigits(picker, TankArithmetic::wheelSteps(bar, 1), true, true);
  return bar;
}
