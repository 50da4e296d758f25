#include "equipment/EquipmentItemViewer.h"

#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Locale.h"
#include "Platform/foundation/NumberScanner.h"
#include "Platform/foundation/StringFormat.h"
#include "Platform/foundation/UserDefaults.h"
#include "database/DivesData.h"
#include "editors/BuddyBirthdateEditorController.h"
#include "editors/DiveDetailsCommentsController.h"
#include "editors/EditorUnits.h"
#include "editors/NameEditorController.h"
#include "editors/PriceEditorController.h"
#include "editors/ServiceDateEditorController.h"
#include "editors/WeightEditorController.h"
#include "equipment/EquipmentDetailsEditorController.h"
#include "equipment/EquipmentFailureAlert.h"
#include "equipment/EquipmentNameCell.h"
#include "shell/BentharApplicationServices.h"
#include "shell/BentharDateFormatter.h"
#include "shell/BentharNumberFormatter.h"
#include "shell/ControllerActions.h"
#include "shell/InfoTableViewCell.h"
#include "shell/InfoTableViewDoubleCell.h"

namespace {

const char* const kTable = "Equipment";
constexpr double kTitleWidth = 120;
const char* const kSubscriptTwo = "\u2082";

std::string dateText(const std::optional<foundation::Date>& date) {
  return date ? BentharDateFormatter::gmtDateStringFormatter().stringFromDate(*date) : "";
}

bool hasText(const std::optional<std::string>& text) {
  return text && text->find_first_not_of(" \t\r\n") != std::string::npos;
}

std::string oxygenText(const char* key) { return foundation::formatWithObjects(foundation::localized(key, kTable), {kSubscriptTwo}); }

}  // namespace

EquipmentItemViewer::EquipmentItemViewer(ui::TableViewStyle style)
    : RecordViewerController<EquipmentItem>(
          style, Look{foundation::localized("Details", kTable), foundation::localized("Delete Equipment Item", kTable),
                      foundation::localized("Equipment Photo", kTable), EquipmentItemChangedNotification, kPhotoSection}) {
  followsLocale_ = true;
}

EquipmentItemViewer::~EquipmentItemViewer() {
  if (activeSwitch_) activeSwitch_->removeTarget(nullptr);
}

std::string EquipmentItemViewer::titleForValueRow(int row) {
  switch (row) {
    case kOxygenServiceRow: return oxygenText("next O%1$@ service");
    case kSerialNumberRow: return foundation::localized("serial number", kTable);
    case kPurchasePriceRow: return foundation::localized("purchase price", kTable);
    case kWarrantyRow: return foundation::localized("warranty", kTable);
    case kDiveShopRow: return foundation::localized("Dive Shop", kTable);
    case kPurchaseDateRow: return foundation::localized("purchase date", kTable);
    case kShippingWeightRow: return foundation::localized("shipping weight", kTable);
    case kCommentsRow: return foundation::localized("comments");
    default: return "";
  }
}

std::string EquipmentItemViewer::weightText(const std::optional<double>& kilograms) {
  if (!kilograms) return "";
  if (foundation::UserDefaults::standard().boolForKey("MetricSystem?"))
    return foundation::formatWithObjects("%@ %@", {BentharNumberFormatter::oneDecimalFormatter().stringFromNumber(*kilograms),
                                                   foundation::localized("kg")});
  return foundation::formatWithObjects("%@ %@", {BentharNumberFormatter::zeroDecimalFormatter().stringFromNumber(*kilograms * editorunits::kPoundsPerKilogram),
                                                 foundation::localized("lbs")});
}

std::string EquipmentItemViewer::contentsForValueRow(const EquipmentItem& item, int row) {
  switch (row) {
    case kOxygenServiceRow: return dateText(item.oxygenServiceDate());
    case kSerialNumberRow: return item.serialNumber().value_or("");
    case kPurchasePriceRow:
      return item.purchasePrice() ? BentharNumberFormatter::currencyFormatter().stringFromNumber(*item.purchasePrice()) : "";
    case kWarrantyRow: return item.warranty().value_or("");
    case kDiveShopRow: return item.purchasePlace().value_or("");
    case kPurchaseDateRow: return dateText(item.purchaseDate());
    case kShippingWeightRow: return weightText(item.weight());
    case kCommentsRow: return item.comments().value_or("");
    default: return "";
  }
}

