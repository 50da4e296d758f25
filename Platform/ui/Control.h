// Control, Button and Switch: views that send target-action events when a person uses them.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/ui/Label.h"
#include "Platform/ui/Metrics.h"
#include "Platform/ui/TargetAction.h"
#include "Platform/ui/View.h"

namespace ui {

using ControlEvents = unsigned;
namespace ControlEvent {
inline constexpr ControlEvents TouchDown = 1 << 0;
inline constexpr ControlEvents TouchDownRepeat = 1 << 1;
inline constexpr ControlEvents TouchDragInside = 1 << 2;
inline constexpr ControlEvents TouchDragOutside = 1 << 3;
inline constexpr ControlEvents TouchDragEnter = 1 << 4;
inline constexpr ControlEvents TouchDragExit = 1 << 5;
inline constexpr ControlEvents TouchUpInside = 1 << 6;
inline constexpr ControlEvents TouchUpOutside = 1 << 7;
inline constexpr ControlEvents TouchCancel = 1 << 8;
inline constexpr ControlEvents ValueChanged = 1 << 12;
inline constexpr ControlEvents EditingDidBegin = 1 << 16;
inline constexpr ControlEvents EditingChanged = 1 << 17;
inline constexpr ControlEvents EditingDidEnd = 1 << 18;
inline constexpr ControlEvents EditingDidEndOnExit = 1 << 19;
inline constexpr ControlEvents AllTouchEvents = 0x00000FFF;
inline constexpr ControlEvents AllEditingEvents = 0x000F0000;
inline constexpr ControlEvents AllEvents = 0xFFFFFFFF;
}  // namespace ControlEvent

using ControlState = unsigned;
namespace ControlStates {
inline constexpr ControlState Normal = 0;
inline constexpr ControlState Highlighted = 1 << 0;
inline constexpr ControlState Disabled = 1 << 1;
inline constexpr ControlState Selected = 1 << 2;
}  // namespace ControlStates

class Control : public View {
public:
  using Action = TargetAction<Control&>;

  explicit Control(Rect frame = {}) : View(frame) {}

  // Adds an action for the events; several actions run in the order they were added.
  void addTarget(Action action, ControlEvents events);
  // Removes the actions of `target` (all targets when nullptr) for the events.
  void removeTarget(const void* target, ControlEvents events = ControlEvent::AllEvents);
  void sendActionsForControlEvents(ControlEvents events);
  // How many actions are registered for any of the events.
  size_t actionCount(ControlEvents events) const;

  bool isEnabled() const { return enabled_; }
  virtual void setEnabled(bool e) { enabled_ = e; setNeedsDisplay(); }
  bool isSelected() const { return selected_; }
  virtual void setSelected(bool s) { selected_ = s; setNeedsDisplay(); }
  bool isHighlighted() const { return highlighted_; }
  virtual void setHighlighted(bool h) { highlighted_ = h; setNeedsDisplay(); }
  ControlState state() const;

  // Whether a person could use it now: enabled, interactive and on screen or at least not hidden.
  bool canBeTapped() const;
  // As a person taps it: touch down, then touch up inside. Answers whether it took the tap.
  virtual bool tap();

  // --- Tracking a touch that began in the control (see Touch.h) ---
  // The control sends TouchDown (TouchDownRepeat for a later tap of a series), then drags inside
  // or outside, entering and leaving, then touch up inside or outside, or TouchCancel; it is
  // highlighted while the finger is inside. Subclasses follow the touch through these hooks;
  // answering false from begin or continue ends the tracking there.
  virtual bool beginTrackingWithTouch(Touch& touch, const Event& event);
  virtual bool continueTrackingWithTouch(Touch& touch, const Event& event);
  virtual void endTrackingWithTouch(Touch* touch, const Event& event);
  virtual void cancelTrackingWithEvent(const Event* event);
  bool isTracking() const { return tracking_; }
  bool isTouchInside() const { return touchInside_; }
  // How far outside its bounds a tracked finger still counts as inside.
  static constexpr double kTrackingMargin = 70;

  void touchesBegan(const Touches& touches, const Event& event) override;
  void touchesMoved(const Touches& touches, const Event& event) override;
  void touchesEnded(const Touches& touches, const Event& event) override;
  void touchesCancelled(const Touches& touches, const Event& event) override;

private:
  struct Registration {
    Action action;
    ControlEvents events;
  };
  bool insideForTracking(const Touch& touch) const;
  std::vector<Registration> actions_;
  bool tracking_ = false;
  bool touchInside_ = false;
  bool enabled_ = true;
  bool selected_ = false;
  bool highlighted_ = false;
};

enum class ButtonType { Custom = 0, System = 1, DetailDisclosure = 2, InfoLight = 3, InfoDark = 4, ContactAdd = 5 };
inline constexpr ButtonType ButtonTypeRoundedRect = ButtonType::System;

class Button : public Control {
public:
  explicit Button(ButtonType type = ButtonType::System, Rect frame = {});
  static std::shared_ptr<Button> buttonWithType(ButtonType type) { return std::make_shared<Button>(type); }

