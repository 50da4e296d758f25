// TimeZoneWrapper: one entry of the time-zone lists: a zone identifier, its display key, and the
// display values (day word, abbreviation, short standard name, clock picture) for one moment,
// each computed once per moment. The zone itself is made on first need, so building the lists
// of several hundred identifiers makes none.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/foundation/Calendar.h"
#include "Platform/foundation/Date.h"
#include "Platform/foundation/TimeZone.h"

namespace graphics {
class Image;
}

class TimeZoneWrapper {
public:
  TimeZoneWrapper(std::optional<foundation::TimeZone> timeZone, std::string timeZoneName, const std::vector<std::string>& nameComponents);

  // The process-wide system zone the day words compare against: the device's zone, taken by the
  // time-zone picker when it is made (only when none is held) and given up when it goes.
  static const std::optional<foundation::TimeZone>& sharedSystemTimeZone();
  static void setSharedSystemTimeZone(std::optional<foundation::TimeZone> zone);

  // The display key of an identifier: 'Europe/Paris' 'Paris', 'America/Indiana/Indianapolis'
  // 'Indianapolis (Indiana)', 'GMT' itself. Underscores stay; the "TimeZone" table reads them.
  static std::string timeZoneLocaleNameForComponents(const std::vector<std::string>& nameComponents, const std::string& timeZoneName);

  const std::string& timeZoneName() const { return timeZoneName_; }
  // Made from the identifier on first call (GMT for an identifier the library does not know).
  const foundation::TimeZone& timeZone();
  bool hasTimeZone() const { return timeZone_.has_value(); }
  const std::string& timeZoneLocaleName() const { return timeZoneLocaleName_; }
  // The display name and sort key: the key looked up in the "TimeZone" table.
  const std::string& localizedTimeZoneLocaleName() const;

  // Shared by every entry of one picker; the entries change its zone while they compute.
  const std::shared_ptr<foundation::Calendar>& calendar() const { return calendar_; }
  void setCalendar(std::shared_ptr<foundation::Calendar> calendar) { calendar_ = std::move(calendar); }

  const std::optional<foundation::Date>& date() const { return date_; }
  // A different moment clears the cached values; the same moment keeps them.
  void setDate(foundation::Date date);

  // "Today", "Tomorrow" or "Yesterday" in the zone, seen from the system zone, at the moment.
  const std::string& whichDay();
  const std::string& abbreviation();
  // The zone's short standard name ("GMT+1") in the current locale.
  const std::string& gmtOffset();
  // The clock picture of the zone's hour: "12-6AM.png", "6-12AM.png", "12-6PM.png", "6-12PM.png".
  const std::string& imageName();
  std::shared_ptr<graphics::Image> image();

private:
  foundation::Date moment() const { return date_.value_or(foundation::Date::now()); }
  foundation::Calendar& sharedCalendar();

  std::string timeZoneName_;
  std::optional<foundation::TimeZone> timeZone_;
  std::string timeZoneLocaleName_;
  mutable std::optional<std::string> localizedName_;
  std::shared_ptr<foundation::Calendar> calendar_;
  std::optional<foundation::Date> date_;
  std::optional<std::string> whichDay_, abbreviation_, gmtOffset_, imageName_;
};
