#include "dives/DepthTimeController.h"

#include <cmath>

#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Locale.h"
#include "Platform/foundation/StringFormat.h"
#include "Platform/foundation/UserDefaults.h"
#include "Platform/ui/Bars.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/Label.h"
#include "database/DiveItem.h"
#include "shell/BNInfoTableViewCell.h"
#include "shell/BNTabBarController.h"
#include "shell/BentharNumberFormatter.h"
#include "shell/ControllerActions.h"

namespace {

constexpr double kPickerAnimation = 0.3;
constexpr double kTitleWidth = 140;
constexpr double kFeetPerMetre = 3.28084;
constexpr double kMetresPerFoot = 0.3048;
constexpr int kMetricTenthsLimit = 3000;  // 300.0 m: the wheel stops at 299.9
constexpr int kFeetLimit = 984;
constexpr double kDepthColumnWidth = 40;
constexpr double kUnitColumnWidth = 50;
constexpr double kTimeColumnWidth = 100;
constexpr double kWheelRowHeight = 40;
constexpr double kTimeFontSize = 20;
constexpr int kTimeLabelTag = 1;
constexpr int kSecondsPerDay = 86400;

bool isPad() { return ui::Device::currentDevice().userInterfaceIdiom() == ui::UserInterfaceIdiom::Pad; }
bool portraitLayout(ui::InterfaceOrientation o) { return !ui::isLandscape(o) || isPad(); }
int digit(long value, long divisor) { return static_cast<int>((value / divisor) % 10); }

}  // namespace

DepthTimeController::DepthTimeController(std::string nibName)
    : ui::ViewController(std::move(nibName)), isMetric_(metricSetting()) {}

DepthTimeController::~DepthTimeController() {
  if (theTableView_) {
    theTableView_->setDataSource(nullptr);
    theTableView_->setDelegate(nullptr);
  }
  for (auto* picker : {thePickerView_.get(), theTimeWithSecondsPickerView_.get()}) {
    if (!picker) continue;
    picker->setDataSource(nullptr);
    picker->setDelegate(nullptr);
  }
}

bool DepthTimeController::freeDiveMode() { return foundation::UserDefaults::standard().boolForKey("FreeDiveMode?"); }
bool DepthTimeController::metricSetting() { return foundation::UserDefaults::standard().boolForKey("MetricSystem?"); }

void DepthTimeController::clearTarget() {
  setAction({});
  setCancelAction({});
}

void DepthTimeController::takeValues() {
  // A dive without a depth or time is edited from 0.
  if (!currentDiveDepth_) currentDiveDepth_ = dive_ && dive_->diveDepth() ? *dive_->diveDepth() : 0.0;
  if (!currentDiveTime_) currentDiveTime_ = dive_ && dive_->diveTime() ? *dive_->diveTime() : 0.0;
}

// --- Texts ---

std::string DepthTimeController::timeWithSecondsFromNumber(double minutes) {
  long s = std::lround(minutes * 60);
  const auto& twoDigits = BentharNumberFormatter::hoursMinutesFormatter();
  if (s >= -59 && s <= 59) return foundation::formatWithObjects("0:%@", {twoDigits.stringFromNumber(static_cast<double>(s % 60))});
  return foundation::formatWithObjects("%@:%@", {BentharNumberFormatter::zeroDecimalFormatter().stringFromNumber(static_cast<double>(s / 60)),
                                                 twoDigits.stringFromNumber(static_cast<double>(s % 60))});
}

std::string DepthTimeController::detailTextForRow(int row) const {
  if (row == 0) {
    double depth = currentDiveDepth_.value_or(0);
    // The row follows the setting, not the wheel's unit column.
    if (metricSetting())
      return foundation::formatWithObjects("%@%@", {BentharNumberFormatter::oneDecimalFormatter().stringFromNumber(depth), foundation::localized("m")});
    return foundation::formatWithObjects("%@ %@", {BentharNumberFormatter::zeroDecimalFormatter().stringFromNumber(depth * kFeetPerMetre),
                                                   foundation::localized("ft")});
  }
  if (row == 1) {
    double time = currentDiveTime_.value_or(0);
    if (freeDiveMode()) return timeWithSecondsFromNumber(time);
    return foundation::formatWithObjects("%@ %@", {BentharNumberFormatter::decimalStyleFormatter().stringFromNumber(time), foundation::localized("min")});
  }
  return "";
}

