#include "tanks/TankSizeEditorController.h"

#include <algorithm>
#include <cmath>

#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Locale.h"
#include "Platform/ui/Bars.h"
#include "Platform/ui/Device.h"
#include "shell/BNInfoTableViewCell.h"
#include "shell/ControllerActions.h"
#include "tanks/PressureWheels.h"
#include "tanks/TankArithmetic.h"

namespace {

constexpr double kTitleWidth = 140;
constexpr double kDigitWidth = 46;
constexpr double kUnitWidth = 58;
constexpr double kPressureWidth = 58;
// A new tank: 11 litres at 205 bar, or 80 cubic feet at 3000 psi.
constexpr float kNewTankLitres = 11.0f;
constexpr float kNewTankBar = 205.0f;
constexpr float kNewTankCubicFeetLitreBars = 2264.0f;  // 80 ft³ × 28.3
constexpr float kNewTankImperialBar = 206.84271f;      // 3000 psi
constexpr float kNewTankImperialLitres = 10.945515f;
// The cubic feet wheels' limit as litre-bars: 999.9 × 28.3.
constexpr float kMaximumCubicFeetLitreBars = 28297.17f;

bool isPhone() { return ui::Device::currentDevice().userInterfaceIdiom() == ui::UserInterfaceIdiom::Phone; }

int digit(ui::PickerView& picker, int component) { return std::max(0, picker.selectedRowInComponent(component)); }

}  // namespace

TankSizeEditorController::TankSizeEditorController(std::string nibName)
    : ui::ViewController(std::move(nibName)), isSizeMetric_(TankArithmetic::metricSetting()), isPressureMetric_(isSizeMetric_) {
  setTitle(foundation::localized("Tank Size"));
  setPreferredContentSize(ui::Size{320, 460});
}

TankSizeEditorController::~TankSizeEditorController() {
  if (theTableView_) {
    theTableView_->setDataSource(nullptr);
    theTableView_->setDelegate(nullptr);
  }
  for (auto& picker : {thePickerView_, otherPickerView_}) {
    if (!picker) continue;
    picker->setDelegate(nullptr);
    picker->setDataSource(nullptr);
  }
}

void TankSizeEditorController::loadView() {
  ui::ViewController::loadView();
  auto root = view();
  const ui::Rect bounds = root->bounds();
  const double height = ui::PickerView::kHeight;
  theTableView_ = std::make_shared<ui::TableView>(ui::Rect{0, 0, bounds.size.width, bounds.size.height - height}, ui::TableViewStyle::Grouped);
  theTableView_->setScrollEnabled(false);
  root->addSubview(theTableView_);
  thePickerContainerView_ = std::make_shared<ui::View>(ui::Rect{0, bounds.size.height - height, 320, height});
  thePickerContainerView_->setClipsToBounds(true);
  root->addSubview(thePickerContainerView_);
  thePickerView_ = std::make_shared<ui::PickerView>(ui::Rect{0, 0, 320, height});
  otherPickerView_ = std::make_shared<ui::PickerView>(ui::Rect{0, 0, 320, height});
  for (auto& picker : {thePickerView_, otherPickerView_}) {
    picker->setShowsSelectionIndicator(true);
    picker->setDelegate(this);
    picker->setDataSource(this);
    thePickerContainerView_->addSubview(picker);
  }
}

void TankSizeEditorController::viewDidLoad() {
  ui::ViewController::viewDidLoad();
  auto self = sharedSelf<TankSizeEditorController>(this);
  navigationItem()->setLeftBarButtonItem(
      ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::Cancel, barAction(self, &TankSizeEditorController::cancelClicked)));
  navigationItem()->setRightBarButtonItem(
      ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::Save, barAction(self, &TankSizeEditorController::saveClicked)));
  view()->setBackgroundColor(ui::Color::groupTableViewBackground());
  thePickerContainerView_->setBackgroundColor(ui::Color::groupTableViewBackground());

  updatedDoubleTanks_ = doubleTanks_;
  const bool givenPressure = TankArithmetic::hasWorkingPressure(workingPressure_);
  float litres, bar;
  if (!tankSize_) {
    if (isSizeMetric_) {
      litres = kNewTankLitres;
      bar = givenPressure ? static_cast<float>(*workingPressure_) : kNewTankBar;
    } else if (givenPressure) {
      bar = static_cast<float>(*workingPressure_);
      litres = kNewTankCubicFeetLitreBars / bar;
    } else {
      bar = kNewTankImperialBar;
      litres = kNewTankImperialLitres;
    }
  } else {
    litres = static_cast<float>(*tankSize_);
    bar = givenPressure ? static_cast<float>(*workingPressure_) : isSizeMetric_ ? kNewTankBar : TankArithmetic::kAssumedWorkingPressure;
  }
  updatedWorkingPressure_ = bar;
  tankSizeUpdated(litres);
  placeSizeWheels();
  PressureWheels::place(*otherPickerView_, bar, isPressureMetric_);

  if (!currentlySelectedIndexPath_ || (currentlySelectedIndexPath_->row != kSizeRow && currentlySelectedIndexPath_->row != kPressureRow))
    currentlySelectedIndexPath_ = ui::IndexPath{0, kSizeRow};
  auto hidden = pickerForRow(currentlySelectedIndexPath_->row == kSizeRow ? kPressureRow : kSizeRow);
  ui::Rect frame = hidden->frame();
  frame.origin.y += frame.size.height;
  hidden->setFrame(frame);
  theTableView_->setDataSource(this);
  theTableView_->setDelegate(this);
  theTableView_->reloadData();
  theTableView_->selectRowAtIndexPath(currentlySelectedIndexPath_, false, ui::TableViewScrollPosition::None);
}

