#include "Platform/ui/Visibility.h"

#include <algorithm>

#include "Platform/ui/PopoverController.h"
#include "Platform/ui/ScreenLayers.h"
#include "Platform/ui/TextField.h"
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

namespace {

// What of a view is in sight: the part of it inside every view above it that clips and inside
// the window, in window coordinates, and the areas of the layers above it (popovers, sheets,
// the keyboard) that lie over the screen.
struct Sight {
  bool shown = false;  // drawn, in a window or a popover panel, and not hidden whole
  Rect visible;
  std::vector<Rect> over;
  Point origin;  // where the view's bounds' (0, 0) lies, in window coordinates
};

Sight sightOf(const View& view) {
  Sight out;
  if (!isDrawn(view)) return out;
  Rect visible = view.convertRect(view.bounds(), nullptr);
  out.origin = view.convertPoint(Point{}, nullptr);
  const View* top = &view;
  for (const View* up = view.superview(); up; up = up->superview()) {
    if (!isDrawn(*up)) return out;
    if (up->clipsToBounds()) visible = visible.intersection(up->convertRect(up->bounds(), nullptr));
    if (visible.isEmpty()) return out;
    top = up;
  }
  for (const View* at = &view; at != top; at = at->superview())
    if (coveredAmongSiblings(*at, visible)) return out;
  if (const auto* window = dynamic_cast<const Window*>(top)) {
    visible = visible.intersection(window->bounds());
    if (visible.isEmpty()) return out;
    // A popover floats over the window's views that were there before it, not over the sheets
    // presented after it; a sheet over the views under it.
    const View* root = &view;
    while (root != top && root->superview() != top) root = root->superview();
    bool above = std::none_of(window->subviews().begin(), window->subviews().end(), [&](auto& v) { return v.get() == root; });
    for (const auto& layer : screenLayers(const_cast<Window&>(*window))) {
      if (layer.view.get() == root) above = true;
      else if (above && layer.popover) out.over.push_back(layer.popover->frame());
      else if (above && layer.view && isDrawn(*layer.view) && hidesWhatIsUnder(*layer.view)) out.over.push_back(layer.view->frame());
    }
  } else {
    // Else the view is in a popover's panel, which floats over the window at its frame.
    auto popover = popoverShowing(*top);
    if (!popover) return out;
    const Rect panel = popover->frame();
    visible = visible.intersection(Rect(Point{}, panel.size));
    if (visible.isEmpty()) return out;
    visible = visible.offsetBy(panel.x(), panel.y());
    out.origin = Point{out.origin.x + panel.x(), out.origin.y + panel.y()};
    bool later = false;
    for (auto& other : PopoverController::visiblePopovers()) {
      if (other == popover) later = true;
      else if (later) out.over.push_back(other->frame());
    }
  }
  if (Keyboard::isVisible()) out.over.push_back(Keyboard::frame());
  for (const Rect& over : out.over)
    if (within(visible, over)) return out;
  out.shown = true;
  out.visible = visible;
  return out;
}

}  // namespace

bool isShownOnScreen(const View& view) { return sightOf(view).shown; }

Rect rectInSight(const View& view) {
  const Sight sight = sightOf(view);
  if (!sight.shown) return Rect{};
  return sight.visible.offsetBy(-sight.origin.x, -sight.origin.y);
}

bool isPartlyCovered(const View& view) {
  const Sight sight = sightOf(view);
  if (!sight.shown) return false;
  return std::any_of(sight.over.begin(), sight.over.end(), [&](const Rect& over) { return !over.intersection(sight.visible).isEmpty(); });
}

}  // namespace ui