void DepthTimeController::updateRowTexts() {
  if (!theTableView_) return;
  for (int row = 0; row < 2; ++row)
    if (auto cell = std::dynamic_pointer_cast<BNInfoTableViewCell>(theTableView_->cellForRowAtIndexPath({0, row})))
      cell->setDetailTitle(detailTextForRow(row));
}

// --- View ---

void DepthTimeController::loadView() {
  ui::ViewController::loadView();
  auto root = view();
  ui::Rect bounds = root->bounds();
  const double containerHeight = ui::PickerView::kHeight;
  theTableView_ = std::make_shared<ui::TableView>(ui::Rect{0, 0, bounds.width(), bounds.height() - containerHeight},
                                                  ui::TableViewStyle::Grouped);
  theTableView_->setDataSource(this);
  theTableView_->setDelegate(this);
  root->addSubview(theTableView_);
  theTableHeaderView_ = std::make_shared<ui::View>(ui::Rect{0, 0, bounds.width(), 20});
  thePickerContainerView_ = std::make_shared<ui::View>(ui::Rect{0, bounds.height() - containerHeight, 320, containerHeight});
  thePickerContainerView_->setClipsToBounds(true);
  root->addSubview(thePickerContainerView_);
  thePickerView_ = std::make_shared<ui::PickerView>(ui::Rect{0, 0, 320, containerHeight});
  thePickerView_->setShowsSelectionIndicator(true);
  thePickerView_->setDelegate(this);
  thePickerView_->setDataSource(this);
  theTimeWithSecondsPickerView_ = std::make_shared<ui::PickerView>(ui::Rect{0, 0, 320, containerHeight});
  theTimeWithSecondsPickerView_->setShowsSelectionIndicator(true);
  theTimeWithSecondsPickerView_->setDelegate(this);
  theTimeWithSecondsPickerView_->setDataSource(this);
  theTimePickerView_ = std::make_shared<ui::DatePicker>(ui::Rect{0, 0, 320, containerHeight});
  theTimePickerView_->addTarget(controlAction(sharedSelf<DepthTimeController>(this), &DepthTimeController::diveTimeUpdated),
                                ui::ControlEvent::ValueChanged);
  thePickerContainerView_->addSubview(thePickerView_);
  thePickerContainerView_->addSubview(theTimePickerView_);
  thePickerContainerView_->addSubview(theTimeWithSecondsPickerView_);
}

void DepthTimeController::viewDidLoad() {
  ui::ViewController::viewDidLoad();
  setTitle(foundation::localized("Depth and Time"));
  navigationItem()->setRightBarButtonItem(editButtonItem());
  for (auto* v : {view().get(), thePickerContainerView_.get(), theTableHeaderView_.get()})
    v->setBackgroundColor(ui::Color::groupTableViewBackground());
  theTableView_->setTableHeaderView(theTableHeaderView_);
  theTimePickerView_->setDatePickerMode(ui::DatePickerMode::CountDownTimer);
  takeValues();
  const bool freeDive = freeDiveMode();
  if (isEditing()) {
    showDepthOnWheel(false);
    if (freeDive) {
      showTimeOnWheel();
      addTimeCaptions();
    }
    moveOut(freeDive ? Picker::Minutes : Picker::Seconds, false);
    int row = selectedRow_.value_or(0);
    for (int r = 0; r < 2; ++r)
      if (r != row) moveOut(pickerOfRow(r), false);
    if (row == 1 && !freeDive) theTimePickerView_->setCountDownDuration(currentDiveTime_.value_or(0) * 60);
    selectedRow_ = row;
    theTableView_->selectRowAtIndexPath(ui::IndexPath{0, row}, false, ui::TableViewScrollPosition::None);
  } else {
    selectedRow_.reset();
    // All three out: the time picker of the other mode would otherwise show behind the wheel.
    moveOut(Picker::Depth, false);
    moveOut(Picker::Minutes, false);
    moveOut(Picker::Seconds, false);
  }
}

