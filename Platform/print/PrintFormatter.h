// PrintFormatter: one block of a print job. It is added to a page renderer at a start page and
// placed by its content insets within the renderer's content area; it flows over as many pages
// as its content needs, moving on between pieces that never split (a line, a table row, a
// view).
//
// Geometry, in page coordinates: the left and right insets are measured from the content
// area's edges; on its start page the block begins `contentInsets.top` below the header band
// (the paper's top plus the header height), on every later page at the content area's top; it
// ends at the content area's bottom less `contentInsets.bottom`. So a renderer that places a
// block at y with the top inset y − header height finds its rectangle's top at y.
#pragma once

#include <optional>
#include <vector>

#include "Platform/graphics/Geometry.h"

namespace graphics {
class Context;
}

namespace ui {

class PrintPageRenderer;

class PrintFormatter {
public:
  PrintFormatter() = default;
  PrintFormatter(const PrintFormatter& other) : insets_(other.insets_) {}
  PrintFormatter& operator=(const PrintFormatter&) = delete;
  virtual ~PrintFormatter();

  const graphics::EdgeInsets& contentInsets() const { return insets_; }
  void setContentInsets(const graphics::EdgeInsets& insets) { insets_ = insets; }
  // The page it was added at; 0 until it is added.
  int startPage() const { return startPage_; }
  // The renderer it was added to, or nullptr.
  PrintPageRenderer* printPageRenderer() const { return renderer_; }

  // Pages it takes from its start page on; 0 while it belongs to no renderer.
  int pageCount() const;
  // Its rectangle on the page with that index (as tall as the content on it); empty on a page
  // it does not reach.
  graphics::Rect rectForPageAtIndex(int pageIndex) const;

  // Draws what falls on `pageIndex` into `rect` (its rectangle there).
  virtual void drawInRect(graphics::Context& context, const graphics::Rect& rect, int pageIndex) const = 0;

protected:
  // A part of the content that never splits over pages, from `top` in the content's own
  // coordinates (0 at its top).
  struct Piece {
    double top = 0;
    double height = 0;
  };
  // The content laid out in `width` points, pieces in order from the top.
  virtual std::vector<Piece> piecesForWidth(double width) const = 0;

  // Which stretch of the content a page shows.
  struct PagePart {
    double contentTop = 0;  // where in the content the page starts
    graphics::Rect rect;
  };
  // The part on `pageIndex`, or nothing.
  std::optional<PagePart> partForPage(int pageIndex) const;

private:
  friend class PrintPageRenderer;

  struct Layout {
    // What it was laid out for.
    graphics::EdgeInsets insets;
    int startPage = 0;
    graphics::Rect paperRect, contentArea;
    double headerHeight = 0;
    std::vector<PagePart> parts;
  };
  const Layout* layout() const;

  graphics::EdgeInsets insets_;
  int startPage_ = 0;
  PrintPageRenderer* renderer_ = nullptr;
  mutable std::optional<Layout> layout_;
};

}  // namespace ui
