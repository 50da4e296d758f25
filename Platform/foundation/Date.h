// Date: a moment as seconds since 1970-01-01 00:00:00 GMT, and the wall clock it is read from.
#pragma once

#include <compare>
#include <functional>

namespace foundation {

// Seconds, as the platform's time interval.
using TimeInterval = double;

// Seconds between 1970-01-01 and the platform's reference date 2001-01-01, both GMT.
inline constexpr TimeInterval kTimeIntervalSince1970To2001 = 978307200.0;

struct Date {
  TimeInterval secondsSince1970 = 0;

  static Date fromTimeIntervalSince1970(TimeInterval s) { return Date{s}; }
  static Date fromReferenceDate(TimeInterval s) { return Date{s + kTimeIntervalSince1970To2001}; }
  // The current moment of the installed wall clock (the system clock unless a test set one).
  static Date now();

  TimeInterval timeIntervalSince1970() const { return secondsSince1970; }
  TimeInterval timeIntervalSinceReferenceDate() const { return secondsSince1970 - kTimeIntervalSince1970To2001; }
  TimeInterval timeIntervalSince(Date other) const { return secondsSince1970 - other.secondsSince1970; }
  Date addingTimeInterval(TimeInterval s) const { return Date{secondsSince1970 + s}; }

  auto operator<=>(const Date&) const = default;
};

// Replaces the wall clock that Date::now() reads; an empty function restores the system clock.
// The virtual clock of the dispatch layer installs itself here, so dates and timers agree.
void setWallClock(std::function<TimeInterval()> secondsSince1970);

}  // namespace foundation
