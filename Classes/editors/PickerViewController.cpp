#include "editors/PickerViewController.h"

#include "Platform/ui/Bars.h"
#include "Platform/ui/Device.h"
#include "shell/BNTableViewCell.h"
#include "shell/ControllerActions.h"

namespace {

constexpr ui::Color kValueTextColor = ui::Color::fromRGB255(50, 79, 133);
constexpr double kValueFontSize = 18;

}  // namespace

PickerViewController::PickerViewController(std::string nibName) : ui::ViewController(std::move(nibName)) {}

PickerViewController::~PickerViewController() {
  if (tableView_) {
    tableView_->setDataSource(nullptr);
    tableView_->setDelegate(nullptr);
  }
  if (thePickerView_) {
    thePickerView_->setDelegate(nullptr);
    thePickerView_->setDataSource(nullptr);
  }
}

void PickerViewController::loadView() {
  ui::ViewController::loadView();
  auto root = view();
  root->setBackgroundColor(ui::Color::groupTableViewBackground());
  ui::Rect bounds = root->bounds();
  tableView_ = std::make_shared<ui::TableView>(ui::Rect{0, 0, bounds.width(), bounds.height() - ui::PickerView::kHeight},
                                               ui::TableViewStyle::Grouped);
  tableView_->setScrollEnabled(false);
  tableView_->setAutoresizingMask(ui::Autoresizing::FlexibleSize);
  tableView_->setDataSource(this);
  tableView_->setDelegate(this);
  root->addSubview(tableView_);
  thePickerView_ = std::make_shared<ui::PickerView>(
      ui::Rect{0, bounds.height() - ui::PickerView::kHeight, bounds.width(), ui::PickerView::kHeight});
  thePickerView_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleTopMargin);
  thePickerView_->setShowsSelectionIndicator(true);
  thePickerView_->setDelegate(this);
  thePickerView_->setDataSource(this);
  root->addSubview(thePickerView_);
}

void PickerViewController::viewDidLoad() {
  ui::ViewController::viewDidLoad();
  auto self = sharedSelf<PickerViewController>(this);
  navigationItem()->setLeftBarButtonItem(
      ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::Cancel, barAction(self, &PickerViewController::cancelClicked)));
  navigationItem()->setRightBarButtonItem(
      ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::Save, barAction(self, &PickerViewController::saveClicked)));
}

void PickerViewController::viewWillAppear(bool animated) {
  ui::ViewController::viewWillAppear(animated);
  arrangeViews(ui::interfaceOrientation());
}

void PickerViewController::willRotateToInterfaceOrientation(ui::InterfaceOrientation to, double duration) {
  ui::ViewController::willRotateToInterfaceOrientation(to, duration);
  arrangeViews(to);
}

void PickerViewController::didRotateFromInterfaceOrientation(ui::InterfaceOrientation from) {
  ui::ViewController::didRotateFromInterfaceOrientation(from);
  arrangeViews(ui::interfaceOrientation());
}

void PickerViewController::arrangeViews(ui::InterfaceOrientation orientation) {
  ui::Rect bounds = view()->bounds();
  bool phone = ui::Device::currentDevice().userInterfaceIdiom() == ui::UserInterfaceIdiom::Phone;
  double pickerHeight = phone && ui::isLandscape(orientation) ? kLandscapePhonePickerHeight : ui::PickerView::kHeight;
  // The wheels keep to the bottom; the value cell takes what is left above them.
  double top = std::max(0.0, bounds.height() - pickerHeight);
  thePickerView_->setFrame(ui::Rect{0, top, bounds.width(), pickerHeight});
  tableView_->setFrame(ui::Rect{0, 0, bounds.width(), top});
}

void PickerViewController::setCellString(std::optional<std::string> text) {
  cellString_ = std::move(text);
  updateValueCell();
}

void PickerViewController::setCellAccessibilityString(std::optional<std::string> text) {
  cellAccessibilityString_ = std::move(text);
  updateValueCell();
}

std::shared_ptr<BNTableViewCell> PickerViewController::valueCell() {
  if (!tableView_) return nullptr;
  return std::dynamic_pointer_cast<BNTableViewCell>(tableView_->cellForRowAtIndexPath(ui::IndexPath{0, 0}));
}

void PickerViewController::updateValueCell() {
  if (auto cell = valueCell()) {
    cell->setMainText(cellString_.value_or(""));
    cell->setAccessibilityLabel(cellAccessibilityString_.value_or(""));
  }
}

std::shared_ptr<ui::TableViewCell> PickerViewController::cellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath&) {
  auto cell = std::dynamic_pointer_cast<BNTableViewCell>(tableView.dequeueReusableCellWithIdentifier(kCellIdentifier));
  if (!cell) {
    cell = std::make_shared<BNTableViewCell>(ui::TableViewCellStyle::Default, kCellIdentifier);
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    cell->setMainTextColor(kValueTextColor);
    cell->setMainTextFont(ui::Font::systemFontOfSize(kValueFontSize));
  }
  cell->setMainText(cellString_.value_or(""));
  cell->setAccessibilityLabel(cellAccessibilityString_.value_or(""));
  return cell;
}
