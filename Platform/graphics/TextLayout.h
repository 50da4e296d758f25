// TextLayout: one pango layout of a text in a box (internal to graphics); measuring and drawing
// both go through it so they agree to the fraction of a point.
#pragma once

#include <string_view>
#include <vector>

#include "Platform/graphics/Font.h"

typedef struct _cairo cairo_t;
typedef struct _PangoLayout PangoLayout;
typedef struct _PangoContext PangoContext;

namespace graphics {

class TextLayout {
public:
  // `target`, when given, is the context the text will be drawn in (its transform is taken into
  // account; metrics stay the same because metric hinting is off).
  TextLayout(std::string_view text, const Font& font, Size box, const ParagraphStyle& style,
             cairo_t* target = nullptr, const std::vector<TextRange>* bold = nullptr);
  ~TextLayout();
  TextLayout(const TextLayout&) = delete;
  TextLayout& operator=(const TextLayout&) = delete;

  // The size of the lines that are shown.
  Size size() const { return size_; }
  // The bottom of each shown line, from the layout's top.
  const std::vector<double>& lineBottoms() const { return lineBottoms_; }
  // Draws the shown lines with their top left at `origin` in the target's current source.
  void draw(Point origin);

private:
  PangoContext* context_ = nullptr;
  PangoLayout* layout_ = nullptr;
  cairo_t* target_ = nullptr;
  Size box_;
  Size size_;
  std::vector<double> lineBottoms_;
  bool clipped_ = false;  // lines beyond the limit or text past the edge must be cut off
};

}  // namespace graphics
