#include "Platform/ui/Visibility.h"

#include <algorithm>

#include "Platform/ui/AlertView.h"
#include "Platform/ui/DrawnAreas.h"
#include "Platform/ui/Label.h"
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

// The layers a person sees over the screen's own views and popovers: the keyboard, then the
// alerts and action sheets, whose boxes are drawn over everything else.
void addTopLayers(const Window* window, std::vector<Cover>& over) {
  if (Keyboard::isVisible()) over.push_back({Keyboard::frame(), "the keyboard"});
  Size screen = window ? window->bounds().size : Size{};
  if (!window)
    if (Window* key = Window::keyWindow()) screen = key->bounds().size;
  for (const auto& choice : ModalChoice::visibleChoices())
    over.push_back({choiceFrameOnScreen(*choice, screen), dynamic_cast<AlertView*>(choice.get()) ? "the alert" : "the action sheet"});
}

// A view of the window drawn over the screen: a presented controller's view is a sheet.
std::string layerName(const View& view) {
  const ViewController* vc = view.viewController();
  return vc && vc->presentingViewController() ? "the sheet" : "another view";
}

}  // namespace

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
  const auto* window = dynamic_cast<const Window*>(top);
  if (window) {
    visible = visible.intersection(window->bounds());
    if (visible.isEmpty()) return out;
    // A popover floats over the window's views that were there before it, not over the sheets
    // presented after it; a sheet over the views under it.
    const View* root = &view;
    while (root != top && root->superview() != top) root = root->superview();
    bool above = std::none_of(window->subviews().begin(), window->subviews().end(), [&](auto& v) { return v.get() == root; });
    for (const auto& layer : screenLayers(const_cast<Window&>(*window))) {
      if (layer.view.get() == root) above = true;
      else if (above && layer.popover) out.over.push_back({layer.popover->frame(), "the popover"});
      else if (above && layer.view && isDrawn(*layer.view) && hidesWhatIsUnder(*layer.view))
        out.over.push_back({layer.view->frame(), layerName(*layer.view)});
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
    // What lies over the popover: the popovers after it and the sheets presented over it.
    Window* key = Window::keyWindow();
    for (const auto& layer : key ? screenLayers(*key) : std::vector<ScreenLayer>{}) {
      if (layer.popover == popover) later = true;
      else if (later && layer.popover) out.over.push_back({layer.popover->frame(), "the popover"});
      else if (later && layer.view && isDrawn(*layer.view) && hidesWhatIsUnder(*layer.view))
        out.over.push_back({layer.view->frame(), layerName(*layer.view)});
    }
  }
  addTopLayers(window, out.over);
  for (const Cover& over : out.over)
    if (within(visible, over.frame)) return out;
  out.shown = true;
  out.visible = visible;
  return out;
}

bool isShownOnScreen(const View& view) { return sightOf(view).shown; }

Rect rectInSight(const View& view) {
  const Sight sight = sightOf(view);
  if (!sight.shown) return Rect{};
  return sight.visible.offsetBy(-sight.origin.x, -sight.origin.y);
}

Rect rectUncovered(const View& view) {
  const Sight sight = sightOf(view);
  if (!sight.shown) return Rect{};
  double top = sight.visible.minY(), bottom = sight.visible.maxY();
  for (const Cover& over : sight.over) {
    const Rect& f = over.frame;
    if (f.minX() > sight.visible.minX() + 0.5 || f.maxX() < sight.visible.maxX() - 0.5) continue;
    if (f.maxY() <= top || f.minY() >= bottom) continue;
    if (f.minY() <= top) top = f.maxY();
    else if (f.maxY() >= bottom) bottom = f.minY();
  }
  if (bottom <= top) return Rect{};
  return Rect(sight.visible.x(), top, sight.visible.width(), bottom - top).offsetBy(-sight.origin.x, -sight.origin.y);
}

std::string coverOver(const View& view, Rect area) {
  const Sight sight = sightOf(view);
  Rect part = sight.visible;
  if (!area.isEmpty()) part = part.intersection(area.offsetBy(sight.origin.x, sight.origin.y));
  for (const Cover& over : sight.over)
    if (!over.frame.intersection(part).isEmpty()) return over.name;
  return "";
}

bool isReadable(const View& view, Rect area) {
  // A view of no size (one that speaks for its row to VoiceOver) is read where it stands.
  if (area.isEmpty() && view.bounds().isEmpty() && isDrawn(view) && !dynamic_cast<const Label*>(&view))
    return view.superview() && isReadable(*view.superview(), Rect(view.frame().origin, Size{1, 1}));
  const Sight sight = sightOf(view);
  if (!sight.shown) return false;
  // A label's words are its drawn lines; another view's are wherever it draws them in its
  // bounds, so some of it in sight shows them.
  auto* label = dynamic_cast<Label*>(const_cast<View*>(&view));
  const bool lines = area.isEmpty() && label && !label->text().empty();
  if (area.isEmpty()) area = lines ? drawnTextRect(*label) : view.bounds();
  const Rect words = area.offsetBy(sight.origin.x, sight.origin.y);
  const Rect part = words.intersection(sight.visible);
  // Words an edge cuts are still read while a good part of them shows; a sliver is none of them.
  constexpr double kShownPart = 0.25, kSlack = 0.5;
  if (part.isEmpty()) return false;
  if (lines && (part.height() < words.height() * kShownPart - kSlack || part.width() < words.width() * kShownPart - kSlack))
    return false;
  return std::none_of(sight.over.begin(), sight.over.end(), [&](const Cover& over) { return !over.frame.intersection(part).isEmpty(); });
}

}  // namespace ui
