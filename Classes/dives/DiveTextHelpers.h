// DiveTextHelpers: the texts every dive screen (and the printed page) makes the same way — buddy
// and shop names, depths, times, weights and temperatures in the chosen units, rating stars,
// visibility and location lines, id lists, free-dive times as minutes and seconds, the stored
// surface-interval text read as minutes and written from minutes, and minutes spoken for VoiceOver.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class DiveItem;

namespace DiveTextHelpers {

// The unit settings as the screens read them.
bool metricUnits();
bool freeDiveMode();

// 18.5m (metric, one decimal, no blank) or 61 ft; empty without a depth.
std::string depthText(const std::optional<double>& metres, bool metric);
// 45 min, or in free-dive mode minutes and seconds (65:30); empty without a time.
std::string diveTimeText(const std::optional<double>& minutes, bool freeDive);
// 8 kg or 18 lbs; empty without a weight.
std::string weightText(const std::optional<double>& kilograms, bool metric);
// 20 °C or 68 °F; empty without a temperature.
std::string temperatureText(const std::optional<double>& celsius, bool metric);
// r filled and 5 − r empty stars; 0 gives five empty stars; no rating gives nothing.
std::string ratingText(const std::optional<int64_t>& rating);
// The horizontal text and the code's name (`format` joins both, e.g. "%@\n(%@)"), else either
// alone, else the vertical text; empty when nothing is set.
std::string visibilityText(const DiveItem& dive, const char* format = "%@\n(%@)");
// Whether the vertical text is hidden behind a disclosure: it is set and something else shows.
bool visibilityHasDisclosure(const DiveItem& dive);
// Site, city and country that are not blank, one a line.
std::string locationText(const DiveItem& dive);
// Row ids as the stored list: "12,3,7"; "" for none.
std::string idListText(const std::vector<int64_t>& ids);
// The shop's organisation, else its contact's composite name; empty when none is found.
std::string shopStringFromShopID(const std::optional<int64_t>& shopID);
// The names of the listed dive types (sort order) or equipment items (name order), joined by ", ".
std::string diveTypeNameStringForDiveTypeString(const std::optional<std::string>& list);
std::string equipmentNameStringForEquipmentString(const std::optional<std::string>& list);

// The names of the buddies with these row ids, in the contacts' sort order, joined by ", ";
// the empty text when none is found or none has a name.
std::string buddyStringFromBuddyIDs(const std::optional<std::vector<int64_t>>& ids);
// Minutes as "m:ss", rounded to the nearest second (halves away from zero); hours are not
// folded in, so 75 minutes show as 75:00.
std::string timeWithSecondsFromNumber(double minutes);
// "d:hh:mm", "hh:mm" or "mm" (any non-digits separate) as whole minutes; other shapes give 0.
int64_t numberFromSurfaceInterval(const std::string& text);
// Whole minutes as the stored text: "01:30", "00:45", or with days "2:01:30".
std::string surfaceIntervalFromNumber(int64_t minutes);
// Whole minutes as spoken text ("1 hour, 30 minutes"; from a day on with days, hours and minutes).
std::string accessibilityDaysHoursMinutesFromNumber(int64_t minutes);

}  // namespace DiveTextHelpers
