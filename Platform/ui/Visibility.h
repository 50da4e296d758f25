// Visibility: whether a person can see a view, for everything that acts on the screen as a
// person would (commands that find a view by what it shows, checks of what is on screen).
#pragma once

#include <vector>

#include "Platform/ui/View.h"

namespace ui {

// Whether some of `view` is on screen for a person to see: it and every view it lies in are
// neither hidden nor fully transparent, it is in a window and inside the window and every view
// above it that clips, and no page or sheet laid over it (an opaque view drawn later, or a
// controller's view drawn later) covers it whole.
// The keyboard, popovers and the sheets over the view's screen cover it too.
bool isShownOnScreen(const View& view);
// Whether some of a view in sight lies under a layer above it (a popover, a sheet, the
// keyboard): a person sees it cut, and cannot read it whole.
bool isPartlyCovered(const View& view);
// The part of `view` in sight (inside every view above it that clips and the window), in its
// own coordinates; empty when it is not shown.
Rect rectInSight(const View& view);

// Whether `view` itself is neither hidden nor fully transparent (its superviews aside).
inline bool isDrawn(const View& view) { return !view.isHidden() && view.alpha() > 0.01; }

// Every view of type T under `root` (`root` included) that isShownOnScreen, depth first in
// drawing order: the frontmost last.
template <class T>
void collectShownViews(View& root, std::vector<T*>& out) {
  if (!isDrawn(root)) return;
  if (auto* t = dynamic_cast<T*>(&root); t && isShownOnScreen(root)) out.push_back(t);
  for (const auto& sub : root.subviews()) collectShownViews(*sub, out);
}

}  // namespace ui
