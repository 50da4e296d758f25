// How a label draws its text: the font shrinks to fit where the label allows it, the text is
// centred vertically in the rectangle, a shadow goes first.
#include "Platform/graphics/Context.h"
#include "Platform/ui/DrawnAreas.h"
#include "Platform/ui/Label.h"

namespace ui {

Font Label::fittedFont(const Rect& rect) const {
  if (!adjustsFontSize_ || !(minimumScaleFactor_ > 0)) return font_;
  const double smallest = font_.pointSize * minimumScaleFactor_;
  const graphics::ParagraphStyle unbroken{alignment_, LineBreakMode::WordWrap, numberOfLines_};
  for (double size = font_.pointSize; size > smallest; size -= 0.5) {
    Font candidate = font_.withSize(size);
    Size needed = graphics::textSize(text_, candidate, Size{rect.width(), 1e6}, unbroken);
    Size shown = graphics::textSize(text_, candidate, rect.size, unbroken);
    bool oneLineFits = numberOfLines_ != 1 || graphics::textSize(text_, candidate).width <= rect.width();
    if (needed.height <= shown.height + 0.01 && oneLineFits) return candidate;
  }
  return font_.withSize(smallest);
}

void Label::draw(graphics::Context& context) { drawTextInRect(context, bounds()); }

void Label::drawTextInRect(graphics::Context& context, const Rect& rect) {
  if (text_.empty() || rect.isEmpty()) return;
  graphics::ParagraphStyle style{alignment_, lineBreakMode_, numberOfLines_};
  Font font = fittedFont(rect);
  const Rect lines = labelLinesInRect(*this, rect);
  Rect textRect(rect.x(), lines.y(), rect.width(), lines.height());
  if (shadowColor_ && shadowColor_->alpha > 0) {
    context.setFillColor(*shadowColor_);
    context.drawText(text_, textRect.offsetBy(shadowOffset_.width, shadowOffset_.height), font, style);
  }
  Color color = highlighted_ && highlightedTextColor_ ? *highlightedTextColor_ : textColor_;
  if (!enabled_) color = color.withAlpha(color.alpha * 0.44);
  context.setFillColor(color);
  context.drawText(text_, textRect, font, style);
}

}  // namespace ui
