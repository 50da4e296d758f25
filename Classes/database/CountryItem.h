// CountryItem: a country (one Country row) with its time-zone offset, currency and exchange rate.
#pragma once

#include <optional>
#include <string>

#include "database/LocationItem.h"

class CountryItem : public LocationItem {
public:
  // A new record: no offset, empty currency, no rate.
  CountryItem() { currency_ = std::string(); }
  // Base values only: no currency until the row is read.
  explicit CountryItem(int64_t primaryKey) : LocationItem(primaryKey) {}

  bool isEqual(const LocationItem& other) const override;

  // Seconds of the country's standard time east of GMT.
  const std::optional<int64_t>& gmtOffset() const { return gmtOffset_; }
  void setGmtOffset(std::optional<int64_t> seconds) { markDirty(gmtOffset_, seconds); }
  const std::optional<std::string>& currency() const { return currency_; }
  void setCurrency(std::optional<std::string> currency) { markDirty(currency_, std::move(currency)); }
  const std::optional<double>& exchangeRate() const { return exchangeRate_; }
  void setExchangeRate(std::optional<double> rate) { markDirty(exchangeRate_, rate); }

protected:
  std::shared_ptr<LocationItem> newEmptyRecord() const override { return std::make_shared<CountryItem>(); }
  void copySubclassFields(LocationItem& copy) const override;

private:
  std::optional<int64_t> gmtOffset_;
  std::optional<std::string> currency_;
  std::optional<double> exchangeRate_;
};
