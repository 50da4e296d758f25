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
  return {.title = "Country Info",
          .deleteButtonTitle = "Delete Country/Region",
          .photoTitle = "Country Photo",
          .fieldCellIdentifier = "CountryViewerCell",
          .imageCellIdentifier = "CountryViewerImageCell",
          .titleWidth = 105,
          .changedNotification = "CountryItemChangedNotification",
          .storeFailedTitle = "Failed to save country/region."};
}

}  // namespace

CountryViewer::CountryViewer(ui::TableViewStyle style)
    : LocationRecordViewer<CountryItem>(countryTexts(), style, {&DivesData::updateCountryItem, &DivesData::loadImageDataForCountryItem}) {}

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
  if (!item_) return "";
  switch (row) {
    case kName: return item_->name().value_or("");
    case kCurrency: return item_->currency().value_or("");
    case kExchange: return exchangeRateText(item_->exchangeRate());
    case kGmtOffset: return gmtOffsetText(item_->gmtOffset());
    case kComments: return item_->comments().value_or("");
    default: return "";
  }
}

bool CountryViewer::rowIsFilled(int row) const {
  if (!item_) return false;
  switch (row) {
    case kCurrency: return hasText(item_->currency());
    case kExchange: return item_->exchangeRate().has_value();
    case kGmtOffset: return item_->gmtOffset().has_value();
    case kComments: return hasText(item_->comments());
    default: return true;
  }
}

void CountryViewer::openEditorForRow(int row) {
  if (!item_) return;
  switch (row) {
    case kName: {
      auto editor = std::make_shared<NameEditorController>("NameEditor");
      editor->setName(item_->name());
      editor->setAllowEmptyName(false);
      editor->setPlaceholder(foundation::localized("Enter a name for the Country/Region"));
      editor->setTitle(foundation::localized("Edit Country Name"));
      presentEditor(editor, this, &CountryViewer::updateCountryName);
      return;
    }
    case kCurrency: {
      const bool filled = hasText(item_->currency());
      auto editor = std::make_shared<NameEditorController>("NameEditor");
      editor->setName(item_->currency());
      editor->setAllowEmptyName(true);
      editor->setPlaceholder(foundation::localized(filled ? "Edit the currency description" : "Type a new currency description"));
      editor->setTitle(foundation::localized(filled ? "Edit Currency" : "New Currency"));
      presentEditor(editor, this, &CountryViewer::updateCurrency);
      return;
    }
    case kExchange: {
      auto editor = std::make_shared<ExchangeRateEditorController>("NameEditor");
      editor->setName(exchangeRateText(item_->exchangeRate()));
      editor->setAllowEmptyName(true);
      editor->setPlaceholder(foundation::localized("Edit the exchange rate"));
      editor->setTitle(foundation::localized("Edit Exchange Rate"));
      presentEditor(editor, this, &CountryViewer::updateExchangeRate);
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
      presentCommentsEditor();
      return;
    default: return;
  }
}

void CountryViewer::rowTappedWhileViewing(int row) {
  if (row == kComments) pushReadOnlyComments();
}

void CountryViewer::clearRow(int row) {
  switch (row) {
    case kCurrency: item_->setCurrency(std::string()); break;
    case kExchange: item_->setExchangeRate(std::nullopt); break;
    case kGmtOffset: item_->setGmtOffset(std::nullopt); break;
    case kComments: item_->setComments(std::string()); break;
    default: break;
  }
}

void CountryViewer::removeRecord() {
  removeUnlessUsed([this](auto* dives, auto* trips) { return DivesData::sharedLogbook().removeCountryItem(item_, dives, trips); },
                   "Country/Region");
}

void CountryViewer::updateCountryName(NameEditorController& editor) {
  item_->setName(editor.updatedName());
  afterResult();
}
void CountryViewer::updateCurrency(NameEditorController& editor) {
  item_->setCurrency(editor.updatedName().value_or(""));
  afterResult();
}
void CountryViewer::updateExchangeRate(NameEditorController& editor) {
  // A text that reads as no number keeps the rate; the editor closes all the same.
  if (auto rate = exchangeRateFromText(editor.updatedName().value_or(""))) {
    item_->setExchangeRate(rate);
    reloadTable();
  }
  commonCancelAction();
}
void CountryViewer::updateCountryGmtOffset(TimeZonePicking& picker) {
  if (picker.selectedTimeZone())
    item_->setGmtOffset(TimeZonePicking::standardSecondsFromGMT(*picker.selectedTimeZone(), foundation::Date::now()));
  afterResult();
}
