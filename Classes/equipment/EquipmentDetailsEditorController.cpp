#include "equipment/EquipmentDetailsEditorController.h"

#include "Platform/foundation/Bundle.h"
#include "Platform/ui/Application.h"
#include "Platform/ui/Device.h"

namespace {
constexpr double kFieldInset = 10;
constexpr double kFieldHeight = 31;

bool isPad() { return ui::Device::currentDevice().userInterfaceIdiom() == ui::UserInterfaceIdiom::Pad; }
}  // namespace

EquipmentDetailsEditorController::EquipmentDetailsEditorController(std::string nibName)
    : NameEditorController(std::move(nibName)) {}

void EquipmentDetailsEditorController::setManufacturer(std::optional<std::string> manufacturer) {
  updatedManufacturer_ = manufacturer.value_or("");
  if (!updatedManufacturer_.empty() && manufacturerField_) manufacturerField_->setText(updatedManufacturer_);
  if (manufacturer != manufacturer_) manufacturer_ = std::move(manufacturer);
}

void EquipmentDetailsEditorController::loadView() {
  NameEditorController::loadView();
  manufacturerFieldCell_ = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "ManufacturerCell");
  manufacturerFieldCell_->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
  auto content = manufacturerFieldCell_->contentView();
  manufacturerField_ = std::make_shared<ui::TextField>(
      ui::Rect{kFieldInset, (44 - kFieldHeight) / 2, content->bounds().width() - 2 * kFieldInset, kFieldHeight});
  manufacturerField_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
  manufacturerField_->setReturnKeyType(ui::ReturnKeyType::Next);
  content->addSubview(manufacturerField_);
}

void EquipmentDetailsEditorController::viewDidLoad() {
  NameEditorController::viewDidLoad();
  manufacturerField_->setDelegate(this);
  manufacturerField_->setClearButtonMode(ui::TextFieldViewMode::Always);
}

void EquipmentDetailsEditorController::viewDidAppear(bool animated) {
  NameEditorController::viewDidAppear(animated);
  if (!placeholderManufacturer_.empty()) manufacturerField_->setPlaceholder(placeholderManufacturer_);
  if (!updatedManufacturer_.empty()) manufacturerField_->setText(updatedManufacturer_);
  tableView()->setBounces(ui::isLandscape(ui::interfaceOrientation()) && !isPad());
}

void EquipmentDetailsEditorController::didRotateFromInterfaceOrientation(ui::InterfaceOrientation from) {
  NameEditorController::didRotateFromInterfaceOrientation(from);
  tableView()->setBounces(!ui::isLandscape(from) || isPad());
}

bool EquipmentDetailsEditorController::textFieldShouldReturn(ui::TextField& field) {
  if (&field != manufacturerField_.get()) return NameEditorController::textFieldShouldReturn(field);
  manufacturerField_->resignFirstResponder();
  titleField()->becomeFirstResponder();
  return false;
}

bool EquipmentDetailsEditorController::textFieldShouldEndEditing(ui::TextField& field) {
  if (&field == manufacturerField_.get()) updatedManufacturer_ = field.text();
  return NameEditorController::textFieldShouldEndEditing(field);
}

void EquipmentDetailsEditorController::saveClicked() {
  const std::string name = titleField()->text();
  if (name.empty()) {
    navigationItem()->setPrompt(missingNamePrompt());
    return;
  }
  setUpdatedName(name);
  updatedManufacturer_ = manufacturerField_->text();
  action().send(*this);
}

std::string EquipmentDetailsEditorController::missingNamePrompt() const {
  return foundation::localized("You must enter an equipment item name or Cancel.");
}

std::optional<std::string> EquipmentDetailsEditorController::titleForHeaderInSection(ui::TableView&, int section) {
  return foundation::localized(section == 0 ? "Equipment Item" : "Manufacturer", "Equipment");
}

std::shared_ptr<ui::TableViewCell> EquipmentDetailsEditorController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                           const ui::IndexPath& path) {
  if (path.section == 1) return manufacturerFieldCell_;
  return NameEditorController::cellForRowAtIndexPath(table, path);
}
