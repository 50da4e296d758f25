#include "tanks/ZRRotaryKnob.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Platform/ui/Touch.h"
#include "shell/BentharNumberFormatter.h"

ZRRotaryKnob::ZRRotaryKnob(ui::Rect frame) : ui::Control(frame) {
  knobView_ = pictureView(bounds());
  addSubview(knobView_);
  valueDidChange(value_, value_, false);
}

std::shared_ptr<ui::ResizableImageView> ZRRotaryKnob::pictureView(ui::Rect frame) {
  auto v = std::make_shared<ui::ResizableImageView>(frame);
  v->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleTopMargin |
                         ui::Autoresizing::FlexibleBottomMargin);
  v->setUserInteractionEnabled(false);
  return v;
}

float ZRRotaryKnob::angleForValue(float value) const {
  const float range = maximumValue_ - minimumValue_;
  // An empty range has one value; it sits straight up.
  if (range == 0.0f) return 0.0f;
  return ((value - minimumValue_) / range - 0.5f) * (2 * kMaximumAngle);
}

float ZRRotaryKnob::valueForAngle(float angle) const {
  return minimumValue_ + (angle / (2 * kMaximumAngle) + 0.5f) * (maximumValue_ - minimumValue_);
}

namespace {

float clampAngle(float angle) { return std::clamp(angle, -ZRRotaryKnob::kMaximumAngle, ZRRotaryKnob::kMaximumAngle); }

}  // namespace

float ZRRotaryKnob::angleForPoint(ui::Point point) const {
  const float w = static_cast<float>(bounds().size.width), h = static_cast<float>(bounds().size.height);
  const float radians = std::atan2(static_cast<float>(point.x) - w / 2, h / 2 - static_cast<float>(point.y));
  return clampAngle(radians * 180.0f / std::numbers::pi_v<float>);
}

float ZRRotaryKnob::squaredDistanceToCentre(ui::Point point) const {
  const float dx = static_cast<float>(point.x - bounds().size.width / 2);
  const float dy = static_cast<float>(point.y - bounds().size.height / 2);
  return dy * dy + dx * dx;
}

void ZRRotaryKnob::setValue(float value, bool animated) {
  const float old = value_;
  value_ = std::clamp(value, std::min(minimumValue_, maximumValue_), std::max(minimumValue_, maximumValue_));
  valueDidChange(old, value_, animated);
}

void ZRRotaryKnob::valueDidChange(float from, float to, bool) {
  const int n = static_cast<int>(frames_.size());
  if (n == 0) return;
  auto shown = std::find(frames_.begin(), frames_.end(), knobView_->image());
  // A picture that is none of the frames steps from before the first, so a rise shows the first.
  int i = shown == frames_.end() ? -1 : static_cast<int>(shown - frames_.begin());
  if (shown == frames_.end() && to <= from) i = 0;
  if (to > from) ++i;
  else if (to < from) --i;
  if (i > n - 1) i = 0;
  if (i < 0) i = n - 1;
  highlightedImage_ = frames_[static_cast<size_t>(i)];
  showKnobImage(highlightedImage_);
}

void ZRRotaryKnob::showKnobImage(std::shared_ptr<graphics::Image> image) { knobView_->setImage(std::move(image)); }

std::shared_ptr<graphics::Image> ZRRotaryKnob::backgroundImage() const { return backgroundView_ ? backgroundView_->image() : nullptr; }

void ZRRotaryKnob::setBackgroundImage(std::shared_ptr<graphics::Image> image) {
  if (!backgroundView_) {
    backgroundView_ = pictureView(bounds());
    insertSubview(backgroundView_, 0);
  }
  backgroundView_->setImage(std::move(image));
}

std::shared_ptr<graphics::Image> ZRRotaryKnob::foregroundImage() const { return foregroundView_ ? foregroundView_->image() : nullptr; }

void ZRRotaryKnob::setForegroundImage(std::shared_ptr<graphics::Image> image) {
  if (!foregroundView_) {
    foregroundView_ = pictureView(bounds());
    addSubview(foregroundView_);
  }
  bringSubviewToFront(foregroundView_.get());
  foregroundView_->setImage(std::move(image));
}

