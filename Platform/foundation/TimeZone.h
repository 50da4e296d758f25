// TimeZone: a time zone by identifier (ICU), the device's zone and a fixed offset from GMT.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Platform/foundation/Date.h"
#include "Platform/foundation/Locale.h"

namespace foundation {

class TimeZone {
public:
  // GMT, offset 0.
  static TimeZone gmt();
  // A fixed offset, e.g. 3600 for one hour east of GMT.
  static TimeZone forSecondsFromGMT(int seconds);
  // An Olson identifier ("Europe/Berlin") or a GMT offset form ("GMT+02:00"); unknown names
  // answer nothing.
  static std::optional<TimeZone> named(const std::string& identifier);

  // The device's zone: the one a test installed, else the host's (TZ or the system setting).
  // Every ICU formatter made without a zone of its own uses it too.
  static TimeZone local();
  // Test hook: makes `zone` the device's zone; nothing makes it the host's again.
  static void setLocal(std::optional<TimeZone> zone);
  // Calls `handler` on the thread that changes the device's zone, after each change. The
  // handlers live for the process.
  static void addLocalChangeHandler(std::function<void()> handler);

  // The identifiers of the zones the library knows: the canonical zones of a place and "GMT",
  // in the library's order.
  static std::vector<std::string> knownTimeZoneNames();

  const std::string& identifier() const { return id_; }
  // Offset from GMT in seconds at `date`, daylight-saving time included.
  int secondsFromGMT(Date date) const;
  // The part of secondsFromGMT that is daylight-saving time at `date` (0 in standard time).
  double daylightSavingTimeOffset(Date date) const;
  // The zone's abbreviation at `date` ("CEST", or "GMT+2" where the zone has no short name).
  std::string abbreviation(Date date) const;

  enum class NameStyle { Standard = 0, ShortStandard = 1, DaylightSaving = 2, ShortDaylightSaving = 3 };
  // The zone's name in `locale` ("Central European Standard Time", "GMT+1").
  std::string localizedName(NameStyle style, const Locale& locale) const;

  bool operator==(const TimeZone& other) const = default;

private:
  explicit TimeZone(std::string identifier) : id_(std::move(identifier)) {}
  std::string id_;
};

}  // namespace foundation
