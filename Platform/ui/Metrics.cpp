#include "Platform/ui/Metrics.h"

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

// Code points of a UTF-8 string, counted, not decoded: continuation bytes are skipped.
size_t glyphCount(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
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

  // Break into paragraphs at newlines, then wrap each paragraph's words to the width.
  std::vector<double> lineWidths;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string paragraph = text.substr(start, end - start);
    if (!wraps) {
      lineWidths.push_back(glyphCount(paragraph) * glyph);
    } else {
      double current = 0;
      size_t pos = 0;
      bool any = false;
      while (pos <= paragraph.size()) {
        size_t space = paragraph.find(' ', pos);
        if (space == std::string::npos) space = paragraph.size();
        double word = glyphCount(paragraph.substr(pos, space - pos)) * glyph;
        double withWord = any ? current + glyph + word : word;
        if (any && withWord > constraint.width) {
          lineWidths.push_back(current);
          current = word;
        } else {
          current = withWord;
        }
        any = true;
        // A word wider than the line is cut into lines of the width.
        while (current > constraint.width && constraint.width >= glyph) {
          lineWidths.push_back(constraint.width);
          current -= constraint.width;
        }
        pos = space + 1;
      }
      lineWidths.push_back(current);
    }
    start = end + 1;
  }

  size_t lines = lineWidths.size();
  if (numberOfLines > 0) lines = std::min(lines, static_cast<size_t>(numberOfLines));
  if (constraint.height > 0) lines = std::min(lines, std::max<size_t>(1, static_cast<size_t>(constraint.height / lineHeight)));
  double width = 0;
  for (size_t i = 0; i < lines; ++i) width = std::max(width, lineWidths[i]);
  if (constraint.width > 0) width = std::min(width, constraint.width);
  return Size{std::ceil(width), lines * lineHeight};
}

ImageInfo EstimatedMetrics::imageInfo(const graphics::Image&) const { return {}; }

Size sizeOfText(const std::string& text, const Font& font, Size constraint, LineBreakMode mode, int numberOfLines) {
  return Metrics::current()->sizeOfText(text, font, constraint, mode, numberOfLines);
}

ImageInfo imageInfo(const std::shared_ptr<graphics::Image>& image) {
  if (!image) return {};
  return Metrics::current()->imageInfo(*image);
}

}  // namespace ui
