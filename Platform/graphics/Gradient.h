// Gradient: colour stops along a line from location 0 to location 1.
#pragma once

#include <vector>

#include "Platform/graphics/Color.h"

namespace graphics {

struct Gradient {
  struct Stop {
    double location = 0;
    Color color;
    friend bool operator==(const Stop&, const Stop&) = default;
  };
  std::vector<Stop> stops;

  static Gradient between(Color start, Color end) { return {{{0, start}, {1, end}}}; }
};

// Whether a gradient also fills beyond its start and end lines; flags of the platform's values.
enum GradientDrawingOptions : unsigned {
  kGradientDrawsNeither = 0,
  kGradientDrawsBeforeStartLocation = 1,
  kGradientDrawsAfterEndLocation = 2,
};

}  // namespace graphics
