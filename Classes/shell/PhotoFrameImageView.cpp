#include "Classes/shell/PhotoFrameImageView.h"

namespace {

constexpr double kCornerRadius = 5;
constexpr double kCornerDrop = 10;  // the shadow's corners below the bottom edge
constexpr double kMiddleRise = 5;   // the curve's control point above the bottom edge

}  // namespace

PhotoFrameImageView::PhotoFrameImageView(ui::Rect frame) : ui::ImageView(frame) {
  layer().cornerRadius = kCornerRadius;
  layer().masksToBounds = true;
}

void PhotoFrameImageView::awakeFromNib() {
  layer().cornerRadius = kCornerRadius;
  layer().masksToBounds = true;
  layer().shadowPath = bezierPathWithCurvedShadowForRect(bounds());
}

graphics::Path PhotoFrameImageView::bezierPathWithCurvedShadowForRect(const ui::Rect& rect) {
  double x = rect.x(), y = rect.y(), w = rect.width(), h = rect.height();
  graphics::Path path;
  path.moveTo({x, y});
  path.lineTo({x, y + h + kCornerDrop});
  path.quadCurveTo({x + w / 2, y + h - kMiddleRise}, {x + w, y + h + kCornerDrop});
  path.lineTo({x + w, y});
  path.lineTo({x, y});
  path.close();
  return path;
}
