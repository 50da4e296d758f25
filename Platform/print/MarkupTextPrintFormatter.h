// MarkupTextPrintFormatter: prints a small HTML document. It reads, with libxml2's HTML parser,
// the style element's rules for body, table, td and classes (font-family, font-size in points,
// text-align, width in percent), the body's text with <b> and <br>, and tables whose cells take
// the width and alignment of their class. Text flows over pages between lines; a table row
// never splits. Every family is set in the font stack's one family ("HelveticaNeue-Bold" in its
// bold).
#pragma once

#include <string>
#include <vector>

#include "Platform/graphics/Font.h"
#include "Platform/print/PrintFormatter.h"

namespace ui {

class MarkupTextPrintFormatter : public PrintFormatter {
public:
  explicit MarkupTextPrintFormatter(std::string markupText);

  const std::string& markupText() const { return markup_; }

  // Room kept clear around the document's content within the formatter's rectangle, as a
  // page's body margin keeps it; none unless set.
  const graphics::EdgeInsets& bodyMargins() const { return margins_; }
  void setBodyMargins(const graphics::EdgeInsets& margins) {
    margins_ = margins;
    laidOutWidth_ = -1;
  }

  void drawInRect(graphics::Context& context, const graphics::Rect& rect, int pageIndex) const override;

  // What the document was read as (for tests and the layout).
  struct Run {
    std::string text;  // line breaks as "\n"
    std::vector<graphics::TextRange> bold;
    graphics::TextAlignment alignment = graphics::TextAlignment::Left;
  };
  struct Cell {
    Run run;
    double widthPercent = 0;  // 0: an equal share of what the others leave
  };
  struct Block {
    bool isTable = false;
    Run text;                             // a paragraph
    std::vector<std::vector<Cell>> rows;  // a table
  };
  const std::vector<Block>& blocks() const { return blocks_; }
  const graphics::Font& font() const { return font_; }

protected:
  std::vector<Piece> piecesForWidth(double width) const override;

private:
  struct PlacedRun {
    const Run* run;
    graphics::Rect rect;  // in content coordinates
  };
  // Lays the blocks out in `width`: the runs with their boxes, and the unsplittable pieces.
  void layoutForWidth(double width) const;

  std::string markup_;
  std::vector<Block> blocks_;
  graphics::Font font_{12, false};
  graphics::EdgeInsets margins_;
  mutable double laidOutWidth_ = -1;
  mutable std::vector<PlacedRun> placed_;
  mutable std::vector<Piece> pieces_;
};

}  // namespace ui
