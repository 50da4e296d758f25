#include "database/CoordinateText.h"

#include <charconv>
#include <cmath>
#include <vector>

namespace {

// Two decimals, always with a decimal point whatever the process locale.
std::string fixed2(double v) {
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, 2);
  return std::string(buffer, result.ptr);
}

// The leading decimal number of a piece of text, as a text-to-double conversion reads it.
struct LeadingNumber {
  bool present = false;
  bool minus = false;  // the number was written with a leading minus (also -0)
  double value = 0;
};

LeadingNumber leadingNumber(const std::string& part) {
  LeadingNumber n;
  const char* p = part.data();
  const char* end = p + part.size();
  while (p < end && (*p == ' ' || (*p >= '\t' && *p <= '\r'))) ++p;
  bool minus = false;
  if (p < end && (*p == '+' || *p == '-')) {
    minus = *p == '-';
    ++p;
  }
  if (p == end || *p == '+' || *p == '-') return n;
  double value = 0;
  auto result = std::from_chars(p, end, value, std::chars_format::general);
  if (result.ec != std::errc()) return n;
  n.present = true;
  n.minus = minus;
  n.value = minus ? -value : value;
  return n;
}

// Splits at each degree, minute and second sign; adjacent signs give empty parts.
std::vector<std::string> coordinateParts(const std::string& text) {
  std::vector<std::string> parts(1);
  for (size_t i = 0; i < text.size(); ++i) {
    if (text.compare(i, 2, CoordinateText::kDegreeSign) == 0) {
      parts.emplace_back();
      ++i;
    } else if (text[i] == '\'' || text[i] == '"') {
      parts.emplace_back();
    } else {
      parts.back() += text[i];
    }
  }
  return parts;
}

}  // namespace

CoordinateText::DegreesMinutesSeconds CoordinateText::degreesMinutesSeconds(double v) {
  double a = std::fabs(v);
  double d = std::floor(a);
  double m = (a - d) * 60;
  double s = std::fabs((m - std::floor(m)) * 60);
  double mi = std::trunc(m);
  if (std::llround(s * 100) >= 6000) {
    mi += 1;
    s -= 60;
  }
  if (mi >= 60) {
    d += 1;
    mi -= 60;
  }
  return {static_cast<int64_t>(d), static_cast<int64_t>(mi), std::fabs(s)};
}

CoordinateText::DegreesMinutes CoordinateText::degreesDecimalMinutes(double v) {
  double a = std::fabs(v);
  double d = std::floor(a);
  double m = (a - d) * 60;
  if (std::llround(m * 1000) >= 60000) {
    d += 1;
    m -= 60;
  }
  return {static_cast<int64_t>(d), std::fabs(m)};
}

std::string CoordinateText::coordinateString(double v, double bound, const char* positive, const char* negative) {
  if (!(v <= bound && v >= -bound)) return "";
  DegreesMinutesSeconds dms = degreesMinutesSeconds(v);
  return std::to_string(dms.degrees) + kDegreeSign + std::to_string(dms.minutes) + "'" +
         fixed2(dms.seconds) + "\"" + (std::signbit(v) ? negative : positive);
}

std::string CoordinateText::latitudeToCoordinateString(double latitude) {
  return coordinateString(latitude, kLatitudeBound, "N", "S");
}

std::string CoordinateText::longitudeToCoordinateString(double longitude) {
  return coordinateString(longitude, kLongitudeBound, "E", "W");
}

std::optional<double> CoordinateText::coordinateStringToDegrees(const std::string& text) {
  std::vector<std::string> parts = coordinateParts(text);
  if (parts.size() != 1 && parts.size() != 2 && parts.size() != 4) return std::nullopt;
  LeadingNumber degrees = leadingNumber(parts[0]);
  if (!degrees.present) return std::nullopt;
  double value = degrees.value;
  if (parts.size() > 1) {
    // The sign written before the degrees belongs to the whole position, not to the degrees
    // alone: -12°30.5 lies south of -12.
    double magnitude = std::fabs(degrees.value) + leadingNumber(parts[1]).value / 60;
    bool negative = degrees.minus;
    if (parts.size() == 4) {
      magnitude += leadingNumber(parts[2]).value / 3600;
      // The hemisphere letter may follow the seconds mark after blanks ("0.00\" S").
      const size_t letter = parts[3].find_first_not_of(" \t");
      negative = negative || (letter != std::string::npos && (parts[3][letter] == 'S' || parts[3][letter] == 'W'));
    }
    value = negative ? -magnitude : magnitude;
  }
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<location::Location> CoordinateText::positionFromTexts(const std::string& lat, const std::string& lon) {
  if (lat.empty() || lon.empty()) return std::nullopt;
  std::optional<double> latitude = coordinateStringToDegrees(lat);
  std::optional<double> longitude = coordinateStringToDegrees(lon);
  if (!latitude || !longitude) return std::nullopt;
  return location::Location(*latitude, *longitude);
}
