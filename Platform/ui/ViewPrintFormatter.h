// ViewPrintFormatter: prints one view into a rectangle of a page. A view that has a print look
// of its own adopts ViewPrintDrawing; any other view is printed as the screen draws it. As a
// formatter of a print job it takes one page and the height of the view's bounds.
#pragma once

#include <memory>
#include <string>

#include "Platform/print/PrintFormatter.h"
#include "Platform/ui/Geometry.h"

namespace graphics {
class Context;
}

namespace ui {

class View;
class ViewPrintFormatter;

// A view that draws differently on paper (no backgrounds, dark ink) adopts this.
class ViewPrintDrawing {
public:
  virtual ~ViewPrintDrawing() = default;
  // Draws the view's print look in its own bounds' coordinates; `rect` is those bounds.
  virtual void drawRectForViewPrintFormatter(graphics::Context& context, const Rect& rect,
                                             const ViewPrintFormatter& formatter) = 0;
};

class ViewPrintFormatter : public PrintFormatter {
public:
  explicit ViewPrintFormatter(std::shared_ptr<View> view) : view_(std::move(view)) {}

  const std::shared_ptr<View>& view() const { return view_; }

  // Draws the view into `rect` of the context's current page, in points: the view's bounds are
  // placed at the rectangle's top-left corner and cut off at its edges.
  void drawInRect(graphics::Context& context, const Rect& rect) const;
  // In a job: the view at the top of its rectangle on its page.
  void drawInRect(graphics::Context& context, const Rect& rect, int pageIndex) const override;

  // One page of `pageSize` points with the view drawn into `rect`, written as a PDF file;
  // false (with the reason in *error) when it cannot be written.
  bool writePDFPage(const std::string& path, Size pageSize, const Rect& rect, std::string* error = nullptr) const;

protected:
  std::vector<Piece> piecesForWidth(double width) const override;

private:
  std::shared_ptr<View> view_;
};

}  // namespace ui
