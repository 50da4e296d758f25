#include "equipment/EquipmentDetailViewController.h"

#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/StringFormat.h"
#include "database/DivesData.h"
#include "editors/BuddyBirthdateEditorController.h"
#include "editors/NameEditorController.h"
#include "editors/PriceEditorController.h"
#include "editors/ServiceDateEditorController.h"
#include "editors/WeightEditorController.h"
#include "equipment/EquipmentFailureAlert.h"
#include "equipment/EquipmentItemViewer.h"
#include "shell/BentharApplicationServices.h"
#include "shell/BentharDateFormatter.h"
#include "shell/BentharNumberFormatter.h"
#include "shell/ControllerActions.h"
#include "shell/DropShadowLabel.h"
#include "shell/PhotoFrameImageView.h"
#include "shell/SettingsNotifications.h"

namespace {

const char* const kTable = "Equipment";
const char* const kSubscriptTwo = "\u2082";

// Where the fields sit in the content view.
constexpr double kMargin = 20;
constexpr double kTitleWidth = 150;
constexpr double kValueX = kMargin + kTitleWidth + 10;
constexpr double kValueWidth = 320;
constexpr double kRowHeight = 40;
constexpr double kFieldHeight = 30;
constexpr double kTextHeight = 100;
constexpr double kMinimumFieldFontSize = 12;

std::string dateText(const std::optional<foundation::Date>& date) {
  return date ? BentharDateFormatter::gmtLongDateStringFormatter().stringFromDate(*date) : "";
}

bool hasText(const std::optional<std::string>& text) {
  return text && text->find_first_not_of(" \t\r\n") != std::string::npos;
}

std::string oxygenText(const char* key) { return foundation::formatWithObjects(foundation::localized(key, kTable), {kSubscriptTwo}); }

std::shared_ptr<ui::Label> titleLabel(ui::View& content, double y, const std::string& text) {
  auto label = std::make_shared<ui::Label>(ui::Rect{kMargin, y, kTitleWidth, kFieldHeight});
  label->setText(text);
  label->setTextAlignment(ui::TextAlignment::Right);
  label->setTextColor(ui::Color::grayColor());
  label->setFont(ui::Font::systemFontOfSize(15));
  content.addSubview(label);
  return label;
}

}  // namespace

EquipmentDetailViewController::EquipmentDetailViewController(std::string nibName) : DetailPaneController(std::move(nibName)) {}

EquipmentDetailViewController::~EquipmentDetailViewController() {
  changedObserver_.reset();
  measurementObserver_.reset();
  for (const auto& field : {editEquipmentItemName_, editManufacturerName_})
    if (field && field->delegate() == this) field->setDelegate(nullptr);
  for (const auto& text : {warranty_, commentsView_})
    if (text && text->delegate() == this) text->setDelegate(nullptr);
  if (inactiveSwitch_) inactiveSwitch_->removeTarget(nullptr);
}

// --- Fields ---

