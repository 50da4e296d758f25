#include "Platform/ui/Touch.h"

#include "Platform/ui/TapGestureRecognizer.h"

#include <algorithm>
#include <cmath>

#include "Platform/foundation/Date.h"
#include "Platform/ui/AlertView.h"
#include "Platform/ui/Application.h"
#include "Platform/ui/Bars.h"
#include "Platform/ui/Control.h"
#include "Platform/ui/PopoverController.h"
#include "Platform/ui/ScreenLayers.h"
#include "Platform/ui/ScrollView.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/TabBarController.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/ViewController.h"
#include "Platform/ui/Visibility.h"
#include "Platform/ui/Window.h"

namespace ui {

namespace {

double distance(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

// `point` of the tree's root coordinates in `view`'s own.
Point rootToView(Point point, const View* view) {
  if (!view) return point;
  Point origin = view->convertPoint(Point{}, nullptr);
  return Point{point.x - origin.x, point.y - origin.y};
}

bool isWithin(const View* view, const View& root) {
  for (const View* at = view; at; at = at->superview())
    if (at == &root) return true;
  return false;
}


// A presented controller's view: a sheet that takes every touch of the screen it covers.
bool isSheet(const View& view) { return view.viewController() && view.viewController()->presentingViewController(); }

// The first words a view shows, to name it.
std::string wordsOf(const View& view) {
  if (!isDrawn(view)) return "";
  if (auto* label = dynamic_cast<const Label*>(&view); label && !label->text().empty()) return label->text();
  if (!view.accessibilityLabel().empty()) return view.accessibilityLabel();
  for (const auto& sub : view.subviews())
    if (std::string words = wordsOf(*sub); !words.empty()) return words;
  return "";
}

// What lies over `target` where the finger met `hit` instead: the view of `hit`'s side just
// under the one both lie in, named by what it shows.
std::string coverName(const View& hit, const View& target) {
  const View* cover = &hit;
  while (cover->superview() && !isWithin(&target, *cover->superview())) cover = cover->superview();
  if (isSheet(*cover)) return "the sheet";
  std::string words = wordsOf(*cover);
  if (words.size() > 40) {
    size_t cut = 37;
    while (cut > 0 && (static_cast<unsigned char>(words[cut]) & 0xC0) == 0x80) --cut;
    words = words.substr(0, cut) + "...";
  }
  return words.empty() ? "another view" : "\"" + words + "\"";
}

// The popover whose panel shows the tree under `top`, or nullptr.
std::shared_ptr<PopoverController> popoverShowing(const View& top) {
  for (auto& popover : PopoverController::visiblePopovers())
    if (auto shown = popover->displayedViewController(); shown && shown->isViewLoaded() && shown->view().get() == &top)
      return popover;
  return nullptr;
}

// The bar under `view` that shows `item` (a toolbar's item, or one of its navigation bar's top
// item), or nullptr.
const View* barShowing(const View& view, const BarButtonItem* item) {
  if (!isDrawn(view)) return nullptr;
  auto holds = [item](const BarButtonItems& items) {
    return std::any_of(items.begin(), items.end(), [item](const auto& i) { return i.get() == item; });
  };
  if (auto* toolbar = dynamic_cast<const Toolbar*>(&view); toolbar && holds(toolbar->items())) return &view;
  if (auto* bar = dynamic_cast<const NavigationBar*>(&view);
      bar && bar->topItem() && (holds(bar->topItem()->leftBarButtonItems()) || holds(bar->topItem()->rightBarButtonItems())))
    return &view;
  for (const auto& sub : view.subviews())
    if (const View* found = barShowing(*sub, item)) return found;
  return nullptr;
}

// Whether a touch at `screenPoint` goes on to the bar that a popover (or a pad action sheet)
// was shown from: the device lets the bar's other buttons work while it is up. The button it
// was shown from is no part of that: a touch there is one outside the popover.
bool passesToBar(Window& window, const BarButtonItem* item, Point screenPoint) {
  if (!item) return false;
  const View* bar = barShowing(window, item);
  if (!bar || !bar->convertRect(bar->bounds(), nullptr).contains(screenPoint)) return false;
  const auto slot = barButtonItemSlot(*item);
  return !(slot && slot->contains(screenPoint));
}

}  // namespace

ScreenHit hitOnScreen(Window& window, Point screenPoint) {
  ScreenHit out;
  if (auto alert = ModalChoice::topmost()) {
    auto* sheet = dynamic_cast<ActionSheet*>(alert.get());
    if (!sheet || !sheet->isPopover() || !passesToBar(window, sheet->barButtonItem(), screenPoint)) {
      out.cover = sheet ? "the action sheet" : "the alert";
      return out;
    }
  }
  if (auto* tabs = tabBarControllerIn(window.rootViewController().get()); tabs && tabs->isCustomizing()) {
    out.cover = "the sheet \"Configure\"";
    return out;
  }
  if (Keyboard::isVisible() && Keyboard::frame().contains(screenPoint)) {
    out.cover = "the keyboard";
    return out;
  }
  window.layoutIfNeeded();
  // What the window's own views answer, and which of them (a screen, a sheet, an overlay) holds it.
  View* inWindow = window.hitTest(Point{screenPoint.x + window.bounds().x(), screenPoint.y + window.bounds().y()});
  const View* holder = inWindow;
  while (holder && holder->superview() != &window) holder = holder->superview();
  const auto layers = screenLayers(window);
  for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
    if (it->view) {
      if (it->view.get() == holder) break;
      // A sheet takes the touches of the whole screen: around its edges there is nothing to touch.
      if (isDrawn(*it->view) && isSheet(*it->view)) {
        out.cover = "the sheet";
        return out;
      }
      continue;
    }
    const auto content = it->popover->displayedViewController();
    const Rect panel = it->popover->frame();
    if (!panel.contains(screenPoint) && passesToBar(window, it->popover->barButtonItem(), screenPoint)) continue;
    if (!content || !panel.contains(screenPoint)) {
      out.cover = "the popover";
      out.outside = it->popover;
      return out;
    }
    out.root = content->view();
    out.root->layoutIfNeeded();
    out.rootOrigin = panel.origin;
    const Point inRoot{screenPoint.x - panel.x(), screenPoint.y - panel.y()};
    out.view = out.root->hitTest(Point{inRoot.x - out.root->frame().x() + out.root->bounds().x(),
                                       inRoot.y - out.root->frame().y() + out.root->bounds().y()});
    // The panel covers what lies below it, even where nothing in it takes the touch.
    if (!out.view) {
      out.root.reset();
      out.cover = "the popover";
    }
    return out;
  }
  if (!inWindow) return out;
  out.view = inWindow;
  out.root = window.shared_from_this();
  return out;
}

Reach reach(View& target, Rect area) {
  Reach out;
  if (area.isEmpty()) area = target.bounds();
  // The part of the area inside every view above it that clips, in the coordinates of its tree.
  Rect visible = target.convertRect(area, nullptr);
  const View* top = &target;
  bool drawn = isDrawn(target);
  for (const View* up = target.superview(); up; up = up->superview()) {
    drawn = drawn && isDrawn(*up);
    if (up->clipsToBounds()) visible = visible.intersection(up->convertRect(up->bounds(), nullptr));
    top = up;
  }
  Window* window = dynamic_cast<Window*>(const_cast<View*>(top));
  Point origin;
  if (window) {
    visible = visible.intersection(Rect(Point{}, window->bounds().size));
  } else if (auto popover = popoverShowing(*top)) {
    visible = visible.intersection(Rect(Point{}, popover->frame().size));
    origin = popover->frame().origin;
    window = Application::sharedApplication().keyWindow();
  }
  if (!drawn || !window || visible.isEmpty()) {
    out.error = "is out of sight";
    return out;
  }
  visible = visible.offsetBy(origin.x, origin.y);
  // The middle first, as a person aims; then across the area for a part left uncovered.
  std::vector<Point> points{Point{visible.x() + visible.width() / 2, visible.y() + visible.height() / 2}};
  constexpr int kAcross = 6;
  for (int row = 0; row < kAcross; ++row)
    for (int column = 0; column < kAcross; ++column)
      points.push_back(Point{visible.x() + visible.width() * (column + 0.5) / kAcross,
                             visible.y() + visible.height() * (row + 0.5) / kAcross});
  for (const Point& point : points) {
    ScreenHit at = hitOnScreen(*window, point);
    if (at.view && (isWithin(at.view, target) || isWithin(&target, *at.view))) {
      out.point = point;
      out.hit = at.view;
      out.error.clear();
      return out;
    }
    if (!out.error.empty()) continue;
    if (!at.view) out.error = "is under " + (at.cover.empty() ? "another view" : at.cover);
    else if (at.root.get() != window) out.error = "is under the popover";
    else out.error = "is under " + coverName(*at.view, target);
  }
  return out;
}

// --- Touch ---

Point Touch::locationInView(const View* view) const { return rootToView(location_, view); }
Point Touch::previousLocationInView(const View* view) const { return rootToView(previous_, view); }

// --- Hit testing and the responder's touch hooks on View ---

View* View::hitTest(Point point) {
  if (hidden_ || !userInteractionEnabled_ || alpha_ <= 0.01) return nullptr;
  if (!pointInside(point)) return nullptr;
  for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it) {
    View& sub = **it;
    Point inSub{point.x - sub.frame_.x() + sub.bounds_.x(), point.y - sub.frame_.y() + sub.bounds_.y()};
    if (View* hit = sub.hitTest(inSub)) return hit;
  }
  return this;
}

