#include "database/DiveSiteItem.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "database/CoordinateText.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Locale.h"
#include "Platform/foundation/UserDefaults.h"

namespace {

constexpr const char* kDegreeSign = CoordinateText::kDegreeSign;

// `value` with `decimals` decimals and the user's decimal separator.
std::string localizedDecimal(double value, int decimals) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  std::string text = buffer;
  // snprintf answers in the process's C locale; swap in the user's separator.
  size_t dot = text.find_first_of(".,");
  if (dot != std::string::npos) text.replace(dot, 1, foundation::Locale::current().decimalSeparator());
  return text;
}

// The display parts of one coordinate (hemisphere letter first); empty outside ±bound.
std::vector<std::string> displayParts(const DiveSiteItem::OptionalLocation& location, bool latitude) {
  if (!location) return {};
  double v = latitude ? location->coordinate().latitude : location->coordinate().longitude;
  double bound = latitude ? CoordinateText::kLatitudeBound : CoordinateText::kLongitudeBound;
  if (!(v <= bound && v >= -bound)) return {};
  const char* letter = std::signbit(v) ? (latitude ? "S" : "W") : (latitude ? "N" : "E");
  std::string hemisphere = foundation::Bundle::main().localizedString(letter);
  switch (foundation::UserDefaults::standard().integerForKey("CoordinateFormat")) {
    case 0: {
      CoordinateText::DegreesMinutesSeconds dms = CoordinateText::degreesMinutesSeconds(v);
      return {hemisphere, std::to_string(dms.degrees), std::to_string(dms.minutes), localizedDecimal(dms.seconds, 2)};
    }
    case 1: {
      CoordinateText::DegreesMinutes dm = CoordinateText::degreesDecimalMinutes(v);
      return {hemisphere, std::to_string(dm.degrees), localizedDecimal(dm.minutes, 3)};
    }
    default:
      return {hemisphere, localizedDecimal(std::fabs(v), 6)};
  }
}

std::string displayText(const DiveSiteItem::OptionalLocation& location, bool latitude) {
  std::vector<std::string> p = displayParts(location, latitude);
  switch (p.size()) {
    case 4: return p[0] + " " + p[1] + kDegreeSign + " " + p[2] + "' " + p[3] + "\"";
    case 3: return p[0] + " " + p[1] + kDegreeSign + " " + p[2] + "'";
    case 2: return p[0] + " " + p[1] + kDegreeSign;
    default: return "";
  }
}

}  // namespace

bool DiveSiteItem::isEqual(const LocationItem& other) const {
  return dynamic_cast<const DiveSiteItem*>(&other) != nullptr && LocationItem::isEqual(other);
}

std::string DiveSiteItem::latitudeDegreeStringForGpsLocation(const OptionalLocation& location) {
  return displayText(location, true);
}

std::string DiveSiteItem::longitudeDegreeStringForGpsLocation(const OptionalLocation& location) {
  return displayText(location, false);
}

std::vector<std::string> DiveSiteItem::latitudeDegreeStringPartsForGpsLocation(const OptionalLocation& location) {
  return displayParts(location, true);
}

std::vector<std::string> DiveSiteItem::longitudeDegreeStringPartsForGpsLocation(const OptionalLocation& location) {
  return displayParts(location, false);
}

std::string DiveSiteItem::degreeStringForGpsLocation(const OptionalLocation& location) {
  std::string latitude = latitudeDegreeStringForGpsLocation(location);
  std::string longitude = longitudeDegreeStringForGpsLocation(location);
  if (latitude.empty() || longitude.empty()) return "";
  return latitude + "\r" + longitude;
}

location::Coordinate2D DiveSiteItem::coordinate() const {
  return gpsLocation_ ? gpsLocation_->coordinate() : location::Coordinate2D{};
}

std::string DiveSiteItem::subtitle() const {
  // Five stars in all, whatever an imported or synchronised row holds.
  int64_t filled = rating_ ? std::clamp<int64_t>(*rating_, 0, 5) : 0;
  const foundation::Bundle& bundle = foundation::Bundle::main();
  std::string stars;
  for (int64_t i = 0; i < filled; ++i) stars += bundle.localizedString("filled star");
  for (int64_t i = filled; i < 5; ++i) stars += bundle.localizedString("empty star");
  return stars;
}

void DiveSiteItem::setGpsLocation(OptionalLocation location) {
  if (!gpsLocation_ && !location) return;
  if (gpsLocation_ && location && gpsLocation_->distanceFromLocation(*location) == 0) return;
  gpsLocation_ = location;
  setDirty(true);
}

void DiveSiteItem::copySubclassFields(LocationItem& copy) const {
  auto& site = static_cast<DiveSiteItem&>(copy);
  site.setMaxDepth(maxDepth_);
  site.setRating(rating_);
  site.setGpsLocation(gpsLocation_);
  site.setDefaultCityID(defaultCityID_);
  site.setWaterType(waterType_);
  site.setAltitude(altitude_);
  site.setWaterName(waterName_);
  site.setDifficulty(difficulty_);
}
