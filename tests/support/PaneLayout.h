// PaneLayout: what of a pad pane is laid out outside the pane's own width. Used by the tests of
// the detail panes, which must fit the detail side of the split view in either orientation.
#pragma once

#include <cmath>
#include <string>
#include <typeinfo>
#include <vector>

#include "Platform/ui/Label.h"
#include "Platform/ui/LayoutCheck.h"
#include "Platform/ui/Renderer.h"
#include "Platform/ui/ScrollView.h"
#include "Platform/ui/View.h"
#include "Platform/ui/Window.h"

namespace benthar::test {

// A view as a failure names it: its identifier, else its text, else its class.
inline std::string paneViewName(const ui::View& view) {
  if (!view.accessibilityIdentifier().empty()) return view.accessibilityIdentifier();
  if (auto* label = dynamic_cast<const ui::Label*>(&view); label && !label->text().empty()) return "\"" + label->text() + "\"";
  return typeid(view).name();
}

// The views under `root` that are not hidden (transparent ones count: a pane cross-fades its
// fields in) and reach left of 0 or right of `pane`'s width, as "name (x..maxX)" in the pane's
// coordinates. What a scroll view or a clipping view holds is judged only by that holder.
inline std::vector<std::string> viewsPastThePane(const ui::View& root, const ui::View& pane) {
  std::vector<std::string> out;
  const double width = pane.bounds().width();
  auto walk = [&](auto& self, const ui::View& view) -> void {
    for (const auto& sub : view.subviews()) {
      if (sub->isHidden()) continue;
      const ui::Rect f = view.convertRect(sub->frame(), &pane);
      if (f.x() < -0.5 || f.maxX() > width + 0.5)
        out.push_back(paneViewName(*sub) + " (" + std::to_string(std::lround(f.x())) + ".." + std::to_string(std::lround(f.maxX())) + ")");
      if (!sub->clipsToBounds() && !dynamic_cast<const ui::ScrollView*>(sub.get())) self(self, *sub);
    }
  };
  walk(walk, root);
  return out;
}

// The shown direct subviews of `content` whose frames cover one another, as "a / b".
inline std::vector<std::string> overlappingSubviews(const ui::View& content) {
  std::vector<std::string> out;
  const auto& subs = content.subviews();
  for (size_t i = 0; i < subs.size(); ++i)
    for (size_t j = i + 1; j < subs.size(); ++j) {
      const auto &a = *subs[i], &b = *subs[j];
      if (a.isHidden() || b.isHidden() || a.alpha() <= 0 || b.alpha() <= 0) continue;
      const ui::Rect p = a.frame(), q = b.frame();
      const double w = std::min(p.maxX(), q.maxX()) - std::max(p.x(), q.x());
      const double h = std::min(p.maxY(), q.maxY()) - std::max(p.y(), q.y());
      if (w > 0.5 && h > 0.5) out.push_back(paneViewName(a) + " / " + paneViewName(b));
    }
  return out;
}

// What the layout check finds cut or overlapping in the window, a line each, after `where`.
inline std::vector<std::string> cutsAndOverlaps(ui::Window& window, const std::string& where) {
  std::vector<std::string> out;
  window.layoutIfNeeded();
  for (const auto& finding : ui::checkLayout(window))
    if (finding.problem == ui::LayoutProblem::TextCut || finding.problem == ui::LayoutProblem::Overlap)
      out.push_back(where + ": " + ui::layoutFindingLine(finding));
  return out;
}

// What the check finds of texts the screen does not show whole: cut with an ellipsis, or with
// more lines than their labels may show.
inline std::vector<std::string> textsNotWhole(ui::Window& window, const std::string& where) {
  std::vector<std::string> out;
  window.layoutIfNeeded();
  for (const auto& finding : ui::checkLayout(window))
    if (finding.problem == ui::LayoutProblem::TextCut || finding.problem == ui::LayoutProblem::TooManyLines)
      out.push_back(where + ": " + ui::layoutFindingLine(finding));
  return out;
}

// The pixels of the screen's rows above `bottom` (the bars of a pane), drawn at one pixel to the
// point: what scrolls in the pane must leave them as they were.
inline std::vector<graphics::Pixel> screenRowsAbove(ui::Window& window, double bottom) {
  auto image = ui::Renderer::renderWindow(window, 1);
  std::vector<graphics::Pixel> rows;
  for (int y = 0; image && y < int(bottom) && y < image->pixelHeight(); ++y)
    for (int x = 0; x < image->pixelWidth(); ++x) rows.push_back(image->pixelAt(x, y));
  return rows;
}

}  // namespace benthar::test
