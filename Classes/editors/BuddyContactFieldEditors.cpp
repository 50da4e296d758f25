#include "editors/BuddyContactFieldEditors.h"

#include "Platform/foundation/Bundle.h"
#include "Platform/ui/Bars.h"
#include "shell/ControllerActions.h"

namespace {

constexpr const char* kTable = "BuddyEditor";
constexpr double kFieldMargin = 20;
constexpr double kFieldHeight = 31;
constexpr double kFieldSpacing = 8;

}  // namespace

ContactFieldsEditorController::ContactFieldsEditorController(std::string nibName, size_t fieldCount)
    : ui::ViewController(std::move(nibName)), starting_(fieldCount), results_(fieldCount) {
  setPreferredContentSize(ui::Size{320, fieldCount > 1 ? 460.0 : 220.0});
}

ContactFieldsEditorController::~ContactFieldsEditorController() = default;

void ContactFieldsEditorController::setStarting(size_t i, std::optional<std::string> text) {
  starting_.at(i) = std::move(text);
  if (isViewLoaded()) fields_.at(i)->setText(starting_.at(i).value_or(""));
}

void ContactFieldsEditorController::loadView() {
  ui::ViewController::loadView();
  auto root = view();
  root->setBackgroundColor(ui::Color::groupTableViewBackground());
  double width = root->bounds().width() - 2 * kFieldMargin;
  for (size_t i = 0; i < starting_.size(); ++i) {
    auto field = std::make_shared<ui::TextField>(
        ui::Rect{kFieldMargin, kFieldMargin + i * (kFieldHeight + kFieldSpacing), width, kFieldHeight});
    field->setBorderStyle(ui::TextBorderStyle::RoundedRect);
    field->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
    field->setClearButtonMode(ui::TextFieldViewMode::WhileEditing);
    root->addSubview(field);
    fields_.push_back(field);
  }
}

void ContactFieldsEditorController::viewDidLoad() {
  ui::ViewController::viewDidLoad();
  auto self = sharedSelf<ContactFieldsEditorController>(this);
  navigationItem()->setLeftBarButtonItem(ui::BarButtonItem::withSystemItem(
      ui::BarButtonSystemItem::Cancel, barAction(self, &ContactFieldsEditorController::cancelClicked)));
  navigationItem()->setRightBarButtonItem(ui::BarButtonItem::withSystemItem(
      ui::BarButtonSystemItem::Save, barAction(self, &ContactFieldsEditorController::saveClicked)));
  for (size_t i = 0; i < fields_.size(); ++i) {
    configureField(i, *fields_[i]);
    fields_[i]->setText(starting_[i].value_or(""));
  }
}

void ContactFieldsEditorController::viewWillAppear(bool animated) {
  ui::ViewController::viewWillAppear(animated);
  if (!fields_.empty()) fields_.front()->becomeFirstResponder();
}

void ContactFieldsEditorController::saveClicked() {
  view();
  for (size_t i = 0; i < fields_.size(); ++i) {
    const std::string& text = fields_[i]->text();
    results_[i] = text.empty() ? std::nullopt : std::optional<std::string>(text);
  }
  sendAction();
}

void ContactFieldsEditorController::cancelClicked() { sendCancelAction(); }

void BuddyPhoneEditorController::configureField(size_t, ui::TextField& field) {
  field.setKeyboardType(ui::KeyboardType::PhonePad);
  field.setPlaceholder(placeholder_);
}

void BuddyEmailEditorController::configureField(size_t, ui::TextField& field) {
  field.setKeyboardType(ui::KeyboardType::EmailAddress);
  field.setAutocapitalizationType(ui::TextAutocapitalizationType::None);
  field.setAutocorrectionType(ui::TextAutocorrectionType::No);
  field.setPlaceholder(foundation::localized("Email", kTable));
}

void BuddyURLEditorController::configureField(size_t, ui::TextField& field) {
  field.setKeyboardType(ui::KeyboardType::URL);
  field.setAutocapitalizationType(ui::TextAutocapitalizationType::None);
  field.setAutocorrectionType(ui::TextAutocorrectionType::No);
  field.setPlaceholder(foundation::localized("URL", kTable));
}

void BuddyAddressEditorController::configureField(size_t i, ui::TextField& field) {
  static const char* const kPlaceholders[kFieldCount] = {"Street", "Address Line 2", "ZIP", "City", "State", "Country"};
  field.setPlaceholder(foundation::localized(kPlaceholders[i], kTable));
  field.setAutocapitalizationType(ui::TextAutocapitalizationType::Words);
  if (i == Zip) field.setKeyboardType(ui::KeyboardType::NumbersAndPunctuation);
}
