#include "Platform/ui/Visibility.h"

#include <algorithm>

#include "Platform/ui/PopoverController.h"
#include "Platform/ui/ScreenLayers.h"
#include "Platform/ui/ViewController.h"
#include "Platform/ui/Window.h"

namespace ui {

namespace {

// A view that hides what lies under it: a controller's own view (a page, a sheet), or one
// filled with an opaque colour.
bool hidesWhatIsUnder(const View& view) {
  if (view.viewController()) return true;
  const auto& background = view.backgroundColor();
  return background && background->alpha >= 0.99;
}

bool within(const Rect& area, const Rect& over) { return over.intersection(area) == area; }

// Whether a view drawn after `at` under the same superview covers `area` (in the coordinates
// of the topmost view) whole.
bool coveredAmongSiblings(const View& at, const Rect& area) {
  const View* up = at.superview();
  if (!up) return false;
  bool later = false;
  for (const auto& sibling : up->subviews()) {
    if (sibling.get() == &at) {
      later = true;
      continue;
    }
    if (later && isDrawn(*sibling) && hidesWhatIsUnder(*sibling) && within(area, sibling->convertRect(sibling->bounds(), nullptr)))
      return true;
  }
  return false;
}

// The popover whose panel shows the view tree under `top`, or nullptr.
std::shared_ptr<PopoverController> popoverShowing(const View& top) {
  for (auto& popover : PopoverController::visiblePopovers())
    if (auto shown = popover->displayedViewController(); shown && shown->isViewLoaded() && shown->view().get() == &top)
      return popover;
  return nullptr;
}

}  // namespace

bool isShownOnScreen(const View& view) {
  if (!isDrawn(view)) return false;
  // What of the view is left inside every view above it that clips, in the coordinates of the
  // topmost one.
  Rect visible = view.convertRect(view.bounds(), nullptr);
  const View* top = &view;
  for (const View* up = view.superview(); up; up = up->superview()) {
    if (!isDrawn(*up)) return false;
    if (up->clipsToBounds()) visible = visible.intersection(up->convertRect(up->bounds(), nullptr));
    if (visible.isEmpty()) return false;
    top = up;
  }
  for (const View* at = &view; at != top; at = at->superview())
    if (coveredAmongSiblings(*at, visible)) return false;
  auto popovers = PopoverController::visiblePopovers();
  if (const auto* window = dynamic_cast<const Window*>(top)) {
    visible = visible.intersection(window->bounds());
    if (visible.isEmpty()) return false;
    // A popover floats over the window's views that were there before it, not over the sheets
    // presented after it.
    const View* root = &view;
    while (root != top && root->superview() != top) root = root->superview();
    bool above = std::none_of(window->subviews().begin(), window->subviews().end(), [&](auto& v) { return v.get() == root; });
    for (const auto& layer : screenLayers(const_cast<Window&>(*window))) {
      if (layer.view.get() == root) above = true;
      else if (above && layer.popover && within(visible, layer.popover->frame())) return false;
    }
    return true;
  }
  // Else the view is in a popover's panel, which floats over the window at its frame.
  auto popover = popoverShowing(*top);
  if (!popover) return false;
  const Rect panel = popover->frame();
  visible = visible.intersection(Rect(Point{}, panel.size));
  if (visible.isEmpty()) return false;
  const Rect inWindow = visible.offsetBy(panel.x(), panel.y());
  bool later = false;
  for (auto& other : popovers) {
    if (other == popover) later = true;
    else if (later && within(inWindow, other->frame())) return false;
  }
  return true;
}

}  // namespace ui
