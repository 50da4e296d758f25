#include "browsing/CountryDetailViewController.h"

#include "Platform/foundation/Bundle.h"
#include "locations/LocationFieldTexts.h"
#include "database/DivesData.h"
#include "editors/NameEditorController.h"
#include "editors/PriceEditorController.h"
#include "locations/TimeZonePickerController.h"
#include "locations/TimeZonePicking.h"
#include "shell/DropShadowLabel.h"

using namespace location_texts;

namespace {

LocationDetailViewController::Texts countryTexts() {
  return {.noItemText = "No Country/Region",
          .photoTitle = "Country Photo",
          .editCrossFade = "EditCrossFadeCountryNameField",
          .endEditCrossFade = "EndEditCrossFadeCountryNameField",
          .changedNotification = "CountryItemChangedNotification",
          .storeFailedTitle = "Failed to save country/region."};
}

}  // namespace

CountryDetailViewController::CountryDetailViewController(std::string nibName)
    : LocationRecordPane<CountryItem>(countryTexts(), std::move(nibName), {&DivesData::loadDataForCountryItem, &DivesData::loadImageDataForCountryItem, &DivesData::updateCountryItem}) {}

std::vector<LocationDetailViewController::Field> CountryDetailViewController::makeFields() {
  currency_ = std::make_shared<DropShadowLabel>();
  exchange_ = std::make_shared<DropShadowLabel>();
  gmtOffset_ = std::make_shared<DropShadowLabel>();
  return {{"currency", currency_, [this] { postCurrencyEditor(); }},
          {"exchange", exchange_, [this] { postExchangeRateEditor(); }},
          {"GMT offset", gmtOffset_, [this] { postGmtOffsetEditor(); }}};
}

void CountryDetailViewController::reloadFields() {
  if (!item_) return;
  currency_->setText(item_->currency().value_or(""));
  exchange_->setText(exchangeRateText(item_->exchangeRate()));
  gmtOffset_->setText(gmtOffsetText(item_->gmtOffset()));
}

void CountryDetailViewController::postCurrencyEditor() {
  const bool filled = hasText(item_->currency());
  auto editor = std::make_shared<NameEditorController>("NameEditor");
  editor->setAllowEmptyName(true);
  editor->setName(item_->currency());
  editor->setTitle(foundation::localized(filled ? "Edit Currency" : "New Currency"));
  editor->setPlaceholder(foundation::localized(filled ? "Edit the currency description" : "Type a new currency description"));
  editor->setAction(editorAction(this, &CountryDetailViewController::updateCurrency));
  editor->setCancelAction(cancelAction<NameEditorController>());
  presentViewControllerInPopover(editor, currency_->frame());
}

void CountryDetailViewController::postExchangeRateEditor() {
  auto editor = std::make_shared<ExchangeRateEditorController>("NameEditor");
  editor->setAllowEmptyName(true);
  editor->setName(exchangeRateText(item_->exchangeRate()));
  editor->setTitle(foundation::localized("Edit Exchange Rate"));
  editor->setPlaceholder(foundation::localized("Edit the exchange rate"));
  editor->setAction(editorAction(this, &CountryDetailViewController::updateExchangeRate));
  editor->setCancelAction(cancelAction<NameEditorController>());
  presentViewControllerInPopover(editor, exchange_->frame());
}

void CountryDetailViewController::postGmtOffsetEditor() {
  auto picker = std::make_shared<TimeZonePickerController>(ui::TableViewStyle::Plain);
  picker->setAction(editorAction(this, &CountryDetailViewController::updateCountryGmtOffset));
  picker->setCancelAction(cancelAction<TimeZonePicking>());
  presentViewControllerInPopover(picker, gmtOffset_->frame());
}

void CountryDetailViewController::updateCurrency(NameEditorController& editor) {
  item_->setCurrency(editor.updatedName().value_or(""));
  currency_->setText(item_->currency().value_or(""));
  afterResult();
}

void CountryDetailViewController::updateExchangeRate(NameEditorController& editor) {
  // A text that reads as no number keeps the rate.
  if (auto rate = exchangeRateFromText(editor.updatedName().value_or(""))) {
    item_->setExchangeRate(rate);
    exchange_->setText(exchangeRateText(item_->exchangeRate()));
  }
  afterResult();
}

void CountryDetailViewController::updateCountryGmtOffset(TimeZonePicking& picker) {
  if (picker.selectedTimeZone())
    item_->setGmtOffset(TimeZonePicking::standardSecondsFromGMT(*picker.selectedTimeZone(), foundation::Date::now()));
  gmtOffset_->setText(gmtOffsetText(item_->gmtOffset()));
  afterResult();
}
