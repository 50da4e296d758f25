#include "Platform/graphics/TextLayout.h"

#include <pango/pangocairo.h>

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

PangoAlignment pangoAlignment(TextAlignment alignment) {
  switch (alignment) {
    case TextAlignment::Center: return PANGO_ALIGN_CENTER;
    case TextAlignment::Right: return PANGO_ALIGN_RIGHT;
    default: return PANGO_ALIGN_LEFT;
  }
}

// Pango takes only valid UTF-8; damaged bytes become replacement characters.
std::string validUTF8(std::string_view text) {
  if (g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) return std::string(text);
  gchar* valid = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
  std::string result(valid);
  g_free(valid);
  return result;
}

}  // namespace

TextLayout::TextLayout(std::string_view text, const Font& font, Size box, const ParagraphStyle& style,
                       cairo_t* target, const std::vector<TextRange>* bold)
    : target_(target), box_(box) {
  context_ = newContext();
  if (target_) pango_cairo_update_context(target_, context_);
  layout_ = pango_layout_new(context_);
  setFont(layout_, font);
  if (text.empty()) return;  // no lines at all: the size stays zero
  const std::string valid = validUTF8(text);
  pango_layout_set_text(layout_, valid.data(), static_cast<int>(valid.size()));
  if (bold && !bold->empty()) {
    PangoAttrList* attributes = pango_attr_list_new();
    for (const TextRange& range : *bold) {
      if (range.location >= valid.size() || range.length == 0) continue;
      PangoAttribute* weight = pango_attr_weight_new(PANGO_WEIGHT_BOLD);
      weight->start_index = static_cast<guint>(range.location);
      weight->end_index = static_cast<guint>(std::min(valid.size(), range.location + range.length));
      pango_attr_list_insert(attributes, weight);
    }
    pango_layout_set_attributes(layout_, attributes);
    pango_attr_list_unref(attributes);
  }

  const double lineHeight = font.lineHeight();
  int limit = style.numberOfLines > 0 ? style.numberOfLines : INT_MAX;
  if (std::isfinite(box.height) && box.height >= 0 && lineHeight > 0)
    limit = std::min(limit, std::max(1, static_cast<int>(std::floor(box.height / lineHeight + 1e-6))));
  if (limit == 1) pango_layout_set_single_paragraph_mode(layout_, TRUE);

  const bool widthBound = std::isfinite(box.width) && box.width >= 0;
  const LineBreakMode mode = style.lineBreakMode;
  bool cutAtEdge = false;
  if (widthBound) {
    if (mode == LineBreakMode::Clip && limit == 1 && naturalLineWidth(layout_) > box.width) {
      cutAtEdge = true;  // one unbroken line, cut at the right edge
    } else {
      pango_layout_set_width(layout_, toPango(box.width));
      pango_layout_set_wrap(layout_, mode == LineBreakMode::CharWrap ? PANGO_WRAP_CHAR : PANGO_WRAP_WORD_CHAR);
      pango_layout_set_alignment(layout_, pangoAlignment(style.alignment));
      if (isTruncating(mode)) {
        pango_layout_set_ellipsize(layout_, ellipsizeMode(mode));
        if (limit != INT_MAX) pango_layout_set_height(layout_, -limit);
      }
    }
  }

  const int lineCount = pango_layout_get_line_count(layout_);
  const int shown = std::min(limit, lineCount);
  double width = 0, bottom = 0;
  PangoLayoutIter* iter = pango_layout_get_iter(layout_);
  int index = 0;
  do {
    PangoRectangle logical;
    pango_layout_iter_get_line_extents(iter, nullptr, &logical);
    width = std::max(width, fromPango(logical.width));
    bottom = fromPango(logical.y + logical.height);
    lineBottoms_.push_back(bottom);
  } while (++index < shown && pango_layout_iter_next_line(iter));
  pango_layout_iter_free(iter);

  if (widthBound) width = std::min(width, box.width);
  size_ = {width, bottom};
  clipped_ = cutAtEdge || shown < lineCount;
}

TextLayout::~TextLayout() {
  if (layout_) g_object_unref(layout_);
  if (context_) g_object_unref(context_);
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
  cairo_move_to(target_, origin.x, origin.y);
  pango_cairo_show_layout(target_, layout_);
  cairo_restore(target_);
}

std::vector<double> textLineBottoms(std::string_view text, const Font& font, double width, TextAlignment alignment,
                                    const std::vector<TextRange>& bold) {
  ParagraphStyle style;
  style.alignment = alignment;
  TextLayout layout(text, font, Size{width, INFINITY}, style, nullptr, &bold);
  return layout.lineBottoms();
}

double Font::lineHeight() const {
  PangoContext* context = newContext();
  PangoLayout* layout = pango_layout_new(context);
  setFont(layout, *this);
  PangoRectangle logical;
  pango_layout_get_extents(layout, nullptr, &logical);  // an empty layout still has one line
  g_object_unref(layout);
  g_object_unref(context);
  return fromPango(logical.height);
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
