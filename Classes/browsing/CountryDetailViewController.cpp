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
  LocationDetailViewController::Texts t;
  t.noItemText = "No Country/Region";
  t.photoTitle = "Country Photo";
  t.editCrossFade = "EditCrossFadeCountryNameField";
  t.endEditCrossFade = "EndEditCrossFadeCountryNameField";
  t.changedNotification = "CountryItemChangedNotification";
  t.storeFailedTitle = "Failed to save country/region.";
  return t;
}

}  // namespace

CountryDetailViewController::CountryDetailViewController(std::string nibName)
    : LocationDetailViewController(countryTexts(), std::move(nibName)) {}

void CountryDetailViewController::setCountryItem(std::shared_ptr<CountryItem> country) {
  const bool same = (!country && !countryItem_) || (country && countryItem_ && country->isEqual(*countryItem_));
  setRecordChecked(same, [&] {
    countryItem_ = std::move(country);
    setDetailItem(countryItem_);
  });
}

std::vector<LocationDetailViewController::Field> CountryDetailViewController::makeFields() {
  currency_ = std::make_shared<DropShadowLabel>();
  exchange_ = std::make_shared<DropShadowLabel>();
  gmtOffset_ = std::make_shared<DropShadowLabel>();
  return {{"currency", currency_, [this] { postCurrencyEditor(); }},
          {"exchange", exchange_, [this] { postExchangeRateEditor(); }},
          {"GMT offset", gmtOffset_, [this] { postGmtOffsetEditor(); }}};
}

void CountryDetailViewController::reloadFields() {
  if (!countryItem_) return;
  currency_->setText(countryItem_->currency().value_or(""));
  exchange_->setText(exchangeRateText(countryItem_->exchangeRate()));
  gmtOffset_->setText(gmtOffsetText(countryItem_->gmtOffset()));
}

void CountryDetailViewController::loadDetails() { DivesData::sharedLogbook().loadDataForCountryItem(*countryItem_); }
void CountryDetailViewController::loadImage() { DivesData::sharedLogbook().loadImageDataForCountryItem(*countryItem_); }
bool CountryDetailViewController::storeRecord() { return DivesData::sharedLogbook().updateCountryItem(countryItem_); }

bool CountryDetailViewController::isShownRecord(const foundation::Notification& n) const {
  auto country = n.objectAs<CountryItem>();
  return country && countryItem_ && country->primaryKey() == countryItem_->primaryKey();
}

void CountryDetailViewController::takeRecord(const foundation::Notification& n) {
  setCountryItem(nullptr);
  setCountryItem(n.objectAs<CountryItem>());
}

void CountryDetailViewController::postCurrencyEditor() {
  const bool filled = hasText(countryItem_->currency());
  auto editor = std::make_shared<NameEditorController>("NameEditor");
  editor->setAllowEmptyName(true);
  editor->setName(countryItem_->currency());
  editor->setTitle(foundation::localized(filled ? "Edit Currency" : "New Currency"));
  editor->setPlaceholder(foundation::localized(filled ? "Edit the currency description" : "Type a new currency description"));
  editor->setAction(editorAction(this, &CountryDetailViewController::updateCurrency));
  editor->setCancelAction(cancelAction<NameEditorController>());
  presentViewControllerInPopover(editor, currency_->frame());
}

void CountryDetailViewController::postExchangeRateEditor() {
  auto editor = std::make_shared<ExchangeRateEditorController>("NameEditor");
  editor->setAllowEmptyName(true);
  editor->setName(exchangeRateText(countryItem_->exchangeRate()));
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
  countryItem_->setCurrency(editor.updatedName().value_or(""));
  currency_->setText(countryItem_->currency().value_or(""));
  afterResult();
}

void CountryDetailViewController::updateExchangeRate(NameEditorController& editor) {
  // A text that reads as no number keeps the rate.
  if (auto rate = exchangeRateFromText(editor.updatedName().value_or(""))) {
    countryItem_->setExchangeRate(rate);
    exchange_->setText(exchangeRateText(countryItem_->exchangeRate()));
  }
  afterResult();
}

void CountryDetailViewController::updateCountryGmtOffset(TimeZonePicking& picker) {
  if (picker.selectedTimeZone())
    countryItem_->setGmtOffset(TimeZonePicking::standardSecondsFromGMT(*picker.selectedTimeZone(), foundation::Date::now()));
  gmtOffset_->setText(gmtOffsetText(countryItem_->gmtOffset()));
  afterResult();
}
