// SurfaceIntervalEditorController: a surface interval in whole minutes on wheels of days (0 to
// 99), hours and minutes.
#pragma once

#include <cstdint>
#include <optional>

#include "editors/EditorTargetActions.h"
#include "editors/DurationWheelsController.h"

class SurfaceIntervalEditorController : public DurationWheelsController,
                                        public EditorTargetActions<SurfaceIntervalEditorController> {
public:
  static constexpr int kMaximumDays = 99;

  explicit SurfaceIntervalEditorController(std::string nibName = "PickerView");

  const std::optional<int64_t>& surfaceInterval() const { return surfaceInterval_; }
  void setSurfaceInterval(std::optional<int64_t> minutes);
  // The given minutes, exactly, until a wheel is turned.
  const std::optional<int64_t>& updatedSurfaceInterval() const { return updatedSurfaceInterval_; }

  void saveClicked() override { sendAction(); }
  void cancelClicked() override { sendCancelAction(); }

protected:
  int64_t unitsToShow() const override;
  void wheelsTurned(int64_t units) override;
  void showValue() override;

private:
  std::optional<int64_t> surfaceInterval_;
  std::optional<int64_t> updatedSurfaceInterval_;
};
