#include "editors/DepthEditorController.h"

#include <algorithm>
#include <cmath>

#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/UserDefaults.h"
#include "editors/EditorUnits.h"
#include "shell/BentharNumberFormatter.h"

DepthEditorController::DepthEditorController(std::string nibName)
    : PickerViewController(std::move(nibName)), isMetric_(foundation::UserDefaults::standard().boolForKey("MetricSystem?")) {
  setPreferredContentSize(ui::Size{320, 460});
}

void DepthEditorController::setDepth(std::optional<double> metres) {
  depth_ = metres;
  if (updatedDepth_ && updatedDepth_ == metres) return;
  updatedDepth_ = metres;
  if (isViewLoaded()) {
    placeWheels();
    showValue();
  }
}

void DepthEditorController::viewDidLoad() {
  PickerViewController::viewDidLoad();
  if (!updatedDepth_) updatedDepth_ = depth_;
  placeWheels();
  showValue();
}

void DepthEditorController::viewWillAppear(bool animated) {
  PickerViewController::viewWillAppear(animated);
  showValue();
}

std::string DepthEditorController::stringForDepth(std::optional<double> metres, bool metric) {
  double m = metres.value_or(0.0);
  if (metric)
    return BentharNumberFormatter::oneDecimalFormatter().stringFromNumber(m) + " " + foundation::localized("m");
  return BentharNumberFormatter::zeroDecimalFormatter().stringFromNumber(m * editorunits::kFeetPerMetre) + " " +
         foundation::localized("ft");
}

void DepthEditorController::showValue() { setCellString(stringForDepth(updatedDepth_, isMetric_)); }

void DepthEditorController::placeWheels() {
  double m = updatedDepth_.value_or(0.0);
  auto& picker = *thePickerView();
  if (isMetric_) {
    long tenths = std::lround(std::clamp(m, 0.0, kMaximumMetres + 0.9) * 10);
    picker.selectRow(static_cast<int>(tenths / 10), 0, false);
    picker.selectRow(static_cast<int>(tenths % 10), 1, false);
  } else {
    long feet = std::lround(std::clamp(m * editorunits::kFeetPerMetre, 0.0, double(kMaximumFeet)));
    picker.selectRow(static_cast<int>(feet), 0, false);
  }
}

int DepthEditorController::numberOfComponentsInPickerView(ui::PickerView&) { return isMetric_ ? 2 : 1; }

int DepthEditorController::numberOfRowsInComponent(ui::PickerView&, int component) {
  if (!isMetric_) return kMaximumFeet + 1;
  return component == 0 ? kMaximumMetres + 1 : 10;
}

std::string DepthEditorController::titleForRow(ui::PickerView&, int row, int component) {
  if (!isMetric_) return std::to_string(row) + " " + foundation::localized("ft");
  if (component == 0) return std::to_string(row);
  return foundation::Locale::current().decimalSeparator() + std::to_string(row) + " " + foundation::localized("m");
}

void DepthEditorController::didSelectRow(ui::PickerView& picker, int, int) {
  if (isMetric_)
    updatedDepth_ = picker.selectedRowInComponent(0) + picker.selectedRowInComponent(1) / 10.0;
  else
    updatedDepth_ = picker.selectedRowInComponent(0) / editorunits::kFeetPerMetre;
  showValue();
}

void DepthEditorController::saveClicked() { sendAction(); }

void DepthEditorController::cancelClicked() { sendCancelAction(); }
