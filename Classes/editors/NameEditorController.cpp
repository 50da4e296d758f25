#include "editors/NameEditorController.h"

#include "Platform/foundation/Bundle.h"
#include "Platform/ui/Bars.h"
#include "shell/ControllerActions.h"

namespace {

constexpr double kFieldInset = 10;
constexpr double kSmallestFontSize = 12;
constexpr double kFieldHeight = 31;

}  // namespace

NameEditorController::NameEditorController(std::string nibName) : ui::ViewController(std::move(nibName)) {
  setPreferredContentSize(ui::Size{320, 220});
}

NameEditorController::~NameEditorController() {
  if (tableView_) tableView_->setDataSource(nullptr);
  if (titleField_) titleField_->setDelegate(nullptr);
}

void NameEditorController::setName(std::optional<std::string> name) {
  name_ = name;
  updatedName_ = std::move(name);
  if (titleField_ && updatedName_ && !updatedName_->empty()) titleField_->setText(*updatedName_);
}

void NameEditorController::setPlaceholder(std::string p) {
  placeholder_ = std::move(p);
  if (titleField_) titleField_->setPlaceholder(placeholder_);
}

void NameEditorController::setAllowEmptyName(bool allow) {
  allowEmptyName_ = allow;
  if (isViewLoaded()) updateSaveButton();
}

void NameEditorController::setAutocorrectionType(ui::TextAutocorrectionType t) {
  autocorrection_ = t;
  if (titleField_) applyFieldSettings();
}

void NameEditorController::setAutocapitalizationType(ui::TextAutocapitalizationType t) {
  autocapitalization_ = t;
  if (titleField_) applyFieldSettings();
}

void NameEditorController::setKeyboardType(ui::KeyboardType t) {
  keyboardType_ = t;
  if (titleField_) applyFieldSettings();
}

void NameEditorController::applyFieldSettings() {
  titleField_->setAutocorrectionType(autocorrection_);
  titleField_->setAutocapitalizationType(autocapitalization_);
  titleField_->setKeyboardType(keyboardType_);
}

void NameEditorController::loadView() {
  ui::ViewController::loadView();
  auto root = view();
  root->setBackgroundColor(ui::Color::groupTableViewBackground());
  tableView_ = std::make_shared<ui::TableView>(root->bounds(), ui::TableViewStyle::Grouped);
  tableView_->setAutoresizingMask(ui::Autoresizing::FlexibleSize);
  tableView_->setAllowsSelection(false);
  tableView_->setDataSource(this);
  root->addSubview(tableView_);
  titleFieldCell_ = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "NameEditorCell");
  titleFieldCell_->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
  auto content = titleFieldCell_->contentView();
  titleField_ = std::make_shared<ui::TextField>(
      ui::Rect{kFieldInset, (44 - kFieldHeight) / 2, content->bounds().width() - 2 * kFieldInset, kFieldHeight});
  titleField_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
  titleField_->setReturnKeyType(ui::ReturnKeyType::Done);
  // A long placeholder or name shrinks to the field's width rather than lose its end.
  titleField_->setAdjustsFontSizeToFitWidth(true);
  titleField_->setMinimumFontSize(kSmallestFontSize);
  content->addSubview(titleField_);
}

void NameEditorController::viewDidLoad() {
  ui::ViewController::viewDidLoad();
  auto self = sharedSelf<NameEditorController>(this);
  navigationItem()->setLeftBarButtonItem(
      ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::Cancel, barAction(self, &NameEditorController::cancelClicked)));
  navigationItem()->setRightBarButtonItem(
      ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::Save, barAction(self, &NameEditorController::saveClicked)));
  titleField_->setDelegate(this);
  titleField_->setClearButtonMode(ui::TextFieldViewMode::Always);
  titleField_->setPlaceholder(placeholder_);
  applyFieldSettings();
  if (updatedName_) titleField_->setText(*updatedName_);
  titleField_->addTarget(controlAction(self, &NameEditorController::updateSaveButton), ui::ControlEvent::EditingChanged);
  updateSaveButton();
  titleField_->becomeFirstResponder();
}

void NameEditorController::viewDidAppear(bool animated) {
  ui::ViewController::viewDidAppear(animated);
  titleField_->setPlaceholder(placeholder_);
  if (updatedName_ && !updatedName_->empty()) titleField_->setText(*updatedName_);
  updateSaveButton();
}

void NameEditorController::updateSaveButton() {
  if (auto save = saveButton()) save->setEnabled(textIsAcceptable(titleField_->text()));
}

bool NameEditorController::textFieldShouldReturn(ui::TextField& field) {
  if (textIsAcceptable(field.text())) saveClicked();
  return false;
}

bool NameEditorController::textFieldShouldEndEditing(ui::TextField& field) {
  if (&field == titleField_.get() && !field.text().empty()) updatedName_ = field.text();
  return true;
}

bool NameEditorController::textFieldShouldClear(ui::TextField&) {
  // The clear sends EditingChanged after it, which disables Save for the empty text.
  return true;
}

std::string NameEditorController::missingNamePrompt() const {
  return foundation::localized("You must enter a name or Cancel.");
}

void NameEditorController::saveClicked() {
  const std::string text = titleField()->text();
  if (!textIsAcceptable(text)) {
    navigationItem()->setPrompt(missingNamePrompt());
    return;
  }
  updatedName_ = text;
  action_.send(*this);
}

void NameEditorController::cancelClicked() { cancelAction_.send(*this); }
