#include "Platform/print/PrintPageRenderer.h"

#include <algorithm>

#include "Platform/graphics/Context.h"

namespace ui {

PrintPageRenderer::PrintPageRenderer() { setPaper(PrintPaper::letter()); }

PrintPageRenderer::~PrintPageRenderer() {
  for (auto& f : formatters_) release(*f);
}

void PrintPageRenderer::setPaper(const PrintPaper& paper) {
  paperRect_ = graphics::Rect(0, 0, paper.paperSize.width, paper.paperSize.height);
  printableRect_ = paper.printableRect;
}

graphics::Rect PrintPageRenderer::contentArea() const {
  graphics::Rect area = printableRect_;
  area.origin.y += headerHeight_;
  area.size.height = std::max(0.0, area.size.height - headerHeight_ - footerHeight_);
  return area;
}

void PrintPageRenderer::release(PrintFormatter& formatter) {
  if (formatter.renderer_ == this) formatter.renderer_ = nullptr;
  formatter.layout_.reset();
}

void PrintPageRenderer::setPrintFormatters(std::vector<std::shared_ptr<PrintFormatter>> formatters) {
  for (auto& f : formatters_) release(*f);
  formatters_.clear();
  for (auto& f : formatters)
    if (f) addPrintFormatter(f, f->renderer_ ? f->startPage_ : 0);
}

void PrintPageRenderer::addPrintFormatter(std::shared_ptr<PrintFormatter> formatter, int startingAtPageAtIndex) {
  if (!formatter) return;
  if (formatter->renderer_ && formatter->renderer_ != this) {
    auto& theirs = formatter->renderer_->formatters_;
    std::erase(theirs, formatter);
  }
  std::erase(formatters_, formatter);
  formatter->renderer_ = this;
  formatter->startPage_ = std::max(0, startingAtPageAtIndex);
  formatter->layout_.reset();
  formatters_.push_back(std::move(formatter));
}

std::vector<std::shared_ptr<PrintFormatter>> PrintPageRenderer::printFormattersForPageAtIndex(int pageIndex) const {
  std::vector<std::shared_ptr<PrintFormatter>> on;
  for (const auto& f : formatters_)
    if (pageIndex >= f->startPage() && pageIndex < f->startPage() + f->pageCount()) on.push_back(f);
  return on;
}

int PrintPageRenderer::numberOfPages() {
  int pages = 0;
  for (const auto& f : formatters_) pages = std::max(pages, f->startPage() + f->pageCount());
  return pages;
}

void PrintPageRenderer::drawPageAtIndex(graphics::Context& context, int pageIndex, const graphics::Rect&) {
  const graphics::Rect printable = printableRect_;
  drawHeaderForPageAtIndex(context, pageIndex, graphics::Rect(printable.x(), printable.y(), printable.width(), headerHeight_));
  drawContentForPageAtIndex(context, pageIndex, contentArea());
  for (const auto& f : printFormattersForPageAtIndex(pageIndex)) drawPrintFormatter(context, *f, pageIndex);
  drawFooterForPageAtIndex(context, pageIndex,
                           graphics::Rect(printable.x(), printable.maxY() - footerHeight_, printable.width(), footerHeight_));
}

void PrintPageRenderer::drawPrintFormatter(graphics::Context& context, PrintFormatter& formatter, int pageIndex) {
  const graphics::Rect rect = formatter.rectForPageAtIndex(pageIndex);
  context.saveGState();
  formatter.drawInRect(context, rect, pageIndex);
  context.restoreGState();
}

}  // namespace ui
