// How wheels show on screen: the selected row of each wheel in the band across the middle,
// its neighbours above and below in fading grey; custom row views drawn in their rows.
#include <algorithm>
#include <cmath>

#include "Platform/graphics/Context.h"
#include "Platform/ui/DatePicker.h"
#include "Platform/ui/Font.h"
#include "Platform/ui/PickerView.h"
#include "Platform/ui/Renderer.h"

namespace ui {

namespace {

constexpr Color kBandLineColor = Color::fromRGB255(200, 199, 204);
constexpr Color kSelectedTextColor = Color::blackColor();
constexpr Color kOtherTextColor = Color::fromRGB255(142, 142, 147);
const Font kRowFont = Font::systemFontOfSize(20);

// The rows that fit above (and below) a band of `rowHeight` in a wheel of `height`.
int rowsEachSide(double height, double rowHeight) {
  if (!(rowHeight > 0)) return 0;
  return static_cast<int>(std::ceil((height / 2 - rowHeight / 2) / rowHeight));
}

// Fainter further from the band.
double fade(int offset) { return std::max(0.15, 1.0 - 0.28 * std::abs(offset)); }

void drawBand(graphics::Context& c, const Rect& bounds, double bandHeight) {
  double mid = bounds.height() / 2;
  c.setFillColor(kBandLineColor);
  c.fillRect(Rect(0, mid - bandHeight / 2, bounds.width(), 0.5));
  c.fillRect(Rect(0, mid + bandHeight / 2 - 0.5, bounds.width(), 0.5));
}

void drawRowText(graphics::Context& c, const std::string& text, const Rect& row, int offset) {
  if (text.empty()) return;
  graphics::ParagraphStyle style{graphics::TextAlignment::Center, graphics::LineBreakMode::TruncateTail, 1};
  Size size = graphics::textSize(text, kRowFont, row.size, style);
  c.setFillColor(offset == 0 ? kSelectedTextColor : kOtherTextColor.withAlpha(fade(offset)));
  c.drawText(text, Rect(row.x(), row.y() + (row.height() - size.height) / 2, row.width(), size.height), kRowFont, style);
}

}  // namespace

void PickerView::draw(graphics::Context& context) {
  Rect b = bounds();
  if (!backgroundColor()) {
    context.setFillColor(Color::whiteColor());
    context.fillRect(b);
  }
  int components = numberOfComponents();
  if (components == 0) return;
  std::vector<double> widths;
  double total = 0, band = 0;
  for (int c = 0; c < components; ++c) {
    widths.push_back(widthForComponent(c));
    total += widths.back();
    band = std::max(band, rowHeightForComponent(c));
  }
  total += (components - 1) * kComponentGap;
  double x = (b.width() - total) / 2;
  context.saveGState();
  context.clipToRect(b);
  for (int c = 0; c < components; ++c) {
    double rowHeight = rowHeightForComponent(c);
    int selected = selectedRowInComponent(c), each = rowsEachSide(b.height(), rowHeight);
    for (int offset = -each; offset <= each; ++offset) {
      int row = selected + offset;
      if (selected < 0 || row < 0 || row >= numberOfRowsInComponent(c)) continue;
      Rect slot(x, b.height() / 2 - rowHeight / 2 + offset * rowHeight, widths[static_cast<size_t>(c)], rowHeight);
      if (auto rowView = viewForRow(row, c)) {
        rowView->setFrame(slot);
        Renderer::drawView(*rowView, context, offset == 0 ? 1.0 : fade(offset));
      } else {
        drawRowText(context, titleForRow(row, c), slot, offset);
      }
    }
    x += widths[static_cast<size_t>(c)] + kComponentGap;
  }
  context.restoreGState();
  drawBand(context, b, band);
}

void DatePicker::draw(graphics::Context& context) {
  constexpr double kRowHeight = 36, kMargin = 10;
  Rect b = bounds();
  if (!backgroundColor()) {
    context.setFillColor(Color::whiteColor());
    context.fillRect(b);
  }
  int each = rowsEachSide(b.height(), kRowHeight);
  auto columns = wheels(each);
  double weights = 0;
  for (auto& w : columns) weights += w.weight;
  if (!(weights > 0)) return;
  double x = kMargin, unit = (b.width() - 2 * kMargin) / weights;
  context.saveGState();
  context.clipToRect(b);
  for (auto& wheel : columns) {
    double width = wheel.weight * unit;
    for (int offset = -each; offset <= each; ++offset) {
      Rect slot(x, b.height() / 2 - kRowHeight / 2 + offset * kRowHeight, width, kRowHeight);
      drawRowText(context, wheel.rows[static_cast<size_t>(offset + each)], slot, offset);
    }
    x += width;
  }
  context.restoreGState();
  drawBand(context, b, kRowHeight);
}

}  // namespace ui
