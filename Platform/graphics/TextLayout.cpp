#include "Platform/graphics/TextLayout.h"

#include <pango/pangocairo.h>
#include <unicode/uchar.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

namespace graphics {

namespace {

// Each thread keeps a font map of its own, so text can be measured on worker queues.
struct ThreadFontMap {
  PangoFontMap* map = pango_cairo_font_map_new();
  ~ThreadFontMap() { g_object_unref(map); }
};

PangoFontMap* threadFontMap() {
  thread_local ThreadFontMap holder;
  return holder.map;
}

// Outlines are neither hinted nor snapped to pixels, so metrics do not change with the scale or
// transform of whatever the text is drawn into.
PangoContext* newContext() {
  PangoContext* context = pango_font_map_create_context(threadFontMap());
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  pango_cairo_context_set_font_options(context, options);
  cairo_font_options_destroy(options);
  pango_context_set_round_glyph_positions(context, FALSE);
  return context;
}

// The height of a line of the font alone and its baseline from the line's top, in pango units,
// measured as on no target.
void familyLine(const Font& font, int* height, int* baseline);

// Sizes that are not positive finite numbers (a fitted size computed from an empty text, say)
// still give a usable font.
double usablePointSize(double size) { return std::isfinite(size) ? std::clamp(size, 0.1, 4096.0) : 0.1; }

PangoFontDescription* newDescription(const Font& font) {
  PangoFontDescription* description = pango_font_description_new();
  pango_font_description_set_family_static(description, Font::kFamilyName);
  pango_font_description_set_weight(description, font.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_font_description_set_absolute_size(description, usablePointSize(font.pointSize) * PANGO_SCALE);
  return description;
}

void setFont(PangoLayout* layout, const Font& font) {
  PangoFontDescription* description = newDescription(font);
  pango_layout_set_font_description(layout, description);
  pango_font_description_free(description);
}

double fromPango(int units) { return double(units) / PANGO_SCALE; }
int toPango(double points) { return static_cast<int>(std::lround(std::min(points, 1e6) * PANGO_SCALE)); }

double naturalLineWidth(PangoLayout* layout) {
  PangoRectangle logical;
  pango_layout_get_extents(layout, nullptr, &logical);
  return fromPango(logical.width);
}

bool isTruncating(LineBreakMode mode) {
  return mode == LineBreakMode::TruncateHead || mode == LineBreakMode::TruncateTail ||
         mode == LineBreakMode::TruncateMiddle;
}

PangoEllipsizeMode ellipsizeMode(LineBreakMode mode) {
  switch (mode) {
    case LineBreakMode::TruncateHead: return PANGO_ELLIPSIZE_START;
    case LineBreakMode::TruncateMiddle: return PANGO_ELLIPSIZE_MIDDLE;
    case LineBreakMode::TruncateTail: return PANGO_ELLIPSIZE_END;
    default: return PANGO_ELLIPSIZE_NONE;
  }
}

// Pango finds each paragraph's direction itself and, for one that runs right to left, swaps
// left and right; so the side wanted is asked for swapped back in such a paragraph.
PangoAlignment pangoAlignment(std::string_view paragraph, TextAlignment alignment) {
  const TextAlignment side = effectiveAlignment(paragraph, alignment);
  if (side == TextAlignment::Center) return PANGO_ALIGN_CENTER;
  const bool swapped = startsRightToLeft(paragraph);
  return (side == TextAlignment::Right) != swapped ? PANGO_ALIGN_RIGHT : PANGO_ALIGN_LEFT;
}

// Pango takes only valid UTF-8: each damaged byte (a zero byte too) becomes a replacement
// character. `originalOffsets`, when given and something was replaced, gets the byte of `text`
// behind each byte of the result and one past its end.
std::string validUTF8(std::string_view text, std::vector<size_t>* originalOffsets = nullptr) {
  const char* end = nullptr;
  if (g_utf8_validate(text.data(), static_cast<gssize>(text.size()), &end)) return std::string(text);
  static constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
  std::string result;
  result.reserve(text.size() + 16);
  size_t at = 0;
  while (true) {
    const size_t valid = static_cast<size_t>(end - (text.data() + at));
    if (originalOffsets)
      for (size_t i = 0; i < valid; ++i) originalOffsets->push_back(at + i);
    result.append(text.substr(at, valid));
    at += valid;
    if (at >= text.size()) break;
    if (originalOffsets)
      for (size_t i = 0; i < kReplacement.size(); ++i) originalOffsets->push_back(at);
    result.append(kReplacement);
    ++at;
    if (at >= text.size()) break;
    g_utf8_validate(text.data() + at, static_cast<gssize>(text.size() - at), &end);
  }
  if (originalOffsets) originalOffsets->push_back(text.size());
  return result;
}

// Scripts written right to left: a paragraph that holds them is laid out whole, since its
// direction and the order of its runs are settled over the paragraph.
bool holdsRightToLeft(std::string_view text) {
  for (const char* p = text.data(); p < text.data() + text.size(); p = g_utf8_next_char(p)) {
    if (static_cast<unsigned char>(*p) < 0xD6) continue;  // nothing below U+0580 runs right to left
    const gunichar c = g_utf8_get_char(p);
    if ((c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF) ||
        (c >= 0x10800 && c <= 0x10FFF) || (c >= 0x1E800 && c <= 0x1EFFF) || c == 0x200F || c == 0x202B ||
        c == 0x202E || c == 0x2067)
      return true;
  }
  return false;
}

// A long paragraph that wraps is laid out a piece at a time, starting at least this many bytes.
constexpr size_t kPieceBytes = 256;
// A piece holds about this many lines once their length is known.
constexpr size_t kLinesPerPiece = 5;

}  // namespace

TextLayout::TextLayout(std::string_view text, const Font& font, Size box, const ParagraphStyle& style,
                       cairo_t* target, const std::vector<TextRange>* bold)
    : target_(target), font_(font), box_(box), bold_(bold && !bold->empty() ? bold : nullptr),
      alignment_(style.alignment), mode_(style.lineBreakMode) {
  context_ = newContext();
  if (target_) pango_cairo_update_context(target_, context_);
  if (text.empty()) return;  // no lines at all: the size stays zero
  text_ = validUTF8(text);

  familyLine(font, &lineHeight_, &baseline_);
  const double lineHeight = fromPango(lineHeight_);
  limit_ = style.numberOfLines > 0 ? style.numberOfLines : INT_MAX;
  if (std::isfinite(box.height) && box.height >= 0 && lineHeight > 0)
    limit_ = std::min(limit_, std::max(1, static_cast<int>(std::floor(box.height / lineHeight + 1e-6))));

  const bool widthBound = std::isfinite(box.width) && box.width >= 0;
  bool cutAtEdge = false;
  if (widthBound && mode_ == LineBreakMode::Clip && limit_ == 1) {
    PangoLayout* whole = newLayout(0, text_.size(), 0);
    if (naturalLineWidth(whole) > box.width) {
      cutAtEdge = true;  // one unbroken line, cut at the right edge
      layouts_.push_back(whole);
      keepLines(whole, 1, 0);
    } else {
      g_object_unref(whole);
    }
  }
  if (!cutAtEdge) {
    wraps_ = widthBound;
    if (limit_ == 1) {
      layOutParagraph(0, text_.size());  // one paragraph: line breaks are shown, not followed
    } else {
      layOutParagraphs(0);
    }
  }

  double width = width_;
  if (widthBound) width = std::min(width, box.width);
  size_ = {width, lineBottoms_.empty() ? 0 : lineBottoms_.back()};
  clipped_ = cutAtEdge || moreLines_;
}

TextLayout::TextLayout(Visiting, std::string_view text, const Font& font, double width, size_t from,
                       const std::function<bool(const WrappedLine&)>& visit)
    : font_(font), box_{width, INFINITY}, visit_(&visit) {
  context_ = newContext();
  familyLine(font, &lineHeight_, &baseline_);
  limit_ = INT_MAX;
  wraps_ = std::isfinite(width) && width >= 0;
  text_ = validUTF8(text, &originalOffsets_);
  size_t at = std::min(from, text.size());
  if (!originalOffsets_.empty())
    at = static_cast<size_t>(std::lower_bound(originalOffsets_.begin(), originalOffsets_.end(), at) - originalOffsets_.begin());
  // What follows may have made the paragraph one to lay out whole, from its start.
  if (wraps_ && at > 0) {
    gint delimiter = 0, next = 0;
    pango_find_paragraph_boundary(text_.data() + at, static_cast<gint>(text_.size() - at), &delimiter, &next);
    if (holdsRightToLeft(std::string_view(text_).substr(at, static_cast<size_t>(delimiter)))) at = paragraphStart(at);
  }
  layOutParagraphs(at);
}

void TextLayout::forEachLine(std::string_view text, const Font& font, double width, size_t from,
                             const std::function<bool(const WrappedLine&)>& visit) {
  if (text.empty()) return;
  TextLayout(Visiting{}, text, font, width, from, visit);
}

void TextLayout::layOutParagraphs(size_t at) {
  const bool cutsTail = wraps_ && mode_ == LineBreakMode::TruncateTail && limit_ != INT_MAX;
  while (true) {
    gint delimiter = 0, next = 0;
    pango_find_paragraph_boundary(text_.data() + at, static_cast<gint>(text_.size() - at), &delimiter, &next);
    const size_t linesBefore = lines_.size(), layoutsBefore = layouts_.size();
    const int topBefore = top_;
    const double widthBefore = width_;
    layOutParagraph(at, at + static_cast<size_t>(delimiter));
    if (next == delimiter) break;  // the last paragraph
    // A paragraph that takes the last line the text may have, with more text after it, ends in
    // the ellipsis that stands for the rest: it is laid out again with one after it, in the lines
    // left (where the ellipsis does not fit on its line, that line is cut for it).
    if (cutsTail && !moreLines_ && static_cast<int>(lines_.size()) >= limit_ && lines_.size() > linesBefore) {
      for (size_t i = layoutsBefore; i < layouts_.size(); ++i) g_object_unref(layouts_[i]);
      layouts_.resize(layoutsBefore);
      lines_.resize(linesBefore);
      lineBottoms_.resize(linesBefore);
      top_ = topBefore;
      width_ = widthBefore;
      PangoLayout* layout = newLayout(at, at + static_cast<size_t>(delimiter), limit_ - static_cast<int>(linesBefore), "\u2026");
      layouts_.push_back(layout);
      keepLines(layout, pango_layout_get_line_count(layout), at);
      moreLines_ = true;
      break;
    }
    at += static_cast<size_t>(next);
    if (moreLines_ || static_cast<int>(lines_.size()) >= limit_) {
      moreLines_ = true;
      break;
    }
  }
}

// After the last line break before `at` (a line feed, a carriage return or a paragraph separator).
size_t TextLayout::paragraphStart(size_t at) const {
  while (at > 0) {
    const char c = text_[at - 1];
    if (c == '\n' || c == '\r') break;
    if (c == '\xA9' && at >= 3 && text_.compare(at - 3, 3, "\xE2\x80\xA9") == 0) break;
    --at;
  }
  return at;
}

TextLayout::~TextLayout() {
  for (PangoLayout* layout : layouts_) g_object_unref(layout);
  if (context_) g_object_unref(context_);
}

PangoLayout* TextLayout::newLayout(size_t from, size_t to, int linesAllowed, std::string_view suffix) const {
  PangoLayout* layout = pango_layout_new(context_);
  setFont(layout, font_);
  if (limit_ == 1) pango_layout_set_single_paragraph_mode(layout, TRUE);
  if (suffix.empty()) {
    pango_layout_set_text(layout, text_.data() + from, static_cast<int>(to - from));
  } else {
    const std::string text = text_.substr(from, to - from) + std::string(suffix);
    pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
  }
  PangoAttrList* attributes = pango_attr_list_new();
  // A word broken where it is wider than a line shows only its own letters: an added hyphen
  // would read as part of it (an address, a name).
  pango_attr_list_insert(attributes, pango_attr_insert_hyphens_new(FALSE));
  if (bold_) {
    for (const TextRange& range : *bold_) {
      if (range.location >= text_.size() || range.length == 0) continue;
      const size_t start = std::max(range.location, from);
      const size_t end = std::min({text_.size(), range.location + range.length, to});
      // An empty paragraph inside a bold run takes its line's height from the bold font.
      const bool holdsEmpty = from == to && range.location <= from && from < range.location + range.length;
      if (start >= end && !holdsEmpty) continue;
      PangoAttribute* weight = pango_attr_weight_new(PANGO_WEIGHT_BOLD);
      weight->start_index = static_cast<guint>(holdsEmpty ? 0 : start - from);
      weight->end_index = holdsEmpty ? PANGO_ATTR_INDEX_TO_TEXT_END : static_cast<guint>(end - from);
      pango_attr_list_insert(attributes, weight);
    }
  }
  pango_layout_set_attributes(layout, attributes);
  pango_attr_list_unref(attributes);
  if (wraps_) {
    pango_layout_set_width(layout, toPango(box_.width));
    pango_layout_set_wrap(layout, mode_ == LineBreakMode::CharWrap ? PANGO_WRAP_CHAR : PANGO_WRAP_WORD_CHAR);
    pango_layout_set_alignment(layout, pangoAlignment(std::string_view(text_).substr(from, to - from), alignment_));
    if (isTruncating(mode_)) {
      pango_layout_set_ellipsize(layout, ellipsizeMode(mode_));
      if (linesAllowed > 0) pango_layout_set_height(layout, -linesAllowed);
    }
  }
  return layout;
}

bool TextLayout::keepLines(PangoLayout* layout, int count, size_t offset) {
  PangoLayoutIter* iter = pango_layout_get_iter(layout);
  int kept = 0, bottom = 0;
  bool stopped = false;
  do {
    if (kept == count || static_cast<int>(lines_.size()) >= limit_) break;
    PangoRectangle logical;
    pango_layout_iter_get_line_extents(iter, nullptr, &logical);
    // Glyphs the family lacks (Chinese, Japanese, emoji) come from fallback fonts with taller
    // metrics, which would make their lines taller and set them lower: every line keeps the
    // family's height and baseline, so a text measures the same whatever its script and a row
    // sized for a line holds a line of any.
    const int top = kept * lineHeight_;
    bottom = top + lineHeight_;
    PangoLayoutLine* line = pango_layout_iter_get_line_readonly(iter);
    if (visit_) {
      const size_t start = offset + static_cast<size_t>(line->start_index);
      const WrappedLine told{originalOffsets_.empty() ? start : originalOffsets_[start], fromPango(lineHeight_),
                             !paragraphWhole_ || start == paragraphFrom_};
      if (!(*visit_)(told)) {
        stopped = true;
        break;
      }
    }
    lines_.push_back(Line{line, logical.x, top_ + top, top_ + top + baseline_, top_ + bottom});
    width_ = std::max(width_, fromPango(logical.width));
    lineBottoms_.push_back(fromPango(top_ + bottom));
    ++kept;
  } while (pango_layout_iter_next_line(iter));
  pango_layout_iter_free(iter);
  top_ += bottom;
  return kept == count && !stopped;
}

// Greedy breaking settles a line from the text of that line and the next, so of a piece that
// ends inside the paragraph every line but the last two stands; the next piece starts where
// the second to last began.
void TextLayout::layOutParagraph(size_t from, size_t to) {
  const bool truncates = wraps_ && isTruncating(mode_);
  // The lines left to this paragraph after those of the paragraphs above it.
  const int allowedLines = truncates && limit_ != INT_MAX ? std::max(1, limit_ - static_cast<int>(lines_.size())) : 0;
  // A truncated head or middle shows the end of the paragraph, which only the whole one has.
  const bool keepsTheEnd = mode_ == LineBreakMode::TruncateHead || mode_ == LineBreakMode::TruncateMiddle;
  const bool whole = !wraps_ || keepsTheEnd || to - from <= kPieceBytes;
  paragraphFrom_ = from;
  paragraphWhole_ = (!whole || (visit_ && wraps_)) && holdsRightToLeft(std::string_view(text_).substr(from, to - from));
  if (whole || paragraphWhole_) {
    PangoLayout* layout = newLayout(from, to, allowedLines);
    layouts_.push_back(layout);
    if (!keepLines(layout, pango_layout_get_line_count(layout), from)) moreLines_ = true;
    return;
  }
  size_t start = from, piece = kPieceBytes;
  int linesSoFar = 0;
  while (true) {
    const bool last = to - start <= piece;
    const size_t end = last ? to : pieceEnd(start, start + piece);
    PangoLayout* layout = newLayout(start, end, allowedLines ? allowedLines - linesSoFar : 0);
    const int count = pango_layout_get_line_count(layout);
    // A truncated last line stands for the rest of the paragraph.
    if (last || (truncates && pango_layout_is_ellipsized(layout))) {
      layouts_.push_back(layout);
      if (!keepLines(layout, count, start)) moreLines_ = true;
      return;
    }
    if (count < 3) {  // too little text to settle a line: a longer piece
      g_object_unref(layout);
      piece *= 2;
      continue;
    }
    layouts_.push_back(layout);
    if (!keepLines(layout, count - 2, start)) {
      moreLines_ = true;
      return;
    }
    const size_t next = start + static_cast<size_t>(pango_layout_get_line_readonly(layout, count - 2)->start_index);
    piece = std::max(kPieceBytes, (next - start) / static_cast<size_t>(count - 2) * kLinesPerPiece);
    linesSoFar += count - 2;
    start = next;
  }
}

// Near `wanted`, after a space where there is one in the second half of the piece, else at the
// start of a character.
size_t TextLayout::pieceEnd(size_t from, size_t wanted) const {
  size_t end = wanted;
  while (end > from && (static_cast<unsigned char>(text_[end]) & 0xC0) == 0x80) --end;
  for (size_t at = end; at > from + (wanted - from) / 2; --at)
    if (text_[at - 1] == ' ') return at;
  return end;
}

int TextLayout::unknownGlyphCount() const {
  int count = 0;
  for (PangoLayout* layout : layouts_) count += pango_layout_get_unknown_glyphs_count(layout);
  return count;
}

void TextLayout::draw(Point origin) {
  if (!target_ || size_.isEmpty()) return;
  cairo_save(target_);
  if (clipped_) {
    const double width = std::isfinite(box_.width) ? box_.width : size_.width;
    cairo_new_path(target_);
    cairo_rectangle(target_, origin.x, origin.y, width, size_.height);
    cairo_clip(target_);
  }
  // Lines wholly outside what the target lets through are not drawn (a line's height of room
  // for ink that reaches past its box).
  double clipLeft, clipTop, clipRight, clipBottom;
  cairo_clip_extents(target_, &clipLeft, &clipTop, &clipRight, &clipBottom);
  for (const Line& line : lines_) {
    const double top = origin.y + fromPango(line.top), bottom = origin.y + fromPango(line.bottom);
    const double room = bottom - top;
    if (bottom + room < clipTop || top - room > clipBottom) continue;
    cairo_move_to(target_, origin.x + fromPango(line.x), origin.y + fromPango(line.baseline));
    pango_cairo_show_layout_line(target_, line.line);
  }
  cairo_restore(target_);
}

std::vector<double> textLineBottoms(std::string_view text, const Font& font, double width, TextAlignment alignment,
                                    const std::vector<TextRange>& bold) {
  ParagraphStyle style;
  style.alignment = alignment;
  TextLayout layout(text, font, Size{width, INFINITY}, style, nullptr, &bold);
  return layout.lineBottoms();
}

void forEachWrappedLine(std::string_view text, const Font& font, double width, size_t from,
                        const std::function<bool(const WrappedLine&)>& visit) {
  TextLayout::forEachLine(text, font, width, from, visit);
}

namespace {

void familyLine(const Font& font, int* height, int* baseline) {
  PangoContext* context = newContext();
  PangoLayout* layout = pango_layout_new(context);
  setFont(layout, font);
  PangoRectangle logical;
  pango_layout_get_extents(layout, nullptr, &logical);  // an empty layout still has one line
  *height = logical.height;
  *baseline = pango_layout_get_baseline(layout);
  g_object_unref(layout);
  g_object_unref(context);
}

}  // namespace

double Font::lineHeight() const {
  int height = 0, baseline = 0;
  familyLine(*this, &height, &baseline);
  return fromPango(height);
}

namespace {

PangoFontMetrics* newMetrics(const Font& font, PangoContext* context) {
  PangoFontDescription* description = newDescription(font);
  PangoFontMetrics* metrics = pango_context_get_metrics(context, description, nullptr);
  pango_font_description_free(description);
  return metrics;
}

double metric(const Font& font, int (*get)(PangoFontMetrics*)) {
  PangoContext* context = newContext();
  PangoFontMetrics* metrics = newMetrics(font, context);
  const double value = fromPango(get(metrics));
  pango_font_metrics_unref(metrics);
  g_object_unref(context);
  return value;
}

}  // namespace

double Font::ascender() const { return metric(*this, pango_font_metrics_get_ascent); }
double Font::descender() const { return metric(*this, pango_font_metrics_get_descent); }

bool startsRightToLeft(std::string_view text) {
  const char* end = text.data() + text.size();
  for (const char* p = text.data(); p < end; p = g_utf8_find_next_char(p, end)) {
    if (!p) break;
    const gunichar c = g_utf8_get_char_validated(p, static_cast<gssize>(end - p));
    if (c == static_cast<gunichar>(-1) || c == static_cast<gunichar>(-2)) continue;
    if (c == '\n' || c == '\r' || c == 0x2029) break;  // the first paragraph only
    switch (u_charDirection(static_cast<UChar32>(c))) {
      case U_LEFT_TO_RIGHT: return false;
      case U_RIGHT_TO_LEFT:
      case U_RIGHT_TO_LEFT_ARABIC: return true;
      default: break;
    }
  }
  return false;
}

TextAlignment effectiveAlignment(std::string_view text, TextAlignment alignment) {
  switch (alignment) {
    case TextAlignment::Center:
    case TextAlignment::Right: return alignment;
    case TextAlignment::Natural: return startsRightToLeft(text) ? TextAlignment::Right : TextAlignment::Left;
    default: return TextAlignment::Left;
  }
}

Size textSize(std::string_view text, const Font& font) {
  ParagraphStyle oneLine;
  oneLine.numberOfLines = 1;
  return TextLayout(text, font, {INFINITY, INFINITY}, oneLine).size();
}

Size textSize(std::string_view text, const Font& font, Size box, const ParagraphStyle& style) {
  return TextLayout(text, font, box, style).size();
}

}  // namespace graphics

#if defined(__SANITIZE_ADDRESS__)
// fontconfig keeps its configuration until the process ends and frees it only on request, which
// nothing may make while font maps live; the leak checker is told so.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
#endif
