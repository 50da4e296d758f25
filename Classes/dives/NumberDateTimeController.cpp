#include "dives/NumberDateTimeController.h"

#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Calendar.h"
#include "Platform/foundation/Locale.h"
#include "Platform/foundation/StringFormat.h"
#include "Platform/foundation/TimeZone.h"
#include "Platform/ui/AlertView.h"
#include "Platform/ui/Bars.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/NavigationController.h"
#include "database/DiveItem.h"
#include "database/DivesData.h"
#include "dives/DiveDetailsController.h"
#include "shell/BNInfoTableViewCell.h"
#include "shell/BentharDateFormatter.h"
#include "shell/BentharNumberFormatter.h"
#include "shell/ControllerActions.h"

namespace {

constexpr double kPickerAnimation = 0.3;
constexpr double kTitleWidth = 140;
constexpr int64_t kWheelRange = 100000;  // the five digits the wheels show

bool isPad() { return ui::Device::currentDevice().userInterfaceIdiom() == ui::UserInterfaceIdiom::Pad; }
bool isPortrait(ui::InterfaceOrientation o) { return !ui::isLandscape(o); }

// The screen beneath the editor, when it retitles itself by dive number.
DiveDetailsController* screenBeneath(ui::ViewController& editor, size_t minimumStack) {
  auto* nav = editor.navigationController();
  if (!nav || nav->viewControllers().size() < minimumStack) return nullptr;
  const auto& stack = nav->viewControllers();
  for (size_t i = 1; i < stack.size(); ++i)
    if (stack[i].get() == &editor) return dynamic_cast<DiveDetailsController*>(stack[i - 1].get());
  return nullptr;
}

}  // namespace

NumberDateTimeController::NumberDateTimeController(std::string nibName) : ui::ViewController(std::move(nibName)) {}

NumberDateTimeController::~NumberDateTimeController() {
  if (theTableView_) {
    theTableView_->setDataSource(nullptr);
    theTableView_->setDelegate(nullptr);
  }
  if (thePickerView_) {
    thePickerView_->setDataSource(nullptr);
    thePickerView_->setDelegate(nullptr);
  }
}

void NumberDateTimeController::clearTarget() {
  setAction({});
  setCancelAction({});
}

void NumberDateTimeController::takeValuesFromDive() {
  if (!dive_) return;
  currentDiveNumber_ = dive_->diveNumber();
  currentDiveDate_ = dive_->diveDate();
  currentEntryTime_ = dive_->entryTime();
}

std::string NumberDateTimeController::detailTextForRow(int row) const {
  switch (row) {
    case 0:
      return foundation::formatWithObjects(
          "%@", {currentDiveNumber_ ? BentharNumberFormatter::decimalStyleFormatter().stringFromNumber(static_cast<double>(*currentDiveNumber_)) : ""});
    case 1:
      return currentDiveDate_ ? BentharDateFormatter::gmtDateStringFormatter().stringFromDate(*currentDiveDate_) : "";
    case 2:
      return currentEntryTime_ ? foundation::formatWithObjects("%@", {BentharDateFormatter::gmtTimeStringFormatter().stringFromDate(*currentEntryTime_)}) : "";
    default:
      return "";
  }
}

// --- View ---

void NumberDateTimeController::loadView() {
  ui::ViewController::loadView();
  auto root = view();
  ui::Rect bounds = root->bounds();
  const double containerHeight = ui::DatePicker::kHeight;
  theTableView_ = std::make_shared<ui::TableView>(ui::Rect{0, 0, bounds.width(), bounds.height() - containerHeight},
                                                  ui::TableViewStyle::Grouped);
  theTableView_->setDataSource(this);
  theTableView_->setDelegate(this);
  root->addSubview(theTableView_);
  thePickerContainerView_ = std::make_shared<ui::View>(ui::Rect{0, bounds.height() - containerHeight, 320, containerHeight});
  thePickerContainerView_->setClipsToBounds(true);
  root->addSubview(thePickerContainerView_);
  thePickerView_ = std::make_shared<ui::PickerView>(ui::Rect{0, 0, 320, containerHeight});
  thePickerView_->setShowsSelectionIndicator(true);
  thePickerView_->setDelegate(this);
  thePickerView_->setDataSource(this);
  auto self = sharedSelf<NumberDateTimeController>(this);
  theDatePickerView_ = std::make_shared<ui::DatePicker>(ui::Rect{0, 0, 320, containerHeight});
  theDatePickerView_->setDatePickerMode(ui::DatePickerMode::Date);
  theDatePickerView_->addTarget(controlAction(self, &NumberDateTimeController::diveDateUpdated), ui::ControlEvent::ValueChanged);
  theTimePickerView_ = std::make_shared<ui::DatePicker>(ui::Rect{0, 0, 320, containerHeight});
  theTimePickerView_->setDatePickerMode(ui::DatePickerMode::Time);
  theTimePickerView_->addTarget(controlAction(self, &NumberDateTimeController::entryTimeUpdated), ui::ControlEvent::ValueChanged);
  thePickerContainerView_->addSubview(thePickerView_);
  thePickerContainerView_->addSubview(theDatePickerView_);
  thePickerContainerView_->addSubview(theTimePickerView_);
}