double EquipmentDetailViewController::loadFields(ui::View& content) {
  const double width = content.bounds().width();
  const double right = kMargin + kPhotoBox.width + kMargin;
  const double nameWidth = std::max(100.0, width - right - kMargin);
  photoView()->setFrame(ui::Rect{kMargin, kMargin, kPhotoBox.width, kPhotoBox.height});

  auto pair = [&](double y, double size, bool bold, const char* placeholder, std::shared_ptr<ui::Label>& label,
                  std::shared_ptr<ui::TextField>& field) {
    label = std::make_shared<ui::Label>(ui::Rect{right, y, nameWidth, 36});
    label->setFont(bold ? ui::Font::boldSystemFontOfSize(size) : ui::Font::systemFontOfSize(size));
    label->setNumberOfLines(0);
    label->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
    field = std::make_shared<ui::TextField>(ui::Rect{right, y, nameWidth, 36});
    field->setFont(label->font());
    // The one line of the field shows a long name whole in a smaller font, as the label beside
    // it would take a second line.
    field->setAdjustsFontSizeToFitWidth(true);
    field->setMinimumFontSize(kMinimumFieldFontSize);
    field->setBorderStyle(ui::TextBorderStyle::RoundedRect);
    field->setPlaceholder(foundation::localized(placeholder));
    field->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
    field->setAlpha(0);
    field->setDelegate(this);
    content.addSubview(label);
    content.addSubview(field);
  };
  pair(kMargin + 30, 24, true, "Type a new name for the equipment item", equipmentItemName_, editEquipmentItemName_);
  pair(kMargin + 80, 18, false, "Type a new manufacturer's name", manufacturerName_, editManufacturerName_);

  double y = kMargin + kPhotoBox.height + kMargin;
  auto field = [&](const std::string& title, const char* placeholder) {
    titleLabel(content, y, title);
    auto label = std::make_shared<DropShadowLabel>(ui::Rect{kValueX, y, kValueWidth, kFieldHeight});
    label->setPlaceholder(foundation::localized(placeholder, kTable));
    label->setFieldName(title);
    label->setNumberOfLines(0);
    content.addSubview(label);
    y += kRowHeight;
    return label;
  };
  lastServiceDate_ = field(foundation::localized("last service", kTable), "Set the last service date");
  nextServiceDate_ = field(foundation::localized("next service", kTable), "Set the next service date");
  oxygenServiceDate_ = field(EquipmentItemViewer::titleForValueRow(EquipmentItemViewer::kOxygenServiceRow),
                             "Set the oxygen service date");
  serialNumber_ = field(EquipmentItemViewer::titleForValueRow(EquipmentItemViewer::kSerialNumberRow), "Add the serial number");
  purchasePrice_ = field(EquipmentItemViewer::titleForValueRow(EquipmentItemViewer::kPurchasePriceRow), "Add the purchase price");
  purchaseDate_ = field(EquipmentItemViewer::titleForValueRow(EquipmentItemViewer::kPurchaseDateRow), "Set the purchase date");
  purchasePlace_ = field(EquipmentItemViewer::titleForValueRow(EquipmentItemViewer::kDiveShopRow), "Add the place of purchase");
  shippingWeight_ = field(EquipmentItemViewer::titleForValueRow(EquipmentItemViewer::kShippingWeightRow), "Add the shipping weight");

  titleLabel(content, y, foundation::localized("Active", kTable));
  inactiveSwitch_ = std::make_shared<ui::Switch>(ui::Rect{kValueX, y, 51, 31});
  inactiveSwitch_->setAccessibilityLabel(foundation::localized("Active", kTable));
  content.addSubview(inactiveSwitch_);
  y += kRowHeight + 10;

  auto text = [&](const std::string& title, std::shared_ptr<ui::Label>& label, std::shared_ptr<ui::TextView>& view) {
    label = std::make_shared<ui::Label>(ui::Rect{kMargin, y, width - 2 * kMargin, 24});
    label->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
    label->setText(title);
    label->setTextColor(ui::Color::grayColor());
    content.addSubview(label);
    y += 26;
    // A frame around the text view, which the keyboard keeps in sight.
    auto frame = std::make_shared<ui::View>(ui::Rect{kMargin, y, width - 2 * kMargin, kTextHeight});
    frame->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
    view = std::make_shared<ui::TextView>(frame->bounds());
    view->setAutoresizingMask(ui::Autoresizing::FlexibleSize);
    view->setFont(ui::Font::systemFontOfSize(15));
    view->setDelegate(this);
    frame->addSubview(view);
    content.addSubview(frame);
    y += kTextHeight + 14;
  };
  text(foundation::localized("warranty", kTable), warrantyLabel_, warranty_);
  text(foundation::localized("comments"), commentsLabel_, commentsView_);
  return y + kMargin;
}

