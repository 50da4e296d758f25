#include "locations/LocationFieldTexts.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Date.h"
#include "Platform/foundation/DateFormatter.h"
#include "Platform/foundation/NumberScanner.h"
#include "Platform/foundation/StringFormat.h"
#include "Platform/foundation/TimeZone.h"
#include "Platform/foundation/URL.h"
#include "Platform/foundation/UserDefaults.h"
#include "shell/BentharDateFormatter.h"
#include "shell/BentharNumberFormatter.h"

namespace location_texts {

namespace {
// Offsets of a smaller magnitude than this are whole hours (older logbooks kept hours).
constexpr int64_t kLargestHourOffset = 14;
constexpr double kFeetPerMetre = 3.28084;

std::string sixDecimals(double v) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.6f", v);
  return buffer;
}
}  // namespace

std::string ratingText(const std::optional<int64_t>& rating) {
  // A stored rating outside 0 to 5 still shows five stars in all.
  const int64_t n = rating ? std::clamp<int64_t>(*rating, 0, 5) : 0;
  std::string text;
  for (int64_t i = 0; i < n; ++i) text += foundation::localized("filled star");
  for (int64_t i = n; i < 5; ++i) text += foundation::localized("empty star");
  return text;
}

std::string depthText(const std::optional<double>& metres) {
  if (!metres) return "";
  if (foundation::UserDefaults::standard().boolForKey("MetricSystem?"))
    return foundation::formatWithObjects("%@%@", {BentharNumberFormatter::oneDecimalFormatter().stringFromNumber(*metres),
                                                  foundation::localized("m")});
  const float feet = static_cast<float>(*metres) * static_cast<float>(kFeetPerMetre);
  return foundation::formatWithObjects("%@ %@", {BentharNumberFormatter::zeroDecimalFormatter().stringFromNumber(feet),
                                                 foundation::localized("ft")});
}

std::string gmtOffsetText(const std::optional<int64_t>& offset) {
  const int64_t v = offset.value_or(0);
  const int64_t seconds = std::llabs(v) <= kLargestHourOffset ? v * 3600 : v;
  // The shared formatter's pattern and locale with the zone of this offset.
  const auto& shared = BentharDateFormatter::gmtOffsetFormatter();
  foundation::DateFormatter formatter;
  formatter.setLocale(shared.locale());
  formatter.setDateFormat(shared.dateFormat());
  formatter.setTimeZone(foundation::TimeZone::forSecondsFromGMT(static_cast<int>(seconds)));
  return formatter.stringFromDate(foundation::Date::now());
}

std::string exchangeRateText(const std::optional<double>& rate) {
  if (!rate) return "";
  return foundation::formatWithObjects("%@", {BentharNumberFormatter::twoDecimalFormatter().stringFromNumber(*rate)});
}

std::optional<double> exchangeRateFromText(const std::string& text) {
  auto reading = foundation::NumberScanner().scanDecimal(text);
  if (!reading) return std::nullopt;
  return reading->value;
}

bool hasText(const std::optional<std::string>& text) {
  return text && text->find_first_not_of(" \t\r\n\f\v") != std::string::npos;
}

std::string pasteboardText(const location::Location& position) {
  const auto c = position.coordinate();
  return sixDecimals(c.latitude) + "," + sixDecimals(c.longitude);
}

std::string webMapAddress(const location::Location& position, const std::string& name, const std::string& baseAddress) {
  const auto c = position.coordinate();
  // Only the name is escaped, as a query component: "&", "+", "#" and "=" in it would otherwise
  // end or change the value.
  return baseAddress + sixDecimals(c.latitude) + ",+" + sixDecimals(c.longitude) + "(" + foundation::percentEncoded(name, "") + ")";
}

}  // namespace location_texts
