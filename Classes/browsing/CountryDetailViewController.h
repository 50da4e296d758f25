// CountryDetailViewController: the iPad pane of one country or region — currency, exchange
// rate, time-zone offset, photo and notes.
#pragma once

#include <memory>

#include "browsing/LocationDetailViewController.h"
#include "database/CountryItem.h"
#include "shell/RecordListController.h"

class NameEditorController;
class TimeZonePicking;

class CountryDetailViewController : public LocationRecordPane<CountryItem> {
public:
  explicit CountryDetailViewController(std::string nibName = "CountryDetailView");

  const std::shared_ptr<CountryItem>& countryItem() const { return item_; }
  void setCountryItem(std::shared_ptr<CountryItem> country) { setItem(std::move(country)); }
  void reloadCountryDetails() { reloadDetails(); }

  const std::shared_ptr<DropShadowLabel>& currency() { view(); return currency_; }
  const std::shared_ptr<DropShadowLabel>& exchange() { view(); return exchange_; }
  const std::shared_ptr<DropShadowLabel>& gmtOffset() { view(); return gmtOffset_; }

  void postCurrencyEditor();
  void postExchangeRateEditor();
  void postGmtOffsetEditor();
  void updateCurrency(NameEditorController& editor);
  void updateExchangeRate(NameEditorController& editor);
  void updateCountryGmtOffset(TimeZonePicking& picker);

protected:
  // The notes, the only long text of the page, stay above the keyboard.
  void keyboardWillShowAdjustments(ui::Rect keyboard) override { fitNotesFrameAboveKeyboard(keyboard); }
  void keyboardWillHideAdjustments(ui::Rect) override { restoreNotesFrame(); }
  std::vector<Field> makeFields() override;
  void reloadFields() override;

private:
  std::shared_ptr<DropShadowLabel> currency_, exchange_, gmtOffset_;
};