void EquipmentDetailViewController::viewDidLoad() {
  DetailPaneController::viewDidLoad();
  auto self = sharedSelf<EquipmentDetailViewController>(this);
  std::weak_ptr<EquipmentDetailViewController> weak = self;
  inactiveSwitch_->setEnabled(false);
  inactiveSwitch_->addTarget(controlAction(self, &EquipmentDetailViewController::inactiveSwitchChanged), ui::ControlEvent::ValueChanged);
  auto clear = [&](const std::shared_ptr<DropShadowLabel>& label, void (EquipmentDetailViewController::*action)()) {
    label->setClearButtonTarget(weak);
    label->setClearButtonAction([weak, action](ui::Control&) {
      if (auto pane = weak.lock()) ((*pane).*action)();
    });
  };
  clear(oxygenServiceDate_, &EquipmentDetailViewController::clearOxygenServiceDateButtonPressed);
  clear(purchaseDate_, &EquipmentDetailViewController::clearPurchaseDateButtonPressed);
  clear(shippingWeight_, &EquipmentDetailViewController::clearShippingWeightButtonPressed);
  addTapRecognizer(*lastServiceDate_, &EquipmentDetailViewController::serviceDateTapped);
  addTapRecognizer(*nextServiceDate_, &EquipmentDetailViewController::serviceDateTapped);
  addTapRecognizer(*oxygenServiceDate_, &EquipmentDetailViewController::oxygenServiceTapped);
  addTapRecognizer(*serialNumber_, &EquipmentDetailViewController::serialNumberTapped);
  addTapRecognizer(*purchasePrice_, &EquipmentDetailViewController::purchasePriceTapped);
  addTapRecognizer(*purchaseDate_, &EquipmentDetailViewController::purchaseDateTapped);
  addTapRecognizer(*purchasePlace_, &EquipmentDetailViewController::purchasePlaceTapped);
  addTapRecognizer(*shippingWeight_, &EquipmentDetailViewController::shippingWeightTapped);
  measurementObserver_ = foundation::ScopedObserver(MeasurementSystemChangedNotification, nullptr, [weak](const foundation::Notification&) {
    if (auto pane = weak.lock()) pane->measurementSystemChanged();
  });
  observeChanges();
}

void EquipmentDetailViewController::observeChanges() {
  std::weak_ptr<EquipmentDetailViewController> weak = sharedSelf<EquipmentDetailViewController>(this);
  changedObserver_ = foundation::ScopedObserver(EquipmentItemChangedNotification, nullptr, [weak](const foundation::Notification& n) {
    if (auto pane = weak.lock()) pane->equipmentItemChanged(n.objectAs<EquipmentItem>());
  });
}

std::vector<std::shared_ptr<DropShadowLabel>> EquipmentDetailViewController::fieldLabels() const {
  return {lastServiceDate_, nextServiceDate_, oxygenServiceDate_, serialNumber_, purchasePrice_, purchaseDate_, purchasePlace_, shippingWeight_};
}

std::vector<std::shared_ptr<ui::Label>> EquipmentDetailViewController::growingLabels() const {
  std::vector<std::shared_ptr<ui::Label>> labels{equipmentItemName_, manufacturerName_};
  for (const auto& field : fieldLabels()) labels.push_back(field);
  return labels;
}

std::vector<DetailPaneController::TextInput> EquipmentDetailViewController::textInputs() {
  if (!isViewLoaded()) return {};
  auto superFrame = [](const std::shared_ptr<ui::TextView>& v) { return v->superview() ? v->superview()->frame() : v->frame(); };
  return {{commentsView_, superFrame(commentsView_)},
          {warranty_, superFrame(warranty_)},
          {editEquipmentItemName_, editEquipmentItemName_->frame()},
          {editManufacturerName_, editManufacturerName_->frame()}};
}

std::vector<std::pair<std::shared_ptr<ui::View>, std::shared_ptr<ui::View>>> EquipmentDetailViewController::crossFadedPairs() const {
  return {{equipmentItemName_, editEquipmentItemName_}, {manufacturerName_, editManufacturerName_}};
}

void EquipmentDetailViewController::editingDidChange(bool editing) {
  if (inactiveSwitch_) inactiveSwitch_->setEnabled(editing);
}

std::string EquipmentDetailViewController::noRecordText() const { return foundation::localized("No Equipment Item", kTable); }

// --- The item ---

void EquipmentDetailViewController::setEquipmentItem(std::shared_ptr<EquipmentItem> item) {
  if (item == equipmentItem_ || (item && equipmentItem_ && item->isEqual(*equipmentItem_))) return;
  leaveEditingForNewRecord();
  equipmentItem_ = std::move(item);
  storedNextServiceDate_ = equipmentItem_ ? equipmentItem_->nextServiceDate() : std::nullopt;
  pendingNextServiceDateChanged_ = false;
  setDetailItem(equipmentItem_);
}