void View::touchesBegan(const Touches& touches, const Event& event) {
  if (superview_) superview_->touchesBegan(touches, event);
}

namespace {

// A finger moving over a scroll view drags its content along, as its pan does on the device: the
// innermost scroll view that can move that way takes the move; one whose content fits that way
// lets the one around it have it. Answers whether `view` took the move.
bool panned(View& view, const Touch& touch) {
  auto* scroll = dynamic_cast<ScrollView*>(&view);
  if (!scroll || !scroll->isScrollEnabled() || !scroll->isUserInteractionEnabled()) return false;
  const Point now = touch.locationInView(nullptr), before = touch.previousLocationInView(nullptr);
  const double dx = now.x - before.x, dy = now.y - before.y;
  const Point least = scroll->clampedOffset(Point{-1e9, -1e9}), most = scroll->clampedOffset(Point{1e9, 1e9});
  const bool across = dx != 0 && most.x > least.x, upDown = dy != 0 && most.y > least.y;
  if (!across && !upDown) return false;
  const Point from = scroll->contentOffset();
  scroll->setContentOffset(scroll->clampedOffset(Point{across ? from.x - dx : from.x, upDown ? from.y - dy : from.y}));
  return true;
}

}  // namespace

void View::touchesMoved(const Touches& touches, const Event& event) {
  if (!touches.empty() && touches.front() && panned(*this, *touches.front())) return;
  if (superview_) superview_->touchesMoved(touches, event);
}
void View::touchesEnded(const Touches& touches, const Event& event) {
  // A paging view let go between pages settles on the nearer one.
  if (auto* scroll = dynamic_cast<ScrollView*>(this); scroll && scroll->isPagingEnabled()) {
    const Point at = scroll->contentOffset();
    const Size page = scroll->bounds().size;
    const bool between = (page.width > 0 && std::fmod(at.x, page.width) != 0) || (page.height > 0 && std::fmod(at.y, page.height) != 0);
    if (between) scroll->flickTo(at);
  }
  if (superview_) {
    superview_->touchesEnded(touches, event);
    return;
  }
  for (const auto& touch : touches)
    if (touch) touch->endUnanswered_ = true;
}
void View::touchesCancelled(const Touches& touches, const Event& event) {
  if (superview_) superview_->touchesCancelled(touches, event);
}

