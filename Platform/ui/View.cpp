#include "Platform/ui/View.h"

#include <algorithm>
#include <cmath>

#include "Platform/ui/ViewController.h"
#include "Platform/ui/Window.h"

namespace ui {

namespace {
std::vector<AnimationRecord>& animationLog() {
  static std::vector<AnimationRecord> log;
  return log;
}
}  // namespace

View::View(Rect frame) : frame_(frame), bounds_(Point{}, frame.size) {}

View::~View() {
  for (auto& v : subviews_) v->superview_ = nullptr;
}

void View::setFrame(const Rect& frame) {
  Size old = frame_.size;
  frame_ = frame;
  bounds_.size = frame.size;
  if (!(old == frame.size)) boundsSizeDidChange(old);
  if (superview_) superview_->subviewFrameDidChange(*this);
}

void View::setBounds(const Rect& bounds) {
  Size old = bounds_.size;
  // The frame grows or shrinks about the centre, as the platform does.
  Point c = center();
  bounds_ = bounds;
  frame_ = Rect(c.x - bounds.width() / 2, c.y - bounds.height() / 2, bounds.width(), bounds.height());
  if (!(old == bounds.size)) boundsSizeDidChange(old);
  if (superview_) superview_->subviewFrameDidChange(*this);
}

void View::setCenter(Point c) {
  frame_.origin = Point{c.x - frame_.width() / 2, c.y - frame_.height() / 2};
  if (superview_) superview_->subviewFrameDidChange(*this);
}

void View::boundsSizeDidChange(Size oldSize) {
  resizeSubviews(oldSize);
  setNeedsLayout();
  setNeedsDisplay();
}

void View::resizeSubviews(Size oldSize) {
  if (!autoresizesSubviews_) return;
  // Copy: a subview's autoresizing may reach back into this view's subviews.
  auto subviews = subviews_;
  for (auto& v : subviews) v->applyAutoresizing(oldSize, bounds_.size);
}

// Shares the change of the superview's size among the flexible parts of one axis, in
// proportion to their sizes (equally when all are zero).
static void resizeAxis(double delta, bool flexLow, bool flexSize, bool flexHigh, double& low, double& size, double high) {
  if (delta == 0 || !(flexLow || flexSize || flexHigh)) return;
  double parts[3] = {flexLow ? low : 0, flexSize ? size : 0, flexHigh ? high : 0};
  double total = parts[0] + parts[1] + parts[2];
  int count = int(flexLow) + int(flexSize) + int(flexHigh);
  auto share = [&](int i, bool flexible) {
    if (!flexible) return 0.0;
    return total > 0 ? delta * parts[i] / total : delta / count;
  };
  double dLow = share(0, flexLow), dSize = share(1, flexSize);
  low += dLow;
  size += dSize;
}

void View::applyAutoresizing(Size oldSuper, Size newSuper) {
  if (autoresizingMask_ == Autoresizing::None) return;
  Rect f = frame_;
  double x = f.x(), w = f.width(), y = f.y(), h = f.height();
  double right = oldSuper.width - x - w, bottom = oldSuper.height - y - h;
  using namespace Autoresizing;
  resizeAxis(newSuper.width - oldSuper.width, autoresizingMask_ & FlexibleLeftMargin, autoresizingMask_ & FlexibleWidth,
             autoresizingMask_ & FlexibleRightMargin, x, w, right);
  resizeAxis(newSuper.height - oldSuper.height, autoresizingMask_ & FlexibleTopMargin, autoresizingMask_ & FlexibleHeight,
             autoresizingMask_ & FlexibleBottomMargin, y, h, bottom);
  setFrame(Rect(x, y, std::max(0.0, w), std::max(0.0, h)));
}

Point View::convertPoint(Point p, const View* other) const {
  // Up to the root in window coordinates, then down into `other`.
  Point inRoot = p;
  for (const View* v = this; v; v = v->superview_) {
    inRoot.x += v->frame_.x() - v->bounds_.x();
    inRoot.y += v->frame_.y() - v->bounds_.y();
    if (!v->superview_ && dynamic_cast<const Window*>(v)) {
      // A window's own frame is the screen position; window coordinates exclude it.
      inRoot.x -= v->frame_.x();
      inRoot.y -= v->frame_.y();
    }
  }
  if (!other) return inRoot;
  Point otherOrigin = other->convertPoint(Point{}, nullptr);
  return Point{inRoot.x - otherOrigin.x, inRoot.y - otherOrigin.y};
}

Rect View::convertRect(const Rect& r, const View* other) const {
  return Rect(convertPoint(r.origin, other), r.size);
}

void View::addSubview(std::shared_ptr<View> view) { insertSubview(std::move(view), subviews_.size()); }

void View::insertSubview(std::shared_ptr<View> view, size_t index) {
  if (!view || view.get() == this) return;
  if (view->superview_ == this) {
    // Re-adding moves it to the new position.
    auto it = std::find(subviews_.begin(), subviews_.end(), view);
    size_t from = static_cast<size_t>(it - subviews_.begin());
    subviews_.erase(it);
    if (index > from) --index;
    subviews_.insert(subviews_.begin() + static_cast<long>(std::min(index, subviews_.size())), view);
    return;
  }
  Window* oldWindow = view->window();
  view->willMoveToSuperview(this);
  view->detachFromSuperview();
  subviews_.insert(subviews_.begin() + static_cast<long>(std::min(index, subviews_.size())), view);
  view->superview_ = this;
  view->didMoveToSuperview();
  didAddSubview(view.get());
  if (oldWindow != view->window()) view->notifyMovedToWindow();
}

void View::insertSubviewBelow(std::shared_ptr<View> view, const View* sibling) {
  auto it = std::find_if(subviews_.begin(), subviews_.end(), [&](auto& v) { return v.get() == sibling; });
  insertSubview(std::move(view), static_cast<size_t>(it - subviews_.begin()));
}

void View::insertSubviewAbove(std::shared_ptr<View> view, const View* sibling) {
  auto it = std::find_if(subviews_.begin(), subviews_.end(), [&](auto& v) { return v.get() == sibling; });
  size_t index = it == subviews_.end() ? subviews_.size() : static_cast<size_t>(it - subviews_.begin()) + 1;
  insertSubview(std::move(view), index);
}

void View::detachFromSuperview() {
  View* parent = superview_;
  if (!parent) return;
  parent->willRemoveSubview(this);
  auto keep = shared_from_this();
  auto& list = parent->subviews_;
  list.erase(std::remove_if(list.begin(), list.end(), [&](auto& v) { return v.get() == this; }), list.end());
  superview_ = nullptr;
}

void View::removeFromSuperview() {
  if (!superview_) return;
  auto keep = shared_from_this();
  Window* oldWindow = window();
  willMoveToSuperview(nullptr);
  detachFromSuperview();
  didMoveToSuperview();
  if (oldWindow) notifyMovedToWindow();
}

void View::notifyMovedToWindow() {
  // A view that leaves the window gives up being first responder.
  if (!window() && isFirstResponder()) resignFirstResponder();
  // A controller's view places its children anew where it lands (the status bar may cover it).
  if (viewController_) setNeedsLayout();
  didMoveToWindow();
  auto subviews = subviews_;
  for (auto& v : subviews) v->notifyMovedToWindow();
}

void View::bringSubviewToFront(const View* view) {
  auto it = std::find_if(subviews_.begin(), subviews_.end(), [&](auto& v) { return v.get() == view; });
  if (it == subviews_.end()) return;
  auto v = *it;
  subviews_.erase(it);
  subviews_.push_back(v);
}

void View::sendSubviewToBack(const View* view) {
  auto it = std::find_if(subviews_.begin(), subviews_.end(), [&](auto& v) { return v.get() == view; });
  if (it == subviews_.end()) return;
  auto v = *it;
  subviews_.erase(it);
  subviews_.insert(subviews_.begin(), v);
}

bool View::isDescendantOfView(const View* view) const {
  for (const View* v = this; v; v = v->superview_)
    if (v == view) return true;
  return false;
}

View* View::viewWithTag(int tag) {
  if (tag_ == tag) return this;
  for (auto& v : subviews_)
    if (View* found = v->viewWithTag(tag)) return found;
  return nullptr;
}

Window* View::window() const {
  const View* v = this;
  while (v->superview_) v = v->superview_;
  return dynamic_cast<Window*>(const_cast<View*>(v));
}

void View::setHidden(bool hidden) {
  if (hidden_ == hidden) return;
  hidden_ = hidden;
  if (hidden && isFirstResponder()) resignFirstResponder();
}

bool View::isVisibleOnScreen() const {
  for (const View* v = this; v; v = v->superview_) {
    if (v->hidden_ || v->alpha_ <= 0.01) return false;
    if (!v->superview_) return dynamic_cast<const Window*>(v) != nullptr;
  }
  return false;
}

void View::layoutIfNeeded() {
  auto keep = shared_from_this();
  if (needsLayout_) {
    needsLayout_ = false;
    ViewController* vc = viewController_;
    if (vc) {
      vc->viewWillLayoutSubviews();
      vc->layoutChildViews();
    }
    layoutSubviews();
    if (vc) vc->viewDidLayoutSubviews();
  }
  auto subviews = subviews_;
  for (auto& v : subviews) v->layoutIfNeeded();
}

void View::sizeToFit() {
  Size s = sizeThatFits(frame_.size);
  setFrame(Rect(frame_.origin, s));
}

void View::animateWithDuration(double duration, const std::function<void()>& animations,
                               const std::function<void(bool)>& completion) {
  animateWithDuration(duration, 0, animations, completion);
}

void View::animateWithDuration(double duration, double delay, const std::function<void()>& animations,
                               const std::function<void(bool)>& completion) {
  recordAnimation("view", duration, delay);
  if (animations) animations();
  if (completion) completion(true);
}

void View::recordAnimation(std::string kind, double duration, double delay) {
  animationLog().push_back(AnimationRecord{std::move(kind), duration, delay});
}

const std::vector<AnimationRecord>& View::recordedAnimations() { return animationLog(); }

void View::clearRecordedAnimations() { animationLog().clear(); }

}  // namespace ui
