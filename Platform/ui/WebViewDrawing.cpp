// How a page shows on screen: its readable text, paragraph by paragraph, wrapped to the
// view's width, in a scroll view as tall as the text, clipped to the view; links read as their
// text.
#include <algorithm>

#include "Platform/graphics/Context.h"
#include "Platform/ui/Font.h"
#include "Platform/ui/WebView.h"

namespace ui {

namespace {

constexpr double kMargin = 8, kParagraphGap = 6;

const Font& pageFont() {
  static const Font font = Font::systemFontOfSize(14);
  return font;
}

constexpr graphics::ParagraphStyle kPageStyle{graphics::TextAlignment::Left, graphics::LineBreakMode::WordWrap, 0};

}  // namespace

std::vector<WebView::Paragraph> WebView::laidOutParagraphs() const {
  std::vector<Paragraph> paragraphs;
  const double width = bounds().width() - 2 * kMargin;
  if (!(width > 0)) return paragraphs;
  const std::string page = text();
  double y = kMargin;
  for (size_t start = 0; start < page.size();) {
    size_t end = page.find('\n', start);
    if (end == std::string::npos) end = page.size();
    std::string line = page.substr(start, end - start);
    start = end + 1;
    if (line.empty()) continue;
    Size size = graphics::textSize(line, pageFont(), Size{width, 1e6}, kPageStyle);
    paragraphs.push_back({std::move(line), Rect(kMargin, y, width, size.height)});
    y += size.height + kParagraphGap;
  }
  return paragraphs;
}

std::vector<WebView::Paragraph> WebView::visibleParagraphs() const {
  const Rect visible(scrollView_->contentOffset(), bounds().size);
  std::vector<Paragraph> shown;
  for (Paragraph& p : laidOutParagraphs())
    if (p.frame.maxY() > visible.y() && p.frame.y() < visible.maxY()) shown.push_back(std::move(p));
  return shown;
}

void WebView::layoutSubviews() {
  scrollView_->setFrame(bounds());
  const std::vector<Paragraph> paragraphs = laidOutParagraphs();
  const double height = paragraphs.empty() ? 0 : paragraphs.back().frame.maxY() + kMargin;
  scrollView_->setContentSize(Size{bounds().width(), height});
  // A shorter page or a taller view leaves no offset past the end.
  const Point offset = scrollView_->contentOffset();
  if (!(scrollView_->clampedOffset(offset) == offset)) scrollView_->setContentOffset(scrollView_->clampedOffset(offset));
}

void WebView::draw(graphics::Context& context) {
  const Point offset = scrollView_->contentOffset();
  context.saveGState();
  context.clipToRect(bounds());
  context.setFillColor(Color::blackColor());
  for (const Paragraph& p : visibleParagraphs())
    context.drawText(p.text, Rect(p.frame.x() - offset.x, p.frame.y() - offset.y, p.frame.width(), p.frame.height()),
                     pageFont(), kPageStyle);
  context.restoreGState();
}

}  // namespace ui
