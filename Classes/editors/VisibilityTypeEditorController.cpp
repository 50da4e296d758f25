#include "editors/VisibilityTypeEditorController.h"

#include "Platform/foundation/Bundle.h"
#include "database/DiveItem.h"

namespace {

constexpr double kMargin = 10;
constexpr double kFieldHeight = 31;

}  // namespace

VisibilityTypeEditorController::VisibilityTypeEditorController(std::string nibName)
    : CodeWheelController(std::move(nibName), kNumberOfCodes) {
  setGivenCode(0);
}

void VisibilityTypeEditorController::setHorizontalVisibility(std::optional<std::string> text) {
  horizontalVisibility_ = text;
  updatedHorizontalVisibility_ = text;
  if (horizontalField_) horizontalField_->setText(text.value_or(""));
}

void VisibilityTypeEditorController::setVerticalVisibility(std::optional<std::string> text) {
  verticalVisibility_ = text;
  updatedVerticalVisibility_ = text;
  if (verticalField_) verticalField_->setText(text.value_or(""));
}

std::string VisibilityTypeEditorController::textForCode(int64_t code) const {
  return DiveItem::stringForVisibilityType(static_cast<int32_t>(code));
}

void VisibilityTypeEditorController::loadView() {
  CodeWheelController::loadView();
  auto makeField = [&](const char* placeholder) {
    auto field = std::make_shared<ui::TextField>(ui::Rect{kMargin, 0, view()->bounds().width() - 2 * kMargin, kFieldHeight});
    field->setPlaceholder(foundation::localized(placeholder, "AdditionalStrings"));
    field->setBorderStyle(ui::TextBorderStyle::RoundedRect);
    field->setClearButtonMode(ui::TextFieldViewMode::WhileEditing);
    field->setReturnKeyType(ui::ReturnKeyType::Done);
    // They keep their distance from the wheel below them as the view's height settles.
    field->setAutoresizingMask(ui::Autoresizing::FlexibleTopMargin);
    view()->addSubview(field);
    return field;
  };
  horizontalField_ = makeField("horizontal visibility");
  verticalField_ = makeField("vertical visibility");
}

void VisibilityTypeEditorController::viewDidLoad() {
  CodeWheelController::viewDidLoad();
  horizontalField_->setText(horizontalVisibility_.value_or(""));
  verticalField_->setText(verticalVisibility_.value_or(""));
}

void VisibilityTypeEditorController::arrangeViews(ui::InterfaceOrientation orientation) {
  CodeWheelController::arrangeViews(orientation);
  // The fields sit between the value cell and the wheel; side by side where two rows do not fit.
  ui::Rect picker = thePickerView()->frame();
  double width = view()->bounds().width();
  double room = picker.y();
  bool sideBySide = room < 3 * kFieldHeight + 4 * kMargin;
  double fieldsTop = picker.y() - (sideBySide ? kFieldHeight + kMargin : 2 * kFieldHeight + 2 * kMargin);
  if (sideBySide) {
    double half = (width - 3 * kMargin) / 2;
    horizontalField_->setFrame(ui::Rect{kMargin, fieldsTop, half, kFieldHeight});
    verticalField_->setFrame(ui::Rect{2 * kMargin + half, fieldsTop, half, kFieldHeight});
  } else {
    horizontalField_->setFrame(ui::Rect{kMargin, fieldsTop, width - 2 * kMargin, kFieldHeight});
    verticalField_->setFrame(ui::Rect{kMargin, fieldsTop + kFieldHeight + kMargin, width - 2 * kMargin, kFieldHeight});
  }
  tableView()->setFrame(ui::Rect{0, 0, width, std::max(0.0, fieldsTop - kMargin / 2)});
}

std::optional<std::string> VisibilityTypeEditorController::fieldResult(const std::string& text,
                                                                       const std::optional<std::string>& given) {
  if (text == given.value_or("")) return given;
  return text;
}

void VisibilityTypeEditorController::saveClicked() {
  updatedHorizontalVisibility_ = fieldResult(horizontalField()->text(), horizontalVisibility_);
  updatedVerticalVisibility_ = fieldResult(verticalField()->text(), verticalVisibility_);
  sendAction();
}
