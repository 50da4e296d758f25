#include "editors/TimeEditorController.h"

#include <cmath>

TimeEditorController::TimeEditorController(std::string nibName) : DateEditorBaseController(std::move(nibName)) {}

void TimeEditorController::setTime(std::optional<double> minutes) {
  time_ = minutes;
  updatedTime_ = minutes;
  if (isViewLoaded()) placePicker();
}

void TimeEditorController::viewDidLoad() {
  DateEditorBaseController::viewDidLoad();
  datePicker()->setDatePickerMode(ui::DatePickerMode::CountDownTimer);
  placePicker();
}

void TimeEditorController::placePicker() {
  double minutes = updatedTime_.value_or(0);
  datePicker()->setCountDownDuration(std::isfinite(minutes) ? minutes * 60 : 0);
}

void TimeEditorController::datePickerChanged() {
  updatedTime_ = std::round(datePicker()->countDownDuration() / 60 * 100) / 100;
}