bool EquipmentItemViewer::valueRowHasValue(const EquipmentItem& item, int row) {
  switch (row) {
    case kServiceDatesRow: return item.lastServiceDate() || item.nextServiceDate();
    case kOxygenServiceRow: return item.oxygenServiceDate().has_value();
    case kPurchasePriceRow: return item.purchasePrice().has_value();
    case kPurchaseDateRow: return item.purchaseDate().has_value();
    case kShippingWeightRow: return item.weight().has_value();
    case kSerialNumberRow: return hasText(item.serialNumber());
    case kWarrantyRow: return hasText(item.warranty());
    case kDiveShopRow: return hasText(item.purchasePlace());
    case kCommentsRow: return hasText(item.comments());
    default: return false;
  }
}

std::optional<double> EquipmentItemViewer::priceFromText(const std::string& text) {
  return foundation::NumberScanner().decimalFromWholeText(text);
}

bool EquipmentItemViewer::storeRecord() {
  // The record stays dirty when this fails, so the next save writes it again.
  return DivesData::sharedLogbook().updateEquipmentItem(equipmentItem_);
}

std::shared_ptr<ui::AlertView> EquipmentItemViewer::showStoreFailure() { return showEquipmentStoreFailure(); }

void EquipmentItemViewer::recordStored() {
  if (pendingNextServiceDateChanged_)
    if (auto* app = BentharApplicationServices::shared()) app->updateApplicationAndTabBarBadge();
  pendingNextServiceDateChanged_ = false;
  savedNextServiceDate_ = equipmentItem_->nextServiceDate();
}

void EquipmentItemViewer::loadPhoto() { DivesData::sharedLogbook().loadImageDataForEquipmentItem(*equipmentItem_); }

void EquipmentItemViewer::deleteRecord() {
  std::optional<DivesData::DiveNumbers> inUse;
  const bool hadNextService = equipmentItem_->nextServiceDate().has_value() || pendingNextServiceDateChanged_;
  if (DivesData::sharedLogbook().removeEquipmentItem(equipmentItem_, &inUse)) {
    if (hadNextService)
      if (auto* app = BentharApplicationServices::shared()) app->updateApplicationAndTabBarBadge();
    return;
  }
  keepAlert(showEquipmentInUse(inUse));
}

// --- Table ---

int EquipmentItemViewer::numberOfRowsInSection(ui::TableView&, int section) {
  switch (section) {
    case kValuesSection: return kValueRowCount;
    case kPhotoSection: return equipmentItem_ ? photoRowCount() : 0;
    default: return 1;
  }
}

std::shared_ptr<EquipmentNameCell> EquipmentItemViewer::titleCell(const EquipmentItem& item) {
  auto cell = std::make_shared<EquipmentNameCell>("EquipmentItemViewerTitleCell");
  cell->setNameAndManufacturer(item.name().value_or(""), item.manufacturer().value_or(""));
  cell->setEditingAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
  return cell;
}

double EquipmentItemViewer::heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  if (path.section == kTitleSection) {
    const EquipmentItem empty;
    auto cell = titleCell(equipmentItem_ ? *equipmentItem_ : empty);
    // Measured as the table will show it: while the table edits, the room for the editing
    // controls and the disclosure indicator narrow the texts.
    cell->setEditing(table.isEditing(), false);
    return cell->heightForWidth(table.bounds().width());
  }
  if (path.section == kPhotoSection) return 120;
  if (path.section == kValuesSection && path.row == kServiceDatesRow) return 66;
  // A long shop or comment that the editing controls narrow grows its row rather than lose its end.
  if (path.section == kValuesSection) {
    const EquipmentItem empty;
    return InfoTableViewCell::rowHeightInTable(*valueCell(equipmentItem_ ? *equipmentItem_ : empty, path.row), table);
  }
  return 44;
}

