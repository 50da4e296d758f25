#include "shell/GrowingLabels.h"

#include <algorithm>
#include <cmath>

#include "Platform/ui/Metrics.h"

namespace {

// Frames that touch within this much are taken to meet.
constexpr double kSlack = 0.5;
// The most room a grown label keeps above and below its lines.
constexpr double kTextPadding = 8;

}  // namespace

double GrowingLabels::wrappedTextHeight(ui::Label& label) {
  if (label.text().empty()) return 0;
  const double width = label.textRectForBounds(label.bounds()).width();
  return ui::sizeOfText(label.text(), label.font(), ui::Size{std::max(1.0, width), 0}, ui::LineBreakMode::WordWrap, 0).height;
}

double GrowingLabels::heightForText(ui::Label& label, double least) {
  if (label.text().empty()) return least;
  const double line = ui::sizeOfText("Xg", label.font()).height;
  const double text = wrappedTextHeight(label);
  if (text <= least + kSlack) return least;
  return std::max(least, std::ceil(text + std::clamp(least - line, 0.0, kTextPadding)));
}

GrowingLabels::Added& GrowingLabels::addedTo(const std::shared_ptr<ui::View>& view) {
  Added& added = added_[view.get()];
  // A view made where a dropped one lived starts afresh.
  if (added.view.lock() != view) added = Added{view, 0, 0};
  return added;
}

double GrowingLabels::fit(ui::View& content, const std::vector<std::shared_ptr<ui::Label>>& labels) {
  if (content_ != &content) {
    added_.clear();
    content_ = &content;
    contentTaller_ = 0;
  }
  // The frames as the page placed them, without what was added here before.
  struct Placed {
    std::shared_ptr<ui::View> view;
    ui::Rect built;
    double taller = 0;
    double top = 0;
  };
  std::vector<Placed> placed;
  double builtBottom = 0;
  for (const auto& view : content.subviews()) {
    const Added& added = addedTo(view);
    const ui::Rect f = view->frame();
    const ui::Rect built{f.x(), f.y() - added.down, f.width(), f.height() - added.taller};
    placed.push_back({view, built});
    builtBottom = std::max(builtBottom, built.maxY());
  }
  for (auto& p : placed) {
    for (const auto& label : labels) {
      if (label.get() != p.view.get()) continue;
      p.taller = heightForText(*label, p.built.height()) - p.built.height();
    }
  }
  // Top to bottom, the taller first where tops meet, so that a view comes after what it lies on.
  std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
    return a.built.y() != b.built.y() ? a.built.y() < b.built.y() : a.built.height() > b.built.height();
  });
  auto contains = [](const ui::Rect& outer, const ui::Rect& inner) {
    return inner.x() >= outer.x() - kSlack && inner.y() >= outer.y() - kSlack && inner.maxX() <= outer.maxX() + kSlack &&
           inner.maxY() <= outer.maxY() + kSlack;
  };
  double bottom = 0;
  for (size_t i = 0; i < placed.size(); ++i) {
    Placed& p = placed[i];
    p.top = p.built.y();
    // What lies on another view (a caption on a photo, a field over its label) moves with it;
    // anything else goes below every view above it that moved or grew, keeping their distance
    // up to kKeptGap.
    const Placed* base = nullptr;
    for (size_t j = 0; j < i && !base; ++j)
      if (p.taller == 0 && contains(placed[j].built, p.built)) base = &placed[j];
    if (base) {
      p.top = p.built.y() + base->top - base->built.y();
    } else {
      for (size_t j = 0; j < i; ++j) {
        const Placed& above = placed[j];
        const double gap = p.built.y() - above.built.maxY();
        if (gap < -kSlack) continue;
        const double aboveBottom = above.top + above.built.height() + above.taller;
        if (aboveBottom == above.built.maxY()) continue;
        p.top = std::max(p.top, aboveBottom + std::clamp(gap, 0.0, kKeptGap));
      }
    }
    const ui::Rect f{p.built.x(), p.top, p.built.width(), p.built.height() + p.taller};
    if (f != p.view->frame()) p.view->setFrame(f);
    Added& added = addedTo(p.view);
    added.down = p.top - p.built.y();
    added.taller = p.taller;
    bottom = std::max(bottom, f.maxY());
  }
  const double taller = std::max(0.0, bottom - builtBottom);
  const ui::Rect c = content.frame();
  content.setFrame({c.x(), c.y(), c.width(), c.height() - contentTaller_ + taller});
  contentTaller_ = taller;
  return taller;
}
