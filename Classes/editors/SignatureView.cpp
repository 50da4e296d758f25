#include "editors/SignatureView.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Locale.h"
#include "Platform/graphics/Context.h"
#include "Platform/ui/Metrics.h"
#include "Platform/ui/Touch.h"

namespace {

// The group that lifts the pen between two strokes: no point, since 0xFF is off the canvas.
constexpr const char* kPenUp = "FFFF";

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

SignatureView::SignatureView(ui::Rect frame) : ui::View(frame) {
  setBackgroundColor(ui::Color::whiteColor());
  setOpaque(true);
  mark_ = foundation::localized("X");
  markFont_ = foundation::codePointCount(mark_) >= 2 ? ui::Font::systemFontOfSize(18) : ui::Font::boldSystemFontOfSize(22);
  markSize_ = ui::sizeOfText(mark_, markFont_);
}

void SignatureView::setSignature(const std::string& text) {
  strokes_ = strokesFromText(text);
  penDown_ = false;
  setNeedsDisplay();
}

std::vector<SignatureView::Stroke> SignatureView::strokesFromText(const std::string& text) {
  std::vector<int> digits;
  digits.reserve(text.size());
  for (char c : text)
    if (int v = hexValue(c); v >= 0) digits.push_back(v);
  std::vector<Stroke> strokes(1);
  for (size_t i = 0; i + 4 <= digits.size(); i += 4) {
    int x = digits[i] * 16 + digits[i + 1];
    int y = digits[i + 2] * 16 + digits[i + 3];
    if (x == 0xFF && y == 0xFF) {
      if (!strokes.back().empty()) strokes.emplace_back();
      continue;
    }
    if (x >= kCanvasWidth || y >= kCanvasHeight) continue;
    strokes.back().push_back(Point{static_cast<uint8_t>(x), static_cast<uint8_t>(y)});
  }
  if (strokes.back().empty()) strokes.pop_back();
  return strokes;
}

std::string SignatureView::textFromStrokes(const std::vector<Stroke>& strokes) {
  std::string text;
  for (const auto& stroke : strokes) {
    if (stroke.empty()) continue;
    if (!text.empty()) text += kPenUp;
    for (const auto& p : stroke) {
      char group[5];
      std::snprintf(group, sizeof group, "%02X%02X", unsigned{p.x}, unsigned{p.y});
      text += group;
    }
  }
  return text;
}

ui::Size SignatureView::sizeThatFits(ui::Size size) const {
  const double mark = markSize_.width;
  auto widthFor = [&](double h) { return (h - 20) * 2.1 + 20 + mark; };
  auto heightFor = [&](double v) { return (v - 20 - mark) / 2.1 + 20; };
  const double w = size.width, h = size.height;
  if (w > h) {
    if (widthFor(h) > w) return ui::Size{w, heightFor(w)};
    return ui::Size{widthFor(h), h};
  }
  if (heightFor(w) > h) return ui::Size{widthFor(h), h};
  return ui::Size{w, heightFor(w)};
}

ui::Rect SignatureView::canvasRectIn(const ui::Rect& rect) const {
  double roomWidth = rect.width() - 2 * kMargin - markSize_.width;
  double roomHeight = rect.height() - 2 * kMargin;
  double scale = std::max(0.0, std::min(roomWidth / kCanvasWidth, roomHeight / kCanvasHeight));
  return ui::Rect(rect.x() + kMargin + markSize_.width, rect.y() + kMargin, kCanvasWidth * scale, kCanvasHeight * scale);
}

void SignatureView::draw(graphics::Context& context) {
  ui::View::draw(context);
  drawInRect(context, bounds());
}

void SignatureView::drawInRect(graphics::Context& context, const ui::Rect& rect) const {
  ui::Rect canvas = canvasRectIn(rect);
  if (canvas.isEmpty()) return;
  double scale = canvas.width() / kCanvasWidth;
  context.saveGState();
  context.clipToRect(rect);
  // The mark stands on the signing line at the canvas's bottom.
  context.setFillColor(ui::Color::grayColor());
  ui::Rect markRect(rect.x() + kMargin, canvas.maxY() - markSize_.height, markSize_.width, markSize_.height);
  context.drawText(mark_, markRect, markFont_, graphics::ParagraphStyle{ui::TextAlignment::Left, ui::LineBreakMode::Clip, 1});
  context.setStrokeColor(ui::Color::lightGrayColor());
  context.setLineWidth(1);
  context.beginPath();
  context.moveTo({rect.x() + kMargin, canvas.maxY() + 0.5});
  context.lineTo({canvas.maxX(), canvas.maxY() + 0.5});
  context.strokePath();

  context.setStrokeColor(ui::Color::blackColor());
  context.setFillColor(ui::Color::blackColor());
  context.setLineWidth(std::max(1.0, 2 * scale));
  auto at = [&](const Point& p) { return ui::Point{canvas.x() + (p.x + 0.5) * scale, canvas.y() + (p.y + 0.5) * scale}; };
  for (const auto& stroke : strokes_) {
    context.beginPath();
    if (stroke.size() == 1) {
      context.addArc(at(stroke.front()), std::max(1.0, scale), 0, 6.283185307179586, true);
      context.fillPath();
      continue;
    }
    context.moveTo(at(stroke.front()));
    for (size_t i = 1; i < stroke.size(); ++i) context.lineTo(at(stroke[i]));
    context.strokePath();
  }
  context.restoreGState();
}

void SignatureView::addTouchPoint(const ui::Touch& touch) {
  ui::Rect canvas = canvasRectIn(bounds());
  if (canvas.isEmpty()) return;
  ui::Point at = touch.locationInView(this);
  double scale = canvas.width() / kCanvasWidth;
  double x = (at.x - canvas.x()) / scale, y = (at.y - canvas.y()) / scale;
  // Off the canvas the pen lifts, so coming back does not draw a line across.
  if (!(x >= 0 && x < kCanvasWidth && y >= 0 && y < kCanvasHeight)) {
    penDown_ = false;
    return;
  }
  Point p{static_cast<uint8_t>(x), static_cast<uint8_t>(y)};
  if (!penDown_ || strokes_.empty()) {
    strokes_.emplace_back();
    penDown_ = true;
  }
  if (strokes_.back().empty() || !(strokes_.back().back() == p)) strokes_.back().push_back(p);
  setNeedsDisplay();
}

void SignatureView::touchesBegan(const ui::Touches& touches, const ui::Event&) {
  if (!enabled_ || touches.empty()) return;
  penDown_ = false;
  addTouchPoint(*touches.front());
}

void SignatureView::touchesMoved(const ui::Touches& touches, const ui::Event&) {
  if (!enabled_ || touches.empty()) return;
  addTouchPoint(*touches.front());
}

void SignatureView::touchesEnded(const ui::Touches& touches, const ui::Event&) {
  if (!enabled_ || touches.empty()) return;
  addTouchPoint(*touches.front());
  penDown_ = false;
}

void SignatureView::touchesCancelled(const ui::Touches&, const ui::Event&) { penDown_ = false; }
