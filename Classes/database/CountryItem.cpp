#include "database/CountryItem.h"

bool CountryItem::isEqual(const LocationItem& other) const {
  return dynamic_cast<const CountryItem*>(&other) != nullptr && LocationItem::isEqual(other);
}

void CountryItem::copySubclassFields(LocationItem& copy) const {
  auto& country = static_cast<CountryItem&>(copy);
  country.setGmtOffset(gmtOffset_);
  country.setCurrency(currency_);
  country.setExchangeRate(exchangeRate_);
}