void DepthTimeController::viewWillAppear(bool animated) {
  ui::ViewController::viewWillAppear(animated);
  localeObserver_ = observeLocaleChanges(sharedSelf<DepthTimeController>(this), &DepthTimeController::localeChanged);
  arrangeViews(ui::interfaceOrientation());
  if (selectedRow_) theTableView_->selectRowAtIndexPath(ui::IndexPath{0, *selectedRow_}, false, ui::TableViewScrollPosition::None);
}

void DepthTimeController::viewWillDisappear(bool animated) {
  localeObserver_.reset();
  ui::ViewController::viewWillDisappear(animated);
}

// The view takes its final size inside the navigation and tab bars only after it appears.
void DepthTimeController::viewDidLayoutSubviews() {
  ui::ViewController::viewDidLayoutSubviews();
  if (theTableView_) arrangeViews(currentLayoutOrientation_);
}

void DepthTimeController::localeChanged() {
  if (!theTableView_) return;
  theTableView_->reloadData();
  thePickerView_->reloadAllComponents();
}

void DepthTimeController::willAnimateRotationToInterfaceOrientation(ui::InterfaceOrientation to, double duration) {
  ui::ViewController::willAnimateRotationToInterfaceOrientation(to, duration);
  arrangeViews(to);
}

bool DepthTimeController::shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation) const {
  return BNTabBarController::autorotationFlag();
}

void DepthTimeController::arrangeViews(ui::InterfaceOrientation orientation) {
  ui::Rect b = view()->bounds();
  ui::Size p = thePickerContainerView_->frame().size;
  if (portraitLayout(orientation)) {
    thePickerContainerView_->setFrame({b.origin.x + (b.width() - p.width) / 2, b.height() - p.height, p.width, p.height});
    theTableView_->setTableHeaderView(theTableHeaderView_);
    theTableView_->setFrame({b.origin.x, b.origin.y, b.width(), b.height() - p.height});
  } else {
    thePickerContainerView_->setFrame({b.width() - p.width, b.origin.y + (b.height() - p.height) / 2, p.width, p.height});
    theTableView_->setTableHeaderView(nullptr);
    theTableView_->setFrame({b.origin.x, b.origin.y, b.width() - p.width, b.height()});
  }
  if (orientation != currentLayoutOrientation_) {
    currentLayoutOrientation_ = orientation;
    theTableView_->reloadData();
  }
}

// --- Showing the pickers ---

DepthTimeController::Picker DepthTimeController::pickerOfRow(int row) const {
  if (row == 0) return Picker::Depth;
  return freeDiveMode() ? Picker::Seconds : Picker::Minutes;
}

std::shared_ptr<ui::View> DepthTimeController::pickerView(Picker picker) const {
  switch (picker) {
    case Picker::Depth: return thePickerView_;
    case Picker::Minutes: return theTimePickerView_;
    case Picker::Seconds: return theTimeWithSecondsPickerView_;
  }
  return nullptr;
}

void DepthTimeController::moveIn(Picker which, bool animated) {
  auto picker = pickerView(which);
  auto& shown = shown_[static_cast<int>(which)];
  if (!picker || shown) return;
  shown = true;
  auto move = [picker] {
    ui::Rect f = picker->frame();
    f.origin.y -= f.size.height;
    picker->setFrame(f);
  };
  if (animated) ui::View::animateWithDuration(kPickerAnimation, move);
  else move();
}

void DepthTimeController::moveOut(Picker which, bool animated) {
  auto picker = pickerView(which);
  auto& shown = shown_[static_cast<int>(which)];
  if (!picker || !shown) return;
  shown = false;
  auto move = [picker] {
    ui::Rect f = picker->frame();
    f.origin.y += f.size.height;
    picker->setFrame(f);
  };
  if (animated) ui::View::animateWithDuration(kPickerAnimation, move);
  else move();
}

void DepthTimeController::showRowPicker(int row, bool animated) {
  Picker picker = pickerOfRow(row);
  if (picker == Picker::Minutes) theTimePickerView_->setCountDownDuration(currentDiveTime_.value_or(0) * 60);
  moveIn(picker, animated);
}

// --- Depth wheel ---

