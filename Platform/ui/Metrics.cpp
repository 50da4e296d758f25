#include "Platform/ui/Metrics.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <vector>

namespace ui {

namespace {

std::mutex& metricsMutex() {
  static std::mutex m;
  return m;
}

std::shared_ptr<const Metrics>& installed() {
  static std::shared_ptr<const Metrics> m = std::make_shared<EstimatedMetrics>();
  return m;
}

// Code points of the bytes [from, to) of a UTF-8 string, counted, not decoded: continuation
// bytes are skipped.
size_t glyphCount(const std::string& s, size_t from, size_t to) {
  size_t n = 0;
  for (size_t i = from; i < to; ++i)
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) ++n;
  return n;
}

// The byte `count` code points after `at`.
size_t advanceGlyphs(const std::string& s, size_t at, size_t count) {
  while (count > 0 && at < s.size()) {
    ++at;
    while (at < s.size() && (static_cast<unsigned char>(s[at]) & 0xC0) == 0x80) ++at;
    --count;
  }
  return at;
}

// The estimate's lines from the byte `from` (0 or a line's start) on, each told with its start
// and width; `tell` answers whether to go on. Paragraphs end at line feeds; with a width (0: none)
// words wrap at spaces, and a word wider than a line is cut after as many whole glyphs as fit.
// A line depends only on the text from its start, so telling may begin at any line.
template <typename Tell>
void estimatedLines(const std::string& text, size_t from, double glyph, double width, Tell tell) {
  size_t start = std::min(from, text.size());
  while (true) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    if (width <= 0) {
      if (!tell(start, glyphCount(text, start, end) * glyph)) return;
    } else {
      size_t lineStart = start, pos = start;
      double current = 0;
      bool any = false;
      while (pos <= end) {
        size_t space = text.find(' ', pos);
        if (space == std::string::npos || space > end) space = end;
        size_t glyphs = glyphCount(text, pos, space);
        double word = glyphs * glyph;
        double withWord = any ? current + glyph + word : word;
        if (any && withWord > width) {
          if (!tell(lineStart, current)) return;
          lineStart = pos;
          current = word;
        } else {
          current = withWord;
        }
        any = true;
        // Only a word alone on its line can be wider than the line.
        if (current > width && width >= glyph) {
          const size_t perLine = std::max<size_t>(1, static_cast<size_t>(std::floor(width / glyph + 1e-9)));
          while (glyphs * glyph > width) {
            if (!tell(lineStart, perLine * glyph)) return;
            lineStart = advanceGlyphs(text, lineStart, perLine);
            glyphs -= std::min(glyphs, perLine);
          }
          current = glyphs * glyph;
        }
        pos = space + 1;
      }
      if (!tell(lineStart, current)) return;
    }
    if (end >= text.size()) return;
    start = end + 1;
  }
}

}  // namespace

std::shared_ptr<const Metrics> Metrics::current() {
  std::lock_guard<std::mutex> lock(metricsMutex());
  return installed();
}

void Metrics::install(std::shared_ptr<const Metrics> metrics) {
  std::lock_guard<std::mutex> lock(metricsMutex());
  installed() = metrics ? std::move(metrics) : std::make_shared<EstimatedMetrics>();
}

Size EstimatedMetrics::sizeOfText(const std::string& text, const Font& font, Size constraint,
                                  LineBreakMode mode, int numberOfLines) const {
  if (text.empty()) return {};
  const double glyph = font.pointSize * (font.bold ? 0.6 : 0.55);
  const double lineHeight = std::ceil(font.pointSize * 1.2);
  const bool wraps = constraint.width > 0 && (mode == LineBreakMode::WordWrap || mode == LineBreakMode::CharWrap);

  std::vector<double> lineWidths;
  estimatedLines(text, 0, glyph, wraps ? constraint.width : 0, [&](size_t, double width) {
    lineWidths.push_back(width);
    return true;
  });

  size_t lines = lineWidths.size();
  if (numberOfLines > 0) lines = std::min(lines, static_cast<size_t>(numberOfLines));
  if (constraint.height > 0) lines = std::min(lines, std::max<size_t>(1, static_cast<size_t>(constraint.height / lineHeight)));
  double width = 0;
  for (size_t i = 0; i < lines; ++i) width = std::max(width, lineWidths[i]);
  if (constraint.width > 0) width = std::min(width, constraint.width);
  return Size{std::ceil(width), lines * lineHeight};
}

void EstimatedMetrics::forEachLine(const std::string& text, const Font& font, double width, size_t from,
                                   const std::function<bool(const TextLine&)>& visit) const {
  if (text.empty()) return;
  const double glyph = font.pointSize * (font.bold ? 0.6 : 0.55);
  const double lineHeight = std::ceil(font.pointSize * 1.2);
  estimatedLines(text, from, glyph, width, [&](size_t start, double) { return visit(TextLine{start, lineHeight, true}); });
}

ImageInfo EstimatedMetrics::imageInfo(const graphics::Image&) const { return {}; }

Size sizeOfText(const std::string& text, const Font& font, Size constraint, LineBreakMode mode, int numberOfLines) {
  return Metrics::current()->sizeOfText(text, font, constraint, mode, numberOfLines);
}

void Metrics::forEachLine(const std::string& text, const Font& font, double width, size_t,
                          const std::function<bool(const TextLine&)>& visit) const {
  if (text.empty()) return;
  visit(TextLine{0, sizeOfText(text, font, Size{width, 0}).height, false});
}

ImageInfo imageInfo(const std::shared_ptr<graphics::Image>& image) {
  if (!image) return {};
  return Metrics::current()->imageInfo(*image);
}

}  // namespace ui
