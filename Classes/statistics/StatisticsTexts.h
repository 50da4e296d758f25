// StatisticsTexts: the time, dive-time and depth texts the statistics screens show, visual and
// spoken, from the shared number formatters and the string tables.
#pragma once

#include <optional>
#include <string>

#include "Platform/foundation/Value.h"

namespace statistics {

// Minutes as hours:minutes ("25:05"); hours are not limited to a day.
std::string hoursMinutesFromNumber(double minutes);
// Minutes as days hours:minutes ("1 01:05"), or hours:minutes below a day.
std::string daysHoursMinutesFromNumber(double minutes);
// The spoken forms of the two above, in the "Accessibility" table's formats and words.
std::string accessibilityHoursMinutesFromNumber(double minutes);
std::string accessibilityDaysHoursMinutesFromNumber(double minutes);
// Minutes with fraction as minutes:seconds ("2:30"), seconds rounded half away from zero.
std::string timeWithSecondsFromNumber(double minutes);

// The total dive time in the format "TotalDiveTimeFormat" selects (1: hours:minutes).
bool totalDiveTimeInHours();
std::string totalDiveTimeText(double minutes);
std::string totalDiveTimeSpokenText(double minutes);

// A longest (`whole`) or average dive time: minutes and seconds in free-dive mode, else whole
// minutes or one decimal followed by " min".
std::string diveTimeText(double minutes, bool whole);
// A depth in metres: one decimal and "m" when metric, else whole feet and " ft".
std::string depthText(double metres);

// The number kept under `key`, when there is one.
std::optional<double> numberForKey(const foundation::Dictionary& stats, const std::string& key);
// A count or dive number in the locale's decimal style.
std::string decimalText(double value);

}  // namespace statistics
