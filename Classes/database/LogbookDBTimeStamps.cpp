// LogbookDB: time stamps, dates, entry times and the shared date formatters.
#include "database/LogbookDB.h"

#include <unicode/gregocal.h>
#include <unicode/timezone.h>

#include <cmath>
#include <cstdio>
#include <ctime>
#include <initializer_list>
#include <memory>
#include <mutex>

#include "database/BNDateFormatter.h"

static_assert(sizeof(time_t) >= 8, "time stamps after 2038 need a 64-bit time_t");

namespace {

// The moment's GMT calendar fields; seconds are truncated toward zero and kept within the
// years 1 to 9999, so every result has four year digits.
std::tm gmtFields(foundation::Date date) {
  constexpr double kFirst = -62135596800.0;  // 0001-01-01T00:00:00
  constexpr double kLast = 253402300799.0;   // 9999-12-31T23:59:59
  double seconds = std::trunc(date.timeIntervalSince1970());
  if (!(seconds >= kFirst)) seconds = kFirst;  // also NaN
  if (seconds > kLast) seconds = kLast;
  const time_t t = static_cast<time_t>(static_cast<int64_t>(seconds));
  std::tm fields{};
  gmtime_r(&t, &fields);
  return fields;
}

std::string formatFields(const char* format, const std::tm& f, bool withTime) {
  char text[80];
  if (withTime)
    std::snprintf(text, sizeof text, format, f.tm_year + 1900, f.tm_mon + 1, f.tm_mday, f.tm_hour, f.tm_min, f.tm_sec);
  else
    std::snprintf(text, sizeof text, format, f.tm_year + 1900, f.tm_mon + 1, f.tm_mday);
  return text;
}

// The shared formatters are made on first use, under one lock, and kept for the process.
std::mutex gFormatterLock;

BNDateFormatter& sharedFormatter(std::unique_ptr<BNDateFormatter>& slot, const char* pattern, const char* locale,
                                 const char* zone) {
  std::lock_guard<std::mutex> lock(gFormatterLock);
  if (!slot) slot = std::make_unique<BNDateFormatter>(pattern, locale, zone);
  return *slot;
}

}  // namespace

std::string LogbookDB::timeStampString() { return timeStampStringForDate(std::nullopt); }

std::string LogbookDB::timeStampStringForDate(std::optional<foundation::Date> date) {
  return formatFields("%04d-%02d-%02dT%02d:%02d:%02d", gmtFields(date.value_or(foundation::Date::now())), true);
}

std::string LogbookDB::extendedTimeStampString() { return extendedTimeStampStringForDate(std::nullopt); }

std::string LogbookDB::extendedTimeStampStringForDate(std::optional<foundation::Date> date) {
  const foundation::Date moment = date.value_or(foundation::Date::now());
  std::string stamp = timeStampStringForDate(moment);
  const std::string formatted = extendedTimeStampFormatter().stringFromDate(moment);
  if (formatted.size() <= 25) return stamp;
  const std::string fraction = formatted.substr(formatted.size() - 6);
  for (char c : fraction)
    if (c < '0' || c > '9') return stamp;
  return stamp + "." + fraction;
}

std::string LogbookDB::gmtDateStringForDate(foundation::Date date) {
  return formatFields("%04d-%02d-%02d", gmtFields(date), false);
}

std::string LogbookDB::gmtTimeStringForDate(foundation::Date date) {
  const std::tm f = gmtFields(date);
  char text[32];
  std::snprintf(text, sizeof text, "%02d:%02d", f.tm_hour, f.tm_min);
  return text;
}

foundation::Date LogbookDB::gmtDateForTimeString(const std::string& timeString) {
  std::tm fields{};
  // Hour and minute are numeric fields, read the same under every locale.
  strptime(timeString.c_str(), "%H:%M", &fields);
  return foundation::Date::fromTimeIntervalSince1970(fields.tm_hour * 3600.0 + fields.tm_min * 60.0);
}

double LogbookDB::localTimeInterval1970ForGMTDate(foundation::Date date, foundation::Date time) {
  UErrorCode status = U_ZERO_ERROR;
  icu::GregorianCalendar gmt(*icu::TimeZone::getGMT(), status);
  icu::GregorianCalendar local(status);  // the device's time zone
  if (U_FAILURE(status)) return date.timeIntervalSince1970();

  gmt.setTime(date.timeIntervalSince1970() * 1000.0, status);
  const int32_t year = gmt.get(UCAL_EXTENDED_YEAR, status);
  const int32_t month = gmt.get(UCAL_MONTH, status);
  const int32_t day = gmt.get(UCAL_DATE, status);
  gmt.setTime(time.timeIntervalSince1970() * 1000.0, status);
  const int32_t hour = gmt.get(UCAL_HOUR_OF_DAY, status);
  const int32_t minute = gmt.get(UCAL_MINUTE, status);
  const int32_t second = gmt.get(UCAL_SECOND, status);

  local.clear();
  local.set(UCAL_EXTENDED_YEAR, year);
  local.set(UCAL_MONTH, month);
  local.set(UCAL_DATE, day);
  local.set(UCAL_HOUR_OF_DAY, hour);
  local.set(UCAL_MINUTE, minute);
  local.set(UCAL_SECOND, second);
  const UDate moment = local.getTime(status);
  if (U_FAILURE(status)) return date.timeIntervalSince1970();
  return moment / 1000.0;
}