void DepthTimeController::showMetresOnWheel(double metres, bool animated) {
  long r = std::lround(metres * 10);
  if (r >= kMetricTenthsLimit) {
    thePickerView_->selectRow(9, Tenths, animated);
    thePickerView_->selectRow(9, Units, animated);
    thePickerView_->selectRow(9, Tens, animated);
    thePickerView_->selectRow(2, Hundreds, animated);
    return;
  }
  r = std::max(0L, r);
  thePickerView_->selectRow(digit(r, 1), Tenths, animated);
  thePickerView_->selectRow(digit(r, 10), Units, animated);
  thePickerView_->selectRow(digit(r, 100), Tens, animated);
  thePickerView_->selectRow(digit(r, 1000), Hundreds, animated);
}

void DepthTimeController::showFeetOnWheel(double metres, bool animated) {
  // The feet wheel ends at 984 ft; a deeper stored depth shows there until the wheel is moved.
  long f = std::clamp(std::lround(metres * kFeetPerMetre), 0L, static_cast<long>(kFeetLimit));
  // Hundreds first: they decide how many rows the tens and units have.
  thePickerView_->selectRow(digit(f, 100), Tens, animated);
  thePickerView_->reloadComponent(Units);
  thePickerView_->selectRow(digit(f, 10), Units, animated);
  thePickerView_->reloadComponent(Separator);
  thePickerView_->selectRow(digit(f, 1), Separator, animated);
}

void DepthTimeController::showDepthOnWheel(bool animated) {
  thePickerView_->reloadAllComponents();
  if (isMetric_) {
    showMetresOnWheel(currentDiveDepth_.value_or(0), animated);
    thePickerView_->selectRow(0, Unit, animated);
  } else {
    showFeetOnWheel(currentDiveDepth_.value_or(0), animated);
    thePickerView_->selectRow(1, Unit, animated);
  }
  thePickerView_->reloadAllComponents();
}

double DepthTimeController::depthFromWheel(bool metric) {
  auto at = [this](int component) { return std::max(0, thePickerView_->selectedRowInComponent(component)); };
  if (metric) return (at(Hundreds) * 1000 + at(Tens) * 100 + at(Units) * 10 + at(Tenths)) / 10.0;
  return (at(Tens) * 100 + at(Units) * 10 + at(Separator)) * kMetresPerFoot;
}

void DepthTimeController::diveDepthUpdated(double metres) {
  currentDiveDepth_ = metres;
  updateRowTexts();
}

std::string DepthTimeController::depthRowTitle(int row, int component) const {
  if (component == Unit) return foundation::localized(row == 0 ? "m" : "ft");
  if (component == Separator && isMetric_) return foundation::Locale::current().decimalSeparator();
  return std::to_string(row);
}

// --- Time ---

void DepthTimeController::showTimeOnWheel() {
  long s = std::lround(currentDiveTime_.value_or(0) * 60);
  auto& wheel = *theTimeWithSecondsPickerView_;
  wheel.selectRow(kEndlessRest + static_cast<int>(s % 60), 2, false);
  wheel.selectRow(kEndlessRest + static_cast<int>((s / 60) % 60), 1, false);
  wheel.selectRow(s < kSecondsPerDay ? static_cast<int>(s / 3600) : 0, 0, false);
  wheel.reloadAllComponents();
}

void DepthTimeController::addTimeCaptions() {
  auto& wheel = *theTimeWithSecondsPickerView_;
  static const char* captions[] = {"hours", "mins", "secs"};
  const double y = wheel.frame().size.height / 2 - 20;
  for (int i = 0; i < 3; ++i) {
    auto label = std::make_shared<ui::Label>(ui::Rect{40.0 + 100.0 * i, y, 70, 40});
    label->setText(foundation::localized(captions[i]));
    label->setBackgroundColor(ui::Color::clearColor());
    label->setFont(ui::Font::boldSystemFontOfSize(kTimeFontSize));
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setShadowColor(ui::Color::whiteColor());
    label->setShadowOffset({0, 1.5});
    label->setAlpha(0.55);
    wheel.addSubview(label);
  }
}

void DepthTimeController::diveTimeUpdated() {
  currentDiveTime_ = theTimePickerView_->countDownDuration() / 60.0;
  updateRowTexts();
}

