// StringDrawing: one line of text fitted into a width by shrinking its font down to a smallest
// size, then cut at the tail if it still does not fit; measured and drawn the same way, so a
// caller can place text by the width it will take. Drawn text keeps the baseline the unshrunk
// font would have, so lines of different sizes side by side line up.
#pragma once

#include <string_view>

#include "Platform/graphics/Context.h"
#include "Platform/ui/Font.h"
#include "Platform/ui/Geometry.h"

namespace ui {

struct FittedText {
  Size size;             // what the line takes
  double fontSize = 0;   // the size it is set in
};

// Largest size from font's own down to `minimumSize`, in half points, at which `text` fits
// `width` on one line; `minimumSize` when none does (the text is then cut at `mode`).
FittedText sizeWithFont(std::string_view text, const Font& font, double minimumSize, double width,
                        graphics::LineBreakMode mode = graphics::LineBreakMode::TruncateTail);
// Draws the fitted line with its top left at `point` in the context's fill colour.
FittedText drawAtPoint(graphics::Context& context, std::string_view text, Point point, double width, const Font& font,
                       double minimumSize, graphics::LineBreakMode mode = graphics::LineBreakMode::TruncateTail);

}  // namespace ui
