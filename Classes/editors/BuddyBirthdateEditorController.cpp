#include "editors/BuddyBirthdateEditorController.h"

#include <algorithm>

BuddyBirthdateEditorController::BuddyBirthdateEditorController(std::string nibName)
    : DateEditorBaseController(std::move(nibName)) {
  setPreferredContentSize(ui::Size{320, 460});
}

void BuddyBirthdateEditorController::setBaseHour(int hour) {
  baseHour_ = std::clamp(hour, 0, 23);
  if (isViewLoaded()) placePicker();
}

void BuddyBirthdateEditorController::setBirthdate(std::optional<foundation::Date> date) {
  birthdate_ = date;
  picked_.reset();
  if (isViewLoaded()) placePicker();
}

foundation::Date BuddyBirthdateEditorController::updatedBirthdate() const {
  if (picked_) return *picked_;
  return birthdate_ ? *birthdate_ : todayAtHourGMT(baseHour_);
}

void BuddyBirthdateEditorController::viewDidLoad() {
  DateEditorBaseController::viewDidLoad();
  datePicker()->setDatePickerMode(ui::DatePickerMode::Date);
  datePicker()->setTimeZone(foundation::TimeZone::gmt());
  placePicker();
}

void BuddyBirthdateEditorController::placePicker() { datePicker()->setDate(updatedBirthdate()); }

void BuddyBirthdateEditorController::datePickerChanged() { picked_ = dayAtHourGMT(datePicker()->date(), baseHour_); }
