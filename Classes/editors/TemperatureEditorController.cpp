#include "editors/TemperatureEditorController.h"

#include <algorithm>
#include <cmath>

#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/UserDefaults.h"
#include "editors/EditorUnits.h"

TemperatureEditorController::TemperatureEditorController(std::string nibName)
    : PickerViewController(std::move(nibName)), isMetric_(foundation::UserDefaults::standard().boolForKey("MetricSystem?")) {}

void TemperatureEditorController::setTemperature(std::optional<double> celsius) {
  temperature_ = celsius;
  updatedTemperature_ = celsius;
  if (isViewLoaded()) placeWheel();
}

void TemperatureEditorController::viewDidLoad() {
  PickerViewController::viewDidLoad();
  placeWheel();
}

void TemperatureEditorController::viewWillAppear(bool animated) {
  PickerViewController::viewWillAppear(animated);
  placeWheel();
}

int TemperatureEditorController::numberOfRowsInComponent(ui::PickerView&, int) { return highest() - lowest() + 1; }

std::string TemperatureEditorController::textForDegrees(long degrees) const {
  return std::to_string(degrees) + " " + foundation::localized(isMetric_ ? "°C" : "°F");
}

std::string TemperatureEditorController::titleForRow(ui::PickerView&, int row, int) { return textForDegrees(lowest() + row); }

void TemperatureEditorController::placeWheel() {
  double celsius = updatedTemperature_.value_or(0);
  double shown = isMetric_ ? celsius : editorunits::fahrenheitFromCelsius(celsius);
  long degrees = std::isfinite(shown) ? std::lround(shown) : 0;
  thePickerView()->selectRow(static_cast<int>(std::clamp<long>(degrees, lowest(), highest()) - lowest()), 0, false);
  setCellString(updatedTemperature_ ? textForDegrees(degrees) : std::string());
}

void TemperatureEditorController::didSelectRow(ui::PickerView&, int row, int) {
  int degrees = lowest() + row;
  updatedTemperature_ = isMetric_ ? degrees : editorunits::celsiusFromFahrenheit(degrees);
  setCellString(textForDegrees(degrees));
}
