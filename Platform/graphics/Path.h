// Path: a value that records path elements (moves, lines, curves, arcs, closes) in points, so
// that a layer can carry one and a context can replay it.
#pragma once

#include <vector>

#include "Platform/graphics/Geometry.h"

namespace graphics {

class Path {
public:
  struct Element {
    enum class Kind { MoveTo, LineTo, QuadCurveTo, CurveTo, Arc, Close };
    Kind kind;
    // MoveTo/LineTo: points[0]. QuadCurveTo: control points[0], end points[1].
    // CurveTo: controls points[0] and points[1], end points[2]. Arc: centre points[0].
    Point points[3] = {};
    double radius = 0;
    double startAngle = 0;
    double endAngle = 0;
    bool clockwise = true;  // on screen, y growing downwards
    friend bool operator==(const Element&, const Element&) = default;
  };

  static Path rect(const Rect& r);
  // A rectangle with quarter-circle corners; the radius is held to half the shorter side.
  static Path roundedRect(const Rect& r, double cornerRadius);

  void moveTo(Point p);
  void lineTo(Point p);
  void quadCurveTo(Point control, Point end);
  void curveTo(Point control1, Point control2, Point end);
  // Angles in radians from +x; clockwise runs from +x towards +y (downwards on screen).
  void addArc(Point center, double radius, double startAngle, double endAngle, bool clockwise);
  void addRect(const Rect& r);
  void addRoundedRect(const Rect& r, double cornerRadius);
  void close();

  const std::vector<Element>& elements() const { return elements_; }
  bool isEmpty() const { return elements_.empty(); }

  friend bool operator==(const Path&, const Path&) = default;

private:
  std::vector<Element> elements_;
};

}  // namespace graphics
