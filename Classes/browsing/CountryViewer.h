// CountryViewer: one country or region on iPhone — name, currency, exchange rate, time-zone
// offset, comments and photo, edited in place.
#pragma once

#include <memory>

#include "browsing/LocationItemViewer.h"
#include "database/CountryItem.h"
#include "shell/RecordListController.h"

class NameEditorController;
class TimeZonePicking;

class CountryViewer : public LocationItemViewer, public RecordListViewer<CountryItem> {
public:
  enum Row { kName = 0, kCurrency, kExchange, kGmtOffset, kComments, kRowCount };

  explicit CountryViewer(ui::TableViewStyle style = ui::TableViewStyle::Grouped);

  const std::shared_ptr<CountryItem>& countryItem() const { return countryItem_; }
  void setCountryItem(std::shared_ptr<CountryItem> item) { countryItem_ = std::move(item); }
  std::shared_ptr<CountryItem> shownRecord() const override { return countryItem_; }
  LocationItem* location() const override { return countryItem_.get(); }

  int fieldRowCount() const override { return kRowCount; }
  std::string titleForRow(int row) const override;
  std::string contentsForRow(int row) const override;
  bool rowIsFilled(int row) const override;
  bool rowOpensWhileViewing(int row) const override { return row == kComments; }

  void updateCountryName(NameEditorController& editor);
  void updateCurrency(NameEditorController& editor);
  void updateExchangeRate(NameEditorController& editor);
  void updateCountryGmtOffset(TimeZonePicking& picker);
  void updateCountryComments(DiveDetailsCommentsController& editor);

protected:
  void openEditorForRow(int row) override;
  void rowTappedWhileViewing(int row) override;
  void clearRow(int row) override;
  bool storeRecord() override;
  void removeRecord() override;
  void loadImage() override;
  bool isShownRecord(const foundation::Notification& n) const override;
  void takeRecord(const foundation::Notification& n) override { countryItem_ = n.objectAs<CountryItem>(); }

private:
  std::shared_ptr<CountryItem> countryItem_;
};