std::shared_ptr<InfoTableViewCell> EquipmentItemViewer::valueCell(const EquipmentItem& item, int row) const {
  auto cell = std::make_shared<InfoTableViewCell>(ui::TableViewCellStyle::Default, "EquipmentItemViewerCell");
  cell->setTitleWidth(kTitleWidth);
  cell->setTitle(titleForValueRow(row));
  cell->setContents(contentsForValueRow(item, row));
  const bool opens = row == kWarrantyRow || row == kCommentsRow;
  cell->setAccessoryType(opens ? ui::TableViewCellAccessoryType::DisclosureIndicator : ui::TableViewCellAccessoryType::None);
  cell->setEditingAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
  cell->setSelectionStyle(opens || isEditing() ? ui::TableViewCellSelectionStyle::Blue : ui::TableViewCellSelectionStyle::None);
  return cell;
}

std::shared_ptr<ui::TableViewCell> EquipmentItemViewer::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  const bool editing = isEditing();
  const auto blue = ui::TableViewCellSelectionStyle::Blue;
  const auto none = ui::TableViewCellSelectionStyle::None;
  const EquipmentItem empty;
  const EquipmentItem& item = equipmentItem_ ? *equipmentItem_ : empty;
  if (path.section == kTitleSection) {
    auto cell = titleCell(item);
    cell->setSelectionStyle(editing ? blue : none);
    return cell;
  }
  if (path.section == kValuesSection && path.row == kServiceDatesRow) {
    auto cell = std::make_shared<InfoTableViewDoubleCell>(ui::TableViewCellStyle::Default, "EquipmentItemServiceDateCell");
    cell->setTitleWidth(kTitleWidth);
    cell->setTitle1(foundation::localized("last service", kTable));
    cell->setContents1(dateText(item.lastServiceDate()));
    cell->setTitle2(foundation::localized("next service", kTable));
    cell->setContents2(dateText(item.nextServiceDate()));
    cell->setEditingAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
    cell->setSelectionStyle(editing ? blue : none);
    return cell;
  }
  if (path.section == kValuesSection) return valueCell(item, path.row);
  if (path.section == kPhotoSection) return photoCell(table, "EquipmentItemViewerImageCell");
  auto cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Subtitle, "EquipmentItemViewerSwitchCell");
  cell->textLabel()->setText(foundation::localized("Active", kTable));
  cell->detailTextLabel()->setText(foundation::localized("Still in use", kTable));
  cell->setSelectionStyle(none);
  auto shown = std::make_shared<ui::Switch>();
  shown->setOn(!item.inactive());
  shown->setEnabled(false);
  if (activeSwitch_) activeSwitch_->removeTarget(nullptr);
  activeSwitch_ = std::make_shared<ui::Switch>();
  activeSwitch_->setOn(!item.inactive());
  activeSwitch_->setAccessibilityLabel(foundation::localized("Active", kTable));
  activeSwitch_->addTarget(controlAction(sharedSelf<EquipmentItemViewer>(this), &EquipmentItemViewer::updateInactive),
                           ui::ControlEvent::ValueChanged);
  cell->setAccessoryView(shown);
  cell->setEditingAccessoryView(activeSwitch_);
  (void)table;
  return cell;
}

ui::TableViewCellEditingStyle EquipmentItemViewer::editingStyleForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) {
  if (!equipmentItem_ || path.section == kTitleSection || path.section == kActiveSection) return ui::TableViewCellEditingStyle::None;
  if (path.section == kPhotoSection) return photoEditingStyle();
  return valueRowHasValue(*equipmentItem_, path.row) ? ui::TableViewCellEditingStyle::Delete : ui::TableViewCellEditingStyle::Insert;
}

void EquipmentItemViewer::commitEditingStyle(ui::TableView&, ui::TableViewCellEditingStyle style, const ui::IndexPath& path) {
  if (!equipmentItem_) return;
  if (style == ui::TableViewCellEditingStyle::Insert) {
    openEditorForRow(path);
    return;
  }
  EquipmentItem& item = *equipmentItem_;
  if (path.section == kPhotoSection) {
    clearPhoto();
  } else {
    switch (path.row) {
      case kServiceDatesRow:
        item.setLastServiceDate(std::nullopt);
        item.setNextServiceDate(std::nullopt);
        pendingNextServiceDateChanged_ = true;
        break;
      case kOxygenServiceRow: item.setOxygenServiceDate(std::nullopt); break;
      case kPurchasePriceRow: item.setPurchasePrice(std::nullopt); break;
      case kPurchaseDateRow: item.setPurchaseDate(std::nullopt); break;
      case kShippingWeightRow: item.setWeight(std::nullopt); break;
      case kSerialNumberRow: item.setSerialNumber(std::string()); break;
      case kWarrantyRow: item.setWarranty(std::string()); break;
      case kDiveShopRow: item.setPurchasePlace(std::string()); break;
      case kCommentsRow: item.setComments(std::string()); break;
      default: break;
    }
  }
  reloadTable();
}

