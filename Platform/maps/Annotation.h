// Annotation: what a map shows a pin for. Records that are annotations derive from it.
#pragma once

#include <string>

#include "Platform/location/Location.h"

namespace maps {

class Annotation {
public:
  virtual ~Annotation() = default;
  virtual location::Coordinate2D coordinate() const = 0;
  virtual std::string title() const { return {}; }
  virtual std::string subtitle() const { return {}; }
};

}  // namespace maps
