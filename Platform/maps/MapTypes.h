// MapTypes: the geometry of a map view — a region (a centre and the degrees it spans), regions
// made from a centre and two distances, and the region a view of a given aspect shows when
// asked for another. Degrees are on a sphere of the earth's mean radius; there is no imagery.
#pragma once

#include "Platform/location/Location.h"

namespace maps {

enum class MapType { Standard = 0, Satellite = 1, Hybrid = 2 };

struct CoordinateSpan {
  double latitudeDelta = 0;
  double longitudeDelta = 0;
  bool operator==(const CoordinateSpan&) const = default;
};

struct CoordinateRegion {
  location::Coordinate2D center;
  CoordinateSpan span;
  bool operator==(const CoordinateRegion&) const = default;
};

// Metres along a meridian per degree of latitude.
inline constexpr double kMetresPerDegree = 6371008.8 * 3.14159265358979323846 / 180.0;

// A region around `center` `latitudinalMetres` high and `longitudinalMetres` wide; the
// longitude span grows towards the poles and stops at the whole globe.
CoordinateRegion regionMakeWithDistance(location::Coordinate2D center, double latitudinalMetres, double longitudinalMetres);

// The region a view `width` × `height` points shows for `region`: the same centre, the span that
// is short for the view's aspect widened (never narrowed), and within the globe.
CoordinateRegion regionThatFits(const CoordinateRegion& region, double width, double height);

// Whether the region is one a map can show: a finite centre on the globe and finite spans
// within 0..180 and 0..360 degrees.
bool isValidRegion(const CoordinateRegion& region);

}  // namespace maps
