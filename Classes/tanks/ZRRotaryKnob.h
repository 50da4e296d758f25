// ZRRotaryKnob: a control holding a value between a minimum and a maximum, changed by turning a
// finger around its centre or by dragging across it. The value maps to a knob angle from -135°
// to +135°; the picture does not turn: each change steps the knob image one frame through a
// list, which looks like a thumbwheel rolling.
#pragma once

#include <memory>
#include <vector>

#include "Platform/ui/Accessibility.h"
#include "Platform/ui/Control.h"
#include "Platform/ui/ResizableImage.h"

class ZRRotaryKnob : public ui::Control {
public:
  enum InteractionStyle { Rotating = 0, SliderHorizontal = 1, SliderVertical = 2 };
  // Half the sweep of the knob, degrees either side of straight up.
  static constexpr float kMaximumAngle = 135.0f;
  // Touches this close to the centre (points, squared) give no angle.
  static constexpr float kDeadCentreSquared = 16.0f;
  // A turn jumping more than this (degrees) between two moves is a finger that crossed the
  // bottom gap, not a turn.
  static constexpr float kLargestTurn = 45.0f;
  // An accessibility swipe moves the value by this much.
  static constexpr float kAccessibilityStep = 0.001f;

  explicit ZRRotaryKnob(ui::Rect frame = {});

  int interactionStyle() const { return interactionStyle_; }
  void setInteractionStyle(int style) { interactionStyle_ = style; }
  float minimumValue() const { return minimumValue_; }
  void setMinimumValue(float v) { minimumValue_ = v; }
  float maximumValue() const { return maximumValue_; }
  void setMaximumValue(float v) { maximumValue_ = v; }
  float value() const { return value_; }
  void setValue(float value) { setValue(value, false); }
  // Clamps to the range and steps the picture; sends no event.
  void setValue(float value, bool animated);
  float defaultValue() const { return defaultValue_; }
  void setDefaultValue(float v) { defaultValue_ = v; }
  bool resetsToDefault() const { return resetsToDefault_; }
  void setResetsToDefault(bool r) { resetsToDefault_ = r; }
  bool isContinuous() const { return continuous_; }
  void setContinuous(bool c) { continuous_ = c; }
  float scalingFactor() const { return scalingFactor_; }
  void setScalingFactor(float f) { scalingFactor_ = f; }

  std::shared_ptr<graphics::Image> backgroundImage() const;
  void setBackgroundImage(std::shared_ptr<graphics::Image> image);
  std::shared_ptr<graphics::Image> foregroundImage() const;
  void setForegroundImage(std::shared_ptr<graphics::Image> image);
  const std::vector<std::shared_ptr<graphics::Image>>& knobImageHighlighedAnimationImages() const { return frames_; }
  void setKnobImageHighlighedAnimationImages(std::vector<std::shared_ptr<graphics::Image>> frames) { frames_ = std::move(frames); }
  // Normal (0), highlighted (bit 1) and disabled (bit 2); several bits set each of them.
  void setKnobImage(std::shared_ptr<graphics::Image> image, ui::ControlState state);
  std::shared_ptr<graphics::Image> knobImageForState(ui::ControlState state) const;
  const std::shared_ptr<graphics::Image>& currentKnobImage() const { return knobView_->image(); }
  ui::Point knobImageCenter() const { return knobView_->center(); }
  void setKnobImageCenter(ui::Point p) { knobView_->setCenter(p); }

  // The angle of the current value, degrees.
  float angle() const { return angle_; }
  float angleForValue(float value) const;
  float valueForAngle(float angle) const;

  void setEnabled(bool enabled) override;

  bool beginTrackingWithTouch(ui::Touch& touch, const ui::Event& event) override;
  bool continueTrackingWithTouch(ui::Touch& touch, const ui::Event& event) override;
  void endTrackingWithTouch(ui::Touch* touch, const ui::Event& event) override;
  void cancelTrackingWithEvent(const ui::Event* event) override;

  std::string accessibilityValue() const override;
  ui::AccessibilityTraits accessibilityTraits() const override { return ui::AccessibilityTraits::Adjustable; }
  void accessibilityIncrement() override;
  void accessibilityDecrement() override;

private:
  void valueDidChange(float from, float to, bool animated);
  bool handleTouch(ui::Touch& touch);
  float angleForPoint(ui::Point point) const;
  float squaredDistanceToCentre(ui::Point point) const;
  void showKnobImage(std::shared_ptr<graphics::Image> image);
  std::shared_ptr<ui::ResizableImageView> pictureView(ui::Rect frame);

  int interactionStyle_ = Rotating;
  float minimumValue_ = 0;
  float maximumValue_ = 1;
  float value_ = 0.5f;
  float defaultValue_ = 0.5f;
  bool resetsToDefault_ = true;
  bool continuous_ = true;
  float scalingFactor_ = 1;
  float angle_ = 0;
  ui::Point touchOrigin_;
  bool canReset_ = true;
  std::shared_ptr<ui::ResizableImageView> knobView_;
  std::shared_ptr<ui::ResizableImageView> backgroundView_;
  std::shared_ptr<ui::ResizableImageView> foregroundView_;
  std::shared_ptr<graphics::Image> normalImage_, highlightedImage_, disabledImage_;
  std::vector<std::shared_ptr<graphics::Image>> frames_;
};
