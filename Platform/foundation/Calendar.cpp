#include "Platform/foundation/Calendar.h"

#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>

#include <memory>

namespace foundation {
namespace {

std::unique_ptr<icu::GregorianCalendar> makeCalendar(const TimeZone& zone, const Locale& locale) {
  UErrorCode status = U_ZERO_ERROR;
  auto icuZone = icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(zone.identifier()));
  auto calendar = std::make_unique<icu::GregorianCalendar>(icuZone, icu::Locale::createFromName(locale.identifier().c_str()), status);
  if (U_FAILURE(status)) return nullptr;
  return calendar;
}

UCalendarDateFields field(CalendarUnit unit) {
  switch (unit) {
    case CalendarUnit::Era: return UCAL_ERA;
    case CalendarUnit::Year: return UCAL_YEAR;
    case CalendarUnit::Month: return UCAL_MONTH;
    case CalendarUnit::Day: return UCAL_DATE;
    case CalendarUnit::Hour: return UCAL_HOUR_OF_DAY;
    case CalendarUnit::Minute: return UCAL_MINUTE;
    case CalendarUnit::Second: return UCAL_SECOND;
    case CalendarUnit::Weekday: return UCAL_DAY_OF_WEEK;
  }
  return UCAL_DATE;
}

// ICU counts months from 0; the platform from 1.
int fromIcu(CalendarUnit unit, int value) { return unit == CalendarUnit::Month ? value + 1 : value; }

UDate icuDate(Date date) { return date.secondsSince1970 * 1000.0; }

}  // namespace

Calendar::Calendar() : zone_(TimeZone::local()), locale_(Locale::current()) {}

Calendar::Calendar(TimeZone zone, Locale locale) : zone_(std::move(zone)), locale_(std::move(locale)) {}

int Calendar::firstWeekday() const {
  auto calendar = makeCalendar(zone_, locale_);
  return calendar ? static_cast<int>(calendar->getFirstDayOfWeek()) : 1;
}

int Calendar::component(CalendarUnit unit, Date date) const {
  auto calendar = makeCalendar(zone_, locale_);
  if (!calendar) return 0;
  UErrorCode status = U_ZERO_ERROR;
  calendar->setTime(icuDate(date), status);
  int value = calendar->get(field(unit), status);
  return U_FAILURE(status) ? 0 : fromIcu(unit, value);
}

DateComponents Calendar::components(Date date) const {
  DateComponents c;
  auto calendar = makeCalendar(zone_, locale_);
  if (!calendar) return c;
  UErrorCode status = U_ZERO_ERROR;
  calendar->setTime(icuDate(date), status);
  auto get = [&](CalendarUnit unit) { return fromIcu(unit, calendar->get(field(unit), status)); };
  c.era = get(CalendarUnit::Era);
  c.year = get(CalendarUnit::Year);
  c.month = get(CalendarUnit::Month);
  c.day = get(CalendarUnit::Day);
  c.hour = get(CalendarUnit::Hour);
  c.minute = get(CalendarUnit::Minute);
  c.second = get(CalendarUnit::Second);
  c.weekday = get(CalendarUnit::Weekday);
  if (U_FAILURE(status)) return DateComponents{};
  return c;
}

std::optional<Date> Calendar::dateFromComponents(const DateComponents& c) const {
  int year = c.year.value_or(1);
  if (year < 1 || year > 9999) return std::nullopt;
  auto calendar = makeCalendar(zone_, locale_);
  if (!calendar) return std::nullopt;
  calendar->clear();
  calendar->setLenient(true);
  calendar->set(UCAL_ERA, c.era.value_or(1));
  calendar->set(UCAL_YEAR, year);
  calendar->set(UCAL_MONTH, c.month.value_or(1) - 1);
  calendar->set(UCAL_DATE, c.day.value_or(1));
  calendar->set(UCAL_HOUR_OF_DAY, c.hour.value_or(0));
  calendar->set(UCAL_MINUTE, c.minute.value_or(0));
  calendar->set(UCAL_SECOND, c.second.value_or(0));
  UErrorCode status = U_ZERO_ERROR;
  UDate ms = calendar->getTime(status);
  if (U_FAILURE(status)) return std::nullopt;
  return Date{ms / 1000.0};
}

Date Calendar::dateByAdding(CalendarUnit unit, int amount, Date date) const {
  auto calendar = makeCalendar(zone_, locale_);
  if (!calendar) return date;
  UErrorCode status = U_ZERO_ERROR;
  calendar->setTime(icuDate(date), status);
  UCalendarDateFields f = unit == CalendarUnit::Weekday ? UCAL_DATE : field(unit);
  calendar->add(f, amount, status);
  UDate ms = calendar->getTime(status);
  if (U_FAILURE(status)) return date;
  return Date{ms / 1000.0};
}

Date Calendar::startOfDay(Date date) const {
  DateComponents c = components(date);
  c.hour = 0;
  c.minute = 0;
  c.second = 0;
  c.weekday.reset();
  return dateFromComponents(c).value_or(date);
}

std::pair<int, int> Calendar::rangeOfUnit(CalendarUnit unit, Date date) const {
  auto calendar = makeCalendar(zone_, locale_);
  if (!calendar) return {0, 0};
  UErrorCode status = U_ZERO_ERROR;
  calendar->setTime(icuDate(date), status);
  int low = calendar->getActualMinimum(field(unit), status);
  int high = calendar->getActualMaximum(field(unit), status);
  if (U_FAILURE(status)) return {0, 0};
  return {fromIcu(unit, low), fromIcu(unit, high)};
}

}  // namespace foundation

namespace foundation {

std::pair<int, int> Calendar::maximumRangeOfUnit(CalendarUnit unit) const {
  auto calendar = makeCalendar(zone_, locale_);
  if (!calendar) return {0, 0};
  int low = fromIcu(unit, calendar->getMinimum(field(unit)));
  int high = fromIcu(unit, calendar->getMaximum(field(unit)));
  return {low, high - low + 1};
}

}  // namespace foundation
