// CityItem: a city or other place of stay (one City row) with its kind and its country.
#pragma once

#include <string>

#include "database/LocationItem.h"

// Kinds of place of stay; -1 is "no kind".
enum CityType : int32_t {
  CityTypeNone = -1,
  CityTypeCity = 0,
  CityTypeIsland = 1,
  CityTypeHotel = 2,
  CityTypeLiveaboard = 3,
  CityTypeCamping = 4,
};

class CityItem : public LocationItem {
public:
  // A new record: no kind, no country.
  CityItem() { cityType_ = CityTypeNone; }
  // Base values only: the kind reads 0 until the row is read.
  explicit CityItem(int64_t primaryKey) : LocationItem(primaryKey) {}

  bool isEqual(const LocationItem& other) const override;

  // The display name of a kind; "" for -1 and unknown codes.
  static std::string stringForCityType(int32_t type);
  std::string stringForCityType() const { return stringForCityType(cityType_); }

  int32_t cityType() const { return cityType_; }
  void setCityType(int32_t type) { markDirty(cityType_, type); }
  // The city's Country row, 0 for none.
  int64_t defaultCountryID() const { return defaultCountryID_; }
  void setDefaultCountryID(int64_t id) { markDirty(defaultCountryID_, id); }

protected:
  std::shared_ptr<LocationItem> newEmptyRecord() const override { return std::make_shared<CityItem>(); }
  void copySubclassFields(LocationItem& copy) const override;

private:
  int32_t cityType_ = 0;
  int64_t defaultCountryID_ = 0;
};