void EquipmentDetailViewController::fillFields() {
  const EquipmentItem& item = *equipmentItem_;
  equipmentItemName_->setText(item.name().value_or(""));
  editEquipmentItemName_->setText(item.name().value_or(""));
  manufacturerName_->setText(item.manufacturer().value_or(""));
  editManufacturerName_->setText(item.manufacturer().value_or(""));
  setDateTexts();
  serialNumber_->setText(item.serialNumber().value_or(""));
  setPriceText();
  purchasePlace_->setText(item.purchasePlace().value_or(""));
  setWeightText();
  inactiveSwitch_->setOn(!item.inactive());
  setTextViewText(warranty_, item.warranty().value_or(""));
  setTextViewText(commentsView_, item.comments().value_or(""));
  showPhoto();
}

void EquipmentDetailViewController::setDateTexts() {
  const EquipmentItem& item = *equipmentItem_;
  lastServiceDate_->setText(dateText(item.lastServiceDate()));
  nextServiceDate_->setText(dateText(item.nextServiceDate()));
  oxygenServiceDate_->setText(dateText(item.oxygenServiceDate()));
  purchaseDate_->setText(dateText(item.purchaseDate()));
}

void EquipmentDetailViewController::setPriceText() {
  const auto& price = equipmentItem_->purchasePrice();
  purchasePrice_->setText(price ? BentharNumberFormatter::currencyFormatter().stringFromNumber(*price) : "");
}

void EquipmentDetailViewController::setWeightText() { shippingWeight_->setText(EquipmentItemViewer::weightText(equipmentItem_->weight())); }

bool EquipmentDetailViewController::updateDatabase() {
  if (!equipmentItem_) return true;
  // Our own save must not reload the pane.
  changedObserver_.reset();
  const bool stored = DivesData::sharedLogbook().updateEquipmentItem(equipmentItem_);
  if (isViewLoaded()) observeChanges();
  if (!stored) {
    // The item keeps its changes, and the recount stays pending, for the next save.
    alerts_.push_back(showEquipmentStoreFailure());
    return false;
  }
  if (pendingNextServiceDateChanged_)
    if (auto* app = BentharApplicationServices::shared()) app->updateApplicationAndTabBarBadge();
  pendingNextServiceDateChanged_ = false;
  storedNextServiceDate_ = equipmentItem_->nextServiceDate();
  return true;
}

// --- Editors ---

template <class Editor>
void EquipmentDetailViewController::presentEditor(const std::shared_ptr<Editor>& editor,
                                                  const std::vector<std::shared_ptr<DropShadowLabel>>& labels) {
  presentViewControllerInPopoverFromRect(editor, frameOfLabels(labels), ui::PopoverArrow::Any);
}

namespace {
// The cancel action of an editor of type E: the pane's common one.
template <class E>
ui::TargetAction<E&> cancelFor(const std::shared_ptr<EquipmentDetailViewController>& pane) {
  std::weak_ptr<EquipmentDetailViewController> weak = pane;
  return ui::TargetAction<E&>(weak, [weak](E&) {
    if (auto p = weak.lock()) p->commonCancelAction();
  });
}
}  // namespace

void EquipmentDetailViewController::serviceDateTapped(ui::TapGestureRecognizer& r) {
  if (!tapOpensField(r, lastServiceDate_) && !tapOpensField(r, nextServiceDate_)) return;
  openFieldEditor({lastServiceDate_, nextServiceDate_}, [this] { postServiceDateEditor(); });
}
void EquipmentDetailViewController::oxygenServiceTapped(ui::TapGestureRecognizer& r) {
  if (tapOpensField(r, oxygenServiceDate_)) openFieldEditor({oxygenServiceDate_}, [this] { postOxygenServiceDateEditor(); });
}
void EquipmentDetailViewController::serialNumberTapped(ui::TapGestureRecognizer& r) {
  if (tapOpensField(r, serialNumber_)) openFieldEditor({serialNumber_}, [this] { postSerialNumberEditor(); });
}
void EquipmentDetailViewController::purchasePriceTapped(ui::TapGestureRecognizer& r) {
  if (tapOpensField(r, purchasePrice_)) openFieldEditor({purchasePrice_}, [this] { postPurchasePriceEditor(); });
}
void EquipmentDetailViewController::purchaseDateTapped(ui::TapGestureRecognizer& r) {
  if (tapOpensField(r, purchaseDate_)) openFieldEditor({purchaseDate_}, [this] { postPurchaseDateEditor(); });
}
void EquipmentDetailViewController::purchasePlaceTapped(ui::TapGestureRecognizer& r) {
  if (tapOpensField(r, purchasePlace_)) openFieldEditor({purchasePlace_}, [this] { postPurchasePlaceEditor(); });
}
void EquipmentDetailViewController::shippingWeightTapped(ui::TapGestureRecognizer& r) {
  if (tapOpensField(r, shippingWeight_)) openFieldEditor({shippingWeight_}, [this] { postShippingWeightEditor(); });
}

