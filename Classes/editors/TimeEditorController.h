// TimeEditorController: a duration in minutes on a count-down picker (a dive's time).
#pragma once

#include <optional>

#include "editors/DateEditorBaseController.h"
#include "editors/EditorTargetActions.h"

class TimeEditorController : public DateEditorBaseController, public EditorTargetActions<TimeEditorController> {
public:
  explicit TimeEditorController(std::string nibName = "DateTimePickerView");

  const std::optional<double>& time() const { return time_; }
  void setTime(std::optional<double> minutes);
  // The given minutes, exactly, until the picker is turned; then the picked minutes with two
  // decimals.
  const std::optional<double>& updatedTime() const { return updatedTime_; }

  void viewDidLoad() override;
  void saveClicked() override { sendAction(); }
  void cancelClicked() override { sendCancelAction(); }

protected:
  void datePickerChanged() override;

private:
  void placePicker();

  std::optional<double> time_;
  std::optional<double> updatedTime_;
};