// --- Picker data ---

int DepthTimeController::numberOfComponentsInPickerView(ui::PickerView& picker) {
  return &picker == theTimeWithSecondsPickerView_.get() ? 3 : 6;
}

int DepthTimeController::numberOfRowsInComponent(ui::PickerView& picker, int component) {
  if (&picker == theTimeWithSecondsPickerView_.get()) return component == 0 ? 24 : kEndlessRows;
  if (component == Unit) return 2;
  if (isMetric_) {
    switch (component) {
      case Hundreds: return 3;
      case Separator: return 1;
      default: return 10;
    }
  }
  switch (component) {
    case Tens: return 10;
    case Units: return picker.selectedRowInComponent(Tens) == 9 ? 9 : 10;
    case Separator:
      return picker.selectedRowInComponent(Tens) == 9 && picker.selectedRowInComponent(Units) == 8 ? 5 : 10;
    default: return 0;
  }
}

double DepthTimeController::widthForComponent(ui::PickerView& picker, int component) {
  if (&picker == theTimeWithSecondsPickerView_.get()) return kTimeColumnWidth;
  return component == Unit ? kUnitColumnWidth : kDepthColumnWidth;
}

double DepthTimeController::rowHeightForComponent(ui::PickerView&, int) { return kWheelRowHeight; }

std::shared_ptr<ui::View> DepthTimeController::viewForRow(ui::PickerView& picker, int row, int component,
                                                          std::shared_ptr<ui::View> reusing) {
  if (&picker == theTimeWithSecondsPickerView_.get()) {
    std::string text = std::to_string(component == 0 ? row : row % 60);
    if (reusing)
      if (auto* label = dynamic_cast<ui::Label*>(reusing->viewWithTag(kTimeLabelTag))) {
        label->setText(text);
        return reusing;
      }
    auto rowView = std::make_shared<ui::View>(ui::Rect{0, 0, 90, kWheelRowHeight});
    auto label = std::make_shared<ui::Label>(ui::Rect{0, 0, 25, kWheelRowHeight});
    label->setTag(kTimeLabelTag);
    label->setTextAlignment(ui::TextAlignment::Right);
    label->setFont(ui::Font::boldSystemFontOfSize(kTimeFontSize));
    label->setBackgroundColor(ui::Color::clearColor());
    label->setText(text);
    rowView->addSubview(label);
    return rowView;
  }
  auto label = std::dynamic_pointer_cast<ui::Label>(reusing);
  if (!label) {
    label = std::make_shared<ui::Label>(ui::Rect{0, 0, widthForComponent(picker, component) - 10, kWheelRowHeight});
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setBackgroundColor(ui::Color::clearColor());
    label->setFont(ui::Font::boldSystemFontOfSize(ui::Font::buttonFontSize()));
  }
  label->setText(depthRowTitle(row, component));
  return label;
}

void DepthTimeController::didSelectRow(ui::PickerView& picker, int row, int component) {
  if (&picker == theTimeWithSecondsPickerView_.get()) {
    if (component == 1 || component == 2) {
      picker.selectRow(kEndlessRest + row % 60, component, false);
      picker.reloadComponent(component);
    }
    int hours = std::max(0, picker.selectedRowInComponent(0));
    int minutes = std::max(0, picker.selectedRowInComponent(1)) % 60;
    int seconds = std::max(0, picker.selectedRowInComponent(2)) % 60;
    currentDiveTime_ = hours * 60 + minutes + seconds / 60.0;
    updateRowTexts();
    return;
  }
  if (component == Unit) {
    if (row == 1 && isMetric_) {
      double metres = depthFromWheel(true);
      isMetric_ = false;
      for (int c = Hundreds; c <= Tenths; ++c) picker.reloadComponent(c);
      diveDepthUpdated(metres);
      showFeetOnWheel(metres, true);
      return;
    }
    if (row == 0 && !isMetric_) {
      double feetInMetres = depthFromWheel(false);
      isMetric_ = true;
      for (int c = Hundreds; c <= Tenths; ++c) picker.reloadComponent(c);
      long r = std::lround(feetInMetres * 10);
      double metres = r < kMetricTenthsLimit ? feetInMetres : 299.9;
      diveDepthUpdated(metres);
      showMetresOnWheel(metres, true);
      return;
    }
  } else if (!isMetric_) {
    // The feet wheel ends at 984.
    if (component == Tens) {
      if (row == 9 && picker.selectedRowInComponent(Units) >= 8) {
        picker.selectRow(8, Units, true);
        picker.selectRow(4, Separator, true);
      }
      picker.reloadComponent(Units);
      picker.reloadComponent(Separator);
    } else if (component == Units) {
      if (row == 8 && picker.selectedRowInComponent(Tens) == 9) picker.selectRow(4, Separator, true);
      picker.reloadComponent(Separator);
    }
  }
  diveDepthUpdated(depthFromWheel(isMetric_));
}

