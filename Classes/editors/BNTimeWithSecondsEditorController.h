// BNTimeWithSecondsEditorController: a time in minutes with a fraction, on wheels of hours,
// minutes and seconds (free dives).
#pragma once

#include <optional>

#include "editors/EditorTargetActions.h"
#include "editors/PickerViewController.h"

class BNTimeWithSecondsEditorController : public PickerViewController,
                                          public EditorTargetActions<BNTimeWithSecondsEditorController> {
public:
  static constexpr int kMaximumHours = 23;

  explicit BNTimeWithSecondsEditorController(std::string nibName = "PickerView");

  const std::optional<double>& time() const { return time_; }
  void setTime(std::optional<double> minutes);
  // The given minutes, exactly, until a wheel is turned.
  const std::optional<double>& updatedTime() const { return updatedTime_; }

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void saveClicked() override { sendAction(); }
  void cancelClicked() override { sendCancelAction(); }

  int numberOfComponentsInPickerView(ui::PickerView& picker) override { return 3; }
  int numberOfRowsInComponent(ui::PickerView& picker, int component) override;
  std::string titleForRow(ui::PickerView& picker, int row, int component) override;
  void didSelectRow(ui::PickerView& picker, int row, int component) override;

private:
  void placeWheels();
  void showValue();

  std::optional<double> time_;
  std::optional<double> updatedTime_;
};
