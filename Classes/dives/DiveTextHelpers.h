// DiveTextHelpers: the texts every dive screen makes the same way — buddy names, free-dive
// times as minutes and seconds, the stored surface-interval text read as minutes and written
// from minutes, and a number of minutes spoken for VoiceOver.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace DiveTextHelpers {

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
