// NavigationController: a stack of controllers under a navigation bar, with an optional toolbar.
#pragma once

#include <memory>
#include <vector>

#include "Platform/ui/ViewController.h"

namespace ui {

class NavigationController;

// The delegate's hooks are optional: adopt the ones wanted.
class NavigationControllerDelegate {
public:
  virtual ~NavigationControllerDelegate() = default;
};
class NavigationControllerWillShow : public virtual NavigationControllerDelegate {
public:
  virtual void willShowViewController(NavigationController& nav, ViewController& vc, bool animated) = 0;
};
class NavigationControllerDidShow : public virtual NavigationControllerDelegate {
public:
  virtual void didShowViewController(NavigationController& nav, ViewController& vc, bool animated) = 0;
};

class NavigationController : public ViewController {
public:
  explicit NavigationController(std::shared_ptr<ViewController> root = nullptr, std::string nibName = {});
  ~NavigationController() override;

  void pushViewController(std::shared_ptr<ViewController> vc, bool animated);
  // Answers the popped controller, or nullptr when only the root is left.
  std::shared_ptr<ViewController> popViewControllerAnimated(bool animated);
  std::vector<std::shared_ptr<ViewController>> popToRootViewControllerAnimated(bool animated);
  std::vector<std::shared_ptr<ViewController>> popToViewController(const ViewController* vc, bool animated);
  const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return childViewControllers(); }
  void setViewControllers(std::vector<std::shared_ptr<ViewController>> vcs, bool animated = false);
  std::shared_ptr<ViewController> topViewController() const;
  // The top controller, or what it presents.
  std::shared_ptr<ViewController> visibleViewController() const;

  NavigationControllerDelegate* delegate() const { return delegate_; }
  // Not owned: the delegate clears itself before it goes away.
  void setDelegate(NavigationControllerDelegate* d) { delegate_ = d; }

  const std::shared_ptr<NavigationBar>& navigationBar() const { return navigationBar_; }
  bool isNavigationBarHidden() const { return navigationBarHidden_; }
  void setNavigationBarHidden(bool hidden, bool animated = false);
  const std::shared_ptr<Toolbar>& toolbar() const { return toolbar_; }
  bool isToolbarHidden() const { return toolbarHidden_; }
  void setToolbarHidden(bool hidden, bool animated = false);

  // Brings the bars up to date with the top controller's items (called when they change).
  void updateBars();
  // The title of the back button on the top controller's bar ("" when there is none).
  std::string backButtonTitle() const;
  // As a person taps the back button: pops the top controller unless its item hides the button.
  bool tapBackButton();

  void loadView() override;
  void layoutChildViews() override;
  std::vector<ViewController*> visibleChildViewControllers() const override;
  bool shouldAutorotateToInterfaceOrientation(InterfaceOrientation o) const override;

protected:
  // After every change of the stack (pushes, pops and replacements).
  virtual void viewControllersDidChange() {}

private:
  // Replaces the stack and moves the views, sending the appearance and delegate calls.
  void transition(std::vector<std::shared_ptr<ViewController>> stack, bool animated, const char* kind);

  NavigationControllerDelegate* delegate_ = nullptr;
  std::shared_ptr<NavigationBar> navigationBar_;
  std::shared_ptr<Toolbar> toolbar_;
  bool navigationBarHidden_ = false;
  bool toolbarHidden_ = true;
};

}  // namespace ui