void TankSizeEditorController::viewWillAppear(bool animated) {
  ui::ViewController::viewWillAppear(animated);
  arrangeViews(ui::interfaceOrientation());
}

void TankSizeEditorController::willRotateToInterfaceOrientation(ui::InterfaceOrientation to, double duration) {
  ui::ViewController::willRotateToInterfaceOrientation(to, duration);
  arrangeViews(to);
}

void TankSizeEditorController::arrangeViews(ui::InterfaceOrientation orientation) {
  const ui::Rect bounds = view()->bounds();
  ui::Rect container = thePickerContainerView_->frame();
  if (!isPhone() || !ui::isLandscape(orientation)) {
    container.origin = ui::Point{0, bounds.size.height - container.size.height};
    theTableView_->setFrame(ui::Rect{0, 0, bounds.size.width, container.origin.y});
  } else {
    container.origin = ui::Point{bounds.size.width - container.size.width, (bounds.size.height - container.size.height) / 2};
    theTableView_->setFrame(ui::Rect{0, 0, container.origin.x, bounds.size.height});
  }
  thePickerContainerView_->setFrame(container);
  if (orientation != currentLayoutOrientation_) {
    currentLayoutOrientation_ = orientation;
    tankSizeCell_.reset();
    workingPressureCell_.reset();
    theTableView_->reloadData();
  }
}

std::shared_ptr<ui::PickerView> TankSizeEditorController::pickerForRow(int row) const {
  return row == kPressureRow ? otherPickerView_ : thePickerView_;
}

// --- Values ---

void TankSizeEditorController::tankSizeUpdated(float litres) {
  pickerTankSize_ = litres;
  updatedTankSize_ = litres;
  updateTankSizeCell();
}

void TankSizeEditorController::workingPressureUpdated(float bar) {
  if (!TankArithmetic::metricSetting()) {
    // The cubic feet stay: the litres follow the pressure. A pressure below 1 bar counts as
    // none, whose cubic feet are 7 a litre, so the size never passes through 0 or infinity.
    const std::optional<double> old = updatedWorkingPressure_;
    if (TankArithmetic::hasWorkingPressure(old) && TankArithmetic::hasWorkingPressure(bar))
      pickerTankSize_ = pickerTankSize_ * static_cast<float>(*old) / bar;
    else
      pickerTankSize_ = TankArithmetic::litresFromCubicFeet(TankArithmetic::cubicFeet(pickerTankSize_, old), bar);
    updatedTankSize_ = pickerTankSize_;
    if (isSizeMetric_) placeLitres(pickerTankSize_, false);
  }
  updatedWorkingPressure_ = bar;
  updateTankSizeCell();
  updateWorkingPressureCell();
}

void TankSizeEditorController::doublesSwitchChanged(ui::Control& sender) {
  if (auto* s = dynamic_cast<ui::Switch*>(&sender)) updatedDoubleTanks_ = s->isOn();
}

// --- Size wheels ---

void TankSizeEditorController::placeLitres(float litres, bool animated) {
  const long tenths = std::clamp(TankArithmetic::wheelSteps(litres, 0.1), 0L, 999L);
  thePickerView_->selectRow(static_cast<int>(tenths / 100), 1, animated);
  thePickerView_->selectRow(static_cast<int>(tenths / 10 % 10), 2, animated);
  thePickerView_->selectRow(static_cast<int>(tenths % 10), 4, animated);
}