void NumberDateTimeController::viewDidLoad() {
  ui::ViewController::viewDidLoad();
  setTitle(foundation::localized("Date, Entry Time"));
  navigationItem()->setRightBarButtonItem(editButtonItem());
  view()->setBackgroundColor(ui::Color::groupTableViewBackground());
  thePickerContainerView_->setBackgroundColor(ui::Color::groupTableViewBackground());
  for (auto* picker : {theDatePickerView_.get(), theTimePickerView_.get()}) picker->setTimeZone(foundation::TimeZone::gmt());
  if (!valuesTaken_) {
    takeValuesFromDive();
    valuesTaken_ = true;
  }
  if (isEditing()) {
    showNumberOnWheels();
    if (currentDiveDate_) theDatePickerView_->setDate(*currentDiveDate_);
    int row = selectedRow_.value_or(1);
    if (row < 0 || row > 2) row = 1;
    for (int r = 0; r < 3; ++r)
      if (r != row) lower(r, false);
    if (row == 2 && currentEntryTime_) theTimePickerView_->setDate(*currentEntryTime_);
    bool wasSelected = selectedRow_.has_value();
    selectedRow_ = row;
    if (wasSelected) theTableView_->selectRowAtIndexPath(ui::IndexPath{0, row}, false, ui::TableViewScrollPosition::None);
  } else {
    selectedRow_.reset();
    for (int r = 0; r < 3; ++r) lower(r, false);
  }
  observeDive();
}

void NumberDateTimeController::observeDive() {
  std::weak_ptr<NumberDateTimeController> weak = sharedSelf<NumberDateTimeController>(this);
  changeObserver_ = foundation::ScopedObserver(DiveItemChangedNotification, nullptr, [weak](const foundation::Notification& n) {
    if (auto editor = weak.lock()) editor->diveItemChanged(n.objectAs<DiveItem>());
  });
}

void NumberDateTimeController::viewWillAppear(bool animated) {
  ui::ViewController::viewWillAppear(animated);
  std::weak_ptr<NumberDateTimeController> weak = sharedSelf<NumberDateTimeController>(this);
  localeObserver_ = foundation::ScopedObserver(foundation::CurrentLocaleDidChangeNotification, nullptr, [weak](const foundation::Notification&) {
    if (auto editor = weak.lock(); editor && editor->theTableView_) editor->theTableView_->reloadData();
  });
  arrangeViews(ui::interfaceOrientation());
  if (selectedRow_) theTableView_->selectRowAtIndexPath(ui::IndexPath{0, *selectedRow_}, false, ui::TableViewScrollPosition::None);
}

void NumberDateTimeController::viewWillDisappear(bool animated) {
  localeObserver_.reset();
  ui::ViewController::viewWillDisappear(animated);
}

// The view takes its final size inside the navigation and tab bars only after it appears.
void NumberDateTimeController::viewDidLayoutSubviews() {
  ui::ViewController::viewDidLayoutSubviews();
  if (theTableView_) arrangeViews(currentLayoutOrientation_);
}

void NumberDateTimeController::willAnimateRotationToInterfaceOrientation(ui::InterfaceOrientation to, double duration) {
  ui::ViewController::willAnimateRotationToInterfaceOrientation(to, duration);
  arrangeViews(to);
}

void NumberDateTimeController::arrangeViews(ui::InterfaceOrientation orientation) {
  ui::Rect b = view()->bounds();
  ui::Size c = thePickerContainerView_->frame().size;
  if (isPortrait(orientation) || isPad()) {
    theTableView_->setFrame({b.origin.x, b.origin.y, b.width(), b.height() - c.width * 0 - c.height});
    thePickerContainerView_->setFrame({b.origin.x + (b.width() - c.width) / 2, b.height() - c.height, c.width, c.height});
  } else {
    theTableView_->setFrame({b.origin.x, b.origin.y, b.width() - c.width, b.height()});
    thePickerContainerView_->setFrame({b.width() - c.width, b.origin.y + (b.height() - c.height) / 2, c.width, c.height});
  }
  if (orientation != currentLayoutOrientation_) {
    currentLayoutOrientation_ = orientation;
    theTableView_->reloadData();
  }
}

