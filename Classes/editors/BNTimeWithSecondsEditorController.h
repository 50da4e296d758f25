// BNTimeWithSecondsEditorController: a time in minutes with a fraction, on wheels of hours,
// minutes and seconds (free dives).
#pragma once

#include <cstdint>
#include <optional>

#include "editors/EditorTargetActions.h"
#include "editors/DurationWheelsController.h"

class BNTimeWithSecondsEditorController : public DurationWheelsController,
                                          public EditorTargetActions<BNTimeWithSecondsEditorController> {
public:
  static constexpr int kMaximumHours = 23;

  explicit BNTimeWithSecondsEditorController(std::string nibName = "PickerView");

  const std::optional<double>& time() const { return time_; }
  void setTime(std::optional<double> minutes);
  // The given minutes, exactly, until a wheel is turned.
  const std::optional<double>& updatedTime() const { return updatedTime_; }

  void saveClicked() override { sendAction(); }
  void cancelClicked() override { sendCancelAction(); }

protected:
  int64_t unitsToShow() const override;
  void wheelsTurned(int64_t units) override;
  void showValue() override;

private:
  std::optional<double> time_;
  std::optional<double> updatedTime_;
};
