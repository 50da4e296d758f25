// TapGestureRecognizer: recognises a tap (or a series of taps) on a view and sends its action
// (target-action, the target held weakly). A recognizer is added to a view and answers touches
// that end as a tap in that view or any view inside it; its delegate may refuse a touch.
// LongPressGestureRecognizer: recognises a finger held still on a view.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "Platform/ui/Geometry.h"
#include "Platform/ui/TargetAction.h"

namespace ui {

class Touch;
class View;

class TapGestureRecognizer : public std::enable_shared_from_this<TapGestureRecognizer> {
public:
  using Action = TargetAction<TapGestureRecognizer&>;

  explicit TapGestureRecognizer(Action action = {}) : action_(std::move(action)) {}

  void setAction(Action action) { action_ = std::move(action); }
  const Action& action() const { return action_; }
  bool isEnabled() const { return enabled_; }
  void setEnabled(bool enabled) { enabled_ = enabled; }
  // The view it was added to, while that view lives.
  std::shared_ptr<View> view() const { return view_.lock(); }
  // 1 answers every tap; more answer only the tap that completes such a series.
  int numberOfTapsRequired() const { return tapsRequired_; }
  void setNumberOfTapsRequired(int taps) { tapsRequired_ = taps < 1 ? 1 : taps; }
  bool delaysTouchesBegan() const { return delaysTouchesBegan_; }
  void setDelaysTouchesBegan(bool d) { delaysTouchesBegan_ = d; }
  // The delegate's say on a touch (in the touch's own view); refused touches are not its taps.
  using ShouldReceiveTouch = std::function<bool(const Touch& touch)>;
  void setShouldReceiveTouch(ShouldReceiveTouch f) { shouldReceiveTouch_ = std::move(f); }
  bool shouldReceiveTouch(const Touch& touch) const { return !shouldReceiveTouch_ || shouldReceiveTouch_(touch); }

  // Adds `recognizer` to `view` (the view keeps it for as long as the view lives).
  static void addToView(View& view, std::shared_ptr<TapGestureRecognizer> recognizer);
  static void removeFromView(View& view, const TapGestureRecognizer& recognizer);
  static std::vector<std::shared_ptr<TapGestureRecognizer>> recognizersOfView(const View& view);

  // A touch ended as a tap in `hit`: the recognizers of the nearest view from `hit` up that has
  // enabled ones for the touch's tap count, which take the touch, fire. Answers whether one did.
  static bool touchEndedAsTap(View& hit, const Touch* touch = nullptr);

  // Sends the action as a recognised tap does.
  void fire() { action_.send(*this); }

private:
  Action action_;
  std::weak_ptr<View> view_;
  bool enabled_ = true;
  int tapsRequired_ = 1;
  bool delaysTouchesBegan_ = false;
  ShouldReceiveTouch shouldReceiveTouch_;
};

enum class GestureRecognizerState { Possible, Began, Changed, Ended, Cancelled, Failed };

class LongPressGestureRecognizer : public std::enable_shared_from_this<LongPressGestureRecognizer> {
public:
  using Action = TargetAction<LongPressGestureRecognizer&>;
  static constexpr double kDefaultMinimumPressDuration = 0.5;

  explicit LongPressGestureRecognizer(Action action = {}) : action_(std::move(action)) {}

  void setAction(Action action) { action_ = std::move(action); }
  bool isEnabled() const { return enabled_; }
  void setEnabled(bool enabled) { enabled_ = enabled; }
  double minimumPressDuration() const { return minimumPressDuration_; }
  void setMinimumPressDuration(double d) { minimumPressDuration_ = d; }
  GestureRecognizerState state() const { return state_; }
  std::shared_ptr<View> view() const { return view_.lock(); }
  // Where the finger is, in `view`'s coordinates, while the action is sent (the centre of the
  // recognizer's view when the press came without a touch).
  Point locationInView(const View* view) const;
  using ShouldReceiveTouch = TapGestureRecognizer::ShouldReceiveTouch;
  void setShouldReceiveTouch(ShouldReceiveTouch f) { shouldReceiveTouch_ = std::move(f); }
  bool shouldReceiveTouch(const Touch& touch) const { return !shouldReceiveTouch_ || shouldReceiveTouch_(touch); }

  static void addToView(View& view, std::shared_ptr<LongPressGestureRecognizer> recognizer);
  static std::vector<std::shared_ptr<LongPressGestureRecognizer>> recognizersOfView(const View& view);
  // A finger held still in `hit` for the press duration, then lifted: the recognizers of the
  // nearest view from `hit` up that has enabled ones taking the touch send their action as the
  // press begins and as it ends. Answers whether one did.
  static bool touchHeld(View& hit, const Touch* touch = nullptr);

private:
  Action action_;
  std::weak_ptr<View> view_;
  bool enabled_ = true;
  double minimumPressDuration_ = kDefaultMinimumPressDuration;
  GestureRecognizerState state_ = GestureRecognizerState::Possible;
  ShouldReceiveTouch shouldReceiveTouch_;
  const Touch* touch_ = nullptr;  // only while the action is sent
};

}  // namespace ui
