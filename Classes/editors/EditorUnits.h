// EditorUnits: the conversions the wheel editors show values in when the unit setting is not
// metric. Values always travel metric; these are for display and for a turned wheel only.
#pragma once

namespace editorunits {

inline constexpr double kFeetPerMetre = 3.28084;
inline constexpr double kPoundsPerKilogram = 2.2046225;

inline constexpr double fahrenheitFromCelsius(double c) { return c * 1.8 + 32; }
inline constexpr double celsiusFromFahrenheit(double f) { return (f - 32) / 1.8; }

}  // namespace editorunits