// --- Table ---

int DepthTimeController::numberOfRowsInSection(ui::TableView&, int) { return 2; }

std::shared_ptr<ui::TableViewCell> DepthTimeController::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                              const ui::IndexPath& indexPath) {
  bool portraitCells = portraitLayout(currentLayoutOrientation_);
  const char* identifier = portraitCells ? "DepthTimeCellPortrait" : "DepthTimeCellLandscape";
  auto cell = std::dynamic_pointer_cast<BNInfoTableViewCell>(tableView.dequeueReusableCellWithIdentifier(identifier));
  if (!cell) {
    cell = std::make_shared<BNInfoTableViewCell>(portraitCells ? ui::TableViewCellStyle::Value2 : ui::TableViewCellStyle::Subtitle, identifier);
    cell->setAccessoryType(ui::TableViewCellAccessoryType::None);
    cell->setTitleWidth(kTitleWidth);
  }
  cell->setSelectionStyle(isEditing() ? ui::TableViewCellSelectionStyle::Blue : ui::TableViewCellSelectionStyle::None);
  cell->setMainTitle(foundation::localized(indexPath.row == 0 ? "max depth" : "dive time"));
  cell->setDetailTitle(detailTextForRow(indexPath.row));
  return cell;
}

void DepthTimeController::didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) {
  if (!isEditing()) {
    tableView.deselectRowAtIndexPath(indexPath, false);
    return;
  }
  if (selectedRow_ && *selectedRow_ == indexPath.row) return;
  if (selectedRow_) moveOut(pickerOfRow(*selectedRow_), true);
  showRowPicker(indexPath.row, true);
  selectedRow_ = indexPath.row;
}

// --- Editing ---

void DepthTimeController::setEditing(bool editing, bool animated) {
  ui::ViewController::setEditing(editing, animated);
  takeValues();
  if (editing) {
    navigationItem()->setHidesBackButton(true, animated);
    navigationItem()->setLeftBarButtonItem(
        ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::Cancel,
                                          barAction(sharedSelf<DepthTimeController>(this), &DepthTimeController::cancelClicked)),
        animated);
    if (!isViewLoaded()) {
      selectedRow_ = 0;
      return;
    }
    for (const auto& cell : theTableView_->visibleCells()) cell->setSelectionStyle(ui::TableViewCellSelectionStyle::Blue);
    showDepthOnWheel(false);
    if (freeDiveMode()) showTimeOnWheel();
    if (selectedRow_ && *selectedRow_ != 0) moveOut(pickerOfRow(*selectedRow_), animated);
    moveIn(Picker::Depth, animated);
    selectedRow_ = 0;
    theTableView_->selectRowAtIndexPath(ui::IndexPath{0, 0}, animated, ui::TableViewScrollPosition::Top);
    return;
  }
  navigationItem()->setLeftBarButtonItem(nullptr, animated);
  navigationItem()->setHidesBackButton(false, animated);
  if (isViewLoaded()) {
    if (selectedRow_) {
      moveOut(pickerOfRow(*selectedRow_), animated);
      theTableView_->deselectRowAtIndexPath(ui::IndexPath{0, *selectedRow_}, animated);
    }
    for (const auto& cell : theTableView_->visibleCells()) cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
  }
  selectedRow_.reset();
  if (dive_) {
    dive_->setDiveDepth(currentDiveDepth_);
    dive_->setDiveTime(currentDiveTime_);
  }
  sendAction();
}

void DepthTimeController::cancelClicked() { sendCancelAction(); }
