// PressureEditorController: a tank pressure on wheels of bar or psi. The value travels in bar;
// turning the unit wheel changes only what the wheels show.
#pragma once

#include <optional>

#include "editors/EditorTargetActions.h"
#include "editors/PickerViewController.h"

class PressureEditorController : public PickerViewController, public EditorTargetActions<PressureEditorController> {
public:
  explicit PressureEditorController(std::string nibName = "PickerView");

  const std::optional<double>& pressure() const { return pressure_; }
  // Nothing counts as 0. Takes the value as the result when there is none or it differs.
  void setPressure(std::optional<double> bar);
  // The given bar, exactly, until a digit wheel is turned.
  const std::optional<double>& updatedPressure() const { return updatedPressure_; }
  void setUpdatedPressure(std::optional<double> bar) { updatedPressure_ = bar; }
  // The unit the wheels show; starts as "MetricSystem?".
  bool isMetric() const { return isMetric_; }
  void setIsMetric(bool metric) { isMetric_ = metric; }

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void saveClicked() override { sendAction(); }
  void cancelClicked() override { sendCancelAction(); }

  int numberOfComponentsInPickerView(ui::PickerView& picker) override;
  int numberOfRowsInComponent(ui::PickerView& picker, int component) override;
  std::string titleForRow(ui::PickerView& picker, int row, int component) override;
  void didSelectRow(ui::PickerView& picker, int row, int component) override;

private:
  void placeWheels();
  void showValue(bool metric);

  std::optional<double> pressure_ = 0.0;
  std::optional<double> updatedPressure_;
  bool isMetric_;
};
