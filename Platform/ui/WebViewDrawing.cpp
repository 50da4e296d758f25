// How a page shows on screen: its readable text, paragraph by paragraph, wrapped to the
// view's width and cut off at its bottom; links read as their text.
#include "Platform/graphics/Context.h"
#include "Platform/ui/Font.h"
#include "Platform/ui/WebView.h"

namespace ui {

void WebView::draw(graphics::Context& context) {
  constexpr double kMargin = 8, kParagraphGap = 6;
  const Font font = Font::systemFontOfSize(14);
  const graphics::ParagraphStyle style{graphics::TextAlignment::Left, graphics::LineBreakMode::WordWrap, 0};
  const double width = bounds().width() - 2 * kMargin;
  if (!(width > 0)) return;
  context.setFillColor(Color::blackColor());
  const std::string page = text();
  double y = kMargin - scrollView_->contentOffset().y;
  for (size_t start = 0; start <= page.size() && y < bounds().height();) {
    size_t end = page.find('\n', start);
    if (end == std::string::npos) end = page.size();
    const std::string line = page.substr(start, end - start);
    start = end + 1;
    if (line.empty()) continue;
    Size size = graphics::textSize(line, font, Size{width, 1e6}, style);
    if (y + size.height > 0) context.drawText(line, Rect(kMargin, y, width, size.height), font, style);
    y += size.height + kParagraphGap;
  }
}

}  // namespace ui
