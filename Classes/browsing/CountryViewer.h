// CountryViewer: one country or region on iPhone — name, currency, exchange rate, time-zone
// offset, comments and photo, edited in place.
#pragma once

#include <memory>

#include "browsing/LocationItemViewer.h"
#include "database/CountryItem.h"
#include "shell/RecordListController.h"

class NameEditorController;
class TimeZonePicking;

class CountryViewer : public LocationRecordViewer<CountryItem> {
public:
  enum Row { kName = 0, kCurrency, kExchange, kGmtOffset, kComments, kRowCount };

  explicit CountryViewer(ui::TableViewStyle style = ui::TableViewStyle::Grouped);

  const std::shared_ptr<CountryItem>& countryItem() const { return item_; }
  void setCountryItem(std::shared_ptr<CountryItem> item) { item_ = std::move(item); }

  int fieldRowCount() const override { return kRowCount; }
  std::string titleForRow(int row) const override;
  std::string contentsForRow(int row) const override;
  bool rowIsFilled(int row) const override;
  bool rowOpensWhileViewing(int row) const override { return row == kComments; }

  void updateCountryName(NameEditorController& editor);
  void updateCurrency(NameEditorController& editor);
  void updateExchangeRate(NameEditorController& editor);
  void updateCountryGmtOffset(TimeZonePicking& picker);

protected:
  void openEditorForRow(int row) override;
  void rowTappedWhileViewing(int row) override;
  void clearRow(int row) override;
  void removeRecord() override;
};
