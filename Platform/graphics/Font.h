// Font and text metrics: one installed free sans family, regular and bold at any size, measured
// with the same layout engine that draws text, so sizes computed anywhere match the drawing.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

#include "Platform/graphics/Geometry.h"

namespace graphics {

// Text alignment within a width; the values are the platform's raw values. Left, centred and
// right mean those sides whatever the script; natural text is set flush with the side its
// paragraph starts on (right for Hebrew or Arabic); justified text is set flush left.
enum class TextAlignment : int { Left = 0, Center = 1, Right = 2, Justified = 3, Natural = 4 };

// How text that does not fit is broken or shortened; the values are the platform's raw values.
enum class LineBreakMode : int {
  WordWrap = 0,        // wrap at word boundaries, breaking over-long words
  CharWrap = 1,        // wrap at any character
  Clip = 2,            // cut at the edge
  TruncateHead = 3,    // "…" in place of the beginning of the last line
  TruncateTail = 4,    // "…" in place of the end of the last line
  TruncateMiddle = 5,  // "…" in place of the middle of the last line
};

struct ParagraphStyle {
  TextAlignment alignment = TextAlignment::Left;
  LineBreakMode lineBreakMode = LineBreakMode::WordWrap;
  // At most this many lines; 0 for as many as the height holds. One line at least is laid out.
  int numberOfLines = 0;
};

// A run of a text's bytes, as rich text marks its bold parts.
struct TextRange {
  size_t location = 0;
  size_t length = 0;
};

struct Font {
  // The one family every text is set in; fontconfig resolves it to the installed files.
  static constexpr const char* kFamilyName = "DejaVu Sans";

  double pointSize = 17;
  bool bold = false;

  static Font systemFontOfSize(double size) { return {size, false}; }
  static Font boldSystemFontOfSize(double size) { return {size, true}; }
  Font withSize(double size) const { return {size, bold}; }

  // The sizes of labels, buttons and small print when a screen names none.
  static constexpr double labelFontSize() { return 17; }
  static constexpr double buttonFontSize() { return 18; }
  static constexpr double systemFontSize() { return 14; }
  static constexpr double smallSystemFontSize() { return 12; }

  // The height of one laid-out line, and its parts above and below the baseline.
  double lineHeight() const;
  double ascender() const;
  double descender() const;

  friend bool operator==(const Font&, const Font&) = default;
};

// Whether the paragraph `text` (its first one, where it holds several) runs right to left: its
// first letter with a direction of its own is one of a script written right to left.
bool startsRightToLeft(std::string_view text);
// The side `alignment` sets the text's first paragraph flush with: Left, Center or Right.
TextAlignment effectiveAlignment(std::string_view text, TextAlignment alignment);

// The natural size of text on one line.
Size textSize(std::string_view text, const Font& font);
// The size text takes in a box of `box` points (either side may be infinite) with the paragraph
// style's breaking and line limit; the width never exceeds the box's.
Size textSize(std::string_view text, const Font& font, Size box, const ParagraphStyle& style);

// Rich text wrapped at word boundaries within `width` (the bytes of `bold` set in bold): the
// bottom of each line from the top of the first, as Context::drawText(…, bold) draws them.
std::vector<double> textLineBottoms(std::string_view text, const Font& font, double width, TextAlignment alignment,
                                    const std::vector<TextRange>& bold);

// One line of a text wrapped within a width: the byte of the text it starts at and its height.
// A layout of the text from a `resumable` line's start sets that line and the ones after it as
// they lie in the layout of the whole text; inside a paragraph that is laid out whole (one with
// right-to-left script) only its first line is.
struct WrappedLine {
  size_t start = 0;
  double height = 0;
  bool resumable = true;
  friend bool operator==(const WrappedLine&, const WrappedLine&) = default;
};

// The lines of `text` wrapped at word boundaries within `width` (infinite: lines are paragraphs),
// from the byte `from` on, which is 0 or the start of a resumable line of a text that is the same
// up to there. They begin earlier, at the start of `from`'s paragraph, where what follows `from`
// makes that paragraph one to lay out whole. `visit` is shown each line in turn and answers
// whether to go on. Context::drawText of the text from a resumable line's start draws the lines
// from there as they lie in the whole text.
void forEachWrappedLine(std::string_view text, const Font& font, double width, size_t from,
                        const std::function<bool(const WrappedLine&)>& visit);

}  // namespace graphics