void EquipmentItemViewer::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  table.deselectRowAtIndexPath(path, true);
  if (!equipmentItem_) return;
  if (isEditing()) {
    openEditorForRow(path);
    return;
  }
  auto self = sharedSelf<EquipmentItemViewer>(this);
  auto* nav = navigationController();
  if (!nav) return;
  if (path.section == kValuesSection && (path.row == kWarrantyRow || path.row == kCommentsRow)) {
    auto viewer = std::make_shared<DiveDetailsCommentsController>();
    const bool warranty = path.row == kWarrantyRow;
    viewer->setComments((warranty ? equipmentItem_->warranty() : equipmentItem_->comments()).value_or(""));
    if (warranty) viewer->setViewingTitle(foundation::localized("Warranty Details", kTable));
    viewer->setTarget(self, warranty ? &EquipmentItemViewer::updateWarranty : &EquipmentItemViewer::updateEquipmentComments,
                      &EquipmentItemViewer::updateWarranty);
    // In viewing mode Done saves and stays; Cancel there restores the text and sends nothing.
    viewer->setCancelAction({});
    nav->pushViewController(viewer, true);
    return;
  }
  if (path.section == kPhotoSection) photoRowTapped();
}

void EquipmentItemViewer::openEditorForRow(const ui::IndexPath& path) {
  auto self = sharedSelf<EquipmentItemViewer>(this);
  EquipmentItem& item = *equipmentItem_;
  if (path.section == kTitleSection) {
    auto editor = std::make_shared<EquipmentDetailsEditorController>("EquipmentDetailsEditor");
    editor->setName(item.name());
    editor->setManufacturer(item.manufacturer());
    editor->setTitle(foundation::localized("Edit Item"));
    editor->setPlaceholder(foundation::localized("Type a new name for the equipment item"));
    editor->setPlaceholderManufacturer(foundation::localized("Type a new manufacturer's name"));
    editor->setAction(NameEditorController::Action::bind(self, &EquipmentItemViewer::updateNameManufacturer));
    editor->setCancelAction(NameEditorController::Action(std::weak_ptr<EquipmentItemViewer>(self), [w = std::weak_ptr<EquipmentItemViewer>(self)](NameEditorController&) {
      if (auto v = w.lock()) v->commonCancelAction();
    }));
    presentEditor(editor);
    return;
  }
  if (path.section == kPhotoSection) {
    choosePhotoSource();
    return;
  }
  if (path.section != kValuesSection) return;
  auto cancelFor = [&self]<class E>(E*) {
    std::weak_ptr<EquipmentItemViewer> w = self;
    return ui::TargetAction<E&>(w, [w](E&) {
      if (auto v = w.lock()) v->commonCancelAction();
    });
  };
  auto nameEditor = [&](std::shared_ptr<NameEditorController> editor, const std::optional<std::string>& text, bool filled,
                        const char* editTitle, const char* editPlaceholder, const char* newTitle, const char* newPlaceholder,
                        void (EquipmentItemViewer::*action)(NameEditorController&)) {
    editor->setAllowEmptyName(true);
    editor->setName(text);
    editor->setTitle(foundation::localized(filled ? editTitle : newTitle, kTable));
    editor->setPlaceholder(foundation::localized(filled ? editPlaceholder : newPlaceholder, kTable));
    editor->setAction(NameEditorController::Action::bind(self, action));
    editor->setCancelAction(cancelFor(static_cast<NameEditorController*>(nullptr)));
    return editor;
  };
  switch (path.row) {
    case kServiceDatesRow: {
      auto editor = std::make_shared<ServiceDateEditorController>();
      editor->setTitle(foundation::localized("Service Dates", kTable));
      editor->setFirstDate(item.lastServiceDate());
      editor->setSecondDate(item.nextServiceDate());
      editor->setAction(BNDatesEditorController::Action::bind(self, &EquipmentItemViewer::updateServiceDates));
      editor->setCancelAction(cancelFor(static_cast<BNDatesEditorController*>(nullptr)));
      presentEditor(editor);
      return;
    }
    case kOxygenServiceRow:
    case kPurchaseDateRow: {
      const bool oxygen = path.row == kOxygenServiceRow;
      auto editor = std::make_shared<BuddyBirthdateEditorController>("BuddyBirthdateEditor");
      editor->setBirthdate(oxygen ? item.oxygenServiceDate() : item.purchaseDate());
      editor->setTitle(oxygen ? oxygenText("O%1$@ Service Date") : foundation::localized("Edit Purchase Date", kTable));
      editor->setAction(BuddyBirthdateEditorController::Action::bind(
          self, oxygen ? &EquipmentItemViewer::updateOxygenServiceDate : &EquipmentItemViewer::updatePurchaseDate));
      editor->setCancelAction(cancelFor(static_cast<BuddyBirthdateEditorController*>(nullptr)));
      presentEditor(editor);
      return;
    }
    case kSerialNumberRow: {
      auto editor = nameEditor(std::make_shared<NameEditorController>("NameEditor"), item.serialNumber(), hasText(item.serialNumber()),
                               "Edit Serial Number", "Edit the serial number", "New Serial Number", "Type a new serial number",
                               &EquipmentItemViewer::updateSerialNumber);
      editor->setAutocorrectionType(ui::TextAutocorrectionType::No);
      editor->setAutocapitalizationType(ui::TextAutocapitalizationType::AllCharacters);
      editor->setKeyboardType(ui::KeyboardType::NumbersAndPunctuation);
      presentEditor(editor);
      return;
    }
    case kDiveShopRow: {
      auto editor = nameEditor(std::make_shared<NameEditorController>("NameEditor"), item.purchasePlace(), hasText(item.purchasePlace()),
                               "Edit Dive Shop", "Edit the place of purchase", "New Dive Shop", "Type a new place of purchase",
                               &EquipmentItemViewer::updatePurchasePlace);
      editor->setAutocapitalizationType(ui::TextAutocapitalizationType::Words);
      presentEditor(editor);
      return;
    }
    case kPurchasePriceRow: {
      std::optional<std::string> text;
      if (item.purchasePrice()) text = BentharNumberFormatter::decimalStyleFormatter().stringFromNumber(*item.purchasePrice());
      auto editor = nameEditor(std::make_shared<PriceEditorController>("NameEditor"), text, item.purchasePrice().has_value(),
                               "Edit Purchase Price", "Edit the purchase price", "New Purchase Price", "Type a new purchase price",
                               &EquipmentItemViewer::updatePurchasePrice);
      editor->setAutocorrectionType(ui::TextAutocorrectionType::No);
      editor->setAutocapitalizationType(ui::TextAutocapitalizationType::None);
      editor->setKeyboardType(ui::KeyboardType::NumbersAndPunctuation);
      presentEditor(editor);
      return;
    }
    case kWarrantyRow:
    case kCommentsRow: {
      const bool warranty = path.row == kWarrantyRow;
      auto editor = std::make_shared<DiveDetailsCommentsController>();
      editor->setComments((warranty ? item.warranty() : item.comments()).value_or(""));
      if (warranty) editor->setEditingTitle(foundation::localized("Edit Warranty", kTable));
      editor->setEditing(true);
      editor->setAction(DiveDetailsCommentsController::Action::bind(
          self, warranty ? &EquipmentItemViewer::updateWarranty : &EquipmentItemViewer::updateEquipmentComments));
      editor->setCancelAction(cancelFor(static_cast<DiveDetailsCommentsController*>(nullptr)));
      presentEditor(editor);
      return;
    }
    case kShippingWeightRow: {
      auto editor = std::make_shared<WeightEditorController>("PickerView");
      editor->setWeight(item.weight());
      editor->setTitle(foundation::localized("Shipping Weight", kTable));
      editor->setAction(WeightEditorController::Action::bind(self, &EquipmentItemViewer::updateShippingWeight));
      editor->setCancelAction(cancelFor(static_cast<WeightEditorController*>(nullptr)));
      presentEditor(editor);
      return;
    }
    default: return;
  }
}

