#include "Platform/ui/PopoverController.h"

#include <algorithm>
#include <optional>

#include "Platform/ui/Bars.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/Responder.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/ViewController.h"
#include "Platform/ui/Window.h"

namespace ui {

namespace {
// Popovers on screen, kept alive while shown.
std::vector<std::shared_ptr<PopoverController>>& shown() {
  static std::vector<std::shared_ptr<PopoverController>> list;
  return list;
}
constexpr double kPopoverDuration = 0.2;

// The slot of `item` in the bar that shows it, in window coordinates.
std::optional<Rect> slotOfItem(View* view, const BarButtonItem* item) {
  if (view->isHidden()) return std::nullopt;
  if (auto* toolbar = dynamic_cast<Toolbar*>(view)) {
    const auto& items = toolbar->items();
    auto it = std::find_if(items.begin(), items.end(), [&](const auto& i) { return i.get() == item; });
    if (it != items.end()) return toolbar->convertRect(toolbar->itemFrames()[size_t(it - items.begin())], nullptr);
  }
  if (auto* bar = dynamic_cast<NavigationBar*>(view); bar && bar->topItem()) {
    const NavigationBarLayout layout = bar->itemLayout();
    const auto& top = *bar->topItem();
    for (size_t i = 0; i < layout.left.size(); ++i)
      if (top.leftBarButtonItems()[i].get() == item) return bar->convertRect(layout.left[i], nullptr);
    for (size_t i = 0; i < layout.right.size(); ++i)
      if (top.rightBarButtonItems()[i].get() == item) return bar->convertRect(layout.right[i], nullptr);
  }
  for (auto& sub : view->subviews())
    if (auto r = slotOfItem(sub.get(), item)) return r;
  return std::nullopt;
}

Rect windowBounds() {
  Window* w = Window::keyWindow();
  return w ? w->bounds() : Screen::mainScreen().bounds();
}

// The part of the window that the keyboard leaves free.
Rect usableArea() {
  Rect b = windowBounds();
  if (!Keyboard::isVisible()) return b;
  const Rect keyboard = Keyboard::frame();
  if (keyboard.minY() > b.minY() && keyboard.minY() < b.maxY()) b.size.height = keyboard.minY() - b.minY();
  return b;
}
}  // namespace

PopoverController::~PopoverController() = default;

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

bool PopoverController::holdsController(const ViewController& vc) {
  for (auto& popover : shown()) {
    for (const ViewController* c = &vc; c; c = c->parentViewController())
      if (popover->content_.get() == c) return true;
    // A controller presented in a popover's context is held by that popover too.
    for (auto p = popover->content_ ? popover->content_->presentedViewController() : nullptr; p; p = p->presentedViewController())
      for (const ViewController* c = &vc; c; c = c->parentViewController())
        if (p.get() == c) return true;
  }
  return false;
}

Size PopoverController::popoverContentSize() const {
  if (contentSize_.width > 0 && contentSize_.height > 0) return contentSize_;
  if (content_ && content_->preferredContentSize().width > 0) return content_->preferredContentSize();
  return Size{320, 1100};
}

void PopoverController::present(bool animated) {
  if (animated) View::recordAnimation("popover", kPopoverDuration);
  if (visible_) return;
  visible_ = true;
  shown().push_back(shared_from_this());
  if (content_) {
    Rect f = frame();
    content_->view()->setFrame(Rect(0, 0, f.width(), f.height()));
    content_->transitionAppearance(true, animated);
  }
}

void PopoverController::presentPopoverFromBarButtonItem(BarButtonItem* item, PopoverArrowDirection arrows, bool animated) {
  fromItem_ = item;
  anchorRect_ = Rect();
  if (Window* w = Window::keyWindow(); w && item)
    if (auto slot = slotOfItem(w, item)) anchorRect_ = *slot;
  permittedArrows_ = arrows ? arrows : PopoverArrow::Any;
  present(animated);
}

void PopoverController::presentPopoverFromRect(Rect rect, View* inView, PopoverArrowDirection arrows, bool animated) {
  fromItem_ = nullptr;
  anchorRect_ = inView ? inView->convertRect(rect, nullptr) : rect;
  permittedArrows_ = arrows ? arrows : PopoverArrow::Any;
  present(animated);
}

PopoverArrowDirection PopoverController::popoverArrowDirection() const {
  if (!visible_) return PopoverArrow::Unknown;
  Rect b = usableArea();
  if (permittedArrows_ & (PopoverArrow::Up | PopoverArrow::Down)) {
    double below = b.height() - anchorRect_.maxY(), above = anchorRect_.minY();
    bool up = (permittedArrows_ & PopoverArrow::Up) && (below >= above || !(permittedArrows_ & PopoverArrow::Down));
    return up ? PopoverArrow::Up : PopoverArrow::Down;
  }
  double right = b.width() - anchorRect_.maxX(), left = anchorRect_.minX();
  bool pointsLeft = (permittedArrows_ & PopoverArrow::Left) && (right >= left || !(permittedArrows_ & PopoverArrow::Right));
  return pointsLeft ? PopoverArrow::Left : PopoverArrow::Right;
}

Rect PopoverController::frame() const {
  if (!visible_) return Rect();
  const Rect b = usableArea();
  const bool keyboard = Keyboard::isVisible();
  Size want = popoverContentSize();
  const Rect& a = anchorRect_;
  PopoverArrowDirection arrow = popoverArrowDirection();
  if (arrow == PopoverArrow::Up || arrow == PopoverArrow::Down) {
    double w = std::min(want.width, b.width() - 2 * kEdgeMargin);
    double x = std::clamp(a.midX() - w / 2, kEdgeMargin, std::max(kEdgeMargin, b.width() - w - kEdgeMargin));
    bool up = arrow == PopoverArrow::Up;
    double bottom = std::min(a.minY() - kArrowLength, b.maxY() - kEdgeMargin);
    double room = up ? b.maxY() - a.maxY() - kArrowLength - kEdgeMargin : bottom - b.minY() - kEdgeMargin;
    // Where the keyboard leaves too little room by the anchor, the panel rises over it.
    if (keyboard && room < std::min(want.height, kLeastRoomBesideKeyboard)) {
      double h = std::min(want.height, std::max(0.0, b.height() - 2 * kEdgeMargin));
      return Rect(x, b.maxY() - kEdgeMargin - h, w, h);
    }
    double h = std::min(want.height, std::max(0.0, room));
    return Rect(x, up ? a.maxY() + kArrowLength : bottom - h, w, h);
  }
  bool pointsLeft = arrow == PopoverArrow::Left;
  double room = pointsLeft ? b.width() - a.maxX() - kArrowLength - kEdgeMargin : a.minX() - kArrowLength - kEdgeMargin;
  double w = std::min(want.width, std::max(0.0, room));
  double h = std::min(want.height, b.height() - 2 * kEdgeMargin);
  double y = std::clamp(a.midY() - h / 2, b.minY() + kEdgeMargin, std::max(b.minY() + kEdgeMargin, b.maxY() - h - kEdgeMargin));
  return Rect(pointsLeft ? a.maxX() + kArrowLength : a.minX() - kArrowLength - w, y, w, h);
}

void PopoverController::keyboardDidChange() {
  for (auto& popover : shown()) {
    if (!popover->content_ || !popover->content_->isViewLoaded()) continue;
    const Rect f = popover->frame();
    popover->content_->view()->setFrame(Rect(0, 0, f.width(), f.height()));
  }
}

void PopoverController::dismissPopoverAnimated(bool animated) {
  if (!visible_) return;
  auto self = shared_from_this();
  visible_ = false;
  // A field of the panel that still has the keyboard gives it up with the panel.
  if (auto* typing = dynamic_cast<View*>(Responder::currentFirstResponder()); typing && content_ && content_->isViewLoaded()) {
    const View* panel = content_->view().get();
    for (const View* v = typing; v; v = v->superview())
      if (v == panel) {
        typing->resignFirstResponder();
        break;
      }
  }
  if (content_) content_->transitionAppearance(false, animated);
  auto& list = shown();
  list.erase(std::remove(list.begin(), list.end(), self), list.end());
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

}  // namespace ui
