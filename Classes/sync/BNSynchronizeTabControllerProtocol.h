// BNSynchronizeTabControllerProtocol: what a synchronisation screen offers whoever shows it —
// the navigation controller it lives in and a done button that reports to a target.
#pragma once

#include <functional>
#include <memory>

#include "Platform/ui/NavigationController.h"

class BNSynchronizeTabControllerProtocol {
public:
  using DoneAction = std::function<void(ui::ViewController& sender)>;

  virtual ~BNSynchronizeTabControllerProtocol() = default;

  // Not owned.
  virtual ui::NavigationController* baseNavigationController() const = 0;
  virtual void setBaseNavigationController(ui::NavigationController* nav) = 0;
  // Held weakly: the done action is sent only while the target lives.
  virtual std::weak_ptr<void> target() const = 0;
  virtual void setTarget(std::weak_ptr<void> target) = 0;
  virtual const DoneAction& doneAction() const = 0;
  virtual void setDoneAction(DoneAction action) = 0;
};

// The state and the done button's behaviour of the protocol, for the screens that adopt it.
class BNSynchronizeTabControllerState : public BNSynchronizeTabControllerProtocol {
public:
  ui::NavigationController* baseNavigationController() const override { return baseNavigationController_; }
  void setBaseNavigationController(ui::NavigationController* nav) override { baseNavigationController_ = nav; }
  std::weak_ptr<void> target() const override { return target_; }
  void setTarget(std::weak_ptr<void> target) override {
    target_ = std::move(target);
    hasTarget_ = true;
  }
  const DoneAction& doneAction() const override { return doneAction_; }
  void setDoneAction(DoneAction action) override { doneAction_ = std::move(action); }

protected:
  // The done button: performs the done action on the target; answers whether it was sent.
  bool performDoneAction(ui::ViewController& sender) const {
    if (!doneAction_) return false;
    std::shared_ptr<void> keep = target_.lock();
    if (hasTarget_ && !keep) return false;
    doneAction_(sender);
    return true;
  }

private:
  ui::NavigationController* baseNavigationController_ = nullptr;
  std::weak_ptr<void> target_;
  bool hasTarget_ = false;
  DoneAction doneAction_;
};
