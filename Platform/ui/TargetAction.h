// TargetAction: a weakly held target and the action to send it, as controls and bar buttons keep them.
#pragma once

#include <functional>
#include <memory>
#include <utility>

namespace ui {

template <class... Args>
class TargetAction {
public:
  using Action = std::function<void(Args...)>;

  TargetAction() = default;
  // Without a target the action is always sent.
  explicit TargetAction(Action action) : action_(std::move(action)) {}
  // The action is sent only while `target` is alive; `target` is kept alive while it runs.
  TargetAction(std::weak_ptr<void> target, Action action)
      : target_(std::move(target)), hasTarget_(true), action_(std::move(action)) {}

  // A member function of a weakly held object: TargetAction<Control&>::bind(self, &Me::pressed).
  template <class T, class M>
  static TargetAction bind(const std::shared_ptr<T>& target, M method) {
    std::weak_ptr<T> weak = target;
    return TargetAction(weak, [weak, method](Args... args) {
      if (auto t = weak.lock()) ((*t).*method)(std::forward<Args>(args)...);
    });
  }
  template <class T, class M>
  static TargetAction bind(const std::weak_ptr<T>& target, M method) {
    return TargetAction(target, [target, method](Args... args) {
      if (auto t = target.lock()) ((*t).*method)(std::forward<Args>(args)...);
    });
  }

  bool isSet() const { return static_cast<bool>(action_); }
  bool hasTarget() const { return hasTarget_; }
  bool isTargetAlive() const { return !hasTarget_ || !target_.expired(); }
  // The target's identity (nullptr without one or once it went away).
  const void* target() const { return hasTarget_ ? target_.lock().get() : nullptr; }
  bool hasTarget(const void* t) const { return hasTarget_ && target_.lock().get() == t; }

  // Sends the action unless there is none or its target went away; answers whether it was sent.
  bool send(Args... args) const {
    if (!action_) return false;
    std::shared_ptr<void> keep;
    if (hasTarget_) {
      keep = target_.lock();
      if (!keep) return false;
    }
    Action action = action_;  // the action may replace itself while it runs
    action(std::forward<Args>(args)...);
    return true;
  }

  void clear() {
    target_.reset();
    hasTarget_ = false;
    action_ = nullptr;
  }

private:
  std::weak_ptr<void> target_;
  bool hasTarget_ = false;
  Action action_;
};

}  // namespace ui
