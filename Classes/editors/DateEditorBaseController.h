// DateEditorBaseController: the base of the editors over one date picker. The picker keeps to
// the bottom of the view, Cancel and Save sit in the navigation bar; a subclass says what the
// picker shows and what a turn and Save give.
#pragma once

#include <memory>
#include <string>

#include "Platform/foundation/Date.h"
#include "Platform/ui/DatePicker.h"
#include "Platform/ui/ViewController.h"

class DateEditorBaseController : public ui::ViewController {
public:
  explicit DateEditorBaseController(std::string nibName);
  ~DateEditorBaseController() override;

  const std::shared_ptr<ui::DatePicker>& datePicker() { view(); return datePicker_; }

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void willRotateToInterfaceOrientation(ui::InterfaceOrientation to, double duration) override;
  // Again once the turned bounds are known, so the layout fits them exactly.
  void didRotateFromInterfaceOrientation(ui::InterfaceOrientation from) override;
  // Again when the bounds change size, as when a popover is shortened to stay in the window.
  void viewDidLayoutSubviews() override;
  // Places the picker at the bottom; subclasses with more views place them above it.
  virtual void arrangeViews(ui::InterfaceOrientation orientation);

  virtual void saveClicked() = 0;
  virtual void cancelClicked() = 0;

  // Today's calendar day where the device is, as that day at `hour` o'clock GMT: the form in
  // which the logbook keeps dates.
  static foundation::Date todayAtHourGMT(int hour);
  // The GMT calendar day of `date` at `hour` o'clock GMT.
  static foundation::Date dayAtHourGMT(foundation::Date date, int hour);

protected:
  // A person turned the picker.
  virtual void datePickerChanged() = 0;

private:
  std::shared_ptr<ui::DatePicker> datePicker_;
  ui::Size arrangedSize_;
};
