// TemperatureEditorController: a temperature on one wheel of whole degrees Celsius, or
// Fahrenheit when the unit setting is not metric. The value travels in degrees Celsius.
#pragma once

#include <optional>

#include "editors/EditorTargetActions.h"
#include "editors/PickerViewController.h"

class TemperatureEditorController : public PickerViewController, public EditorTargetActions<TemperatureEditorController> {
public:
  static constexpr int kLowestCelsius = -20;
  static constexpr int kHighestCelsius = 50;
  static constexpr int kLowestFahrenheit = -4;
  static constexpr int kHighestFahrenheit = 122;

  explicit TemperatureEditorController(std::string nibName = "PickerView");

  const std::optional<double>& temperature() const { return temperature_; }
  void setTemperature(std::optional<double> celsius);
  // The given degrees Celsius, exactly, until the wheel is turned.
  const std::optional<double>& updatedTemperature() const { return updatedTemperature_; }
  // "MetricSystem?" when the editor was made.
  bool isMetric() const { return isMetric_; }

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void saveClicked() override { sendAction(); }
  void cancelClicked() override { sendCancelAction(); }

  int numberOfRowsInComponent(ui::PickerView& picker, int component) override;
  std::string titleForRow(ui::PickerView& picker, int row, int component) override;
  void didSelectRow(ui::PickerView& picker, int row, int component) override;

private:
  int lowest() const { return isMetric_ ? kLowestCelsius : kLowestFahrenheit; }
  int highest() const { return isMetric_ ? kHighestCelsius : kHighestFahrenheit; }
  std::string textForDegrees(long degrees) const;
  void placeWheel();

  std::optional<double> temperature_;
  std::optional<double> updatedTemperature_;
  bool isMetric_;
};
