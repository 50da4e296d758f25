#include "Platform/location/Location.h"

#include <algorithm>
#include <cmath>

namespace location {

namespace {
// Mean earth radius in metres (IUGG).
constexpr double kEarthRadius = 6371008.8;
constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180.0;
}  // namespace

double Location::distanceFromLocation(const Location& other) const {
  if (coordinate_ == other.coordinate_) return 0;
  // Haversine form: well conditioned for the short distances that matter here.
  double lat1 = coordinate_.latitude * kRadiansPerDegree;
  double lat2 = other.coordinate_.latitude * kRadiansPerDegree;
  double dLat = lat2 - lat1;
  double dLon = (other.coordinate_.longitude - coordinate_.longitude) * kRadiansPerDegree;
  double h = std::sin(dLat / 2) * std::sin(dLat / 2) +
             std::cos(lat1) * std::cos(lat2) * std::sin(dLon / 2) * std::sin(dLon / 2);
  return 2 * kEarthRadius * std::asin(std::sqrt(std::clamp(h, 0.0, 1.0)));
}

}  // namespace location
