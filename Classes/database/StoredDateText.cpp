#include "database/StoredDateText.h"

#include <cstdint>
#include <string>

#include "database/BNDateFormatter.h"
#include "database/LogbookDB.h"

namespace benthar::database {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The value of the two digits at `at`, or -1 when either is no digit.
int twoDigits(std::string_view text, size_t at) {
  if (!isDigit(text[at]) || !isDigit(text[at + 1])) return -1;
  return (text[at] - '0') * 10 + (text[at + 1] - '0');
}

// Days since 1970-01-01 of a proleptic Gregorian date.
int64_t daysFromCivil(int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// "yyyy-MM-dd" of a real calendar day, as midnight GMT.
std::optional<foundation::Date> plainDate(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  const int century = twoDigits(text, 0), year = twoDigits(text, 2), m = twoDigits(text, 5), d = twoDigits(text, 8);
  if (century < 0 || year < 0 || m < 0 || d < 0) return std::nullopt;
  const int y = century * 100 + year;
  static constexpr int kDaysInMonth[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  if (m < 1 || m > 12 || d < 1 || d > kDaysInMonth[m - 1] + (m == 2 && leap ? 1 : 0)) return std::nullopt;
  return foundation::Date::fromTimeIntervalSince1970(86400.0 * static_cast<double>(daysFromCivil(y, m, d)));
}

// Hours and minutes of "HH:mm" at the start of `text` (a real time of day), in minutes, or -1.
int minutesOfDay(std::string_view text) {
  if (text.size() < 5 || text[2] != ':') return -1;
  const int h = twoDigits(text, 0), m = twoDigits(text, 3);
  if (h < 0 || h > 23 || m < 0 || m > 59) return -1;
  return h * 60 + m;
}

// "HH:mm:ss", of which the seconds are checked and dropped.
int minutesOfDayWithSeconds(std::string_view text) {
  if (text.size() != 8 || text[5] != ':') return -1;
  const int s = twoDigits(text, 6);
  if (s < 0 || s > 59) return -1;
  return minutesOfDay(text);
}

foundation::Date timeOfDay(int minutes) { return foundation::Date::fromTimeIntervalSince1970(minutes * 60.0); }

// "hh:mm " and the locale's AM or PM symbol, exactly: 12 AM is midnight, 12 PM noon.
int minutesOfTwelveHourTime(std::string_view text, const BNDateFormatter& formatter) {
  if (text.size() < 7 || text[2] != ':' || text[5] != ' ') return -1;
  const int h = twoDigits(text, 0), m = twoDigits(text, 3);
  if (h < 1 || h > 12 || m < 0 || m > 59) return -1;
  const std::string_view symbol = text.substr(6);
  int hour;
  if (!formatter.amSymbol().empty() && symbol == formatter.amSymbol())
    hour = h % 12;
  else if (!formatter.pmSymbol().empty() && symbol == formatter.pmSymbol())
    hour = h % 12 + 12;
  else
    return -1;
  return hour * 60 + m;
}

}  // namespace

std::optional<foundation::Date> diveDateFromStoredText(std::string_view text) {
  if (auto date = plainDate(text)) return date;
  if (text.size() == 19 && text[10] == ' ' && minutesOfDayWithSeconds(text.substr(11)) >= 0)
    if (auto date = plainDate(text.substr(0, 10))) return date;
  return LogbookDB::gmtDateIOFormatter().dateFromString(std::string(text));
}

std::optional<foundation::Date> entryTimeFromStoredText(std::string_view text) {
  if (text.size() < 6) {
    if (text.size() == 5) {
      const int minutes = minutesOfDay(text);
      if (minutes >= 0) return timeOfDay(minutes);
    }
    return LogbookDB::gmtDateForTimeString(std::string(text));
  }
  const int withSeconds = minutesOfDayWithSeconds(text);
  if (withSeconds >= 0) return timeOfDay(withSeconds);
  BNDateFormatter& twelveHour = LogbookDB::badGmtTimeIOFormatter();
  const int twelve = minutesOfTwelveHourTime(text, twelveHour);
  if (twelve >= 0) return timeOfDay(twelve);
  return twelveHour.dateFromString(std::string(text));
}

}  // namespace benthar::database
