// PrintPageRenderer: draws the pages of a print job. It holds the job's formatters, each from
// its start page, a header and a footer band, and the paper the print controller chose; the
// base draws on each page the header, the content, the formatters on that page and the footer,
// each through a step a subclass may override.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Platform/graphics/Geometry.h"
#include "Platform/print/PrintFormatter.h"
#include "Platform/print/PrintPaper.h"

namespace graphics {
class Context;
}

namespace ui {

// Pages by index: the first and how many.
struct PageRange {
  uint32_t location = 0;
  uint32_t length = 0;
  friend bool operator==(const PageRange&, const PageRange&) = default;
};

class PrintPageRenderer {
public:
  PrintPageRenderer();
  PrintPageRenderer(const PrintPageRenderer&) = delete;
  PrintPageRenderer& operator=(const PrintPageRenderer&) = delete;
  virtual ~PrintPageRenderer();

  double headerHeight() const { return headerHeight_; }
  void setHeaderHeight(double h) { headerHeight_ = h; }
  double footerHeight() const { return footerHeight_; }
  void setFooterHeight(double h) { footerHeight_ = h; }

  // The sheet and the part the printer reaches; the print controller sets them from its paper
  // before it asks for pages (letter until then).
  graphics::Rect paperRect() const { return paperRect_; }
  graphics::Rect printableRect() const { return printableRect_; }
  void setPaper(const PrintPaper& paper);
  // The printable rectangle less the header and footer bands.
  graphics::Rect contentArea() const;

  const std::vector<std::shared_ptr<PrintFormatter>>& printFormatters() const { return formatters_; }
  // Replaces the formatters; each starts on the page it was given, or 0.
  void setPrintFormatters(std::vector<std::shared_ptr<PrintFormatter>> formatters);
  void addPrintFormatter(std::shared_ptr<PrintFormatter> formatter, int startingAtPageAtIndex);
  std::vector<std::shared_ptr<PrintFormatter>> printFormattersForPageAtIndex(int pageIndex) const;

  // Pages the formatters take: the last page any of them reaches, plus one.
  virtual int numberOfPages();
  // Before the pages of `range` are drawn.
  virtual void prepareForDrawingPages(PageRange range) {}
  // One page: header, content, each formatter on it, footer.
  virtual void drawPageAtIndex(graphics::Context& context, int pageIndex, const graphics::Rect& paperRect);
  virtual void drawHeaderForPageAtIndex(graphics::Context& context, int pageIndex, const graphics::Rect& headerRect) {}
  virtual void drawContentForPageAtIndex(graphics::Context& context, int pageIndex, const graphics::Rect& contentRect) {}
  virtual void drawPrintFormatter(graphics::Context& context, PrintFormatter& formatter, int pageIndex);
  virtual void drawFooterForPageAtIndex(graphics::Context& context, int pageIndex, const graphics::Rect& footerRect) {}

private:
  void release(PrintFormatter& formatter);

  double headerHeight_ = 0;
  double footerHeight_ = 0;
  graphics::Rect paperRect_;
  graphics::Rect printableRect_;
  std::vector<std::shared_ptr<PrintFormatter>> formatters_;
};

}  // namespace ui
