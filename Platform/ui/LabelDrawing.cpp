// How a label draws its text: the font shrinks to fit where the label allows it, the text is
// centred vertically in the rectangle, a shadow goes first.
#include "Platform/graphics/Context.h"
#include "Platform/ui/Label.h"

namespace ui {

namespace {

// The font a label with adjustsFontSizeToFitWidth draws in: the largest size, in half points
// down to the minimum scale, at which the text fits the rectangle.
Font fittedFont(const Label& label, const Rect& rect, const graphics::ParagraphStyle& style) {
  Font font = label.font();
  if (!label.adjustsFontSizeToFitWidth() || !(label.minimumScaleFactor() > 0)) return font;
  const double smallest = font.pointSize * label.minimumScaleFactor();
  graphics::ParagraphStyle unbroken = style;
  unbroken.lineBreakMode = LineBreakMode::WordWrap;
  for (double size = font.pointSize; size > smallest; size -= 0.5) {
    Font candidate = font.withSize(size);
    Size needed = graphics::textSize(label.text(), candidate, Size{rect.width(), 1e6}, unbroken);
    Size shown = graphics::textSize(label.text(), candidate, rect.size, unbroken);
    bool oneLineFits = label.numberOfLines() != 1 || graphics::textSize(label.text(), candidate).width <= rect.width();
    if (needed.height <= shown.height + 0.01 && oneLineFits) return candidate;
  }
  return font.withSize(smallest);
}

}  // namespace

void Label::draw(graphics::Context& context) { drawTextInRect(context, bounds()); }

void Label::drawTextInRect(graphics::Context& context, const Rect& rect) {
  if (text_.empty() || rect.isEmpty()) return;
  graphics::ParagraphStyle style{alignment_, lineBreakMode_, numberOfLines_};
  Font font = fittedFont(*this, rect, style);
  Size size = graphics::textSize(text_, font, rect.size, style);
  Rect textRect(rect.x(), rect.y() + (rect.height() - size.height) / 2, rect.width(), size.height);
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
