#include "locations/Region.h"

#include <algorithm>

#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Locale.h"

namespace {

std::vector<std::string> split(const std::string& identifier) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t slash = identifier.find('/'); slash != std::string::npos; slash = identifier.find('/', start)) {
    parts.push_back(identifier.substr(start, slash - start));
    start = slash + 1;
  }
  parts.push_back(identifier.substr(start));
  return parts;
}

}  // namespace

std::unique_ptr<std::map<std::string, std::shared_ptr<Region>>>& Region::registry() {
  static std::unique_ptr<std::map<std::string, std::shared_ptr<Region>>> regions;
  return regions;
}

std::shared_ptr<Region> Region::regionNamed(const std::string& name) {
  auto& regions = registry();
  if (!regions) regions = std::make_unique<std::map<std::string, std::shared_ptr<Region>>>();
  auto found = regions->find(name);
  return found == regions->end() ? nullptr : found->second;
}

std::shared_ptr<Region> Region::newRegionWithName(const std::string& name) {
  auto& regions = registry();
  if (!regions) regions = std::make_unique<std::map<std::string, std::shared_ptr<Region>>>();
  auto region = std::make_shared<Region>(name);
  (*regions)[name] = region;
  return region;
}

void Region::releaseResources() { registry().reset(); }
bool Region::hasRegistry() { return registry() != nullptr; }

std::vector<std::shared_ptr<Region>> Region::regionsForTimeZoneNames(const std::vector<std::string>& identifiers,
                                                                     const std::shared_ptr<foundation::Calendar>& calendar) {
  std::vector<std::shared_ptr<Region>> list;
  for (const auto& identifier : identifiers) {
    if (!foundation::TimeZone::named(identifier)) continue;
    std::vector<std::string> parts = split(identifier);
    auto region = regionNamed(parts[0]);
    if (!region) {
      region = newRegionWithName(parts[0]);
      region->setCalendar(calendar);
      list.push_back(region);
    }
    region->addTimeZone(std::nullopt, identifier, parts);
  }
  releaseResources();
  std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
    return foundation::localizedCompare(a->localizedName(), b->localizedName()) < 0;
  });
  return list;
}

void Region::addTimeZone(std::optional<foundation::TimeZone> timeZone, const std::string& timeZoneName,
                         const std::vector<std::string>& nameComponents) {
  auto entry = std::make_shared<TimeZoneWrapper>(std::move(timeZone), timeZoneName, nameComponents);
  entry->setCalendar(calendar_);
  timeZoneWrappers_.push_back(std::move(entry));
}

void Region::setDate(foundation::Date date) {
  for (auto& entry : timeZoneWrappers_) entry->setDate(date);
}

std::string Region::localizedName() const { return foundation::localized(name_, "TimeZone"); }
