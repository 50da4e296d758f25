#include "editors/NameEditorOrPickerController.h"

#include "database/DivesData.h"
#include "Platform/ui/Bars.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/TableViewCell.h"
#include "shell/ControllerActions.h"

namespace {

constexpr double kFieldMargin = 10;
constexpr double kFieldHeight = 31;
constexpr double kFieldAreaHeight = 51;

}  // namespace

NameEditorOrPickerController::NameEditorOrPickerController(std::string nibName)
    : ui::ViewController(std::move(nibName)), logbook_(&DivesData::sharedLogbook()) {}

NameEditorOrPickerController::~NameEditorOrPickerController() {
  if (namesTableView_) {
    namesTableView_->setDataSource(nullptr);
    namesTableView_->setDelegate(nullptr);
  }
  if (nameField_) nameField_->setDelegate(nullptr);
}

bool NameEditorOrPickerController::textFieldShouldBecomeFirstResponder(ui::TextField&) { return true; }

std::string NameEditorOrPickerController::textForMatchingRow(int row) const {
  return row >= 0 && static_cast<size_t>(row) < matchingItems_.size() ? matchingItems_[static_cast<size_t>(row)] : "";
}

void NameEditorOrPickerController::loadView() {
  ui::ViewController::loadView();
  auto root = view();
  ui::Rect bounds = root->bounds();
  nameField_ = std::make_shared<ui::TextField>(
      ui::Rect{kFieldMargin, kFieldMargin, bounds.width() - 2 * kFieldMargin, kFieldHeight});
  nameField_->setBorderStyle(ui::TextBorderStyle::RoundedRect);
  nameField_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
  root->addSubview(nameField_);
  namesTableView_ = std::make_shared<ui::TableView>(
      ui::Rect{0, kFieldAreaHeight, bounds.width(), bounds.height() - kFieldAreaHeight}, ui::TableViewStyle::Plain);
  namesTableView_->setAutoresizingMask(ui::Autoresizing::FlexibleSize);
  root->addSubview(namesTableView_);
}

void NameEditorOrPickerController::viewDidLoad() {
  ui::ViewController::viewDidLoad();
  bool pad = ui::Device::currentDevice().userInterfaceIdiom() == ui::UserInterfaceIdiom::Pad;
  view()->setBackgroundColor(pad ? ui::Color::fromRGB255(208, 210, 216) : ui::Color::groupTableViewBackground());
  auto self = sharedSelf<NameEditorOrPickerController>(this);
  navigationItem()->setLeftBarButtonItem(ui::BarButtonItem::withSystemItem(
      ui::BarButtonSystemItem::Cancel, barAction(self, &NameEditorOrPickerController::cancelClicked)));
  navigationItem()->setRightBarButtonItem(ui::BarButtonItem::withSystemItem(
      useDone_ ? ui::BarButtonSystemItem::Done : ui::BarButtonSystemItem::Save,
      barAction(self, &NameEditorOrPickerController::saveClicked)));
  nameField_->setAutocapitalizationType(ui::TextAutocapitalizationType::Words);
  nameField_->setReturnKeyType(ui::ReturnKeyType::Done);
  nameField_->setClearButtonMode(ui::TextFieldViewMode::WhileEditing);
  nameField_->setDelegate(this);
  namesTableView_->setDataSource(this);
  namesTableView_->setDelegate(this);
}

void NameEditorOrPickerController::viewWillAppear(bool animated) {
  ui::ViewController::viewWillAppear(animated);
  if (ui::Device::currentDevice().userInterfaceIdiom() != ui::UserInterfaceIdiom::Phone) return;
  // Only while on screen: another editor's keyboard must not move this table.
  std::weak_ptr<NameEditorOrPickerController> weak = sharedSelf<NameEditorOrPickerController>(this);
  keyboardShows_ = foundation::ScopedObserver(ui::KeyboardWillShowNotification, nullptr, [weak](const foundation::Notification& n) {
    if (auto self = weak.lock()) self->keyboardWillShow(n);
  });
  keyboardHides_ = foundation::ScopedObserver(ui::KeyboardWillHideNotification, nullptr, [weak](const foundation::Notification& n) {
    if (auto self = weak.lock()) self->keyboardWillHide(n);
  });
  // The keyboard may already be up (a field of the presenting screen): its height counts now.
  if (ui::Keyboard::isVisible()) {
    ui::EdgeInsets insets = namesTableView_->contentInset();
    insets.bottom = ui::Keyboard::frame().height();
    namesTableView_->setContentInset(insets);
    namesTableView_->setScrollIndicatorInsets(insets);
  }
}

void NameEditorOrPickerController::viewDidAppear(bool animated) {
  ui::ViewController::viewDidAppear(animated);
  if (textFieldShouldBecomeFirstResponder(*nameField_)) nameField_->becomeFirstResponder();
}

void NameEditorOrPickerController::viewWillDisappear(bool animated) {
  ui::ViewController::viewWillDisappear(animated);
  keyboardShows_.reset();
  keyboardHides_.reset();
}

void NameEditorOrPickerController::keyboardWillShow(const foundation::Notification& n) {
  double height = ui::Keyboard::endFrame(n).height();
  auto table = namesTableView_;
  ui::View::animateWithDuration(ui::Keyboard::animationDuration(n), [table, height] {
    ui::EdgeInsets insets = table->contentInset();
    insets.bottom = height;
    table->setContentInset(insets);
    ui::EdgeInsets indicators = table->scrollIndicatorInsets();
    indicators.bottom = height;
    table->setScrollIndicatorInsets(indicators);
  });
}

void NameEditorOrPickerController::keyboardWillHide(const foundation::Notification& n) {
  auto table = namesTableView_;
  ui::View::animateWithDuration(ui::Keyboard::animationDuration(n), [table] {
    ui::EdgeInsets insets = table->contentInset();
    insets.bottom = 0;
    table->setContentInset(insets);
    ui::EdgeInsets indicators = table->scrollIndicatorInsets();
    indicators.bottom = 0;
    table->setScrollIndicatorInsets(indicators);
  });
}

std::shared_ptr<ui::TableViewCell> NameEditorOrPickerController::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                                       const ui::IndexPath& indexPath) {
  auto cell = tableView.dequeueReusableCellWithIdentifier(kCellIdentifier);
  if (!cell) {
    auto wrapping = std::make_shared<BNTableViewCell>(ui::TableViewCellStyle::Default, kCellIdentifier);
    // A long name or value wraps onto further lines rather than being cut.
    wrapping->setWrapsTexts(true);
    cell = wrapping;
  }
  cell->setAccessoryType(ui::TableViewCellAccessoryType::None);
  cell->textLabel()->setText(textForMatchingRow(indexPath.row));
  cell->setNeedsLayout();
  return cell;
}

double NameEditorOrPickerController::heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) {
  if (!measuringCell_) {
    measuringCell_ = std::make_shared<BNTableViewCell>(ui::TableViewCellStyle::Default, kCellIdentifier);
    measuringCell_->setWrapsTexts(true);
  }
  measuringCell_->setAccessoryType(ui::TableViewCellAccessoryType::Checkmark);
  measuringCell_->textLabel()->setText(textForMatchingRow(indexPath.row));
  return measuringCell_->heightForWidth(tableView.bounds().width());
}
