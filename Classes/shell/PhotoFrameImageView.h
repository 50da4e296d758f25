// PhotoFrameImageView: an image view with rounded corners whose shadow falls along a curved
// outline, reaching below the bottom corners and rising towards the middle.
#pragma once

#include "Platform/graphics/Path.h"
#include "Platform/ui/ImageView.h"

class PhotoFrameImageView : public ui::ImageView {
public:
  explicit PhotoFrameImageView(ui::Rect frame = {});
  // As an interface file places it: the curved shadow for its bounds as well.
  void awakeFromNib();

  // The outline of `rect` whose bottom edge sits 10 points below the rectangle at the corners
  // and rises to 5 points above it in the middle, drawn from the rectangle's own origin.
  static graphics::Path bezierPathWithCurvedShadowForRect(const ui::Rect& rect);
};
