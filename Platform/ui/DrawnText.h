// DrawnText: what a view that draws text itself, not through labels, tells of it: each piece
// and where it goes, so the layout check sees that text where it is drawn.
#pragma once

#include <string>
#include <vector>

#include "Platform/ui/Geometry.h"

namespace ui {

class DrawsOwnText {
public:
  virtual ~DrawsOwnText() = default;
  struct Piece {
    std::string text;
    Rect rect;  // in the view's own coordinates
  };
  // The pieces as the view draws them at its present bounds.
  virtual std::vector<Piece> drawnTextPieces() const = 0;
};

}  // namespace ui
