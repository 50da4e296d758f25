#include "Platform/ui/PageControl.h"

#include <algorithm>
#include <cmath>

#include "Platform/graphics/Context.h"

namespace ui {
namespace {
constexpr double kDot = 7;
constexpr double kSpacing = 9;
}  // namespace

void PageControl::setNumberOfPages(int pages) {
  numberOfPages_ = std::max(0, pages);
  currentPage_ = std::clamp(currentPage_, 0, std::max(0, numberOfPages_ - 1));
  setHidden(hidesForSinglePage_ && numberOfPages_ <= 1);
  setNeedsDisplay();
}

void PageControl::setCurrentPage(int page) {
  currentPage_ = std::clamp(page, 0, std::max(0, numberOfPages_ - 1));
  setNeedsDisplay();
}

bool PageControl::tapToPage(int page) {
  if (!canBeTapped()) return false;
  int before = currentPage_;
  setCurrentPage(page);
  if (currentPage_ == before) return false;
  sendActionsForControlEvents(ControlEvent::ValueChanged);
  return true;
}

bool PageControl::tap() { return tapToPage(currentPage_ + 1); }

std::string PageControl::accessibilityValue() const {
  if (numberOfPages_ <= 0) return Control::accessibilityValue();
  return "page " + std::to_string(currentPage_ + 1) + " of " + std::to_string(numberOfPages_);
}

AccessibilityTraits PageControl::accessibilityTraits() const {
  return Control::accessibilityTraits() | AccessibilityTraits::Adjustable;
}

Size PageControl::sizeForNumberOfPages(int pages) const {
  return Size{pages > 0 ? pages * kDot + (pages - 1) * kSpacing : 0, 37};
}

void PageControl::draw(graphics::Context& context) {
  Control::draw(context);
  Size needed = sizeForNumberOfPages(numberOfPages_);
  double x = (bounds().width() - needed.width) / 2, y = bounds().height() / 2;
  for (int i = 0; i < numberOfPages_; ++i) {
    context.setFillColor(i == currentPage_ ? Color::darkGrayColor() : Color::lightGrayColor());
    context.beginPath();
    context.addArc(Point{x + kDot / 2, y}, kDot / 2, 0, 2 * M_PI, true);
    context.closePath();
    context.fillPath();
    x += kDot + kSpacing;
  }
}

}  // namespace ui