// --- Editor results ---

void EquipmentItemViewer::updateNameManufacturer(NameEditorController& editor) {
  equipmentItem_->setName(editor.updatedName());
  if (auto* details = dynamic_cast<EquipmentDetailsEditorController*>(&editor)) equipmentItem_->setManufacturer(details->updatedManufacturer());
  afterResult();
}

void EquipmentItemViewer::updateServiceDates(BNDatesEditorController& editor) {
  equipmentItem_->setLastServiceDate(editor.updatedFirstDate());
  equipmentItem_->setNextServiceDate(editor.updatedSecondDate());
  // Against the date as written, so a date changed and set back again before the save asks
  // for no recount.
  pendingNextServiceDateChanged_ = savedNextServiceDate_ != equipmentItem_->nextServiceDate();
  afterResult();
}

void EquipmentItemViewer::updateOxygenServiceDate(BuddyBirthdateEditorController& editor) {
  equipmentItem_->setOxygenServiceDate(editor.updatedBirthdate());
  afterResult();
}

void EquipmentItemViewer::updatePurchaseDate(BuddyBirthdateEditorController& editor) {
  equipmentItem_->setPurchaseDate(editor.updatedBirthdate());
  afterResult();
}

void EquipmentItemViewer::updateSerialNumber(NameEditorController& editor) {
  equipmentItem_->setSerialNumber(editor.updatedName());
  afterResult();
}

