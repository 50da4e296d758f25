#include "database/CityItem.h"

#include <array>

#include "Platform/foundation/Bundle.h"

bool CityItem::isEqual(const LocationItem& other) const {
  return dynamic_cast<const CityItem*>(&other) != nullptr && LocationItem::isEqual(other);
}

std::string CityItem::stringForCityType(int32_t type) {
  static constexpr std::array<const char*, 5> kKeys = {"City", "Island", "Hotel", "Liveaboard", "Camping"};
  if (type < 0 || static_cast<size_t>(type) >= kKeys.size()) return "";
  return foundation::Bundle::main().localizedString(kKeys[type]);
}

void CityItem::copySubclassFields(LocationItem& copy) const {
  auto& city = static_cast<CityItem&>(copy);
  city.setCityType(cityType_);
  city.setDefaultCountryID(defaultCountryID_);
}
