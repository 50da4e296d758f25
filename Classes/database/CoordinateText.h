// CoordinateText: the text form of a latitude or longitude kept in the Place table
// (degrees°minutes'seconds"hemisphere, locale-free), its reader, and the decomposition into
// degrees, minutes and seconds that the display formats share.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "Platform/location/Location.h"

class CoordinateText {
public:
  // Largest magnitude of a latitude and of a longitude, in degrees.
  static constexpr double kLatitudeBound = 90;
  static constexpr double kLongitudeBound = 180;
  // U+00B0 in UTF-8: the degree sign of stored and displayed positions.
  static constexpr const char* kDegreeSign = "\xC2\xB0";

  // |v| as whole degrees, whole minutes and seconds, with seconds that would show as 60.00 carried
  // into the minutes and 60 minutes carried into the degrees.
  struct DegreesMinutesSeconds {
    int64_t degrees = 0;
    int64_t minutes = 0;
    double seconds = 0;
  };
  static DegreesMinutesSeconds degreesMinutesSeconds(double v);

  // |v| as whole degrees and decimal minutes, with minutes that would show as 60.000 carried into
  // the degrees.
  struct DegreesMinutes {
    int64_t degrees = 0;
    double minutes = 0;
  };
  static DegreesMinutes degreesDecimalMinutes(double v);

  // The stored text, e.g. 47°30'0.00"N; "" outside -90...90 (-180...180).
  static std::string latitudeToCoordinateString(double latitude);
  static std::string longitudeToCoordinateString(double longitude);

  // Degrees from a stored text: one part (decimal degrees), two (degrees and decimal minutes) or
  // four (degrees, minutes, seconds and hemisphere). A leading minus applies to the whole value.
  // Nothing when the text cannot be used: another number of parts, no degrees, or a value that
  // is not finite.
  static std::optional<double> coordinateStringToDegrees(const std::string& text);
  // The position of a Place row's two texts: none unless both are there and both can be read,
  // never 0, 0 for a text that cannot be used.
  static std::optional<location::Location> positionFromTexts(const std::string& latitude, const std::string& longitude);

private:
  static std::string coordinateString(double v, double bound, const char* positive, const char* negative);
};