void TankSizeEditorController::placeCubicFeet(float cubicFeet, bool animated) {
  const long tenths = std::clamp(TankArithmetic::wheelSteps(cubicFeet, 0.1), 0L, 9999L);
  thePickerView_->selectRow(static_cast<int>(tenths / 1000), 0, animated);
  thePickerView_->selectRow(static_cast<int>(tenths / 100 % 10), 1, animated);
  thePickerView_->selectRow(static_cast<int>(tenths / 10 % 10), 2, animated);
  thePickerView_->selectRow(static_cast<int>(tenths % 10), 4, animated);
}

void TankSizeEditorController::placeSizeWheels() {
  thePickerView_->reloadAllComponents();
  if (isSizeMetric_) {
    if (pickerTankSize_ > kMaximumLitres) tankSizeUpdated(static_cast<float>(kMaximumLitres));
    placeLitres(pickerTankSize_, false);
  } else {
    float cubicFeet = TankArithmetic::cubicFeet(pickerTankSize_, updatedWorkingPressure_);
    if (cubicFeet > kMaximumCubicFeet) {
      tankSizeUpdated(TankArithmetic::hasWorkingPressure(updatedWorkingPressure_)
                          ? kMaximumCubicFeetLitreBars / static_cast<float>(*updatedWorkingPressure_)
                          : static_cast<float>(kMaximumCubicFeet) / TankArithmetic::kCubicFeetPerLitreWithoutPressure);
      cubicFeet = static_cast<float>(kMaximumCubicFeet);
    }
    placeCubicFeet(cubicFeet, false);
  }
  thePickerView_->selectRow(isSizeMetric_ ? 0 : 1, kSizeUnitComponent, false);
}

float TankSizeEditorController::litresShown() {
  return static_cast<float>(digit(*thePickerView_, 1) * 100 + digit(*thePickerView_, 2) * 10 + digit(*thePickerView_, 4)) / 10.0f;
}

float TankSizeEditorController::cubicFeetShown() {
  auto& p = *thePickerView_;
  return static_cast<float>(digit(p, 0) * 1000 + digit(p, 1) * 100 + digit(p, 2) * 10 + digit(p, 4)) / 10.0f;
}

int TankSizeEditorController::numberOfComponentsInPickerView(ui::PickerView& picker) {
  return isSizePicker(picker) ? kSizeComponents : PressureWheels::kComponents;
}

int TankSizeEditorController::numberOfRowsInComponent(ui::PickerView& picker, int component) {
  if (!isSizePicker(picker)) return PressureWheels::numberOfRows(picker, component, isPressureMetric_);
  switch (component) {
    case 0: return isSizeMetric_ ? 0 : 10;
    case kSizeSeparatorComponent: return 1;
    case kSizeUnitComponent: return 2;
    default: return 10;
  }
}

std::string TankSizeEditorController::titleForRow(ui::PickerView& picker, int row, int component) {
  if (!isSizePicker(picker)) return PressureWheels::title(row, component);
  if (component == kSizeSeparatorComponent) return foundation::Locale::current().decimalSeparator();
  if (component == kSizeUnitComponent) return foundation::localized(row == 0 ? "liter" : "ft³");
  return std::to_string(row);
}

double TankSizeEditorController::widthForComponent(ui::PickerView& picker, int component) {
  if (!isSizePicker(picker)) return kPressureWidth;
  return component == kSizeUnitComponent ? kUnitWidth : kDigitWidth;
}

void TankSizeEditorController::didSelectRow(ui::PickerView& picker, int row, int component) {
  if (!isSizePicker(picker)) {
    if (component == PressureWheels::kUnitComponent) {
      const bool metric = row == 0;
      if (metric == isPressureMetric_) return;
      isPressureMetric_ = metric;
      workingPressureUpdated(static_cast<float>(PressureWheels::switchUnit(picker, metric)));
      return;
    }
    if (isPressureMetric_) PressureWheels::keepBarInRange(picker, component);
    workingPressureUpdated(static_cast<float>(PressureWheels::shownBar(picker, isPressureMetric_)));
    return;
  }
  if (component == kSizeUnitComponent && (row == 0) != isSizeMetric_) {
    if (row == 1) {
      const float litres = litresShown();
      isSizeMetric_ = false;
      picker.reloadComponent(0);
      tankSizeUpdated(litres);
      float cubicFeet = TankArithmetic::cubicFeet(litres, updatedWorkingPressure_);
      if (cubicFeet > kMaximumCubicFeet) {
        tankSizeUpdated(TankArithmetic::hasWorkingPressure(updatedWorkingPressure_)
                            ? kMaximumCubicFeetLitreBars / static_cast<float>(*updatedWorkingPressure_)
                            : static_cast<float>(kMaximumCubicFeet) / TankArithmetic::kCubicFeetPerLitreWithoutPressure);
        cubicFeet = static_cast<float>(kMaximumCubicFeet);
      }
      placeCubicFeet(cubicFeet, true);
    } else {
      float litres = TankArithmetic::litresFromCubicFeet(cubicFeetShown(), updatedWorkingPressure_);
      isSizeMetric_ = true;
      picker.reloadComponent(0);
      litres = std::min(litres, static_cast<float>(kMaximumLitres));
      tankSizeUpdated(litres);
      placeLitres(litres, true);
    }
    return;
  }
  tankSizeUpdated(isSizeMetric_ ? litresShown() : TankArithmetic::litresFromCubicFeet(cubicFeetShown(), updatedWorkingPressure_));
}

