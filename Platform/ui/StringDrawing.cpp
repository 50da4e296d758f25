#include "Platform/ui/StringDrawing.h"

#include <algorithm>
#include <limits>

namespace ui {
namespace {

graphics::ParagraphStyle oneLine(graphics::LineBreakMode mode) {
  graphics::ParagraphStyle style;
  style.lineBreakMode = mode;
  style.numberOfLines = 1;
  return style;
}

double fittedSize(std::string_view text, const Font& font, double minimumSize, double width) {
  double smallest = std::min(minimumSize, font.pointSize);
  for (double size = font.pointSize; size >= smallest; size -= 0.5)
    if (graphics::textSize(text, font.withSize(size)).width <= width) return size;
  return smallest;
}

}  // namespace

FittedText sizeWithFont(std::string_view text, const Font& font, double minimumSize, double width, graphics::LineBreakMode mode) {
  double size = fittedSize(text, font, minimumSize, width);
  Size box{width, std::numeric_limits<double>::infinity()};
  return {graphics::textSize(text, font.withSize(size), box, oneLine(mode)), size};
}

FittedText drawAtPoint(graphics::Context& context, std::string_view text, Point point, double width, const Font& font,
                       double minimumSize, graphics::LineBreakMode mode) {
  FittedText fitted = sizeWithFont(text, font, minimumSize, width, mode);
  Font used = font.withSize(fitted.fontSize);
  // A smaller font sits lower, so its baseline meets the one the full size would have.
  double baselineShift = font.ascender() - used.ascender();
  Rect rect(point.x, point.y + baselineShift, width, used.lineHeight());
  context.drawText(text, rect, used, oneLine(mode));
  return fitted;
}

}  // namespace ui