void EquipmentDetailViewController::postServiceDateEditor() {
  if (!equipmentItem_) return;
  auto self = sharedSelf<EquipmentDetailViewController>(this);
  auto editor = std::make_shared<ServiceDateEditorController>();
  editor->setFirstDate(equipmentItem_->lastServiceDate());
  editor->setSecondDate(equipmentItem_->nextServiceDate());
  editor->setAction(BNDatesEditorController::Action::bind(self, &EquipmentDetailViewController::updateServiceDates));
  editor->setCancelAction(cancelFor<BNDatesEditorController>(self));
  presentEditor(editor, {lastServiceDate_, nextServiceDate_});
}

void EquipmentDetailViewController::postOxygenServiceDateEditor() {
  if (!equipmentItem_) return;
  auto self = sharedSelf<EquipmentDetailViewController>(this);
  auto editor = std::make_shared<BuddyBirthdateEditorController>("BuddyBirthdateEditor");
  editor->setBirthdate(equipmentItem_->oxygenServiceDate());
  editor->setTitle(oxygenText("O%1$@ Service Date"));
  editor->setAction(BuddyBirthdateEditorController::Action::bind(self, &EquipmentDetailViewController::updateOxygenServiceDate));
  editor->setCancelAction(cancelFor<BuddyBirthdateEditorController>(self));
  presentEditor(editor, {oxygenServiceDate_});
}

void EquipmentDetailViewController::postPurchaseDateEditor() {
  if (!equipmentItem_) return;
  auto self = sharedSelf<EquipmentDetailViewController>(this);
  auto editor = std::make_shared<BuddyBirthdateEditorController>("BuddyBirthdateEditor");
  editor->setBirthdate(equipmentItem_->purchaseDate());
  editor->setTitle(foundation::localized("Edit Purchase Date", kTable));
  editor->setAction(BuddyBirthdateEditorController::Action::bind(self, &EquipmentDetailViewController::updatePurchaseDate));
  editor->setCancelAction(cancelFor<BuddyBirthdateEditorController>(self));
  presentEditor(editor, {purchaseDate_});
}

namespace {
// A text editor that may save the empty text, titled by whether there is a value already.
void setUpTextEditor(NameEditorController& editor, const std::optional<std::string>& text, bool filled, const char* editTitle,
                     const char* editPlaceholder, const char* newTitle, const char* newPlaceholder) {
  editor.setAllowEmptyName(true);
  editor.setName(text);
  editor.setTitle(foundation::localized(filled ? editTitle : newTitle, kTable));
  editor.setPlaceholder(foundation::localized(filled ? editPlaceholder : newPlaceholder, kTable));
}
}  // namespace

void EquipmentDetailViewController::postSerialNumberEditor() {
  if (!equipmentItem_) return;
  auto self = sharedSelf<EquipmentDetailViewController>(this);
  auto editor = std::make_shared<NameEditorController>("NameEditor");
  setUpTextEditor(*editor, equipmentItem_->serialNumber(), hasText(equipmentItem_->serialNumber()), "Edit Serial Number",
                  "Edit the serial number", "New Serial Number", "Type a new serial number");
  editor->setAutocorrectionType(ui::TextAutocorrectionType::No);
  editor->setAutocapitalizationType(ui::TextAutocapitalizationType::AllCharacters);
  editor->setKeyboardType(ui::KeyboardType::NumbersAndPunctuation);
  editor->setAction(NameEditorController::Action::bind(self, &EquipmentDetailViewController::updateSerialNumber));
  editor->setCancelAction(cancelFor<NameEditorController>(self));
  presentEditor(editor, {serialNumber_});
}

