// SurfaceIntervalEditorController: a surface interval in whole minutes on wheels of days (0 to
// 99), hours and minutes.
#pragma once

#include <cstdint>
#include <optional>

#include "editors/EditorTargetActions.h"
#include "editors/PickerViewController.h"

class SurfaceIntervalEditorController : public PickerViewController,
                                        public EditorTargetActions<SurfaceIntervalEditorController> {
public:
  static constexpr int kMaximumDays = 99;

  explicit SurfaceIntervalEditorController(std::string nibName = "PickerView");

  const std::optional<int64_t>& surfaceInterval() const { return surfaceInterval_; }
  void setSurfaceInterval(std::optional<int64_t> minutes);
  // The given minutes, exactly, until a wheel is turned.
  const std::optional<int64_t>& updatedSurfaceInterval() const { return updatedSurfaceInterval_; }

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

  std::optional<int64_t> surfaceInterval_;
  std::optional<int64_t> updatedSurfaceInterval_;
};