// --- Table ---

void TankSizeEditorController::updateTankSizeCell() {
  if (tankSizeCell_) tankSizeCell_->setDetailTitle(TankArithmetic::tankSizeText(updatedTankSize_, updatedWorkingPressure_, false));
}

void TankSizeEditorController::updateWorkingPressureCell() {
  if (workingPressureCell_) workingPressureCell_->setDetailTitle(TankArithmetic::pressureText(updatedWorkingPressure_));
}

std::shared_ptr<ui::TableViewCell> TankSizeEditorController::cellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) {
  const bool landscapePhone = isPhone() && ui::isLandscape(currentLayoutOrientation_);
  const std::string identifier = landscapePhone ? "TankSizeCellLandscape" : "TankSizeCellPortrait";
  auto cell = std::dynamic_pointer_cast<BNInfoTableViewCell>(tableView.dequeueReusableCellWithIdentifier(identifier));
  if (!cell) {
    cell = std::make_shared<BNInfoTableViewCell>(landscapePhone ? ui::TableViewCellStyle::Subtitle : ui::TableViewCellStyle::Value2, identifier);
    cell->setTitleWidth(kTitleWidth);
  }
  cell->setAccessoryView(nullptr);
  cell->setSelectionStyle(ui::TableViewCellSelectionStyle::Blue);
  switch (indexPath.row) {
    case kSizeRow:
      cell->setMainTitle(foundation::localized("tank size"));
      tankSizeCell_ = cell;
      updateTankSizeCell();
      break;
    case kPressureRow:
      cell->setMainTitle(foundation::localized("working pressure"));
      workingPressureCell_ = cell;
      updateWorkingPressureCell();
      break;
    default: {
      cell->setMainTitle(foundation::localized(landscapePhone ? "DOUBLE TANKS - SHORT TITLE" : "double tanks"));
      cell->setDetailTitle("");
      cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
      auto doubles = std::make_shared<ui::Switch>();
      doubles->setOn(updatedDoubleTanks_);
      doubles->setEnabled(true);
      std::weak_ptr<TankSizeEditorController> weak = sharedSelf<TankSizeEditorController>(this);
      doubles->addTarget(ui::Control::Action([weak](ui::Control& sender) {
                           if (auto self = weak.lock()) self->doublesSwitchChanged(sender);
                         }),
                         ui::ControlEvent::ValueChanged);
      cell->setAccessoryView(doubles);
    }
  }
  if (currentlySelectedIndexPath_ == indexPath) tableView.selectRowAtIndexPath(indexPath, false, ui::TableViewScrollPosition::None);
  return cell;
}

void TankSizeEditorController::didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) {
  if (indexPath.row == kDoublesRow || !currentlySelectedIndexPath_) {
    tableView.selectRowAtIndexPath(currentlySelectedIndexPath_, false, ui::TableViewScrollPosition::None);
    return;
  }
  if (indexPath.row == currentlySelectedIndexPath_->row) return;
  auto leaving = pickerForRow(currentlySelectedIndexPath_->row);
  auto coming = pickerForRow(indexPath.row);
  ui::View::animateWithDuration(kSwapDuration, [&] {
    ui::Rect frame = leaving->frame();
    frame.origin.y += frame.size.height;
    leaving->setFrame(frame);
  });
  ui::View::animateWithDuration(kSwapDuration, [&] {
    ui::Rect frame = coming->frame();
    frame.origin.y -= frame.size.height;
    coming->setFrame(frame);
  });
  currentlySelectedIndexPath_ = indexPath;
}
