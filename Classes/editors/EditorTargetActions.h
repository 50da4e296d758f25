// EditorTargetActions: the target, action and cancel action that an editor sends with itself
// as argument. An editor derives from it with its own class, so the caller's member functions
// take that editor: `editor->setTarget(caller, &Caller::saved, &Caller::cancelled)`.
#pragma once

#include <memory>

#include "Platform/ui/TargetAction.h"

template <class Editor>
class EditorTargetActions {
public:
  using Action = ui::TargetAction<Editor&>;

  // Sent with the editor: `action` by Save, `cancelAction` by Cancel. The target is held weakly.
  const Action& action() const { return action_; }
  void setAction(Action action) { action_ = std::move(action); }
  const Action& cancelAction() const { return cancelAction_; }
  void setCancelAction(Action action) { cancelAction_ = std::move(action); }
  // Both actions as member functions of one weakly held target.
  template <class T>
  void setTarget(const std::shared_ptr<T>& target, void (T::*action)(Editor&), void (T::*cancelAction)(Editor&)) {
    action_ = Action::bind(target, action);
    cancelAction_ = Action::bind(target, cancelAction);
  }

protected:
  EditorTargetActions() = default;
  ~EditorTargetActions() = default;
  void sendAction() { action_.send(static_cast<Editor&>(*this)); }
  void sendCancelAction() { cancelAction_.send(static_cast<Editor&>(*this)); }

private:
  Action action_;
  Action cancelAction_;
};
