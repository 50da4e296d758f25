// Geometry: points, sizes, rectangles and edge insets in points, as views lay themselves out.
#pragma once

#include <algorithm>
#include <cmath>
#include <string>

namespace ui {

// Coordinates are in points; y grows downwards from the top-left corner.
using Float = double;

struct Point {
  Float x = 0;
  Float y = 0;
  bool operator==(const Point&) const = default;
};

struct Size {
  Float width = 0;
  Float height = 0;
  bool operator==(const Size&) const = default;
};

struct EdgeInsets {
  Float top = 0;
  Float left = 0;
  Float bottom = 0;
  Float right = 0;
  bool operator==(const EdgeInsets&) const = default;
};

struct Rect {
  Point origin;
  Size size;

  Rect() = default;
  Rect(Point o, Size s) : origin(o), size(s) {}
  Rect(Float x, Float y, Float w, Float h) : origin{x, y}, size{w, h} {}

  Float x() const { return origin.x; }
  Float y() const { return origin.y; }
  Float width() const { return size.width; }
  Float height() const { return size.height; }
  Float minX() const { return std::min(origin.x, origin.x + size.width); }
  Float minY() const { return std::min(origin.y, origin.y + size.height); }
  Float maxX() const { return std::max(origin.x, origin.x + size.width); }
  Float maxY() const { return std::max(origin.y, origin.y + size.height); }
  Float midX() const { return origin.x + size.width / 2; }
  Float midY() const { return origin.y + size.height / 2; }
  bool isEmpty() const { return size.width <= 0 || size.height <= 0; }

  bool contains(Point p) const { return p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY(); }
  bool intersects(const Rect& o) const {
    return !isEmpty() && !o.isEmpty() && minX() < o.maxX() && o.minX() < maxX() && minY() < o.maxY() && o.minY() < maxY();
  }
  // The rectangle moved in by `d` on every side (negative values grow it).
  Rect insetBy(Float dx, Float dy) const { return Rect(origin.x + dx, origin.y + dy, size.width - 2 * dx, size.height - 2 * dy); }
  Rect inset(const EdgeInsets& e) const {
    return Rect(origin.x + e.left, origin.y + e.top, size.width - e.left - e.right, size.height - e.top - e.bottom);
  }
  Rect offsetBy(Float dx, Float dy) const { return Rect(origin.x + dx, origin.y + dy, size.width, size.height); }
  Rect integral() const {
    Float x0 = std::floor(minX()), y0 = std::floor(minY());
    return Rect(x0, y0, std::ceil(maxX()) - x0, std::ceil(maxY()) - y0);
  }

  bool operator==(const Rect&) const = default;
};

inline const Rect RectZero{};

// "{{x, y}, {w, h}}", as the platform prints rectangles.
std::string toString(const Rect& r);
std::string toString(const Point& p);
std::string toString(const Size& s);

}  // namespace ui
