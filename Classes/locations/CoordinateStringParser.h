// CoordinateStringParser: reads a GPS position out of free text (the coordinate editor's own
// Copy, or a position copied from elsewhere): decimal degrees, degrees and decimal minutes, or
// degrees, minutes and seconds, with or without hemisphere letters in English or the user's
// language, either axis first, anything between the numbers. Not the stored text form
// (CoordinateText), which it does not replace.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "Platform/location/Location.h"

// The hemisphere letters the parser knows, as code points compared without case.
struct CoordinateLetterSets {
  std::u32string all;        // N S E W and their translations
  std::u32string latitude;   // N S
  std::u32string longitude;  // E W
  std::u32string negative;   // S W

  // The base letters of each set, plus each translation whose first character is not one of
  // them (the whole translation is added). `translate` answers the key itself when the language
  // has no translation.
  static CoordinateLetterSets make(const std::function<std::string(const std::string&)>& translate);
  // The sets of the language the application runs in, made once on first use from any thread.
  static const CoordinateLetterSets& shared();
};

// The position in `text`, or nothing when it holds none that can be read. Values beyond ±90 and
// ±180 are answered as read.
std::optional<location::Location> locationFromCoordinateString(const std::string& text);
// The same with given letter sets and decimal separator.
std::optional<location::Location> locationFromCoordinateString(const std::string& text, const CoordinateLetterSets& letters,
                                                               const std::string& decimalSeparator);