// --- Control tracking ---

bool Control::insideForTracking(const Touch& touch) const {
  return bounds().insetBy(-kTrackingMargin, -kTrackingMargin).contains(touch.locationInView(this));
}

bool Control::beginTrackingWithTouch(Touch&, const Event&) { return true; }
bool Control::continueTrackingWithTouch(Touch&, const Event&) { return true; }
void Control::endTrackingWithTouch(Touch*, const Event&) {}
void Control::cancelTrackingWithEvent(const Event*) {}

void Control::touchesBegan(const Touches& touches, const Event& event) {
  if (touches.empty() || !enabled_) return;
  auto keep = shared_from_this();
  Touch& touch = *touches.front();
  touchInside_ = true;
  tracking_ = beginTrackingWithTouch(touch, event);
  setHighlighted(true);
  sendActionsForControlEvents(touch.tapCount() > 1 ? ControlEvent::TouchDown | ControlEvent::TouchDownRepeat
                                                   : ControlEvent::TouchDown);
}

void Control::touchesMoved(const Touches& touches, const Event& event) {
  if (touches.empty() || !enabled_) return;
  auto keep = shared_from_this();
  Touch& touch = *touches.front();
  bool wasInside = touchInside_;
  touchInside_ = insideForTracking(touch);
  setHighlighted(touchInside_);
  if (tracking_) tracking_ = continueTrackingWithTouch(touch, event);
  ControlEvents events = touchInside_ ? ControlEvent::TouchDragInside : ControlEvent::TouchDragOutside;
  if (wasInside != touchInside_) events |= touchInside_ ? ControlEvent::TouchDragEnter : ControlEvent::TouchDragExit;
  sendActionsForControlEvents(events);
}

void Control::touchesEnded(const Touches& touches, const Event& event) {
  if (touches.empty() || !enabled_) return;
  auto keep = shared_from_this();
  Touch& touch = *touches.front();
  touchInside_ = insideForTracking(touch);
  setHighlighted(false);
  if (tracking_) endTrackingWithTouch(&touch, event);
  tracking_ = false;
  sendActionsForControlEvents(touchInside_ ? ControlEvent::TouchUpInside : ControlEvent::TouchUpOutside);
  touchInside_ = false;
}

