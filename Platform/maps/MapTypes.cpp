#include "Platform/maps/MapTypes.h"

#include <algorithm>
#include <cmath>

namespace maps {
namespace {

constexpr double kPi = 3.14159265358979323846;
// Near the poles a degree of longitude has no width; this keeps the division finite.
constexpr double kSmallestCosine = 1e-6;

double cosineOfLatitude(double latitude) { return std::max(std::cos(latitude * kPi / 180.0), kSmallestCosine); }

}  // namespace

CoordinateRegion regionMakeWithDistance(location::Coordinate2D center, double latitudinalMetres, double longitudinalMetres) {
  CoordinateRegion region{center, {}};
  region.span.latitudeDelta = std::clamp(latitudinalMetres / kMetresPerDegree, 0.0, 180.0);
  region.span.longitudeDelta = std::clamp(longitudinalMetres / (kMetresPerDegree * cosineOfLatitude(center.latitude)), 0.0, 360.0);
  return region;
}

CoordinateRegion regionThatFits(const CoordinateRegion& region, double width, double height) {
  CoordinateRegion fitted = region;
  if (!(width > 0) || !(height > 0) || !isValidRegion(region)) return fitted;
  const double c = cosineOfLatitude(region.center.latitude);
  // Both spans in the same unit: degrees of latitude.
  const double wide = region.span.longitudeDelta * c;
  const double high = region.span.latitudeDelta;
  const double aspect = width / height;
  if (high == 0 && wide == 0) return fitted;
  if (wide < high * aspect) fitted.span.longitudeDelta = high * aspect / c;
  else fitted.span.latitudeDelta = wide / aspect;
  fitted.span.latitudeDelta = std::min(fitted.span.latitudeDelta, 180.0);
  fitted.span.longitudeDelta = std::min(fitted.span.longitudeDelta, 360.0);
  return fitted;
}

bool isValidRegion(const CoordinateRegion& r) {
  auto finite = [](double v) { return std::isfinite(v); };
  return finite(r.center.latitude) && finite(r.center.longitude) && r.center.latitude >= -90 && r.center.latitude <= 90 &&
         r.center.longitude >= -180 && r.center.longitude <= 180 && finite(r.span.latitudeDelta) && finite(r.span.longitudeDelta) &&
         r.span.latitudeDelta >= 0 && r.span.latitudeDelta <= 180 && r.span.longitudeDelta >= 0 && r.span.longitudeDelta <= 360;
}

}  // namespace maps
