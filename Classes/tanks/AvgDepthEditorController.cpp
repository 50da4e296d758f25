#include "tanks/AvgDepthEditorController.h"

#include <algorithm>

#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Locale.h"
#include "shell/BentharNumberFormatter.h"
#include "tanks/TankArithmetic.h"

AvgDepthEditorController::AvgDepthEditorController(std::string nibName)
    : DepthEditorController(std::move(nibName)), wheelsMetric_(isMetric()) {}

std::string AvgDepthEditorController::stringForDepth(std::optional<double> metres, bool metric) {
  const double m = metres.value_or(0);
  if (metric)
    return BentharNumberFormatter::twoDecimalFormatter().stringFromNumber(static_cast<float>(m)) + foundation::localized("m");
  return BentharNumberFormatter::oneDecimalFormatter().stringFromNumber(TankArithmetic::feetFromMetres(m)) + " " +
         foundation::localized("ft");
}

void AvgDepthEditorController::viewDidLoad() {
  DepthEditorController::viewDidLoad();
  const double m = updatedDepth().value_or(0);
  if (wheelsMetric_) placeMetres(TankArithmetic::wheelSteps(m, 0.01), false);
  else placeFeet(TankArithmetic::wheelSteps(TankArithmetic::feetFromMetres(m), 0.1), false);
  thePickerView()->reloadAllComponents();
}

int AvgDepthEditorController::digit(int component) { return std::max(0, thePickerView()->selectedRowInComponent(component)); }

int AvgDepthEditorController::numberOfRowsInComponent(ui::PickerView&, int component) {
  if (component == kSeparatorComponent) return 1;
  if (component == kUnitComponent) return 2;
  if (wheelsMetric_) return component == 0 ? 3 : 10;
  // Feet stop at 984.0.
  switch (component) {
    case 0: return 10;
    case 1: return digit(0) == 9 ? 9 : 10;
    case 2: return digit(0) == 9 && digit(1) > 7 ? 5 : 10;
    case 4: return digit(0) == 9 && digit(1) > 7 && digit(2) > 3 ? 1 : 10;
    default: return 0;
  }
}

std::string AvgDepthEditorController::titleForRow(ui::PickerView&, int row, int component) {
  if (component == kSeparatorComponent) return foundation::Locale::current().decimalSeparator();
  if (component == kUnitComponent) return foundation::localized(row == 0 ? "m" : "ft");
  return std::to_string(row);
}

void AvgDepthEditorController::placeMetres(long hundredths, bool animated) {
  auto& picker = *thePickerView();
  hundredths = std::clamp(hundredths, 0L, kMaximumHundredthsOfMetre);
  picker.selectRow(static_cast<int>(hundredths / 10000), 0, animated);
  picker.selectRow(static_cast<int>(hundredths / 1000 % 10), 1, animated);
  picker.selectRow(static_cast<int>(hundredths / 100 % 10), 2, animated);
  picker.selectRow(static_cast<int>(hundredths / 10 % 10), 4, animated);
  picker.selectRow(static_cast<int>(hundredths % 10), 5, animated);
  picker.selectRow(0, kUnitComponent, false);
}

void AvgDepthEditorController::placeFeet(long tenths, bool animated) {
  auto& picker = *thePickerView();
  tenths = std::clamp(tenths, 0L, kMaximumTenthsOfFoot);
  picker.selectRow(static_cast<int>(tenths / 1000), 0, animated);
  picker.reloadComponent(1);
  picker.selectRow(static_cast<int>(tenths / 100 % 10), 1, animated);
  picker.reloadComponent(2);
  picker.selectRow(static_cast<int>(tenths / 10 % 10), 2, animated);
  picker.reloadComponent(4);
  picker.selectRow(static_cast<int>(tenths % 10), 4, animated);
  picker.selectRow(1, kUnitComponent, false);
}

void AvgDepthEditorController::keepFeetInRange(int component) {
  auto& picker = *thePickerView();
  if (component == 0 && digit(0) == 9) {
    if (digit(1) > 7) picker.selectRow(8, 1, true);
    if (digit(1) == 8 && digit(2) > 4) picker.selectRow(4, 2, true);
    if (digit(1) == 8 && digit(2) == 4 && digit(4) > 0) picker.selectRow(0, 4, true);
  } else if (component == 1 && digit(0) == 9 && digit(1) == 8 && digit(2) > 4) {
    picker.selectRow(4, 2, true);
    picker.selectRow(0, 4, true);
  } else if (component == 2 && digit(0) == 9 && digit(1) == 8 && digit(2) == 4 && digit(4) > 0) {
    picker.selectRow(0, 4, true);
  }
  picker.reloadComponent(1);
  picker.reloadComponent(2);
  picker.reloadComponent(4);
}

void AvgDepthEditorController::didSelectRow(ui::PickerView& picker, int row, int component) {
  if (component == kUnitComponent) {
    const bool metres = row == 0;
    if (metres == wheelsMetric_) return;
    if (!metres) {
      const long hundredths = digit(0) * 10000L + digit(1) * 1000L + digit(2) * 100L + digit(4) * 10L + digit(5);
      wheelsMetric_ = false;
      picker.reloadAllComponents();
      const long tenths = TankArithmetic::wheelSteps(TankArithmetic::feetFromMetres(hundredths / 100.0), 0.1);
      placeFeet(tenths, tenths < 9000);
      keepFeetInRange(0);
    } else {
      const long tenths = digit(0) * 1000L + digit(1) * 100L + digit(2) * 10L + digit(4);
      wheelsMetric_ = true;
      picker.reloadAllComponents();
      placeMetres(TankArithmetic::wheelSteps(TankArithmetic::metresFromFeet(tenths / 10.0), 0.01), true);
    }
    return;
  }
  if (!wheelsMetric_) keepFeetInRange(component);
  if (wheelsMetric_)
    setUpdatedDepth((digit(0) * 10000 + digit(1) * 1000 + digit(2) * 100 + digit(4) * 10 + digit(5)) / 100.0);
  else
    setUpdatedDepth(TankArithmetic::metresFromFeet((digit(0) * 1000 + digit(1) * 100 + digit(2) * 10 + digit(4)) / 10.0));
  setCellString(stringForDepth(updatedDepth(), TankArithmetic::metricSetting()));
}
