// Geometry: the UI model lays views out in the drawing layer's points, sizes, rectangles and
// edge insets.
#pragma once

#include <string>

#include "Platform/graphics/Geometry.h"

namespace ui {

// Coordinates are in points; y grows downwards from the top-left corner.
using Float = double;
using Point = graphics::Point;
using Size = graphics::Size;
using Rect = graphics::Rect;
using EdgeInsets = graphics::EdgeInsets;

inline const Rect RectZero{};

// "{{x, y}, {w, h}}", as the platform prints rectangles.
std::string toString(const Rect& r);
std::string toString(const Point& p);
std::string toString(const Size& s);

}  // namespace ui
