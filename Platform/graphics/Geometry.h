// Geometry: points, sizes, rectangles and affine transforms in points, y growing downwards.
#pragma once

#include <algorithm>
#include <cmath>

namespace graphics {

struct Point {
  double x = 0;
  double y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
  double width = 0;
  double height = 0;
  friend bool operator==(const Size&, const Size&) = default;
  bool isEmpty() const { return !(width > 0) || !(height > 0); }
};

// Distances in from each edge of a rectangle.
struct EdgeInsets {
  double top = 0;
  double left = 0;
  double bottom = 0;
  double right = 0;
  friend bool operator==(const EdgeInsets&, const EdgeInsets&) = default;
};

struct Rect {
  Point origin;
  Size size;

  Rect() = default;
  Rect(Point o, Size s) : origin(o), size(s) {}
  Rect(double x, double y, double width, double height) : origin{x, y}, size{width, height} {}

  double x() const { return origin.x; }
  double y() const { return origin.y; }
  double width() const { return size.width; }
  double height() const { return size.height; }
  double minX() const { return origin.x; }
  double minY() const { return origin.y; }
  double maxX() const { return origin.x + size.width; }
  double maxY() const { return origin.y + size.height; }
  double midX() const { return origin.x + size.width / 2; }
  double midY() const { return origin.y + size.height / 2; }
  bool isEmpty() const { return size.isEmpty(); }
  bool contains(Point p) const { return p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY(); }
  bool intersects(const Rect& o) const {
    return !isEmpty() && !o.isEmpty() && minX() < o.maxX() && o.minX() < maxX() && minY() < o.maxY() && o.minY() < maxY();
  }

  Rect insetBy(double dx, double dy) const {
    return Rect(origin.x + dx, origin.y + dy, size.width - 2 * dx, size.height - 2 * dy);
  }
  Rect inset(const EdgeInsets& e) const {
    return Rect(origin.x + e.left, origin.y + e.top, size.width - e.left - e.right, size.height - e.top - e.bottom);
  }
  Rect offsetBy(double dx, double dy) const { return Rect(origin.x + dx, origin.y + dy, size.width, size.height); }
  // The overlap of two rectangles; an empty rectangle at the origin when they do not overlap.
  Rect intersection(const Rect& o) const {
    double x0 = std::max(minX(), o.minX()), y0 = std::max(minY(), o.minY());
    double x1 = std::min(maxX(), o.maxX()), y1 = std::min(maxY(), o.maxY());
    if (!(x1 > x0) || !(y1 > y0)) return Rect();
    return Rect(x0, y0, x1 - x0, y1 - y0);
  }
  // The smallest rectangle with whole-number edges that holds this one.
  Rect integral() const {
    double x0 = std::floor(minX()), y0 = std::floor(minY());
    return Rect(x0, y0, std::ceil(maxX()) - x0, std::ceil(maxY()) - y0);
  }

  friend bool operator==(const Rect&, const Rect&) = default;
};

// x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct AffineTransform {
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static AffineTransform identity() { return {}; }
  static AffineTransform translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
  static AffineTransform scaling(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
  // Positive angles turn from +x towards +y, which is clockwise on screen.
  static AffineTransform rotation(double radians) {
    double s = std::sin(radians), co = std::cos(radians);
    return {co, s, -s, co, 0, 0};
  }

  // The transform that applies `first`, then this one.
  AffineTransform after(const AffineTransform& first) const {
    return {a * first.a + c * first.b,   b * first.a + d * first.b,   a * first.c + c * first.d,
            b * first.c + d * first.d,   a * first.tx + c * first.ty + tx, b * first.tx + d * first.ty + ty};
  }
  Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  bool isIdentity() const { return a == 1 && b == 0 && c == 0 && d == 1 && tx == 0 && ty == 0; }
  // Whether some transform undoes this one: the determinant is a finite number other than 0.
  bool isInvertible() const {
    double det = a * d - b * c;
    return det != 0 && std::isfinite(det) && std::isfinite(tx) && std::isfinite(ty);
  }
  // The transform that undoes this one; a transform that cannot be undone comes back unchanged,
  // as the platform answers.
  AffineTransform inverted() const {
    if (!isInvertible()) return *this;
    double det = a * d - b * c;
    return {d / det, -b / det, -c / det, a / det, (c * ty - d * tx) / det, (b * tx - a * ty) / det};
  }

  friend bool operator==(const AffineTransform&, const AffineTransform&) = default;
};

}  // namespace graphics
