#include "Platform/print/PrintFormatter.h"

#include "Platform/print/PrintPageRenderer.h"

namespace ui {

PrintFormatter::~PrintFormatter() = default;

const PrintFormatter::Layout* PrintFormatter::layout() const {
  if (!renderer_) return nullptr;
  const graphics::Rect paper = renderer_->paperRect();
  const graphics::Rect area = renderer_->contentArea();
  const double header = renderer_->headerHeight();
  if (layout_ && layout_->insets == insets_ && layout_->startPage == startPage_ && layout_->paperRect == paper &&
      layout_->contentArea == area && layout_->headerHeight == header)
    return &*layout_;

  Layout fresh{insets_, startPage_, paper, area, header, {}};
  const double x = area.x() + insets_.left;
  const double width = std::max(0.0, area.width() - insets_.left - insets_.right);
  const double bottom = area.maxY() - insets_.bottom;
  double pageTop = paper.y() + header + insets_.top;
  const std::vector<Piece> pieces = piecesForWidth(width);

  // Pieces go onto a page while they fit; one that does not fit an empty page goes there all
  // the same (cut off at the page's edge), so the flow always moves on.
  size_t next = 0;
  do {
    PagePart part;
    part.contentTop = next < pieces.size() ? pieces[next].top : 0;
    double used = 0;
    bool placed = false;
    while (next < pieces.size()) {
      const double end = pieces[next].top + pieces[next].height - part.contentTop;
      if (placed && pageTop + end > bottom + 1e-9) break;
      used = end;
      placed = true;
      ++next;
    }
    part.rect = graphics::Rect(x, pageTop, width, std::max(0.0, used));
    fresh.parts.push_back(part);
    pageTop = area.y();
  } while (next < pieces.size());
  layout_ = std::move(fresh);
  return &*layout_;
}

int PrintFormatter::pageCount() const {
  const Layout* l = layout();
  return l ? static_cast<int>(l->parts.size()) : 0;
}

std::optional<PrintFormatter::PagePart> PrintFormatter::partForPage(int pageIndex) const {
  const Layout* l = layout();
  if (!l || pageIndex < startPage_) return std::nullopt;
  const size_t index = static_cast<size_t>(pageIndex - startPage_);
  if (index >= l->parts.size()) return std::nullopt;
  return l->parts[index];
}

graphics::Rect PrintFormatter::rectForPageAtIndex(int pageIndex) const {
  auto part = partForPage(pageIndex);
  return part ? part->rect : graphics::Rect();
}

}  // namespace ui
