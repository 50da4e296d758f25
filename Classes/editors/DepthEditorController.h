// DepthEditorController: a depth on wheels, in metres with tenths, or in whole feet when the
// unit setting is not metric. The value travels in metres either way.
#pragma once

#include <optional>
#include <string>

#include "editors/EditorTargetActions.h"
#include "editors/PickerViewController.h"

class DepthEditorController : public PickerViewController,
                              public virtual ui::PickerViewRowHeightForComponent,
                              public EditorTargetActions<DepthEditorController> {
public:
  static constexpr int kMaximumMetres = 300;
  static constexpr int kMaximumFeet = 1000;
  static constexpr double kRowHeight = 40;

  explicit DepthEditorController(std::string nibName = "PickerView");

  // The depth to edit, in metres; nothing starts the wheels at 0.
  const std::optional<double>& depth() const { return depth_; }
  // Keeps the input and, when the result is missing or differs, takes it as the result and
  // places the wheels.
  void setDepth(std::optional<double> metres);
  // The result in metres: the input, exactly, until a person turns a wheel (nothing stays
  // nothing).
  const std::optional<double>& updatedDepth() const { return updatedDepth_; }
  // "MetricSystem?" when the editor was made.
  bool isMetric() const { return isMetric_; }

  // The value cell's text; the average-depth editor says more.
  virtual std::string stringForDepth(std::optional<double> metres, bool metric);

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void saveClicked() override;
  void cancelClicked() override;

  int numberOfComponentsInPickerView(ui::PickerView& picker) override;
  int numberOfRowsInComponent(ui::PickerView& picker, int component) override;
  std::string titleForRow(ui::PickerView& picker, int row, int component) override;
  void didSelectRow(ui::PickerView& picker, int row, int component) override;
  double rowHeightForComponent(ui::PickerView& picker, int component) override { return kRowHeight; }

protected:
  // For subclasses with wheels of their own: the result as they read it from their wheels.
  void setUpdatedDepth(std::optional<double> metres) { updatedDepth_ = metres; }

private:
  void placeWheels();
  void showValue();

  std::optional<double> depth_ = 0.0;
  std::optional<double> updatedDepth_;
  bool isMetric_;
};