// --- Pickers ---

std::shared_ptr<ui::View> NumberDateTimeController::pickerForRow(int row) const {
  switch (row) {
    case 0: return thePickerView_;
    case 1: return theDatePickerView_;
    case 2: return theTimePickerView_;
    default: return nullptr;
  }
}

bool NumberDateTimeController::isPickerRaised(int row) const { return row >= 0 && row < 3 && raised_[row]; }

void NumberDateTimeController::raise(int row, bool animated) {
  auto picker = pickerForRow(row);
  if (!picker || raised_[row]) return;
  raised_[row] = true;
  auto move = [picker] {
    ui::Rect f = picker->frame();
    f.origin.y -= f.size.height;
    picker->setFrame(f);
  };
  if (animated) ui::View::animateWithDuration(kPickerAnimation, move);
  else move();
}

void NumberDateTimeController::lower(int row, bool animated) {
  auto picker = pickerForRow(row);
  if (!picker || !raised_[row]) return;
  raised_[row] = false;
  auto move = [picker] {
    ui::Rect f = picker->frame();
    f.origin.y += f.size.height;
    picker->setFrame(f);
  };
  if (animated) ui::View::animateWithDuration(kPickerAnimation, move);
  else move();
}

void NumberDateTimeController::showNumberOnWheels() {
  if (!thePickerView_) return;
  int64_t n = currentDiveNumber_.value_or(0);
  int64_t divisor = 1;
  for (int component = kDigitWheels - 1; component >= 0; --component, divisor *= 10)
    thePickerView_->selectRow(static_cast<int>((n / divisor) % 10), component, false);
}

std::string NumberDateTimeController::titleForRow(ui::PickerView&, int row, int) { return std::to_string(row); }

void NumberDateTimeController::didSelectRow(ui::PickerView& picker, int, int) {
  int64_t wheels = 0;
  for (int component = 0; component < kDigitWheels; ++component) wheels = wheels * 10 + picker.selectedRowInComponent(component);
  // The wheels hold the five lowest digits; the digits above them stay as they were.
  int64_t above = currentDiveNumber_.value_or(0) / kWheelRange * kWheelRange;
  currentDiveNumber_ = above + wheels;
  updateRowTexts();
}

void NumberDateTimeController::diveDateUpdated() {
  currentDiveDate_ = theDatePickerView_->date();
  updateRowTexts();
}

void NumberDateTimeController::entryTimeUpdated() {
  currentEntryTime_ = theTimePickerView_->date();
  updateRowTexts();
}

// --- Table ---

int NumberDateTimeController::numberOfRowsInSection(ui::TableView&, int) { return 3; }

std::shared_ptr<ui::TableViewCell> NumberDateTimeController::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                                   const ui::IndexPath& indexPath) {
  bool portraitCells = isPortrait(currentLayoutOrientation_) || isPad();
  const char* identifier = portraitCells ? "NumberDateTimeCellPortrait" : "NumberDateTimeCellLandscape";
  auto cell = std::dynamic_pointer_cast<BNInfoTableViewCell>(tableView.dequeueReusableCellWithIdentifier(identifier));
  if (!cell) {
    cell = std::make_shared<BNInfoTableViewCell>(portraitCells ? ui::TableViewCellStyle::Value2 : ui::TableViewCellStyle::Subtitle, identifier);
    cell->setAccessoryType(ui::TableViewCellAccessoryType::None);
    cell->setTitleWidth(kTitleWidth);
  }
  cell->setSelectionStyle(isEditing() ? ui::TableViewCellSelectionStyle::Blue : ui::TableViewCellSelectionStyle::None);
  static const char* titles[] = {"dive number", "dive date", "entry time"};
  int row = indexPath.row;
  cell->setMainTitle(row >= 0 && row < 3 ? foundation::localized(titles[row]) : "");
  cell->setDetailTitle(detailTextForRow(row));
  return cell;
}

void NumberDateTimeController::updateRowTexts() {
  if (!theTableView_) return;
  for (int row = 0; row < 3; ++row)
    if (auto cell = std::dynamic_pointer_cast<BNInfoTableViewCell>(theTableView_->cellForRowAtIndexPath({0, row})))
      cell->setDetailTitle(detailTextForRow(row));
}

void NumberDateTimeController::didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) {
  if (!isEditing()) {
    tableView.deselectRowAtIndexPath(indexPath, false);
    return;
  }
  if (selectedRow_ && *selectedRow_ == indexPath.row) return;
  if (selectedRow_) lower(*selectedRow_, true);
  if (indexPath.row == 2 && currentEntryTime_) theTimePickerView_->setDate(*currentEntryTime_);
  if (indexPath.row == 1 && currentDiveDate_) theDatePickerView_->setDate(*currentDiveDate_);
  raise(indexPath.row, true);
  selectedRow_ = indexPath.row;
}

