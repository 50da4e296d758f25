// TripTexts: the texts the trip screens show for a trip's destination, operator, rating and
// buddies, composed from the records the ids name.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class TripItem;
class ShopItem;

namespace triptexts {

// The city's name (when not blank) and the country's name, on two lines when both are there.
std::string destinationText(const std::optional<int64_t>& cityID, const std::optional<int64_t>& countryID);
// The shop's organisation name, or its contact's composite name; "" when it has neither or no
// shop has the id.
std::string shopStringFromShopID(const std::optional<int64_t>& shopID);
std::string shopString(const ShopItem* shop);
// Five stars, the first `rating` of them filled; no rating shows five empty stars.
std::string starText(const std::optional<int64_t>& rating);
// The buddies' names, sorted by name and joined with ", "; buddies without a name are left out.
std::string buddyStringFromBuddyIDs(const std::optional<std::vector<int64_t>>& ids);
// Whether a text holds more than white space.
bool filled(const std::optional<std::string>& text);
std::string trimmed(const std::string& text);

}  // namespace triptexts