void EquipmentItemViewer::updatePurchasePlace(NameEditorController& editor) {
  equipmentItem_->setPurchasePlace(editor.updatedName());
  afterResult();
}

void EquipmentItemViewer::updatePurchasePrice(NameEditorController& editor) {
  const std::string text = editor.updatedName().value_or("");
  if (text.empty()) {
    equipmentItem_->setPurchasePrice(std::nullopt);
  } else if (auto price = priceFromText(text)) {
    equipmentItem_->setPurchasePrice(price);
  }
  // A text that reads as no number keeps the stored price.
  afterResult();
}

void EquipmentItemViewer::updateWarranty(DiveDetailsCommentsController& editor) {
  equipmentItem_->setWarranty(editor.comments());
  reloadTable();
  if (isEditing()) commonCancelAction();
}

void EquipmentItemViewer::updateEquipmentComments(DiveDetailsCommentsController& editor) {
  equipmentItem_->setComments(editor.comments());
  reloadTable();
  if (isEditing()) commonCancelAction();
}

void EquipmentItemViewer::updateShippingWeight(WeightEditorController& editor) {
  equipmentItem_->setWeight(editor.updatedWeight());
  afterResult();
}

void EquipmentItemViewer::updateInactive() {
  if (!activeSwitch_ || !equipmentItem_) return;
  equipmentItem_->setInactive(!activeSwitch_->isOn());
}

// --- Outside changes ---

bool EquipmentItemViewer::isViewedRecord(const foundation::Notification& n) const {
  auto item = n.objectAs<EquipmentItem>();
  return item && item->primaryKey() == equipmentItem_->primaryKey();
}

void EquipmentItemViewer::takeChangedRecord(const foundation::Notification& n) { setEquipmentItem(n.objectAs<EquipmentItem>()); }

void EquipmentItemViewer::localeChanged() {
  if (!isViewLoaded() || !equipmentItem_) return;
  for (const auto& path : tableView()->indexPathsForVisibleRows()) {
    if (path.section != kValuesSection) continue;
    auto cell = tableView()->cellForRowAtIndexPath(path);
    if (path.row == kServiceDatesRow) {
      if (auto* dates = dynamic_cast<InfoTableViewDoubleCell*>(cell.get())) {
        dates->setContents1(dateText(equipmentItem_->lastServiceDate()));
        dates->setContents2(dateText(equipmentItem_->nextServiceDate()));
      }
      continue;
    }
    if (path.row != kOxygenServiceRow && path.row != kPurchasePriceRow && path.row != kPurchaseDateRow && path.row != kShippingWeightRow)
      continue;
    if (auto* info = dynamic_cast<InfoTableViewCell*>(cell.get())) info->setContents(contentsForValueRow(*equipmentItem_, path.row));
  }
}
