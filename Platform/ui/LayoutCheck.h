// LayoutCheck: what is wrong with the layout a person sees on the screen. Among the views that
// are shown (not hidden or transparent, at least partly inside the window and their clipping
// superviews, not behind a later sheet), it lists
//   - a view that reaches outside the window (or its popover's panel), or outside a superview
//     that clips it (scrolling content only across the direction it does not scroll);
//   - two texts or controls of one screen that overlap, unless one holds the other;
//   - a label, field, bar title or segment whose text is cut with an ellipsis;
//   - a button, bar button or segment with neither a title nor an image;
//   - a popover panel that the keyboard covers;
//   - a popover panel moved or shortened for a keyboard that is not shown;
//   - a view drawn over a bar or the status bar from a scroll view that does not clip it;
//   - a sheet or overlay that a popover of a screen below it covers;
//   - a popover panel over the status bar, or narrower than its content;
//   - a label whose text needs more lines than the label may show;
//   - a control placed inside another control;
//   - a text with a control character, which is drawn as a glyph;
//   - a bar's title view that is not the bar's subview with its frame where the bar puts it;
//   - an image view that holds an image but has no room to draw it (no width or no height),
//     where its superview is in sight.
//   - a bar's title view that draws its own text (DrawsOwnText) outside its frame;
//   - a label whose text a table's section index is drawn over.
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
  OverBar,            // drawn over a bar or the status bar
  UnderPopover,       // a sheet or overlay that a popover of a screen below covers
  PopoverCut,         // a popover panel narrower than its content
  TooManyLines,       // its text needs more lines than it may show
  ControlInControl,   // a control placed inside another control
  ControlCharacter,   // its text holds a control character
  CutForKeyboard,     // a popover panel moved or shortened for a keyboard that is not shown
  TitleViewMisplaced, // a bar's title view whose frame is not where the bar draws it
  ImageWithoutRoom,   // an image view that holds an image in a frame of no width or height
  TextOutsideView,    // a title view's own text drawn outside its frame
  UnderIndex,         // a label's text under a table's section index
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
