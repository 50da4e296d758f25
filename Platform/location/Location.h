// Location: a geographic position (latitude and longitude in degrees) and distances between them.
#pragma once

namespace location {

// Degrees north and east; negative south and west.
struct Coordinate2D {
  double latitude = 0;
  double longitude = 0;
  bool operator==(const Coordinate2D&) const = default;
};

// A position as the device's location services report it. Only what the logbook keeps of it:
// the coordinate.
class Location {
public:
  Location() = default;
  Location(double latitude, double longitude) : coordinate_{latitude, longitude} {}
  explicit Location(Coordinate2D c) : coordinate_(c) {}

  Coordinate2D coordinate() const { return coordinate_; }

  // Great-circle distance in metres on a sphere of the earth's mean radius; 0 only for the same
  // point.
  double distanceFromLocation(const Location& other) const;

private:
  Coordinate2D coordinate_;
};

}  // namespace location
