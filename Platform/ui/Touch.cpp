#include "Platform/ui/Touch.h"

#include "Platform/ui/TapGestureRecognizer.h"

#include <cmath>

#include "Platform/foundation/Date.h"
#include "Platform/ui/AlertView.h"
#include "Platform/ui/Application.h"
#include "Platform/ui/Control.h"
#include "Platform/ui/PopoverController.h"
#include "Platform/ui/ScreenLayers.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/ViewController.h"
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

}  // namespace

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
void View::touchesMoved(const Touches& touches, const Event& event) {
  if (superview_) superview_->touchesMoved(touches, event);
}
void View::touchesEnded(const Touches& touches, const Event& event) {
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
  if (!window || ModalChoice::topmost()) return nullptr;
  window->layoutIfNeeded();
  View* hit = nullptr;
  // The topmost popover panel that holds the point takes it, unless a screen presented over
  // the popovers holds it first; the window otherwise.
  const auto layers = screenLayers(*window);
  for (auto it = layers.rbegin(); it != layers.rend() && !hit; ++it) {
    if (it->view) {
      if (!it->view->isHidden() && it->view->frame().contains(screenPoint)) break;
      continue;
    }
    const auto content = it->popover->displayedViewController();
    Rect panel = it->popover->frame();
    if (!content || !panel.contains(screenPoint)) continue;
    root_ = content->view();
    root_->layoutIfNeeded();
    rootOrigin_ = panel.origin;
    Point inRoot{screenPoint.x - rootOrigin_.x, screenPoint.y - rootOrigin_.y};
    hit = root_->hitTest(Point{inRoot.x - root_->frame().x() + root_->bounds().x(),
                               inRoot.y - root_->frame().y() + root_->bounds().y()});
    if (!hit) return nullptr;  // the panel covers what lies below it
  }
  if (!hit) {
    root_ = window->shared_from_this();
    rootOrigin_ = Point{};
    hit = window->hitTest(Point{screenPoint.x + window->bounds().x(), screenPoint.y + window->bounds().y()});
  }
  if (!hit) {
    root_.reset();
    return nullptr;
  }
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
  if (tapped) TapGestureRecognizer::touchEndedAsTap(*tapped, touch_.get());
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

}  // namespace ui
