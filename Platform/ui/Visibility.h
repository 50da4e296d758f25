// Visibility: what of a view a person sees and what lies over it, for everything that acts on
// the screen as a person would (commands that find a view by what it shows, the screen text,
// checks of what is on screen). One model serves them all, so that what is listed is what can
// be read and what can be touched.
#pragma once

#include <string>
#include <vector>

#include "Platform/ui/View.h"

namespace ui {

// A layer drawn over part of the screen: a popover, a sheet, an overlay of the window, the
// keyboard, an alert's box or an action sheet; its area in window coordinates and its name
// ("the popover", "the sheet", "the keyboard", "the alert", "the action sheet").
struct Cover {
  Rect frame;
  std::string name;
};

// What of a view is in sight: the part of it inside every view above it that clips and inside
// the window (or its popover's panel), in window coordinates, and the layers drawn over the
// screen above it.
struct Sight {
  bool shown = false;  // drawn, in a window or a popover panel, and not hidden whole
  Rect visible;
  std::vector<Cover> over;
  Point origin;  // where the view's bounds' (0, 0) lies, in window coordinates
};
Sight sightOf(const View& view);

// Whether some of `view` is on screen for a person to see: it and every view it lies in are
// neither hidden nor fully transparent, it is in a window and inside the window and every view
// above it that clips, and no layer laid over it (an opaque view drawn later, a sheet, a
// popover, the keyboard, an alert or an action sheet) covers it whole.
bool isShownOnScreen(const View& view);
// The name of the first layer that lies over some of `area` of `view` (its bounds when empty),
// or "" when none does.
std::string coverOver(const View& view, Rect area = {});
// The part of `view` in sight (inside every view above it that clips and the window), in its
// own coordinates; empty when it is not shown. Layers over it are not taken off.
Rect rectInSight(const View& view);
// The same, less the layers that lie across its whole width at its top or its bottom (the
// keyboard, a bar's worth of sheet): the band of it a person reads.
Rect rectUncovered(const View& view);

// Whether a person can read what `view` draws: the words themselves (a label's lines, not its
// frame; `area` in its own coordinates when given) show inside its clips and the window (a
// label's lines by a good part of them, not a sliver), and no layer lies over any of the part
// in sight.
bool isReadable(const View& view, Rect area = {});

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
