#include "Platform/ui/ViewPrintFormatter.h"

#include "Platform/graphics/Context.h"
#include "Platform/ui/Renderer.h"
#include "Platform/ui/View.h"

namespace ui {

void ViewPrintFormatter::drawInRect(graphics::Context& context, const Rect& rect) const {
  if (!view_ || rect.isEmpty()) return;
  view_->layoutIfNeeded();
  context.saveGState();
  context.clipToRect(rect);
  const Rect bounds = view_->bounds();
  context.translateCTM(rect.x() - bounds.x(), rect.y() - bounds.y());
  if (auto* printing = dynamic_cast<ViewPrintDrawing*>(view_.get())) {
    printing->drawRectForViewPrintFormatter(context, bounds, *this);
  } else {
    // The renderer places a view by its frame; on paper it sits at the rectangle instead.
    context.translateCTM(bounds.x() - view_->frame().x(), bounds.y() - view_->frame().y());
    Renderer::drawView(*view_, context);
  }
  context.restoreGState();
}

void ViewPrintFormatter::drawInRect(graphics::Context& context, const Rect& rect, int) const {
  if (!view_) return;
  drawInRect(context, Rect(rect.origin, Size{rect.width(), view_->bounds().height()}));
}

std::vector<PrintFormatter::Piece> ViewPrintFormatter::piecesForWidth(double) const {
  return {Piece{0, view_ ? view_->bounds().height() : 0}};
}

bool ViewPrintFormatter::writePDFPage(const std::string& path, Size pageSize, const Rect& rect,
                                      std::string* error) const {
  auto context = graphics::Context::newPDFContext(path, pageSize);
  if (!context) {
    if (error) *error = "cannot make " + path;
    return false;
  }
  drawInRect(*context, rect);
  if (!context->endPDFDocument()) {
    if (error) *error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace ui
