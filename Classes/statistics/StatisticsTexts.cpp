#include "statistics/StatisticsTexts.h"

#include <cmath>
#include <cstdint>

#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/StringFormat.h"
#include "Platform/foundation/UserDefaults.h"
#include "shell/BentharNumberFormatter.h"

namespace statistics {
namespace {

constexpr int64_t kMinutesPerDay = 1440;
constexpr int64_t kMinutesPerHour = 60;
constexpr double kFeetPerMetre = 3.28084;

// The whole part of a number of minutes; values past the 64-bit range stop at its ends.
int64_t wholeMinutes(double minutes) {
  if (std::isnan(minutes)) return 0;
  if (minutes >= 9.2e18) return INT64_MAX;
  if (minutes <= -9.2e18) return INT64_MIN + 1;
  return static_cast<int64_t>(minutes);
}

std::string twoDigit(int64_t v) { return BentharNumberFormatter::hoursMinutesFormatter().stringFromNumber(static_cast<double>(v)); }
std::string whole(int64_t v) { return BentharNumberFormatter::zeroDecimalFormatter().stringFromNumber(static_cast<double>(v)); }
std::string spoken(const std::string& key) { return foundation::localized(key, "Accessibility"); }
std::string fmt(const std::string& format, const std::vector<std::string>& args) {
  return foundation::formatWithObjects(format, args);
}

}  // namespace

std::string hoursMinutesFromNumber(double minutes) {
  int64_t n = wholeMinutes(minutes);
  if (n >= -59 && n <= 59) return fmt("00:%@", {twoDigit(n % 60)});
  return fmt("%@:%@", {twoDigit(n / 60), twoDigit(n % 60)});
}

std::string daysHoursMinutesFromNumber(double minutes) {
  int64_t n = wholeMinutes(minutes);
  int64_t d = n / kMinutesPerDay;
  int64_t h = n / kMinutesPerHour - 24 * d;
  int64_t m = n % kMinutesPerHour;
  if (n >= -1439 && n <= 1439) {
    if (h == 0) return fmt("00:%@", {twoDigit(m)});
    return fmt("%@:%@", {twoDigit(h), twoDigit(m)});
  }
  return fmt("%@ %@:%@", {whole(d), twoDigit(h), twoDigit(m)});
}

std::string accessibilityHoursMinutesFromNumber(double minutes) {
  int64_t n = wholeMinutes(minutes);
  int64_t m = n % 60;
  std::string minuteWord = spoken(m == 1 ? "minute" : "minutes");
  if (n >= -59 && n <= 59) return fmt(spoken("%@ %@"), {twoDigit(m), minuteWord});
  std::string hourWord = spoken(n >= 60 && n <= 119 ? "hour" : "hours");
  return fmt(spoken("%@ %@, %@ %@"), {twoDigit(n / 60), hourWord, twoDigit(m), minuteWord});
}

std::string accessibilityDaysHoursMinutesFromNumber(double minutes) {
  int64_t n = wholeMinutes(minutes);
  int64_t d = n / kMinutesPerDay;
  int64_t h = n / kMinutesPerHour - 24 * d;
  int64_t m = n % kMinutesPerHour;
  std::string dayWord = spoken(d == 1 ? "day" : "days");
  std::string hourWord = spoken(h == 1 ? "hour" : "hours");
  std::string minuteWord = spoken(m == 1 ? "minute" : "minutes");
  if (n >= -1439 && n <= 1439) {
    if (h != 0) return fmt(spoken("%@ %@, %@ %@"), {whole(h), hourWord, whole(m), minuteWord});
    return fmt(spoken("%@ %@"), {whole(m), minuteWord});
  }
  return fmt(spoken("%@ %@, %@ %@, %@ %@"), {whole(d), dayWord, whole(h), hourWord, whole(m), minuteWord});
}

std::string timeWithSecondsFromNumber(double minutes) {
  int64_t s = wholeMinutes(std::round(minutes * 60));
  if (s > -60 && s < 60) return fmt("0:%@", {twoDigit(s % 60)});
  return fmt("%@:%@", {whole(s / 60), twoDigit(s % 60)});
}

bool totalDiveTimeInHours() { return foundation::UserDefaults::standard().integerForKey("TotalDiveTimeFormat") == 1; }

std::string totalDiveTimeText(double minutes) {
  return totalDiveTimeInHours() ? hoursMinutesFromNumber(minutes) : daysHoursMinutesFromNumber(minutes);
}

std::string totalDiveTimeSpokenText(double minutes) {
  return totalDiveTimeInHours() ? accessibilityHoursMinutesFromNumber(minutes)
                                : accessibilityDaysHoursMinutesFromNumber(minutes);
}

std::string diveTimeText(double minutes, bool wholeMinutesOnly) {
  if (foundation::UserDefaults::standard().boolForKey("FreeDiveMode?")) return timeWithSecondsFromNumber(minutes);
  const auto& formatter =
      wholeMinutesOnly ? BentharNumberFormatter::zeroDecimalFormatter() : BentharNumberFormatter::oneDecimalFormatter();
  return fmt("%@ %@", {formatter.stringFromNumber(minutes), foundation::localized("min")});
}

std::string depthText(double metres) {
  if (foundation::UserDefaults::standard().boolForKey("MetricSystem?"))
    return fmt("%@%@", {BentharNumberFormatter::oneDecimalFormatter().stringFromNumber(metres), foundation::localized("m")});
  return fmt("%@ %@", {BentharNumberFormatter::zeroDecimalFormatter().stringFromNumber(metres * kFeetPerMetre),
                       foundation::localized("ft")});
}

std::optional<double> numberForKey(const foundation::Dictionary& stats, const std::string& key) {
  auto it = stats.find(key);
  if (it == stats.end() || !it->second.isNumber()) return std::nullopt;
  return it->second.doubleValue();
}

std::string decimalText(double value) { return BentharNumberFormatter::decimalStyleFormatter().stringFromNumber(value); }

}  // namespace statistics
