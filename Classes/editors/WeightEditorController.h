// WeightEditorController: a weight on wheels of kilograms with tenths, or whole pounds when
// the unit setting is not metric. The value travels in kilograms.
#pragma once

#include <optional>

#include "editors/EditorTargetActions.h"
#include "editors/PickerViewController.h"

class WeightEditorController : public PickerViewController, public EditorTargetActions<WeightEditorController> {
public:
  static constexpr int kMaximumKilograms = 200;
  static constexpr int kMaximumPounds = 440;

  explicit WeightEditorController(std::string nibName = "PickerView");

  const std::optional<double>& weight() const { return weight_; }
  void setWeight(std::optional<double> kilograms);
  // The given kilograms, exactly, until a wheel is turned.
  const std::optional<double>& updatedWeight() const { return updatedWeight_; }
  // "MetricSystem?" when the editor was made.
  bool isMetric() const { return isMetric_; }

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void saveClicked() override { sendAction(); }
  void cancelClicked() override { sendCancelAction(); }

  int numberOfComponentsInPickerView(ui::PickerView& picker) override { return isMetric_ ? 2 : 1; }
  int numberOfRowsInComponent(ui::PickerView& picker, int component) override;
  std::string titleForRow(ui::PickerView& picker, int row, int component) override;
  void didSelectRow(ui::PickerView& picker, int row, int component) override;

private:
  void placeWheels();
  void showValue();

  std::optional<double> weight_;
  std::optional<double> updatedWeight_;
  bool isMetric_;
};
