#include "Platform/ui/Geometry.h"

#include <cstdio>

namespace ui {

namespace {
std::string number(Float v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}
}  // namespace

std::string toString(const Point& p) { return "{" + number(p.x) + ", " + number(p.y) + "}"; }
std::string toString(const Size& s) { return "{" + number(s.width) + ", " + number(s.height) + "}"; }
std::string toString(const Rect& r) { return "{" + toString(r.origin) + ", " + toString(r.size) + "}"; }

}  // namespace ui