BNDateFormatter& LogbookDB::gmtDateIOFormatter() {
  static std::unique_ptr<BNDateFormatter> formatter;
  return sharedFormatter(formatter, "yyyy-MM-dd", "en_US_POSIX", "GMT");
}

BNDateFormatter& LogbookDB::dateIOFormatter() {
  static std::unique_ptr<BNDateFormatter> formatter;
  return sharedFormatter(formatter, "yyyy-MM-dd", "en_US_POSIX", "");
}

BNDateFormatter& LogbookDB::timeStampFormatter() {
  static std::unique_ptr<BNDateFormatter> formatter;
  return sharedFormatter(formatter, "yyyy-MM-dd'T'HH:mm:ss", "en_US_POSIX", "GMT");
}

BNDateFormatter& LogbookDB::extendedTimeStampFormatter() {
  static std::unique_ptr<BNDateFormatter> formatter;
  return sharedFormatter(formatter, "yyyy-MM-dd'T'HH:mm:ss.SSSSSS", "en_US_POSIX", "GMT");
}

BNDateFormatter& LogbookDB::badGmtTimeIOFormatter() {
  static std::unique_ptr<BNDateFormatter> formatter;
  return sharedFormatter(formatter, "hh:mm a", "", "GMT");
}

BNDateFormatter& LogbookDB::badTimeStampFormatter() {
  static std::unique_ptr<BNDateFormatter> formatter;
  return sharedFormatter(formatter, "yyyy-MM-dd'T'hh:mm:ss a", "", "GMT");
}

namespace {

// Whether the characters at `positions` are all digits, and the number the `count` digits from
// `from` make.
bool digitsAt(std::string_view text, std::initializer_list<size_t> positions) {
  for (size_t i : positions)
    if (text[i] < '0' || text[i] > '9') return false;
  return true;
}
int numberAt(std::string_view text, size_t from, size_t count) {
  int v = 0;
  for (size_t i = from; i < from + count; ++i) v = v * 10 + (text[i] - '0');
  return v;
}

// Days since 1970-01-01 of a proleptic Gregorian date, for the dates the formatters read the same
// way: a month and day that exist, in a year from 1600 on (before the reform they count Julian
// days, so such texts take their road).
std::optional<int64_t> gregorianDaysSince1970(int y, int m, int d) {
  static constexpr int kDaysInMonth[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  if (y < 1600 || m < 1 || m > 12 || d < 1 || d > kDaysInMonth[m - 1] + (m == 2 && leap ? 1 : 0)) return std::nullopt;
  const int64_t yy = y - (m <= 2);
  const int64_t era = (yy >= 0 ? yy : yy - 399) / 400;
  const int64_t yoe = yy - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

}  // namespace

std::optional<foundation::Date> LogbookDB::dateFromTimeStampString(std::string_view text) {
  if (text.size() == 19 && text[4] == '-' && text[7] == '-' && text[10] == 'T' && text[13] == ':' && text[16] == ':' &&
      digitsAt(text, {0, 1, 2, 3, 5, 6, 8, 9, 11, 12, 14, 15, 17, 18})) {
    const int hour = numberAt(text, 11, 2), minute = numberAt(text, 14, 2), second = numberAt(text, 17, 2);
    std::optional<int64_t> days = gregorianDaysSince1970(numberAt(text, 0, 4), numberAt(text, 5, 2), numberAt(text, 8, 2));
    if (days && hour < 24 && minute < 60 && second < 60)
      return foundation::Date{static_cast<double>(*days * 86400 + hour * 3600 + minute * 60 + second)};
  }
  return timeStampFormatter().dateFromString(std::string(text));
}

std::optional<foundation::Date> LogbookDB::dateFromGmtDateString(std::string_view text) {
  if (text.size() == 10 && text[4] == '-' && text[7] == '-' && digitsAt(text, {0, 1, 2, 3, 5, 6, 8, 9}))
    if (std::optional<int64_t> days =
            gregorianDaysSince1970(numberAt(text, 0, 4), numberAt(text, 5, 2), numberAt(text, 8, 2)))
      return foundation::Date{static_cast<double>(*days * 86400)};
  return gmtDateIOFormatter().dateFromString(std::string(text));
}
