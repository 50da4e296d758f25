#include "shell/InfoView.h"

#include <numbers>

InfoView::InfoView(ui::Rect frame) : ui::View(frame) { setOpaque(false); }

void InfoView::fillRoundedRect(const ui::Rect& rect, graphics::Context& context) {
  constexpr double r = kCornerRadius;
  constexpr double pi = std::numbers::pi;
  context.beginPath();
  context.moveTo({rect.minX() + r, rect.minY()});
  context.addArc({rect.maxX() - r, rect.minY() + r}, r, 3 * pi / 2, 0, true);
  context.addArc({rect.maxX() - r, rect.maxY() - r}, r, 0, pi / 2, true);
  context.addArc({rect.minX() + r, rect.maxY() - r}, r, pi / 2, pi, true);
  context.addArc({rect.minX() + r, rect.minY() + r}, r, pi, 3 * pi / 2, true);
  context.closePath();
  context.fillPath();
}

void InfoView::draw(graphics::Context& context) {
  ui::Rect b = bounds();
  context.setFillColor(ui::Color::withWhite(0.5, 0.5));
  fillRoundedRect(b, context);
  context.setFillColor(ui::Color::whiteColor());
  fillRoundedRect(ui::Rect(b.x() + 1, b.y() + 1, b.width() - 2, b.height() - 2), context);
}
