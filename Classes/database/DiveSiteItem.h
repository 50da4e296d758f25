// DiveSiteItem: a dive site (one Place row) with its depth, rating, position and water; it is
// also a map annotation, and owns the display formats of latitude and longitude.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "database/LocationItem.h"
#include "Platform/location/Location.h"
#include "Platform/maps/Annotation.h"

class DiveSiteItem : public LocationItem, public maps::Annotation {
public:
  using OptionalLocation = std::optional<location::Location>;

  DiveSiteItem() = default;
  explicit DiveSiteItem(int64_t primaryKey) : LocationItem(primaryKey) {}

  bool isEqual(const LocationItem& other) const override;

  // --- Display of a position, by the setting "CoordinateFormat" (0 degrees, minutes and
  // seconds; 1 degrees and decimal minutes; any other value decimal degrees) ---
  static std::string latitudeDegreeStringForGpsLocation(const OptionalLocation& location);
  static std::string longitudeDegreeStringForGpsLocation(const OptionalLocation& location);
  // The same values as separate texts: hemisphere letter first, then the numbers.
  static std::vector<std::string> latitudeDegreeStringPartsForGpsLocation(const OptionalLocation& location);
  static std::vector<std::string> longitudeDegreeStringPartsForGpsLocation(const OptionalLocation& location);
  // Latitude text, a carriage return, longitude text; "" without a position or a usable text.
  static std::string degreeStringForGpsLocation(const OptionalLocation& location);
  std::string degreeStringForGpsLocation() const { return degreeStringForGpsLocation(gpsLocation_); }

  // --- Annotation ---
  // The position's coordinate, or 0, 0 without one.
  location::Coordinate2D coordinate() const override;
  std::string title() const override { return name().value_or(""); }
  // The rating as five stars.
  std::string subtitle() const override;

  // Metres.
  const std::optional<double>& maxDepth() const { return maxDepth_; }
  void setMaxDepth(std::optional<double> v) { markDirty(maxDepth_, v); }
  // Whole stars 0 to 5.
  const std::optional<int64_t>& rating() const { return rating_; }
  void setRating(std::optional<int64_t> v) { markDirty(rating_, v); }
  const OptionalLocation& gpsLocation() const { return gpsLocation_; }
  // A position 0 metres from the current one is no change.
  void setGpsLocation(OptionalLocation location);
  // The City row the site lies in (the Place row's CountryID column), 0 for none.
  int64_t defaultCityID() const { return defaultCityID_; }
  void setDefaultCityID(int64_t v) { markDirty(defaultCityID_, v); }
  int32_t waterType() const { return waterType_; }
  void setWaterType(int32_t v) { markDirty(waterType_, v); }
  const std::optional<std::string>& altitude() const { return altitude_; }
  void setAltitude(std::optional<std::string> v) { markDirty(altitude_, std::move(v)); }
  const std::optional<std::string>& waterName() const { return waterName_; }
  void setWaterName(std::optional<std::string> v) { markDirty(waterName_, std::move(v)); }
  const std::optional<std::string>& difficulty() const { return difficulty_; }
  void setDifficulty(std::optional<std::string> v) { markDirty(difficulty_, std::move(v)); }

protected:
  std::shared_ptr<LocationItem> newEmptyRecord() const override { return std::make_shared<DiveSiteItem>(); }
  void copySubclassFields(LocationItem& copy) const override;

private:
  std::optional<double> maxDepth_;
  std::optional<int64_t> rating_;
  OptionalLocation gpsLocation_;
  int64_t defaultCityID_ = 0;
  int32_t waterType_ = 0;
  std::optional<std::string> altitude_;
  std::optional<std::string> waterName_;
  std::optional<std::string> difficulty_;
};
