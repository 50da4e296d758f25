#include "editors/TimeOfDayEditorController.h"

#include <cmath>

namespace {

constexpr double kSecondsPerDay = 86400;

}  // namespace

TimeOfDayEditorController::TimeOfDayEditorController(std::string nibName) : DateEditorBaseController(std::move(nibName)) {}

void TimeOfDayEditorController::setTimeValue(std::optional<foundation::Date> time) {
  timeValue_ = time;
  updatedTimeValue_ = time;
  if (isViewLoaded()) placePicker();
}

void TimeOfDayEditorController::viewDidLoad() {
  DateEditorBaseController::viewDidLoad();
  datePicker()->setDatePickerMode(ui::DatePickerMode::Time);
  datePicker()->setTimeZone(foundation::TimeZone::gmt());
  placePicker();
}

void TimeOfDayEditorController::placePicker() {
  // Without a time the picker shows the current one, as a new entry would start.
  datePicker()->setDate(updatedTimeValue_.value_or(foundation::Date::now()));
}

void TimeOfDayEditorController::datePickerChanged() {
  double seconds = std::fmod(datePicker()->date().secondsSince1970, kSecondsPerDay);
  if (seconds < 0) seconds += kSecondsPerDay;
  updatedTimeValue_ = foundation::Date{seconds};
}
