// Label: a read-only text in a font, colour and alignment.
#pragma once

#include <optional>
#include <string>

#include "Platform/ui/Font.h"
#include "Platform/ui/Metrics.h"
#include "Platform/ui/View.h"

namespace ui {

class Label : public View {
public:
  explicit Label(Rect frame = {});

  const std::string& text() const { return text_; }
  virtual void setText(std::string t);
  const Font& font() const { return font_; }
  void setFont(Font f) { font_ = std::move(f); setNeedsDisplay(); }
  const Color& textColor() const { return textColor_; }
  void setTextColor(Color c) { textColor_ = c; setNeedsDisplay(); }
  const std::optional<Color>& highlightedTextColor() const { return highlightedTextColor_; }
  void setHighlightedTextColor(std::optional<Color> c) { highlightedTextColor_ = c; }
  bool isHighlighted() const { return highlighted_; }
  void setHighlighted(bool h) { highlighted_ = h; setNeedsDisplay(); }
  bool isEnabled() const { return enabled_; }
  void setEnabled(bool e) { enabled_ = e; setNeedsDisplay(); }
  TextAlignment textAlignment() const { return alignment_; }
  void setTextAlignment(TextAlignment a) { alignment_ = a; setNeedsDisplay(); }
  // 0: as many lines as the text needs.
  int numberOfLines() const { return numberOfLines_; }
  void setNumberOfLines(int n) { numberOfLines_ = n; setNeedsDisplay(); }
  LineBreakMode lineBreakMode() const { return lineBreakMode_; }
  void setLineBreakMode(LineBreakMode m) { lineBreakMode_ = m; setNeedsDisplay(); }
  bool adjustsFontSizeToFitWidth() const { return adjustsFontSize_; }
  void setAdjustsFontSizeToFitWidth(bool a) { adjustsFontSize_ = a; }
  double minimumScaleFactor() const { return minimumScaleFactor_; }
  void setMinimumScaleFactor(double f) { minimumScaleFactor_ = f; }
  const std::optional<Color>& shadowColor() const { return shadowColor_; }
  void setShadowColor(std::optional<Color> c) { shadowColor_ = c; }
  Size shadowOffset() const { return shadowOffset_; }
  void setShadowOffset(Size s) { shadowOffset_ = s; }

  // The font the text is drawn in within `rect`: the label's own, or, where it adjusts to fit
  // the width, the largest size in half points down to its minimum scale at which it fits.
  Font fittedFont(const Rect& rect) const;

  // The text's size in the font, wrapped to the width of `size` when it has several lines.
  Size sizeThatFits(Size size) const override;

  // The box within `bounds` (own coordinates) that the text is drawn in: the bounds; subclasses
  // that draw their text inset answer the narrower box.
  virtual Rect textRectForBounds(const Rect& bounds) { return bounds; }

  void draw(graphics::Context& context) override;
  // Draws the text within `rect` (own coordinates), centred vertically as labels are; subclasses
  // move or narrow the rectangle.
  virtual void drawTextInRect(graphics::Context& context, const Rect& rect);

private:
  std::string text_;
  Font font_ = Font::systemFontOfSize(17);
  Color textColor_ = Color::blackColor();
  std::optional<Color> highlightedTextColor_;
  bool highlighted_ = false;
  bool enabled_ = true;
  TextAlignment alignment_ = TextAlignment::Left;
  int numberOfLines_ = 1;
  LineBreakMode lineBreakMode_ = LineBreakMode::TruncateTail;
  bool adjustsFontSize_ = false;
  double minimumScaleFactor_ = 0;
  std::optional<Color> shadowColor_;
  Size shadowOffset_{0, -1};
};

}  // namespace ui
