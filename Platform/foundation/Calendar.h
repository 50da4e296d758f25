// Calendar: the Gregorian calendar in a time zone (ICU): a moment's components, a moment from
// components, and adding calendar units.
#pragma once

#include <optional>
#include <utility>

#include "Platform/foundation/Date.h"
#include "Platform/foundation/Locale.h"
#include "Platform/foundation/TimeZone.h"

namespace foundation {

enum class CalendarUnit { Era, Year, Month, Day, Hour, Minute, Second, Weekday };

// The fields of a moment in a calendar and zone. Missing fields are not set (when reading) or
// take their lowest value (when making a date: January, the 1st, midnight).
struct DateComponents {
  std::optional<int> era;
  std::optional<int> year;
  std::optional<int> month;    // 1 to 12
  std::optional<int> day;      // 1 to 31
  std::optional<int> hour;     // 0 to 23
  std::optional<int> minute;
  std::optional<int> second;
  std::optional<int> weekday;  // 1 Sunday to 7 Saturday

  bool operator==(const DateComponents&) const = default;
};

class Calendar {
public:
  // The Gregorian calendar in the device's zone and the current locale, as they are now.
  Calendar();
  Calendar(TimeZone zone, Locale locale = Locale::current());

  const TimeZone& timeZone() const { return zone_; }
  void setTimeZone(TimeZone zone) { zone_ = std::move(zone); }
  const Locale& locale() const { return locale_; }
  // The weekday a week starts on in the locale (1 Sunday, 2 Monday).
  int firstWeekday() const;

  // Every field of `date` in the calendar's zone.
  DateComponents components(Date date) const;
  int component(CalendarUnit unit, Date date) const;
  // The moment the components name in the calendar's zone; fields beyond their range carry
  // over (month 13 is January of the next year). Nothing for a year outside 1 to 9999.
  std::optional<Date> dateFromComponents(const DateComponents& components) const;
  // `date` moved by `amount` of `unit`, keeping the smaller fields where the calendar can (31
  // January plus one month is the end of February).
  Date dateByAdding(CalendarUnit unit, int amount, Date date) const;
  // Midnight of the day of `date`.
  Date startOfDay(Date date) const;
  // The smallest and largest value `unit` takes within the larger unit around `date`
  // (the days of that month, the weekdays 1 to 7, the hours 0 to 23).
  std::pair<int, int> rangeOfUnit(CalendarUnit unit, Date date) const;
  // The widest range `unit` takes anywhere in the calendar, as {first value, number of values}
  // (the weekdays are {1, 7}).
  std::pair<int, int> maximumRangeOfUnit(CalendarUnit unit) const;

private:
  TimeZone zone_;
  Locale locale_;
};

}  // namespace foundation