void EquipmentDetailViewController::postPurchasePriceEditor() {
  if (!equipmentItem_) return;
  auto self = sharedSelf<EquipmentDetailViewController>(this);
  auto editor = std::make_shared<PriceEditorController>("NameEditor");
  std::optional<std::string> text;
  if (equipmentItem_->purchasePrice()) text = BentharNumberFormatter::decimalStyleFormatter().stringFromNumber(*equipmentItem_->purchasePrice());
  setUpTextEditor(*editor, text, text.has_value(), "Edit Purchase Price", "Edit the purchase price", "New Purchase Price",
                  "Type a new purchase price");
  editor->setAutocorrectionType(ui::TextAutocorrectionType::No);
  editor->setAutocapitalizationType(ui::TextAutocapitalizationType::None);
  editor->setKeyboardType(ui::KeyboardType::NumbersAndPunctuation);
  editor->setAction(NameEditorController::Action::bind(self, &EquipmentDetailViewController::updatePurchasePrice));
  editor->setCancelAction(cancelFor<NameEditorController>(self));
  presentEditor(editor, {purchasePrice_});
}

void EquipmentDetailViewController::postPurchasePlaceEditor() {
  if (!equipmentItem_) return;
  auto self = sharedSelf<EquipmentDetailViewController>(this);
  auto editor = std::make_shared<NameEditorController>("NameEditor");
  setUpTextEditor(*editor, equipmentItem_->purchasePlace(), hasText(equipmentItem_->purchasePlace()), "Edit Dive Shop",
                  "Edit the place of purchase", "New Dive Shop", "Type a new place of purchase");
  editor->setAutocapitalizationType(ui::TextAutocapitalizationType::Words);
  editor->setAction(NameEditorController::Action::bind(self, &EquipmentDetailViewController::updatePurchasePlace));
  editor->setCancelAction(cancelFor<NameEditorController>(self));
  presentEditor(editor, {purchasePlace_});
}

void EquipmentDetailViewController::postShippingWeightEditor() {
  if (!equipmentItem_) return;
  auto self = sharedSelf<EquipmentDetailViewController>(this);
  auto editor = std::make_shared<WeightEditorController>("PickerView");
  editor->setWeight(equipmentItem_->weight());
  editor->setTitle(foundation::localized("Shipping Weight", kTable));
  editor->setAction(WeightEditorController::Action::bind(self, &EquipmentDetailViewController::updateShippingWeight));
  editor->setCancelAction(cancelFor<WeightEditorController>(self));
  presentEditor(editor, {shippingWeight_});
}

// --- Save actions ---

void EquipmentDetailViewController::updateServiceDates(BNDatesEditorController& editor) {
  if (equipmentItem_) {
    equipmentItem_->setLastServiceDate(editor.updatedFirstDate());
    equipmentItem_->setNextServiceDate(editor.updatedSecondDate());
    // Against the date as stored, so a date changed and set back before Done asks for no
    // recount.
    pendingNextServiceDateChanged_ = storedNextServiceDate_ != equipmentItem_->nextServiceDate();
    setDateTexts();
  }
  commonCancelAction();
}

void EquipmentDetailViewController::updateOxygenServiceDate(BuddyBirthdateEditorController& editor) {
  if (equipmentItem_) {
    equipmentItem_->setOxygenServiceDate(editor.updatedBirthdate());
    oxygenServiceDate_->setText(dateText(equipmentItem_->oxygenServiceDate()));
  }
  commonCancelAction();
}

void EquipmentDetailViewController::updateSerialNumber(NameEditorController& editor) {
  if (equipmentItem_) {
    equipmentItem_->setSerialNumber(editor.updatedName());
    serialNumber_->setText(equipmentItem_->serialNumber().value_or(""));
  }
  commonCancelAction();
}

void EquipmentDetailViewController::updatePurchasePrice(NameEditorController& editor) {
  if (equipmentItem_) {
    const std::string text = editor.updatedName().value_or("");
    // The empty text clears the price; a text that reads as no number keeps it.
    if (text.empty()) equipmentItem_->setPurchasePrice(std::nullopt);
    else if (auto price = EquipmentItemViewer::priceFromText(text)) equipmentItem_->setPurchasePrice(price);
    setPriceText();
  }
  commonCancelAction();
}

void EquipmentDetailViewController::updatePurchaseDate(BuddyBirthdateEditorController& editor) {
  if (equipmentItem_) {
    equipmentItem_->setPurchaseDate(editor.updatedBirthdate());
    purchaseDate_->setText(dateText(equipmentItem_->purchaseDate()));
  }
  commonCancelAction();
}

