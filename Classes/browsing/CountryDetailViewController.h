// CountryDetailViewController: the iPad pane of one country or region — currency, exchange
// rate, time-zone offset, photo and notes.
#pragma once

#include <memory>

#include "browsing/LocationDetailViewController.h"
#include "database/CountryItem.h"
#include "shell/RecordListController.h"

class NameEditorController;
class TimeZonePicking;

class CountryDetailViewController : public LocationDetailViewController, public RecordListPane<CountryItem> {
public:
  explicit CountryDetailViewController(std::string nibName = "CountryDetailView");

  const std::shared_ptr<CountryItem>& countryItem() const { return countryItem_; }
  void setCountryItem(std::shared_ptr<CountryItem> country);
  void reloadCountryDetails() { reloadDetails(); }
  LocationItem* location() const override { return countryItem_.get(); }

  void setRecord(std::shared_ptr<CountryItem> record) override { setCountryItem(std::move(record)); }
  std::shared_ptr<CountryItem> record() const override { return countryItem_; }
  void setIsFirstItem(bool first) override { LocationDetailViewController::setIsFirstItem(first); }
  void setIsLastItem(bool last) override { LocationDetailViewController::setIsLastItem(last); }
  void setStartEditing(bool start) override { LocationDetailViewController::setStartEditing(start); }
  void refreshRecordDetails() override { reloadDetails(); }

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
  void loadDetails() override;
  void loadImage() override;
  bool storeRecord() override;
  std::vector<Field> makeFields() override;
  void reloadFields() override;
  bool isShownRecord(const foundation::Notification& n) const override;
  void takeRecord(const foundation::Notification& n) override;

private:
  std::shared_ptr<CountryItem> countryItem_;
  std::shared_ptr<DropShadowLabel> currency_, exchange_, gmtOffset_;
};
