// TapGestureRecognizer: recognises a single tap on a view and sends its action (target-action,
// the target held weakly). A recognizer is added to a view and answers touches that end as a
// tap in that view or any view inside it.
#pragma once

#include <memory>
#include <vector>

#include "Platform/ui/TargetAction.h"

namespace ui {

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

  // Adds `recognizer` to `view` (the view keeps it for as long as the view lives).
  static void addToView(View& view, std::shared_ptr<TapGestureRecognizer> recognizer);
  static void removeFromView(View& view, const TapGestureRecognizer& recognizer);
  static std::vector<std::shared_ptr<TapGestureRecognizer>> recognizersOfView(const View& view);

  // A touch ended as a tap in `hit`: the recognizers of the nearest view from `hit` up that has
  // enabled ones fire. Answers whether one did.
  static bool touchEndedAsTap(View& hit);

  // Sends the action as a recognised tap does.
  void fire() { action_.send(*this); }

private:
  Action action_;
  std::weak_ptr<View> view_;
  bool enabled_ = true;
};

}  // namespace ui
