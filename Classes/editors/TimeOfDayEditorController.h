// TimeOfDayEditorController: a time of day on a time picker in GMT. The value is kept as the
// platform keeps an entry time: a moment of 1 January 1970 GMT whose seconds since 1970 are
// the seconds since midnight.
#pragma once

#include <optional>

#include "editors/DateEditorBaseController.h"
#include "editors/EditorTargetActions.h"

class TimeOfDayEditorController : public DateEditorBaseController, public EditorTargetActions<TimeOfDayEditorController> {
public:
  explicit TimeOfDayEditorController(std::string nibName = "TimeOfDayEditor");

  const std::optional<foundation::Date>& timeValue() const { return timeValue_; }
  void setTimeValue(std::optional<foundation::Date> time);
  // The given time, exactly, until the picker is turned; then the picked time of day.
  const std::optional<foundation::Date>& updatedTimeValue() const { return updatedTimeValue_; }

  void viewDidLoad() override;
  void saveClicked() override { sendAction(); }
  void cancelClicked() override { sendCancelAction(); }

protected:
  void datePickerChanged() override;

private:
  void placePicker();

  std::optional<foundation::Date> timeValue_;
  std::optional<foundation::Date> updatedTimeValue_;
};
