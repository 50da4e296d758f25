#include "browsing/CountryViewer.h"

#include "Platform/foundation/Bundle.h"
#include "locations/LocationFieldTexts.h"
#include "browsing/LocationListController.h"
#include "database/DivesData.h"
#include "editors/DiveDetailsCommentsController.h"
#include "editors/NameEditorController.h"
#include "editors/PriceEditorController.h"
#include "locations/TimeZonePickerController.h"
#include "locations/TimeZonePicking.h"

using namespace location_texts;

namespace {

LocationItemViewer::Texts countryTexts() {
  LocationItemViewer::Texts t;
  t.title = "Country Info";
  t.deleteButtonTitle = "Delete Country/Region";
  t.photoTitle = "Country Photo";
  t.fieldCellIdentifier = "CountryViewerCell";
  t.imageCellIdentifier = "CountryViewerImageCell";
  t.titleWidth = 105;
  t.changedNotification = "CountryItemChangedNotification";
  t.storeFailedTitle = "Failed to save country/region.";
  return t;
}

}  // namespace

CountryViewer::CountryViewer(ui::TableViewStyle style) : LocationItemViewer(countryTexts(), style) {}

std::string CountryViewer::titleForRow(int row) const {
  switch (row) {
    case kName: return foundation::localized("name");
    case kCurrency: return foundation::localized("currency");
    case kExchange: return foundation::localized("exchange");
    case kGmtOffset: return foundation::localized("GMT offset");
    case kComments: return foundation::localized("comments");
    default: return "";
  }
}

std::string CountryViewer::contentsForRow(int row) const {
  if (!countryItem_) return "";
  switch (row) {
    case kName: return countryItem_->name().value_or("");
    case kCurrency: return countryItem_->currency().value_or("");
    case kExchange: return exchangeRateText(countryItem_->exchangeRate());
    case kGmtOffset: return gmtOffsetText(countryItem_->gmtOffset());
    case kComments: return countryItem_->comments().value_or("");
    default: return "";
  }
}

bool CountryViewer::rowIsFilled(int row) const {
  if (!countryItem_) return false;
  switch (row) {
    case kCurrency: return hasText(countryItem_->currency());
    case kExchange: return countryItem_->exchangeRate().has_value();
    case kGmtOffset: return countryItem_->gmtOffset().has_value();
    case kComments: return hasText(countryItem_->comments());
    default: return true;
  }
}

void CountryViewer::openEditorForRow(int row) {
  if (!countryItem_) return;
  switch (row) {
    case kName: {
      auto editor = std::make_shared<NameEditorController>("NameEditor");
      editor->setName(countryItem_->name());
      editor->setAllowEmptyName(false);
      editor->setPlaceholder(foundation::localized("Enter a name for the Country/Region"));
      editor->setTitle(foundation::localized("Edit Country Name"));
      editor->setAction(editorAction(this, &CountryViewer::updateCountryName));
      editor->setCancelAction(cancelAction<NameEditorController>());
      presentEditor(editor);
      return;
    }
    case kCurrency: {
      const bool filled = hasText(countryItem_->currency());
      auto editor = std::make_shared<NameEditorController>("NameEditor");
      editor->setName(countryItem_->currency());
      editor->setAllowEmptyName(true);
      editor->setPlaceholder(foundation::localized(filled ? "Edit the currency description" : "Type a new currency description"));
      editor->setTitle(foundation::localized(filled ? "Edit Currency" : "New Currency"));
      editor->setAction(editorAction(this, &CountryViewer::updateCurrency));
      editor->setCancelAction(cancelAction<NameEditorController>());
      presentEditor(editor);
      return;
    }
    case kExchange: {
      auto editor = std::make_shared<ExchangeRateEditorController>("NameEditor");
      editor->setName(exchangeRateText(countryItem_->exchangeRate()));
      editor->setAllowEmptyName(true);
      editor->setPlaceholder(foundation::localized("Edit the exchange rate"));
      editor->setTitle(foundation::localized("Edit Exchange Rate"));
      editor->setAction(editorAction(this, &CountryViewer::updateExchangeRate));
      editor->setCancelAction(cancelAction<NameEditorController>());
      presentEditor(editor);
      return;
    }
    case kGmtOffset: {
      auto picker = std::make_shared<TimeZonePickerController>(ui::TableViewStyle::Plain);
      picker->setAction(editorAction(this, &CountryViewer::updateCountryGmtOffset));
      picker->setCancelAction(cancelAction<TimeZonePicking>());
      presentEditor(picker);
      return;
    }
    case kComments:
      presentEditor(makeCommentsEditor([this](DiveDetailsCommentsController& e) { updateCountryComments(e); }));
      return;
    default: return;
  }
}

void CountryViewer::rowTappedWhileViewing(int row) {
  if (row == kComments) pushReadOnlyComments();
}

void CountryViewer::clearRow(int row) {
  switch (row) {
    case kCurrency: countryItem_->setCurrency(std::string()); break;
    case kExchange: countryItem_->setExchangeRate(std::nullopt); break;
    case kGmtOffset: countryItem_->setGmtOffset(std::nullopt); break;
    case kComments: countryItem_->setComments(std::string()); break;
    default: break;
  }
}

bool CountryViewer::storeRecord() { return DivesData::sharedLogbook().updateCountryItem(countryItem_); }

void CountryViewer::removeRecord() {
  std::optional<DivesData::DiveNumbers> dives;
  std::optional<DivesData::TripNames> trips;
  if (DivesData::sharedLogbook().removeCountryItem(countryItem_, &dives, &trips)) return;
  auto [title, message] = locationInUseTexts("Country/Region", dives, trips);
  auto alert = ui::AlertView::make(title, message, nullptr, foundation::localized("Okay"));
  alert->show();
  keepAlert(alert);
}

void CountryViewer::loadImage() {
  if (countryItem_) DivesData::sharedLogbook().loadImageDataForCountryItem(*countryItem_);
}

bool CountryViewer::isShownRecord(const foundation::Notification& n) const {
  auto country = n.objectAs<CountryItem>();
  return country && countryItem_ && country->primaryKey() == countryItem_->primaryKey();
}

void CountryViewer::updateCountryName(NameEditorController& editor) {
  countryItem_->setName(editor.updatedName());
  afterResult();
}
void CountryViewer::updateCurrency(NameEditorController& editor) {
  countryItem_->setCurrency(editor.updatedName().value_or(""));
  afterResult();
}
void CountryViewer::updateExchangeRate(NameEditorController& editor) {
  // A text that reads as no number keeps the rate; the editor closes all the same.
  if (auto rate = exchangeRateFromText(editor.updatedName().value_or(""))) {
    countryItem_->setExchangeRate(rate);
    reloadTable();
  }
  commonCancelAction();
}
void CountryViewer::updateCountryGmtOffset(TimeZonePicking& picker) {
  if (picker.selectedTimeZone())
    countryItem_->setGmtOffset(TimeZonePicking::standardSecondsFromGMT(*picker.selectedTimeZone(), foundation::Date::now()));
  afterResult();
}
void CountryViewer::updateCountryComments(DiveDetailsCommentsController& editor) {
  countryItem_->setComments(editor.comments());
  afterResult();
}