void ZRRotaryKnob::setKnobImage(std::shared_ptr<graphics::Image> image, ui::ControlState state) {
  if (state == ui::ControlStates::Normal) {
    normalImage_ = image;
    if (this->state() == ui::ControlStates::Normal) showKnobImage(image);
  }
  if (state & ui::ControlStates::Highlighted) {
    highlightedImage_ = image;
    if (this->state() & ui::ControlStates::Highlighted) showKnobImage(image);
  }
  if (state & ui::ControlStates::Disabled) {
    disabledImage_ = image;
    if (this->state() & ui::ControlStates::Disabled) showKnobImage(image);
  }
}

std::shared_ptr<graphics::Image> ZRRotaryKnob::knobImageForState(ui::ControlState state) const {
  if (state & ui::ControlStates::Highlighted) return highlightedImage_;
  if (state & ui::ControlStates::Disabled) return disabledImage_;
  if (state == ui::ControlStates::Normal) return normalImage_;
  return nullptr;
}

void ZRRotaryKnob::setEnabled(bool enabled) {
  ui::Control::setEnabled(enabled);
  if (!enabled) return showKnobImage(disabledImage_ ? disabledImage_ : normalImage_);
  if (isHighlighted() && highlightedImage_) return showKnobImage(highlightedImage_);
  showKnobImage(normalImage_);
}

bool ZRRotaryKnob::beginTrackingWithTouch(ui::Touch& touch, const ui::Event&) {
  const ui::Point point = touch.locationInView(this);
  if (interactionStyle_ != Rotating) {
    touchOrigin_ = point;
    angle_ = angleForValue(value_);
  } else {
    if (squaredDistanceToCentre(point) < kDeadCentreSquared) return false;
    angle_ = angleForPoint(point);
  }
  setHighlighted(true);
  if (highlightedImage_) showKnobImage(highlightedImage_);
  canReset_ = false;
  return true;
}

bool ZRRotaryKnob::handleTouch(ui::Touch& touch) {
  if (touch.tapCount() > 1 && resetsToDefault_ && canReset_) {
    setValue(defaultValue_, true);
    sendActionsForControlEvents(ui::ControlEvent::ValueChanged);
    return false;
  }
  const ui::Point point = touch.locationInView(this);
  if (interactionStyle_ != Rotating) {
    if (touch.tapCount() == 0) return true;
    const float travel = interactionStyle_ == SliderVertical ? static_cast<float>(touchOrigin_.y - point.y)
                                                             : static_cast<float>(point.x - touchOrigin_.x);
    setValue(valueForAngle(clampAngle(travel * scalingFactor_ + angle_)));
    return true;
  }
  if (squaredDistanceToCentre(point) < kDeadCentreSquared) return false;
  const float newAngle = angleForPoint(point);
  const float turn = newAngle - angle_;
  angle_ = newAngle;
  if (std::fabs(turn) > kLargestTurn) return false;
  setValue(value_ + turn * (maximumValue_ - minimumValue_) / (2 * kMaximumAngle));
  return true;
}

bool ZRRotaryKnob::continueTrackingWithTouch(ui::Touch& touch, const ui::Event&) {
  if (handleTouch(touch) && continuous_) sendActionsForControlEvents(ui::ControlEvent::ValueChanged);
  return true;
}

void ZRRotaryKnob::endTrackingWithTouch(ui::Touch* touch, const ui::Event&) {
  setHighlighted(false);
  canReset_ = true;
  if (touch) handleTouch(*touch);
  sendActionsForControlEvents(ui::ControlEvent::ValueChanged);
}

void ZRRotaryKnob::cancelTrackingWithEvent(const ui::Event*) { setHighlighted(false); }

std::string ZRRotaryKnob::accessibilityValue() const {
  return BentharNumberFormatter::oneDecimalFormatter().stringFromNumber(value_ * 100) + "%";
}

void ZRRotaryKnob::accessibilityIncrement() {
  setValue(value_ + kAccessibilityStep, true);
  sendActionsForControlEvents(ui::ControlEvent::ValueChanged);
}

void ZRRotaryKnob::accessibilityDecrement() {
  setValue(value_ - kAccessibilityStep, true);
  sendActionsForControlEvents(ui::ControlEvent::ValueChanged);
}
