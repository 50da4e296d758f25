// TextLayout: the lines of a text in a box (internal to graphics); measuring and drawing both go
// through it so they agree to the fraction of a point.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/graphics/Font.h"

typedef struct _cairo cairo_t;
typedef struct _PangoLayout PangoLayout;
typedef struct _PangoLayoutLine PangoLayoutLine;
typedef struct _PangoContext PangoContext;

namespace graphics {

// Each paragraph is laid out on its own, and a long paragraph that wraps a piece of some lines
// at a time, so the work grows with the length of the text (one pango layout of a long run
// reshapes the rest of the run for every line it breaks). Lines past the box or the line limit
// are never laid out.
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
  // How many characters of the laid-out text no installed font has, drawn as boxes.
  int unknownGlyphCount() const;
  // Draws the shown lines with their top left at `origin` in the target's current source.
  void draw(Point origin);

  // The lines of a text from a byte on, as forEachWrappedLine tells them.
  static void forEachLine(std::string_view text, const Font& font, double width, size_t from,
                          const std::function<bool(const WrappedLine&)>& visit);

private:
  struct Visiting {};
  TextLayout(Visiting, std::string_view text, const Font& font, double width, size_t from,
             const std::function<bool(const WrappedLine&)>& visit);

  // In pango units; the vertical ones from the top of the whole text.
  struct Line {
    PangoLayoutLine* line;  // owned by one of `layouts_`
    int x, top, baseline, bottom;
  };
  // A layout of the text's bytes [from, to), then `suffix`; `linesAllowed` (0: any) for
  // truncating modes.
  PangoLayout* newLayout(size_t from, size_t to, int linesAllowed, std::string_view suffix = {}) const;
  // Keeps the first `count` lines of `layout` (the text's bytes from `offset` on) below those
  // kept so far, as many as the limit takes; answers whether it took them all.
  bool keepLines(PangoLayout* layout, int count, size_t offset);
  // The paragraphs from the byte `at` on, until the last or the limit.
  void layOutParagraphs(size_t at);
  void layOutParagraph(size_t from, size_t to);
  // The start of the paragraph that holds the byte `at`.
  size_t paragraphStart(size_t at) const;
  size_t pieceEnd(size_t from, size_t wanted) const;

  PangoContext* context_ = nullptr;
  cairo_t* target_ = nullptr;
  Font font_;
  Size box_;
  std::string text_;  // valid UTF-8
  // Where damaged bytes were replaced: the byte of the given text behind each byte of `text_`.
  std::vector<size_t> originalOffsets_;
  const std::function<bool(const WrappedLine&)>* visit_ = nullptr;  // lines are told, not shown
  size_t paragraphFrom_ = 0;      // the paragraph being laid out starts here
  bool paragraphWhole_ = false;   // and is laid out whole, so only its first line resumes
  const std::vector<TextRange>* bold_ = nullptr;
  TextAlignment alignment_ = TextAlignment::Left;
  LineBreakMode mode_ = LineBreakMode::WordWrap;
  int limit_ = 0;  // lines shown at most
  int lineHeight_ = 0;  // of the family's font, in pango units: the height of every line
  int baseline_ = 0;    // from a line's top, in pango units
  bool wraps_ = false;
  std::vector<PangoLayout*> layouts_;
  std::vector<Line> lines_;
  int top_ = 0;             // where the next line goes, in pango units
  bool moreLines_ = false;  // lines past the limit were left out
  double width_ = 0;
  Size size_;
  std::vector<double> lineBottoms_;
  bool clipped_ = false;  // lines beyond the limit or text past the edge must be cut off
};

}  // namespace graphics