void Control::touchesCancelled(const Touches&, const Event& event) {
  auto keep = shared_from_this();
  setHighlighted(false);
  if (tracking_) cancelTrackingWithEvent(&event);
  tracking_ = false;
  touchInside_ = false;
  sendActionsForControlEvents(ControlEvent::TouchCancel);
}

void Switch::endTrackingWithTouch(Touch* touch, const Event&) {
  if (!touch || !bounds().insetBy(-kTrackingMargin, -kTrackingMargin).contains(touch->locationInView(this))) return;
  setOn(!isOn(), true);
  sendActionsForControlEvents(ControlEvent::ValueChanged);
}

void TextField::endTrackingWithTouch(Touch* touch, const Event&) {
  if (touch && bounds().contains(touch->locationInView(this))) becomeFirstResponder();
}

// --- Finger ---

Finger::~Finger() {
  if (touch_) cancel();
}

View* Finger::down(Point screenPoint) {
  if (touch_) cancel();
  Window* window = window_ ? window_ : Application::sharedApplication().keyWindow();
  if (!window) return nullptr;
  ScreenHit at = hitOnScreen(*window, screenPoint);
  if (at.outside) {
    // A touch outside the popover closes it, and that is all it does.
    at.outside->tapOutside();
    return nullptr;
  }
  if (!at.view) return nullptr;
  View* hit = at.view;
  root_ = at.root;
  rootOrigin_ = at.rootOrigin;
  double now = foundation::Date::now().timeIntervalSince1970();
  touch_ = std::make_shared<Touch>();
  touch_->view_ = hit->shared_from_this();
  touch_->timestamp_ = now;
  touch_->location_ = touch_->previous_ = Point{screenPoint.x - rootOrigin_.x, screenPoint.y - rootOrigin_.y};
  bool series = lastWasTap_ && now - lastTapTime_ <= kTapInterval && distance(screenPoint, lastTapAt_) <= kTapDistance;
  touch_->tapCount_ = series ? lastTapCount_ + 1 : 1;
  downAt_ = screenPoint;
  wandered_ = false;
  send(TouchPhase::Began);
  return hit;
}

void Finger::moveTo(Point screenPoint) {
  if (!touch_) return;
  touch_->previous_ = touch_->location_;
  touch_->location_ = Point{screenPoint.x - rootOrigin_.x, screenPoint.y - rootOrigin_.y};
  touch_->timestamp_ = foundation::Date::now().timeIntervalSince1970();
  if (distance(screenPoint, downAt_) > kTapSlop) wandered_ = true;
  send(TouchPhase::Moved);
}

void Finger::up() {
  if (!touch_) return;
  touch_->previous_ = touch_->location_;
  touch_->timestamp_ = foundation::Date::now().timeIntervalSince1970();
  lastWasTap_ = !wandered_;
  lastTapAt_ = downAt_;
  lastTapTime_ = touch_->timestamp_;
  lastTapCount_ = touch_->tapCount_;
  auto tapped = lastWasTap_ ? touch_->view_.lock() : nullptr;
  send(TouchPhase::Ended);
  // A recognizer of the view or of one it lies in (a box around a caption) takes the tap.
  if (auto touch = touch_; tapped && TapGestureRecognizer::touchEndedAsTap(*tapped, touch.get())) touch->endUnanswered_ = false;
  touch_.reset();
  root_.reset();
}

void Finger::cancel() {
  if (!touch_) return;
  touch_->timestamp_ = foundation::Date::now().timeIntervalSince1970();
  lastWasTap_ = false;
  send(TouchPhase::Cancelled);
  touch_.reset();
  root_.reset();
}

void Finger::send(TouchPhase phase) {
  auto touch = touch_;  // a hook may end the touch
  touch->phase_ = phase;
  auto view = touch->view_.lock();
  if (!view) return;
  Event event{touch->timestamp_, Touches{touch}};
  Touches touches{touch};
  switch (phase) {
    case TouchPhase::Began: view->touchesBegan(touches, event); break;
    case TouchPhase::Moved:
    case TouchPhase::Stationary: view->touchesMoved(touches, event); break;
    case TouchPhase::Ended: view->touchesEnded(touches, event); break;
    case TouchPhase::Cancelled: view->touchesCancelled(touches, event); break;
  }
}

TabBarController* tabBarControllerIn(ViewController* vc) {
  if (!vc) return nullptr;
  if (auto* t = dynamic_cast<TabBarController*>(vc)) return t;
  for (auto& c : vc->childViewControllers())
    if (auto* t = tabBarControllerIn(c.get())) return t;
  return nullptr;
}

}  // namespace ui
