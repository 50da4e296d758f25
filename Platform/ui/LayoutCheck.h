// LayoutCheck: what is wrong with the layout a person sees on the screen. Among the views that
// are shown (not hidden or transparent, at least partly inside the window and their clipping
// superviews, not behind a later sheet), it lists
//   - a view that reaches outside the window (or its popover's panel), or outside a superview
//     that clips it (scrolling content only across the direction it does not scroll);
//   - two texts or controls of one screen that overlap, unless one holds the other;
//   - a label, field, bar title or segment whose text is cut with an ellipsis;
//   - a button, bar button or segment with neither a title nor an image;
//   - a popover panel that the keyboard covers.
// Bar buttons, titles and title views count as the views they are drawn as.
#pragma once

#include <string>
#include <vector>

#include "Platform/ui/Geometry.h"

namespace ui {

class View;
class Window;

enum class LayoutProblem {
  OutsideWindow,      // reaches outside the window or the popover's panel
  OutsideClip,        // reaches outside a superview that clips it
  Overlap,            // covers another text or control of its screen
  TextCut,            // its text does not fit and is cut with an ellipsis
  NoTitleOrImage,     // a button or segment that shows nothing
  UnderKeyboard,      // a popover panel that the keyboard covers
};

struct LayoutFinding {
  std::string screen;   // the controller whose screen shows the view (its class name)
  std::string view;     // the view: its kind, then its identifier or text
  Rect frame;           // in window coordinates
  LayoutProblem problem = LayoutProblem::OutsideWindow;
  std::string detail;   // what it reaches past, covers or cuts
};

// The findings on what the window shows now (its views, then its popovers), in drawing order.
std::vector<LayoutFinding> checkLayout(Window& window);

// "outside window", "overlap", "text cut", ...
std::string layoutProblemName(LayoutProblem problem);
// One line per finding: "SCREEN | VIEW | (X, Y, W, H) | PROBLEM: DETAIL".
std::string layoutFindingLine(const LayoutFinding& finding);

}  // namespace ui
