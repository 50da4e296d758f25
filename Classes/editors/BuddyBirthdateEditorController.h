// BuddyBirthdateEditorController: one date on a date picker in GMT (birthdays, dive and
// purchase dates). A picked day is kept at the base hour GMT, so it stays that day wherever
// the device is.
#pragma once

#include <optional>

#include "editors/DateEditorBaseController.h"
#include "editors/EditorTargetActions.h"

class BuddyBirthdateEditorController : public DateEditorBaseController,
                                       public EditorTargetActions<BuddyBirthdateEditorController> {
public:
  explicit BuddyBirthdateEditorController(std::string nibName = "BuddyBirthdateEditor");

  // The hour of the day, GMT, that picked dates get (0 unless set).
  int baseHour() const { return baseHour_; }
  void setBaseHour(int hour);
  const std::optional<foundation::Date>& birthdate() const { return birthdate_; }
  void setBirthdate(std::optional<foundation::Date> date);
  // The given date, exactly, or without one today at the base hour; after a turn the picked
  // day at the base hour GMT.
  foundation::Date updatedBirthdate() const;

  void viewDidLoad() override;
  void saveClicked() override { sendAction(); }
  void cancelClicked() override { sendCancelAction(); }

protected:
  void datePickerChanged() override;

private:
  void placePicker();

  int baseHour_ = 0;
  std::optional<foundation::Date> birthdate_;
  std::optional<foundation::Date> picked_;
};
