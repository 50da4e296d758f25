// Layer: the layer properties a view carries for its decoration: rounded corners, masking, a
// border, a shadow and the opacity. A plain value; a renderer reads it when it draws the view.
#pragma once

#include <optional>

#include "Platform/graphics/Color.h"
#include "Platform/graphics/Geometry.h"
#include "Platform/graphics/Path.h"

namespace graphics {

struct Layer {
  double cornerRadius = 0;
  bool masksToBounds = false;  // contents and sublayers are cut to the rounded bounds
  double borderWidth = 0;
  Color borderColor = Color::blackColor();
  // The shadow falls this far from the layer; the platform's default lifts it 3 points.
  Size shadowOffset{0, -3};
  double shadowOpacity = 0;  // 0 draws no shadow
  double shadowRadius = 3;   // blur radius
  Color shadowColor = Color::blackColor();
  // The outline that casts the shadow, in the layer's own coordinates; without one the layer's
  // rounded bounds do.
  std::optional<Path> shadowPath;
  double opacity = 1;

  bool hasShadow() const { return shadowOpacity > 0 && shadowColor.alpha > 0; }
  bool hasBorder() const { return borderWidth > 0 && borderColor.alpha > 0; }

  friend bool operator==(const Layer&, const Layer&) = default;
};

}  // namespace graphics
