#include "Platform/ui/PopoverController.h"

#include <algorithm>
#include <map>
#include <optional>

#include "Platform/ui/Application.h"
#include "Platform/ui/Bars.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/PopoverPlacement.h"
#include "Platform/ui/Responder.h"
#include "Platform/ui/ScreenLayers.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/ViewController.h"
#include "Platform/ui/Window.h"

namespace ui {

namespace {
// Popovers on screen, kept alive while shown. Never destroyed: a field of a panel that goes
// during exit hides the keyboard, which walks this list.
std::vector<std::shared_ptr<PopoverController>>& shown() {
  static auto* list = new std::vector<std::shared_ptr<PopoverController>>;
  return *list;
}
constexpr double kPopoverDuration = 0.2;

// Set while a panel is placed as if the keyboard were down.
bool keyboardIgnored = false;

bool keyboardCounts() { return !keyboardIgnored && Keyboard::isVisible(); }

// The window's views when each shown popover was shown: the screens it floats over.
std::map<const PopoverController*, std::vector<std::weak_ptr<View>>>& viewsBelow() {
  // Never destroyed either: popovers held elsewhere may go during exit and drop their entries.
  static auto* views = new std::map<const PopoverController*, std::vector<std::weak_ptr<View>>>;
  return *views;
}

// Whether `root`, a view of the window, is a screen presented after `popover` was shown (a
// sheet), which comes over the panel. A presenter's view coming back is not.
bool isOverPopover(const PopoverController& popover, const View& root) {
  ViewController* vc = root.viewController();
  if (!vc || !vc->presentingViewController()) return false;
  auto it = viewsBelow().find(&popover);
  if (it == viewsBelow().end()) return false;
  return std::none_of(it->second.begin(), it->second.end(), [&](const auto& v) { return v.lock().get() == &root; });
}

// The room beside `a` for a panel whose arrow points `arrow`, in the area `b`.
Size roomBeside(const Rect& a, PopoverArrowDirection arrow, const Rect& b) {
  constexpr double kArrowLength = PopoverController::kArrowLength, kEdgeMargin = PopoverController::kEdgeMargin;
  switch (arrow) {
    case PopoverArrow::Up: return Size{b.width() - 2 * kEdgeMargin, b.maxY() - a.maxY() - kArrowLength - kEdgeMargin};
    case PopoverArrow::Down:
      return Size{b.width() - 2 * kEdgeMargin, std::min(a.minY() - kArrowLength, b.maxY() - kEdgeMargin) - b.minY() - kEdgeMargin};
    case PopoverArrow::Left: return Size{b.maxX() - a.maxX() - kArrowLength - kEdgeMargin, b.height() - 2 * kEdgeMargin};
    default: return Size{a.minX() - b.minX() - kArrowLength - kEdgeMargin, b.height() - 2 * kEdgeMargin};
  }
}

// The slot of `item` in the bar that shows it, in window coordinates.
std::optional<Rect> slotOfItem(View* view, const BarButtonItem* item) {
  if (view->isHidden()) return std::nullopt;
  if (auto* toolbar = dynamic_cast<Toolbar*>(view)) {
    const auto& items = toolbar->items();
    auto it = std::find_if(items.begin(), items.end(), [&](const auto& i) { return i.get() == item; });
    if (it != items.end()) return rectInWindow(toolbar->itemFrames()[size_t(it - items.begin())], *toolbar);
  }
  if (auto* bar = dynamic_cast<NavigationBar*>(view); bar && bar->topItem()) {
    const NavigationBarLayout layout = bar->itemLayout();
    const auto& top = *bar->topItem();
    for (size_t i = 0; i < layout.left.size(); ++i)
      if (top.leftBarButtonItems()[i].get() == item) return rectInWindow(layout.left[i], *bar);
    for (size_t i = 0; i < layout.right.size(); ++i)
      if (top.rightBarButtonItems()[i].get() == item) return rectInWindow(layout.right[i], *bar);
  }
  for (auto& sub : view->subviews())
    if (auto r = slotOfItem(sub.get(), item)) return r;
  return std::nullopt;
}

Rect windowBounds() {
  Window* w = Window::keyWindow();
  return w ? w->bounds() : Screen::mainScreen().bounds();
}

// The part of the window that the status bar and the keyboard leave free.
Rect usableArea() {
  Rect b = windowBounds();
  if (!Application::sharedApplication().isStatusBarHidden()) {
    const double top = std::min(b.maxY(), b.minY() + Screen::kStatusBarHeight);
    b = Rect(b.x(), top, b.width(), b.maxY() - top);
  }
  if (!keyboardCounts()) return b;
  const Rect keyboard = Keyboard::frame();
  if (keyboard.minY() > b.minY() && keyboard.minY() < b.maxY()) b.size.height = keyboard.minY() - b.minY();
  return b;
}
}  // namespace

PopoverController::~PopoverController() { viewsBelow().erase(this); }

void PopoverController::setContentViewController(std::shared_ptr<ViewController> vc, bool animated) {
  if (visible_ && content_) content_->transitionAppearance(false, animated);
  content_ = std::move(vc);
  if (visible_ && content_) content_->transitionAppearance(true, animated);
}

std::shared_ptr<ViewController> PopoverController::displayedViewController() const {
  std::shared_ptr<ViewController> shown = content_;
  while (shown) {
    auto next = shown->presentedViewController();
    if (!next || next->isBeingDismissed()) break;
    const auto style = next->modalPresentationStyle();
    if (style != ModalPresentationStyle::CurrentContext && style != ModalPresentationStyle::OverCurrentContext) break;
    shown = next;
  }
  return shown;
}

std::vector<std::shared_ptr<ViewController>> PopoverController::sheetsOverWindow() const {
  std::vector<std::shared_ptr<ViewController>> sheets;
  const auto shown = displayedViewController();
  for (auto vc = shown ? shown->presentedViewController() : nullptr; vc && !vc->isBeingDismissed(); vc = vc->presentedViewController())
    sheets.push_back(vc);
  return sheets;
}

bool PopoverController::holdsController(const ViewController& vc) {
  for (auto& popover : shown()) {
    for (const ViewController* c = &vc; c; c = c->parentViewController())
      if (popover->content_.get() == c) return true;
    // A controller presented in a popover's context is held by that popover too (a sheet that
    // its content presents over the window is not).
    for (auto p = popover->content_ ? popover->content_->presentedViewController() : nullptr; p; p = p->presentedViewController()) {
      const auto style = p->modalPresentationStyle();
      if (style != ModalPresentationStyle::CurrentContext && style != ModalPresentationStyle::OverCurrentContext) break;
      for (const ViewController* c = &vc; c; c = c->parentViewController())
        if (p.get() == c) return true;
    }
  }
  return false;
}

Size PopoverController::popoverContentSize() const {
  // A controller pushed inside the panel that asks for a size gets it (or the one below it that
  // asked, as the panel keeps its size for one that does not); back at the root the panel has
  // its own size again.
  if (auto* nav = dynamic_cast<NavigationController*>(content_.get())) {
    const auto& stack = nav->viewControllers();
    for (size_t i = stack.size(); i-- > 1;) {
      const Size asked = stack[i]->preferredContentSize();
      if (asked.width > 0 && asked.height > 0) return asked;
    }
  }
  if (contentSize_.width > 0 && contentSize_.height > 0) return contentSize_;
  if (content_ && content_->preferredContentSize().width > 0) return content_->preferredContentSize();
  return Size{320, 1100};
}

void PopoverController::present(bool animated) {
  if (animated) View::recordAnimation("popover", kPopoverDuration);
  if (visible_) return;
  visible_ = true;
  shown().push_back(shared_from_this());
  auto& below = viewsBelow()[this];
  below.clear();
  if (Window* w = Window::keyWindow())
    for (auto& view : w->subviews()) below.push_back(view);
  if (content_) {
    Rect f = frame();
    content_->view()->setFrame(Rect(0, 0, f.width(), f.height()));
    content_->transitionAppearance(true, animated);
  }
}

void PopoverController::presentPopoverFromBarButtonItem(BarButtonItem* item, PopoverArrowDirection arrows, bool animated) {
  fromItem_ = item;
  anchorView_.reset();
  anchorRect_ = Rect();
  if (item)
    if (auto slot = barButtonItemSlot(*item)) anchorRect_ = *slot;
  permittedArrows_ = arrows ? arrows : PopoverArrow::Any;
  present(animated);
}

void PopoverController::presentPopoverFromRect(Rect rect, View* inView, PopoverArrowDirection arrows, bool animated) {
  fromItem_ = nullptr;
  anchorView_ = inView ? inView->weak_from_this() : std::weak_ptr<View>();
  rectInAnchorView_ = rect;
  anchorRect_ = inView ? rectInWindow(rect, *inView) : rect;
  permittedArrows_ = arrows ? arrows : PopoverArrow::Any;
  present(animated);
}

void PopoverController::findAnchorAgain() {
  if (fromItem_) {
    // A button that no bar shows any more leaves the panel where it was.
    if (auto slot = barButtonItemSlot(*fromItem_)) anchorRect_ = *slot;
  } else if (auto view = anchorView_.lock()) {
    anchorRect_ = rectInWindow(rectInAnchorView_, *view);
  }
}

// The first permitted side where the whole content fits (the preferred one, then the others:
// up, down, left, right); else the first permitted side where it fits shortened, else the first
// side of all where it does; where it fits nowhere, the preferred one. The panel keeps below the
// status bar.
PopoverArrowDirection PopoverController::popoverArrowDirection() const {
  if (!visible_) return PopoverArrow::Unknown;
  const Rect b = usableArea();
  // Of `allowed`: up or down where allowed, towards the side with more room, else left or right.
  auto preferred = [&](PopoverArrowDirection allowed) {
    if (allowed & (PopoverArrow::Up | PopoverArrow::Down)) {
      double below = b.maxY() - anchorRect_.maxY(), above = anchorRect_.minY() - b.minY();
      bool up = (allowed & PopoverArrow::Up) && (below >= above || !(allowed & PopoverArrow::Down));
      return up ? PopoverArrow::Up : PopoverArrow::Down;
    }
    double right = b.maxX() - anchorRect_.maxX(), left = anchorRect_.minX() - b.minX();
    bool pointsLeft = (allowed & PopoverArrow::Left) && (right >= left || !(allowed & PopoverArrow::Right));
    return pointsLeft ? PopoverArrow::Left : PopoverArrow::Right;
  };
  // The sides of `allowed` in the order they are tried.
  auto inOrder = [&](PopoverArrowDirection allowed) {
    std::vector<PopoverArrowDirection> sides;
    for (PopoverArrowDirection axis : {PopoverArrow::Up | PopoverArrow::Down, PopoverArrow::Left | PopoverArrow::Right}) {
      PopoverArrowDirection left = allowed & axis;
      while (left) {
        sides.push_back(preferred(left));
        left &= ~sides.back();
      }
    }
    return sides;
  };
  // The content keeps its width beside the anchor; above or below it, the panel may grow
  // shorter than the content (which scrolls) but not to a sliver. With the keyboard up the panel
  // rises over the anchor instead (see frame()).
  const Size want = popoverContentSize();
  auto fitsWhole = [&](PopoverArrowDirection arrow) {
    const Size room = roomBeside(anchorRect_, arrow, b);
    return room.width >= want.width - 0.5 && room.height >= want.height - 0.5;
  };
  auto fits = [&](PopoverArrowDirection arrow) {
    const Size room = roomBeside(anchorRect_, arrow, b);
    if (room.width < want.width - 0.5) return false;
    if (arrow == PopoverArrow::Left || arrow == PopoverArrow::Right || keyboardCounts()) return true;
    return room.height >= std::min(want.height, kLeastRoomBesideKeyboard) - 0.5;
  };
  const PopoverArrowDirection first = preferred(permittedArrows_);
  std::vector<PopoverArrowDirection> permitted{first};
  for (PopoverArrowDirection arrow : inOrder(permittedArrows_ & ~first)) permitted.push_back(arrow);
  for (PopoverArrowDirection arrow : permitted)
    if (fitsWhole(arrow)) return arrow;
  for (PopoverArrowDirection arrow : permitted)
    if (fits(arrow)) return arrow;
  // As the platform does when no permitted side has room: any side at all.
  for (PopoverArrowDirection arrow : inOrder(PopoverArrow::Any & ~permittedArrows_))
    if (fits(arrow)) return arrow;
  return first;
}

Rect PopoverController::frame() const {
  if (!visible_) return Rect();
  const Rect b = usableArea();
  const bool keyboard = keyboardCounts();
  Size want = popoverContentSize();
  const Rect& a = anchorRect_;
  PopoverArrowDirection arrow = popoverArrowDirection();
  const Size room = roomBeside(anchorRect_, arrow, b);
  if (arrow == PopoverArrow::Up || arrow == PopoverArrow::Down) {
    double w = std::min(want.width, room.width);
    double x = std::clamp(a.midX() - w / 2, b.minX() + kEdgeMargin, std::max(b.minX() + kEdgeMargin, b.maxX() - w - kEdgeMargin));
    bool up = arrow == PopoverArrow::Up;
    // Where the keyboard leaves too little room by the anchor, the panel rises over it, as far
    // as the status bar, and is shortened to the room left.
    if (keyboard && room.height < std::min(want.height, kLeastRoomBesideKeyboard)) {
      double h = std::min(want.height, std::max(0.0, b.height() - 2 * kEdgeMargin));
      return Rect(x, b.maxY() - kEdgeMargin - h, w, h);
    }
    double h = std::min(want.height, std::max(0.0, room.height));
    double bottom = std::min(a.minY() - kArrowLength, b.maxY() - kEdgeMargin);
    return Rect(x, up ? a.maxY() + kArrowLength : bottom - h, w, h);
  }
  bool pointsLeft = arrow == PopoverArrow::Left;
  double w = std::min(want.width, std::max(0.0, room.width));
  double h = std::min(want.height, std::max(0.0, room.height));
  double y = std::clamp(a.midY() - h / 2, b.minY() + kEdgeMargin, std::max(b.minY() + kEdgeMargin, b.maxY() - h - kEdgeMargin));
  return Rect(pointsLeft ? a.maxX() + kArrowLength : a.minX() - kArrowLength - w, y, w, h);
}

void PopoverController::fitContentsToPanels() {
  for (auto& popover : shown()) {
    if (!popover->content_ || !popover->content_->isViewLoaded()) continue;
    const Rect f = popover->frame();
    popover->content_->view()->setFrame(Rect(0, 0, f.width(), f.height()));
  }
}

void PopoverController::keyboardDidChange() { fitContentsToPanels(); }

void PopoverController::contentSizeDidChange() { fitContentsToPanels(); }

void PopoverController::windowDidRotate() {
  // Oldest first: a popover anchored inside another's panel follows that panel.
  for (auto& popover : shown()) popover->findAnchorAgain();
  fitContentsToPanels();
}

void PopoverController::dismissPopoverAnimated(bool animated) {
  if (!visible_) return;
  auto self = shared_from_this();
  visible_ = false;
  // A field of the panel that still has the keyboard gives it up with the panel.
  // (Also one of a controller presented in the panel's context, whose view has no superview.)
  if (auto* typing = dynamic_cast<View*>(Responder::currentFirstResponder())) {
    const View* root = typing;
    while (root->superview()) root = root->superview();
    for (auto vc = content_; vc; vc = vc->presentedViewController())
      if (vc->isViewLoaded() && vc->view().get() == root) {
        typing->resignFirstResponder();
        break;
      }
  }
  if (content_) content_->transitionAppearance(false, animated);
  auto& list = shown();
  list.erase(std::remove(list.begin(), list.end(), self), list.end());
  viewsBelow().erase(this);
  if (animated) View::recordAnimation("popover", kPopoverDuration);
}

bool PopoverController::tapOutside() {
  if (!visible_) return false;
  auto self = shared_from_this();
  // The content, or the controller on top of a navigation stack there, may hold the popover.
  for (ViewController* vc = content_.get(); vc;) {
    if (vc->isModalInPopover()) return false;
    auto* nav = dynamic_cast<NavigationController*>(vc);
    vc = nav && nav->topViewController() && nav->topViewController().get() != vc ? nav->topViewController().get() : nullptr;
  }
  if (auto* d = dynamic_cast<PopoverControllerShouldDismiss*>(delegate_))
    if (!d->popoverControllerShouldDismissPopover(*this)) return false;
  dismissPopoverAnimated(true);
  if (auto* d = dynamic_cast<PopoverControllerDidDismiss*>(delegate_)) d->popoverControllerDidDismissPopover(*this);
  return true;
}

std::vector<std::shared_ptr<PopoverController>> PopoverController::visiblePopovers() { return shown(); }

Rect rectInWindow(const Rect& rect, const View& view) {
  const Rect inRoot = view.convertRect(rect, nullptr);
  const View* root = &view;
  while (root->superview()) root = root->superview();
  if (dynamic_cast<const Window*>(root)) return inRoot;
  // A panel's view has no superview: it sits where its popover's panel is.
  for (auto& popover : shown())
    for (auto vc = popover->contentViewController(); vc; vc = vc->presentedViewController())
      if (vc->isViewLoaded() && vc->view().get() == root) {
        const Rect panel = popover->frame();
        return Rect(inRoot.x() + panel.x(), inRoot.y() + panel.y(), inRoot.width(), inRoot.height());
      }
  return inRoot;
}

Rect frameWithoutKeyboard(const PopoverController& popover) {
  keyboardIgnored = true;
  const Rect frame = popover.frame();
  keyboardIgnored = false;
  return frame;
}

std::vector<ScreenLayer> screenLayers(Window& window) {
  std::vector<ScreenLayer> layers;
  for (auto& view : window.subviews()) layers.push_back(ScreenLayer{view, nullptr});
  size_t after = 0;  // popovers keep their order among themselves
  for (auto& popover : PopoverController::visiblePopovers()) {
    size_t at = after;
    while (at < layers.size() && !(layers[at].view && isOverPopover(*popover, *layers[at].view))) ++at;
    layers.insert(layers.begin() + static_cast<long>(at), ScreenLayer{nullptr, popover});
    after = at + 1;
  }
  return layers;
}

std::optional<Rect> barButtonItemSlot(const BarButtonItem& item) {
  // The bars of the panels, topmost first, and then the window's.
  auto popovers = shown();
  for (auto it = popovers.rbegin(); it != popovers.rend(); ++it) {
    const auto displayed = (*it)->displayedViewController();
    if (displayed && displayed->isViewLoaded())
      if (auto slot = slotOfItem(displayed->view().get(), &item)) return slot;
  }
  Window* w = Window::keyWindow();
  return w ? slotOfItem(w, &item) : std::nullopt;
}

}  // namespace ui
