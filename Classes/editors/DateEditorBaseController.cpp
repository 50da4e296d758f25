#include "editors/DateEditorBaseController.h"

#include <algorithm>

#include "Platform/foundation/Calendar.h"
#include "Platform/ui/Bars.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/PopoverController.h"
#include "shell/ControllerActions.h"

DateEditorBaseController::DateEditorBaseController(std::string nibName) : ui::ViewController(std::move(nibName)) {}

DateEditorBaseController::~DateEditorBaseController() = default;

void DateEditorBaseController::loadView() {
  ui::ViewController::loadView();
  auto root = view();
  root->setBackgroundColor(ui::Color::groupTableViewBackground());
  ui::Rect bounds = root->bounds();
  datePicker_ = std::make_shared<ui::DatePicker>(
      ui::Rect{0, std::max(0.0, bounds.height() - ui::DatePicker::kHeight), bounds.width(), ui::DatePicker::kHeight});
  datePicker_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleTopMargin);
  root->addSubview(datePicker_);
}

void DateEditorBaseController::viewDidLoad() {
  ui::ViewController::viewDidLoad();
  auto self = sharedSelf<DateEditorBaseController>(this);
  navigationItem()->setLeftBarButtonItem(
      ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::Cancel, barAction(self, &DateEditorBaseController::cancelClicked)));
  navigationItem()->setRightBarButtonItem(
      ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::Save, barAction(self, &DateEditorBaseController::saveClicked)));
  datePicker_->addTarget(controlAction(self, &DateEditorBaseController::datePickerChanged), ui::ControlEvent::ValueChanged);
}

void DateEditorBaseController::viewWillAppear(bool animated) {
  ui::ViewController::viewWillAppear(animated);
  arrangeViews(ui::interfaceOrientation());
}

void DateEditorBaseController::willRotateToInterfaceOrientation(ui::InterfaceOrientation to, double duration) {
  ui::ViewController::willRotateToInterfaceOrientation(to, duration);
  arrangeViews(to);
}

void DateEditorBaseController::didRotateFromInterfaceOrientation(ui::InterfaceOrientation from) {
  ui::ViewController::didRotateFromInterfaceOrientation(from);
  arrangeViews(ui::interfaceOrientation());
}

void DateEditorBaseController::viewDidLayoutSubviews() {
  ui::ViewController::viewDidLayoutSubviews();
  const ui::Size size = view()->bounds().size;
  if (size == arrangedSize_) return;
  arrangedSize_ = size;
  arrangeViews(ui::interfaceOrientation());
}

void DateEditorBaseController::arrangeViews(ui::InterfaceOrientation) {
  ui::Rect bounds = view()->bounds();
  // In a popover the wheels fill the panel under its bar; on a screen of its own the picker
  // stands at the bottom, where a keyboard would.
  if (ui::PopoverController::holdsController(*this)) {
    datePicker_->setFrame(ui::Rect{0, 0, bounds.width(), bounds.height()});
    return;
  }
  datePicker_->setFrame(
      ui::Rect{0, std::max(0.0, bounds.height() - ui::DatePicker::kHeight), bounds.width(), ui::DatePicker::kHeight});
}

foundation::Date DateEditorBaseController::todayAtHourGMT(int hour) {
  foundation::DateComponents today = foundation::Calendar().components(foundation::Date::now());
  today.weekday.reset();
  today.hour = hour;
  today.minute = 0;
  today.second = 0;
  return foundation::Calendar(foundation::TimeZone::gmt()).dateFromComponents(today).value_or(foundation::Date::now());
}

foundation::Date DateEditorBaseController::dayAtHourGMT(foundation::Date date, int hour) {
  foundation::Calendar gmt(foundation::TimeZone::gmt());
  foundation::DateComponents day = gmt.components(date);
  day.weekday.reset();
  day.hour = hour;
  day.minute = 0;
  day.second = 0;
  return gmt.dateFromComponents(day).value_or(date);
}
