// BNUnknownPersonViewController: the card of a person that is not in the contacts, with a
// Cancel button; Cancel and the end of its editing both perform its action.
#pragma once

#include "Platform/contacts/ContactViewControllers.h"
#include "Platform/ui/TargetAction.h"

class BNUnknownPersonViewController : public contacts::UnknownPersonViewController {
public:
  using Action = ui::TargetAction<>;

  BNUnknownPersonViewController() = default;
  ~BNUnknownPersonViewController() override { action_.clear(); }

  const Action& action() const { return action_; }
  void setAction(Action action) { action_ = std::move(action); }

  void viewDidLoad() override;
  void setEditing(bool editing, bool animated) override;
  void cancelButtonPressed() { action_.send(); }

private:
  Action action_;
};