  ButtonType buttonType() const { return type_; }
  void setTitle(std::string title, ControlState state = ControlStates::Normal);
  // The title for the state; falls back to the normal state's title.
  std::string titleForState(ControlState state) const;
  std::string currentTitle() const { return titleForState(state()); }
  void setTitleColor(Color c, ControlState state = ControlStates::Normal) { titleColors_[state] = c; }
  std::optional<Color> titleColorForState(ControlState state) const;
  void setImage(std::shared_ptr<graphics::Image> image, ControlState state = ControlStates::Normal);
  std::shared_ptr<graphics::Image> imageForState(ControlState state) const;
  void setBackgroundImage(std::shared_ptr<graphics::Image> image, ControlState state = ControlStates::Normal);
  std::shared_ptr<graphics::Image> backgroundImageForState(ControlState state) const;
  // The label that shows the current title.
  const std::shared_ptr<Label>& titleLabel() const { return titleLabel_; }

  void setEnabled(bool e) override;
  void setSelected(bool s) override;
  void setHighlighted(bool h) override;
  Size sizeThatFits(Size size) const override;
  void layoutSubviews() override;

private:
  void updateTitle();
  ButtonType type_;
  std::map<ControlState, std::string> titles_;
  std::map<ControlState, Color> titleColors_;
  std::map<ControlState, std::shared_ptr<graphics::Image>> images_;
  std::map<ControlState, std::shared_ptr<graphics::Image>> backgroundImages_;
  std::shared_ptr<Label> titleLabel_;
};

class Switch : public Control {
public:
  explicit Switch(Rect frame = {});
  bool isOn() const { return on_; }
  // Sets the value without sending ValueChanged, as the platform does for code.
  void setOn(bool on, bool animated = false);
  // Flips the value and sends ValueChanged.
  bool tap() override;
  Size sizeThatFits(Size) const override { return Size{51, 31}; }
  // A touch lifted inside flips it, as a tap does.
  void endTrackingWithTouch(Touch* touch, const Event& event) override;
  const std::optional<Color>& onTintColor() const { return onTintColor_; }
  void setOnTintColor(std::optional<Color> c) { onTintColor_ = c; }

private:
  bool on_ = false;
  std::optional<Color> onTintColor_;
};

class SegmentedControl : public Control {
public:
  explicit SegmentedControl(std::vector<std::string> items = {});
  static constexpr int kNoSegment = -1;
  // The room kept on either side of a segment's title or image.
  static constexpr double kSegmentPadding = 6;
  // Room a title keeps beside its padding: the outline takes half a point off the end segments,
  // and a title that fits only to the letter is cut there with an ellipsis.
  static constexpr double kTitleSpare = 1;
  static constexpr double kHeight = 29;

  size_t numberOfSegments() const { return titles_.size(); }
  std::string titleForSegmentAtIndex(size_t i) const { return i < titles_.size() ? titles_[i] : ""; }
  void setTitle(std::string title, size_t segment);
  // A segment shows its image where it has no title.
  std::shared_ptr<graphics::Image> imageForSegmentAtIndex(size_t i) const { return i < images_.size() ? images_[i] : nullptr; }
  void setImage(std::shared_ptr<graphics::Image> image, size_t segment);
  // What VoiceOver says of a segment: the label given, else its title (a segment that shows a
  // picture is named by what it does).
  std::string accessibilityLabelForSegmentAtIndex(size_t i) const;
  void setAccessibilityLabelForSegment(std::string label, size_t segment);
  void insertSegmentWithTitle(std::string title, size_t at, bool animated = false);
  void removeAllSegments() {
    titles_.clear();
    images_.clear();
    enabled_.clear();
    spokenLabels_.clear();
    selected_ = kNoSegment;
  }
  int selectedSegmentIndex() const { return selected_; }
  // Selects without sending ValueChanged.
  void setSelectedSegmentIndex(int i) { selected_ = i; }
  void setEnabled(bool e, size_t segment);
  bool isEnabledForSegmentAtIndex(size_t segment) const;
  bool isMomentary() const { return momentary_; }
  void setMomentary(bool m) { momentary_ = m; }
  // As a person taps a segment: selects it and sends ValueChanged (momentary controls then
  // forget the selection again).
  bool tapSegment(size_t segment);

  // Segments of equal width, each wide enough for the widest title or image with its padding.
  Size sizeThatFits(Size size) const override;
  // Segment `i` in the bounds: equal shares of the width.
  Rect rectForSegmentAtIndex(size_t i) const;
  // The font a title is drawn in within a segment that wide: the control's own size, or where
  // the title would not fit, the largest size in half points down to the smallest that fits it
  // (a bar that has little room left shrinks its segments).
  static Font titleFontForSegmentWidth(const std::string& title, double segmentWidth);
  static constexpr double kTitleFontSize = 13;
  static constexpr double kSmallestTitleFontSize = 9;

private:
  std::vector<std::string> titles_;
  std::vector<std::shared_ptr<graphics::Image>> images_;
  std::vector<bool> enabled_;
  std::vector<std::string> spokenLabels_;
  int selected_ = kNoSegment;
  bool momentary_ = false;
};

}  // namespace ui
