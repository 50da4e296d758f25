// AvgDepthEditorController: the dive's average depth on wheels of metres with hundredths
// (0.00 to 299.99) or feet with tenths (0.0 to 984.0). The value travels in metres; turning the
// unit wheel changes only what the wheels show.
#pragma once

#include "editors/DepthEditorController.h"

class AvgDepthEditorController : public DepthEditorController, public virtual ui::PickerViewWidthForComponent {
public:
  static constexpr int kComponents = 7;
  static constexpr int kSeparatorComponent = 3;
  static constexpr int kUnitComponent = 6;
  static constexpr long kMaximumHundredthsOfMetre = 29999;
  static constexpr long kMaximumTenthsOfFoot = 9840;

  explicit AvgDepthEditorController(std::string nibName = "PickerView");

  // Whether the wheels show metres now; starts as "MetricSystem?".
  bool wheelsShowMetres() const { return wheelsMetric_; }

  // "12.35m", or "40.5 ft".
  std::string stringForDepth(std::optional<double> metres, bool metric) override;

  void viewDidLoad() override;

  int numberOfComponentsInPickerView(ui::PickerView&) override { return kComponents; }
  int numberOfRowsInComponent(ui::PickerView& picker, int component) override;
  std::string titleForRow(ui::PickerView& picker, int row, int component) override;
  void didSelectRow(ui::PickerView& picker, int row, int component) override;
  double widthForComponent(ui::PickerView&, int component) override { return component == kUnitComponent ? 50 : 40; }

private:
  void placeMetres(long hundredths, bool animated);
  void placeFeet(long tenths, bool animated);
  void keepFeetInRange(int component);
  int digit(int component);

  bool wheelsMetric_;
};
