#include "trips/TripTexts.h"

#include <algorithm>

#include "Platform/contacts/Person.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/StringFormat.h"
#include "database/BuddyData.h"
#include "database/BuddyItem.h"
#include "database/CityItem.h"
#include "database/CountryItem.h"
#include "database/DivesData.h"
#include "database/ShopItem.h"

namespace triptexts {

std::string trimmed(const std::string& text) {
  const char* blanks = " \t\r\n\f\v";
  const size_t first = text.find_first_not_of(blanks);
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

bool filled(const std::optional<std::string>& text) { return text && !trimmed(*text).empty(); }

std::string destinationText(const std::optional<int64_t>& cityID, const std::optional<int64_t>& countryID) {
  auto& logbook = DivesData::sharedLogbook();
  std::string city, country;
  if (cityID)
    if (auto record = logbook.newCityItemForID(*cityID); record && filled(record->name())) city = *record->name();
  if (countryID)
    if (auto record = logbook.newCountryItemForID(*countryID); record && filled(record->name())) country = *record->name();
  if (!city.empty() && !country.empty()) return city + foundation::formatWithObjects("\n%@", {country});
  return city.empty() ? country : city;
}

std::string shopString(const ShopItem* shop) {
  if (!shop || !shop->shop()) return "";
  const contacts::Person& person = *shop->shop();
  auto organisation = person.value(contacts::Property::Organization);
  std::string name = organisation && !organisation->empty() ? *organisation : person.compositeName();
  return name.empty() ? "" : foundation::formatWithObjects("%@", {name});
}

std::string shopStringFromShopID(const std::optional<int64_t>& shopID) {
  if (!shopID) return "";
  return shopString(BuddyData::sharedBuddyData().shopItemForShopID(*shopID).get());
}

std::string starText(const std::optional<int64_t>& rating) {
  const std::string filledStar = foundation::localized("filled star");
  const std::string emptyStar = foundation::localized("empty star");
  const int64_t r = std::clamp<int64_t>(rating.value_or(0), 0, 5);
  std::string text;
  for (int64_t i = 0; i < 5; ++i) text += i < r ? filledStar : emptyStar;
  return text;
}

std::string buddyStringFromBuddyIDs(const std::optional<std::vector<int64_t>>& ids) {
  if (!ids || ids->empty()) return "";
  auto buddies = BuddyData::sharedBuddyData().buddyListForBuddyIDs(*ids);
  std::stable_sort(buddies.begin(), buddies.end(),
                   [](const std::shared_ptr<BuddyItem>& a, const std::shared_ptr<BuddyItem>& b) { return compareBuddiesByName(a, b) < 0; });
  std::string text;
  for (const auto& buddy : buddies) {
    if (!buddy || !buddy->buddy()) continue;
    const std::string name = buddy->buddy()->compositeName();
    if (name.empty()) continue;
    if (!text.empty()) text += ", ";
    text += name;
  }
  return text;
}

}  // namespace triptexts