// --- Editing ---

void NumberDateTimeController::setEditing(bool editing, bool animated) {
  if (editing) {
    ui::ViewController::setEditing(true, animated);
    if (!valuesTaken_) {
      takeValuesFromDive();
      valuesTaken_ = true;
    }
    if (!currentDiveDate_ || !currentEntryTime_) {
      // The wall-clock day and time here, held as GMT values.
      foundation::Date now = foundation::Date::now();
      foundation::Date local = now.addingTimeInterval(foundation::TimeZone::local().secondsFromGMT(now));
      foundation::Calendar gmt(foundation::TimeZone::gmt());
      auto c = gmt.components(local);
      if (!currentDiveDate_) currentDiveDate_ = gmt.dateFromComponents({std::nullopt, c.year, c.month, c.day, 0, 0, 0, std::nullopt});
      if (!currentEntryTime_) currentEntryTime_ = gmt.dateFromComponents({std::nullopt, 1970, 1, 1, c.hour, c.minute, 0, std::nullopt});
    }
    navigationItem()->setHidesBackButton(true, animated);
    navigationItem()->setLeftBarButtonItem(
        ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::Cancel,
                                          barAction(sharedSelf<NumberDateTimeController>(this), &NumberDateTimeController::cancelClicked)),
        animated);
    if (!isViewLoaded()) {
      selectedRow_ = 1;
      return;
    }
    showNumberOnWheels();
    updateRowTexts();
    for (const auto& cell : theTableView_->visibleCells()) cell->setSelectionStyle(ui::TableViewCellSelectionStyle::Blue);
    if (currentDiveDate_) theDatePickerView_->setDate(*currentDiveDate_);
    if (selectedRow_ && *selectedRow_ != 1) lower(*selectedRow_, animated);
    raise(1, animated);
    selectedRow_ = 1;
    theTableView_->selectRowAtIndexPath(ui::IndexPath{0, 1}, animated, ui::TableViewScrollPosition::None);
    return;
  }
  ui::ViewController::setEditing(false, animated);
  if (dive_ && dive_->diveNumber() != currentDiveNumber_)
    if (auto* details = screenBeneath(*this, 2)) details->titleWithDiveNumber(currentDiveNumber_);
  navigationItem()->setLeftBarButtonItem(nullptr, animated);
  navigationItem()->setHidesBackButton(false, animated);
  if (isViewLoaded()) {
    if (selectedRow_) {
      lower(*selectedRow_, animated);
      theTableView_->deselectRowAtIndexPath(ui::IndexPath{0, *selectedRow_}, animated);
    }
    for (const auto& cell : theTableView_->visibleCells()) cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
  }
  selectedRow_.reset();
  saveCurrentValues();
}

void NumberDateTimeController::saveCurrentValues() {
  if (!dive_) return;
  dive_->setDiveNumber(currentDiveNumber_);
  dive_->setDiveDate(currentDiveDate_);
  dive_->setEntryTime(currentEntryTime_);
  if (hasTarget()) {
    sendAction();
    return;
  }
  changeObserver_.reset();
  bool stored = DivesData::sharedLogbook().updateDiveItemValues(dive_);
  if (isViewLoaded()) observeDive();
  if (!stored) {
    ui::AlertView::make(foundation::localized("Failed to save dive."),
                        foundation::localized("Your changes could not be saved. Please try again."), nullptr,
                        foundation::localized("Okay"))
        ->show();
  }
}

void NumberDateTimeController::cancelClicked() {
  takeValuesFromDive();
  updateRowTexts();
  if (!hasTarget()) {
    setEditing(false, true);
    return;
  }
  sendCancelAction();
}

void NumberDateTimeController::diveItemChanged(const std::shared_ptr<DiveItem>& dive) {
  if (!dive || !dive_ || dive->primaryKey() != dive_->primaryKey()) return;
  takeValuesFromDive();
  updateRowTexts();
  if (isEditing()) {
    showNumberOnWheels();
    if (selectedRow_ == 2 && currentEntryTime_ && theTimePickerView_) theTimePickerView_->setDate(*currentEntryTime_);
    if (selectedRow_ == 1 && currentDiveDate_ && theDatePickerView_) theDatePickerView_->setDate(*currentDiveDate_);
  } else if (auto* details = screenBeneath(*this, 3)) {
    details->titleWithDiveNumber(currentDiveNumber_);
  }
}
