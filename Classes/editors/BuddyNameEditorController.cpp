#include "editors/BuddyNameEditorController.h"

#include "Platform/foundation/Bundle.h"
#include "Platform/ui/Bars.h"
#include "Platform/ui/Control.h"
#include "shell/ControllerActions.h"

namespace {

constexpr const char* kTable = "BuddyEditor";
constexpr double kFieldMargin = 20;
constexpr double kFieldHeight = 31;
constexpr double kFieldSpacing = 13;

}  // namespace

BuddyNameEditorController::BuddyNameEditorController(std::string nibName) : ui::ViewController(std::move(nibName)) {
  setPreferredContentSize(ui::Size{320, 220});
}

BuddyNameEditorController::~BuddyNameEditorController() = default;

void BuddyNameEditorController::loadView() {
  ui::ViewController::loadView();
  auto root = view();
  root->setBackgroundColor(ui::Color::groupTableViewBackground());
  double width = root->bounds().size.width - 2 * kFieldMargin;
  auto makeField = [&](double y, const char* placeholder) {
    auto field = std::make_shared<ui::TextField>(ui::Rect{kFieldMargin, y, width, kFieldHeight});
    field->setPlaceholder(foundation::localized(placeholder, kTable));
    field->setBorderStyle(ui::TextBorderStyle::RoundedRect);
    field->setAutocapitalizationType(ui::TextAutocapitalizationType::Words);
    field->setAutocorrectionType(ui::TextAutocorrectionType::No);
    field->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
    root->addSubview(field);
    return field;
  };
  firstNameField_ = makeField(kFieldMargin, "First");
  lastNameField_ = makeField(kFieldMargin + kFieldHeight + kFieldSpacing, "Last");
}

void BuddyNameEditorController::viewDidLoad() {
  ui::ViewController::viewDidLoad();
  auto self = sharedSelf<BuddyNameEditorController>(this);
  navigationItem()->setLeftBarButtonItem(
      ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::Cancel, barAction(self, &BuddyNameEditorController::cancelClicked)));
  navigationItem()->setRightBarButtonItem(
      ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::Save, barAction(self, &BuddyNameEditorController::saveClicked)));

  firstNameField_->setText(firstName_.value_or(""));
  lastNameField_->setText(lastName_.value_or(""));
  auto edited = controlAction(self, &BuddyNameEditorController::updateSaveButton);
  firstNameField_->addTarget(edited, ui::ControlEvent::EditingChanged);
  lastNameField_->addTarget(edited, ui::ControlEvent::EditingChanged);
}

void BuddyNameEditorController::viewWillAppear(bool animated) {
  ui::ViewController::viewWillAppear(animated);
  setTitle(foundation::localized("Edit Name", kTable));
  firstNameField_->becomeFirstResponder();
  updateSaveButton();
}

void BuddyNameEditorController::updateSaveButton() {
  if (auto save = saveButton()) save->setEnabled(!firstNameField_->text().empty() || !lastNameField_->text().empty());
}

void BuddyNameEditorController::saveClicked() {
  const std::string& first = firstNameField()->text();
  const std::string& last = lastNameField()->text();
  updatedFirstName_ = first.empty() ? std::nullopt : std::optional<std::string>(first);
  updatedLastName_ = last.empty() ? std::nullopt : std::optional<std::string>(last);
  action_.send(*this);
}

void BuddyNameEditorController::cancelClicked() { cancelAction_.send(*this); }