void EquipmentDetailViewController::updatePurchasePlace(NameEditorController& editor) {
  if (equipmentItem_) {
    equipmentItem_->setPurchasePlace(editor.updatedName());
    purchasePlace_->setText(equipmentItem_->purchasePlace().value_or(""));
  }
  commonCancelAction();
}

void EquipmentDetailViewController::updateShippingWeight(WeightEditorController& editor) {
  if (equipmentItem_) {
    equipmentItem_->setWeight(editor.updatedWeight());
    setWeightText();
  }
  commonCancelAction();
}

void EquipmentDetailViewController::clearOxygenServiceDateButtonPressed() {
  if (!equipmentItem_) return;
  equipmentItem_->setOxygenServiceDate(std::nullopt);
  oxygenServiceDate_->setText("");
  fitLabelsToTexts();
}

void EquipmentDetailViewController::clearPurchaseDateButtonPressed() {
  if (!equipmentItem_) return;
  equipmentItem_->setPurchaseDate(std::nullopt);
  purchaseDate_->setText("");
  fitLabelsToTexts();
}

void EquipmentDetailViewController::clearShippingWeightButtonPressed() {
  if (!equipmentItem_) return;
  equipmentItem_->setWeight(std::nullopt);
  shippingWeight_->setText("");
  fitLabelsToTexts();
}

void EquipmentDetailViewController::inactiveSwitchChanged() {
  if (equipmentItem_ && inactiveSwitch_) equipmentItem_->setInactive(!inactiveSwitch_->isOn());
}

bool EquipmentDetailViewController::textFieldShouldEndEditing(ui::TextField& field) {
  if (!equipmentItem_) return true;
  if (&field == editEquipmentItemName_.get()) {
    equipmentItem_->setName(field.text());
    equipmentItemName_->setText(equipmentItem_->name().value_or(""));
  } else if (&field == editManufacturerName_.get()) {
    equipmentItem_->setManufacturer(field.text());
    manufacturerName_->setText(equipmentItem_->manufacturer().value_or(""));
  }
  fitLabelsToTexts();
  return true;
}

bool EquipmentDetailViewController::textViewShouldEndEditing(ui::TextView& textView) {
  if (!equipmentItem_) return true;
  if (&textView == commentsView_.get()) equipmentItem_->setComments(textView.text());
  else if (&textView == warranty_.get()) equipmentItem_->setWarranty(textView.text());
  return true;
}

// --- Photo ---

std::string EquipmentDetailViewController::photoViewerTitle() const { return foundation::localized("Equipment Photo", kTable); }

bool EquipmentDetailViewController::recordHasPhoto() const {
  return equipmentItem_ && (equipmentItem_->hasPhoto() || equipmentItem_->photo());
}

std::shared_ptr<graphics::Image> EquipmentDetailViewController::recordPhoto() {
  if (!equipmentItem_) return nullptr;
  if (equipmentItem_->hasPhoto() && !equipmentItem_->photo()) DivesData::sharedLogbook().loadImageDataForEquipmentItem(*equipmentItem_);
  return equipmentItem_->photo();
}

void EquipmentDetailViewController::setRecordPhoto(std::shared_ptr<graphics::Image> photo) {
  if (!equipmentItem_) return;
  const bool has = photo != nullptr;
  equipmentItem_->setPhoto(std::move(photo));
  equipmentItem_->setPhotoURL(std::nullopt);
  equipmentItem_->setHasPhoto(has);
}

// --- Notifications ---

void EquipmentDetailViewController::equipmentItemChanged(const std::shared_ptr<EquipmentItem>& item) {
  if (!item || !equipmentItem_ || item->primaryKey() != equipmentItem_->primaryKey()) return;
  dismissCamera();
  takeRecordChangedElsewhere([this, item] {
    setEquipmentItem(nullptr);
    setEquipmentItem(item);
  });
}

void EquipmentDetailViewController::measurementSystemChanged() {
  if (isViewLoaded() && equipmentItem_) setWeightText();
}

void EquipmentDetailViewController::localeChanged() {
  if (!isViewLoaded() || !equipmentItem_) return;
  setDateTexts();
  setPriceText();
  setWeightText();
}
