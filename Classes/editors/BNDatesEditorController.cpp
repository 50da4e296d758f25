#include "editors/BNDatesEditorController.h"

#include <algorithm>

#include "Platform/foundation/Bundle.h"
#include "Platform/ui/Device.h"
#include "shell/BentharDateFormatter.h"
#include "shell/ControllerActions.h"

namespace {

constexpr const char* kCellIdentifier = "BNDatesEditorCell";
constexpr double kMargin = 10;
constexpr double kButtonHeight = 36;

}  // namespace

BNDatesEditorController::BNDatesEditorController(std::string nibName) : DateEditorBaseController(std::move(nibName)) {
  setPreferredContentSize(ui::Size{320, 460});
}

BNDatesEditorController::~BNDatesEditorController() {
  if (tableView_) {
    tableView_->setDataSource(nullptr);
    tableView_->setDelegate(nullptr);
  }
}

std::string BNDatesEditorController::titleForDate(int index, bool) const {
  return index == kFirstDate ? "1" : "2";
}

foundation::Date BNDatesEditorController::proposedDate(int) const { return todayAtHourGMT(0); }

void BNDatesEditorController::setDate(int index, std::optional<foundation::Date> date) {
  given_[index] = date;
  updated_[index] = date;
  if (!isViewLoaded()) return;
  tableView_->reloadData();
  if (index == editing_) placePicker();
}

void BNDatesEditorController::loadView() {
  DateEditorBaseController::loadView();
  tableView_ = std::make_shared<ui::TableView>(ui::Rect{}, ui::TableViewStyle::Grouped);
  tableView_->setScrollEnabled(false);
  tableView_->setClipsToBounds(true);
  tableView_->setAutoresizingMask(ui::Autoresizing::FlexibleHeight);
  tableView_->setDataSource(this);
  tableView_->setDelegate(this);
  view()->addSubview(tableView_);
  clearButton_ = ui::Button::buttonWithType(ui::ButtonType::System);
  clearButton_->setTitle(foundation::localized("Clear"));
  clearButton_->setAutoresizingMask(ui::Autoresizing::FlexibleTopMargin);
  view()->addSubview(clearButton_);
}

void BNDatesEditorController::viewDidLoad() {
  DateEditorBaseController::viewDidLoad();
  datePicker()->setDatePickerMode(ui::DatePickerMode::Date);
  datePicker()->setTimeZone(foundation::TimeZone::gmt());
  clearButton_->addTarget(controlAction(sharedSelf<BNDatesEditorController>(this), &BNDatesEditorController::clearClicked),
                          ui::ControlEvent::TouchUpInside);
  placePicker();
}

void BNDatesEditorController::arrangeViews(ui::InterfaceOrientation orientation) {
  ui::Rect bounds = view()->bounds();
  bool phone = ui::Device::currentDevice().userInterfaceIdiom() == ui::UserInterfaceIdiom::Phone;
  shortTitles_ = phone && ui::isLandscape(orientation);
  if (shortTitles_) {
    // Sideways on a phone the rows and the picker stand side by side.
    double half = bounds.width() / 2;
    datePicker()->setFrame(ui::Rect{half, std::max(0.0, (bounds.height() - ui::DatePicker::kHeight) / 2), half,
                                    std::min(bounds.height(), ui::DatePicker::kHeight)});
    tableView_->setFrame(ui::Rect{0, 0, half, std::max(0.0, bounds.height() - kButtonHeight - kMargin)});
    clearButton_->setFrame(ui::Rect{kMargin, tableView_->frame().maxY(), half - 2 * kMargin, kButtonHeight});
  } else {
    // The picker keeps to the bottom, in a popover too: the rows and the Clear button fill the
    // room above it.
    datePicker()->setFrame(ui::Rect{0, std::max(0.0, bounds.height() - ui::DatePicker::kHeight), bounds.width(),
                                    ui::DatePicker::kHeight});
    double pickerTop = datePicker()->frame().y();
    clearButton_->setFrame(ui::Rect{kMargin, std::max(0.0, pickerTop - kButtonHeight), bounds.width() - 2 * kMargin, kButtonHeight});
    tableView_->setFrame(ui::Rect{0, 0, bounds.width(), clearButton_->frame().y()});
  }
  tableView_->reloadData();
  // In a popover too short for them the rows scroll, rather than run on under the Clear button.
  const int sections = tableView_->numberOfSections();
  const double rows = sections > 0 ? tableView_->rectForSection(sections - 1).maxY() : 0;
  tableView_->setScrollEnabled(rows > tableView_->bounds().height() + 0.5);
}

void BNDatesEditorController::edit(int index) {
  editing_ = index;
  // A tap on an empty row is a person choosing to set that date.
  if (!updated_[index]) updated_[index] = proposedDate(index);
  tableView_->reloadData();
  placePicker();
}

void BNDatesEditorController::placePicker() {
  datePicker()->setDate(updated_[editing_].value_or(proposedDate(editing_)));
  clearButton_->setEnabled(updated_[editing_].has_value());
}

void BNDatesEditorController::clearClicked() {
  updated_[editing_].reset();
  tableView_->reloadData();
  placePicker();
}

void BNDatesEditorController::datePickerChanged() {
  updated_[editing_] = datePicker()->date();
  tableView_->reloadData();
  clearButton_->setEnabled(true);
}

std::shared_ptr<ui::TableViewCell> BNDatesEditorController::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                                 const ui::IndexPath& indexPath) {
  auto cell = tableView.dequeueReusableCellWithIdentifier(kCellIdentifier);
  if (!cell) {
    cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Value1, kCellIdentifier);
    // Beside a long title and the checkmark the date shrinks a little rather than losing digits.
    cell->detailTextLabel()->setAdjustsFontSizeToFitWidth(true);
    cell->detailTextLabel()->setMinimumScaleFactor(0.7);
  }
  int index = indexPath.row == kSecondDate ? kSecondDate : kFirstDate;
  cell->textLabel()->setText(titleForDate(index, shortTitles_));
  const auto& date = updated_[index];
  cell->detailTextLabel()->setText(date ? BentharDateFormatter::gmtShortDateStringFormatter().stringFromDate(*date) : std::string());
  cell->setAccessoryType(index == editing_ ? ui::TableViewCellAccessoryType::Checkmark : ui::TableViewCellAccessoryType::None);
  return cell;
}

void BNDatesEditorController::didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) {
  tableView.deselectRowAtIndexPath(indexPath, true);
  edit(indexPath.row == kSecondDate ? kSecondDate : kFirstDate);
}
