// Region: one group of the time-zone list, the first part of the zone identifiers ('Europe' of
// 'Europe/Paris'), with its entries in the order they were added. A class-wide registry finds
// regions by name while the list is built, and only then.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/foundation/Calendar.h"
#include "Platform/foundation/TimeZone.h"
#include "locations/TimeZoneWrapper.h"

class Region {
public:
  explicit Region(std::string name) : name_(std::move(name)) {}

  static std::shared_ptr<Region> regionNamed(const std::string& name);
  // A new region with no entries, registered under its name.
  static std::shared_ptr<Region> newRegionWithName(const std::string& name);
  // Drops the registry; the regions live on in whatever list holds them.
  static void releaseResources();
  static bool hasRegistry();

  // The regions of `identifiers` in ascending localized order, each identifier in the region of
  // its first part and in the given order; identifiers the library cannot make into a zone are
  // left out, so no entry lacks its zone.
  static std::vector<std::shared_ptr<Region>> regionsForTimeZoneNames(const std::vector<std::string>& identifiers,
                                                                      const std::shared_ptr<foundation::Calendar>& calendar);

  const std::string& name() const { return name_; }
  const std::vector<std::shared_ptr<TimeZoneWrapper>>& timeZoneWrappers() const { return timeZoneWrappers_; }
  const std::shared_ptr<foundation::Calendar>& calendar() const { return calendar_; }
  void setCalendar(std::shared_ptr<foundation::Calendar> calendar) { calendar_ = std::move(calendar); }

  void addTimeZone(std::optional<foundation::TimeZone> timeZone, const std::string& timeZoneName,
                   const std::vector<std::string>& nameComponents);
  // Gives every entry the moment.
  void setDate(foundation::Date date);
  // The name looked up in the "TimeZone" table.
  std::string localizedName() const;

private:
  static std::unique_ptr<std::map<std::string, std::shared_ptr<Region>>>& registry();

  std::string name_;
  std::vector<std::shared_ptr<TimeZoneWrapper>> timeZoneWrappers_;
  std::shared_ptr<foundation::Calendar> calendar_;
};
