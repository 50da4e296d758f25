#include "Platform/graphics/Path.h"

#include <algorithm>
#include <numbers>

namespace graphics {

Path Path::rect(const Rect& r) {
  Path p;
  p.addRect(r);
  return p;
}

Path Path::roundedRect(const Rect& r, double cornerRadius) {
  Path p;
  p.addRoundedRect(r, cornerRadius);
  return p;
}

namespace {

Path::Element element(Path::Element::Kind kind, Point p0 = {}, Point p1 = {}, Point p2 = {}) {
  Path::Element e{};
  e.kind = kind;
  e.points[0] = p0;
  e.points[1] = p1;
  e.points[2] = p2;
  return e;
}

}  // namespace

void Path::moveTo(Point p) { elements_.push_back(element(Element::Kind::MoveTo, p)); }
void Path::lineTo(Point p) { elements_.push_back(element(Element::Kind::LineTo, p)); }
void Path::quadCurveTo(Point control, Point end) {
  elements_.push_back(element(Element::Kind::QuadCurveTo, control, end));
}
void Path::curveTo(Point control1, Point control2, Point end) {
  elements_.push_back(element(Element::Kind::CurveTo, control1, control2, end));
}
void Path::addArc(Point center, double radius, double startAngle, double endAngle, bool clockwise) {
  Element e = element(Element::Kind::Arc, center);
  e.radius = radius;
  e.startAngle = startAngle;
  e.endAngle = endAngle;
  e.clockwise = clockwise;
  elements_.push_back(e);
}
void Path::close() { elements_.push_back(element(Element::Kind::Close)); }

void Path::addRect(const Rect& r) {
  moveTo({r.minX(), r.minY()});
  lineTo({r.maxX(), r.minY()});
  lineTo({r.maxX(), r.maxY()});
  lineTo({r.minX(), r.maxY()});
  close();
}

void Path::addRoundedRect(const Rect& r, double cornerRadius) {
  const double radius = std::clamp(cornerRadius, 0.0, std::min(r.width(), r.height()) / 2);
  if (!(radius > 0)) {
    addRect(r);
    return;
  }
  constexpr double pi = std::numbers::pi;
  moveTo({r.minX() + radius, r.minY()});
  addArc({r.maxX() - radius, r.minY() + radius}, radius, -pi / 2, 0, true);
  addArc({r.maxX() - radius, r.maxY() - radius}, radius, 0, pi / 2, true);
  addArc({r.minX() + radius, r.maxY() - radius}, radius, pi / 2, pi, true);
  addArc({r.minX() + radius, r.minY() + radius}, radius, pi, 3 * pi / 2, true);
  close();
}

}  // namespace graphics
