// ViewController: owns a view and its life cycle, its bar items, modal presentation and children.
#pragma once

#include <functional>
#include <stdexcept>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/ui/Bars.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/View.h"

namespace ui {

class NavigationController;
class TabBarController;
class SplitViewController;

enum class ModalPresentationStyle {
  FullScreen = 0,
  PageSheet = 1,
  FormSheet = 2,
  CurrentContext = 3,
  Custom = 4,
  OverFullScreen = 5,
  OverCurrentContext = 6,
  Popover = 7,
};

enum class ModalTransitionStyle { CoverVertical = 0, FlipHorizontal = 1, CrossDissolve = 2, PartialCurl = 3 };

// Where a controller stands in its appearance cycle.
enum class AppearanceState { Disappeared, Appearing, Appeared, Disappearing };

// Thrown where the platform raises an internal-inconsistency exception: a misuse by the caller
// that must not pass silently (a wrong table update, pushing a controller twice).
class InternalInconsistencyException : public std::logic_error {
public:
  using std::logic_error::logic_error;
};

class ViewController : public std::enable_shared_from_this<ViewController> {
public:
  // `nibName` names the interface file the controller's view stands for; controllers that
  // have several layouts pick theirs by it ("PickerView" or "PickerView-iPad").
  explicit ViewController(std::string nibName = {});
  virtual ~ViewController();
  ViewController(const ViewController&) = delete;
  ViewController& operator=(const ViewController&) = delete;

  const std::string& nibName() const { return nibName_; }

  // --- The view and its life cycle ---
  // Loads the view on first use (loadView, then viewDidLoad).
  std::shared_ptr<View> view();
  bool isViewLoaded() const { return view_ != nullptr; }
  void setView(std::shared_ptr<View> view);
  // Builds the view; the base makes a plain view of the screen's size, resizing with its superview.
  virtual void loadView();
  virtual void viewDidLoad() {}
  virtual void viewWillAppear(bool animated) {}
  virtual void viewDidAppear(bool animated) {}
  virtual void viewWillDisappear(bool animated) {}
  virtual void viewDidDisappear(bool animated) {}
  virtual void viewWillLayoutSubviews() {}
  virtual void viewDidLayoutSubviews() {}
  virtual void didReceiveMemoryWarning() {}
  AppearanceState appearanceState() const { return appearance_; }
  // Shown in a window and not covered by a full-screen presentation.
  bool isVisible() const { return appearance_ == AppearanceState::Appeared; }

  // Appearance callbacks for containers: begin sends viewWill..., end sends viewDid..., each
  // also to the children that are on screen with this controller. Repeats are ignored.
  void beginAppearanceTransition(bool appearing, bool animated);
  void endAppearanceTransition();
  // begin and end at once.
  void transitionAppearance(bool appearing, bool animated) {
    beginAppearanceTransition(appearing, animated);
    endAppearanceTransition();
  }

  // --- Title and bar items ---
  const std::string& title() const { return title_; }
  // Also the navigation item's and the tab bar item's title.
  virtual void setTitle(std::string title);
  const std::shared_ptr<NavigationItem>& navigationItem();
  const BarButtonItems& toolbarItems() const { return toolbarItems_; }
  void setToolbarItems(BarButtonItems items, bool animated = false);
  const std::shared_ptr<TabBarItem>& tabBarItem();
  void setTabBarItem(std::shared_ptr<TabBarItem> item) { tabBarItem_ = std::move(item); }
  bool hidesBottomBarWhenPushed() const { return hidesBottomBarWhenPushed_; }
  void setHidesBottomBarWhenPushed(bool h) { hidesBottomBarWhenPushed_ = h; }

  // --- Editing ---
  bool isEditing() const { return editing_; }
  virtual void setEditing(bool editing, bool animated);
  // A button that toggles editing, reading "Edit" or "Done".
  std::shared_ptr<BarButtonItem> editButtonItem();

  // --- Containers ---
  ViewController* parentViewController() const { return parent_; }
  const std::vector<std::shared_ptr<ViewController>>& childViewControllers() const { return children_; }
  void addChildViewController(std::shared_ptr<ViewController> child);
  void removeFromParentViewController();
  virtual void willMoveToParentViewController(ViewController* parent) {}
  virtual void didMoveToParentViewController(ViewController* parent) {}
  // The nearest container of that kind above this controller.
  NavigationController* navigationController() const;
  TabBarController* tabBarController() const;
  SplitViewController* splitViewController() const;
  // The children that are on screen when this controller is; appearance calls go to them.
  virtual std::vector<ViewController*> visibleChildViewControllers() const;

  // --- Modal presentation ---
  ModalPresentationStyle modalPresentationStyle() const { return modalPresentationStyle_; }
  void setModalPresentationStyle(ModalPresentationStyle s) { modalPresentationStyle_ = s; }
  ModalTransitionStyle modalTransitionStyle() const { return modalTransitionStyle_; }
  void setModalTransitionStyle(ModalTransitionStyle s) { modalTransitionStyle_ = s; }
  // Presents `vc` over this controller's window. A controller in a popover's panel presents
  // there in its current context, else over the key window, above the panel. Refused (logged,
  // told to the refusal observer, completion not called) while this controller already presents
  // one or is neither in a window nor in a panel.
  void presentViewController(std::shared_ptr<ViewController> vc, bool animated, std::function<void()> completion = {});
  // Dismisses what this controller (or its container) presents, or, when it presents nothing,
  // this controller (or the container it sits in) from its presenter.
  void dismissViewControllerAnimated(bool animated, std::function<void()> completion = {});
  void presentModalViewController(std::shared_ptr<ViewController> vc, bool animated) { presentViewController(std::move(vc), animated); }
  void dismissModalViewControllerAnimated(bool animated) { dismissViewControllerAnimated(animated); }
  // The controller presented by this one or by a container above it.
  std::shared_ptr<ViewController> presentedViewController() const;
  std::shared_ptr<ViewController> modalViewController() const { return presentedViewController(); }
  // The controller that presented this one (or the container it sits in).
  ViewController* presentingViewController() const;
  bool isBeingPresented() const { return beingPresented_; }
  bool isBeingDismissed() const { return beingDismissed_; }

  // --- Sizes and rotation ---
  // A controller may compute it from its content; the base answers the size set.
  virtual Size preferredContentSize() const { return preferredContentSize_; }
  // While set, a tap outside the popover that shows the controller does not close it.
  bool isModalInPopover() const { return modalInPopover_; }
  void setModalInPopover(bool m) { modalInPopover_ = m; }
  void setPreferredContentSize(Size s) { preferredContentSize_ = s; }
  Size contentSizeForViewInPopover() const { return preferredContentSize(); }
  void setContentSizeForViewInPopover(Size s) { preferredContentSize_ = s; }
  virtual bool shouldAutorotate() const { return true; }
  virtual InterfaceOrientationMask supportedInterfaceOrientations() const;
  virtual bool shouldAutorotateToInterfaceOrientation(InterfaceOrientation o) const { return o == InterfaceOrientation::Portrait; }
  virtual void willRotateToInterfaceOrientation(InterfaceOrientation to, double duration) {}
  virtual void willAnimateRotationToInterfaceOrientation(InterfaceOrientation to, double duration) {}
  virtual void didRotateFromInterfaceOrientation(InterfaceOrientation from) {}
  InterfaceOrientation interfaceOrientation() const { return ui::interfaceOrientation(); }
  // Sends the rotation callbacks here, to the visible children and to the presented controller.
  void sendRotation(InterfaceOrientation from, InterfaceOrientation to, double duration, int phase);

  // Sends didReceiveMemoryWarning here, to every child and to the presented controller.
  void sendMemoryWarning();

  // Where this controller's view sits in its container: the frame that its container gives it.
  // Containers override layoutChildViews() to place their children's views.
  virtual void layoutChildViews() {}

protected:
  // Containers adopt a child without the will/did-move callbacks (they send them themselves).
  void adoptChild(const std::shared_ptr<ViewController>& child, size_t index);
  void releaseChild(ViewController* child);
  void setParent(ViewController* parent) { parent_ = parent; }
  // Points at the top of this controller's view that the status bar covers (20 when the view
  // starts at the top of a full-screen window, else 0).
  double statusBarInset();

private:
  friend class Window;
  friend class NavigationController;
  friend class TabBarController;
  friend class SplitViewController;
  ViewController* presentationHost();
  void installPresentedView(ViewController* host, const std::shared_ptr<ViewController>& vc);
  void finishDismissal(ViewController* host, bool animated, std::function<void()> completion);

  std::string nibName_;
  std::shared_ptr<View> view_;
  bool loadingView_ = false;
  AppearanceState appearance_ = AppearanceState::Disappeared;
  std::string title_;
  std::shared_ptr<NavigationItem> navigationItem_;
  BarButtonItems toolbarItems_;
  std::shared_ptr<TabBarItem> tabBarItem_;
  bool hidesBottomBarWhenPushed_ = false;
  bool editing_ = false;
  std::shared_ptr<BarButtonItem> editButtonItem_;
  ViewController* parent_ = nullptr;
  std::vector<std::shared_ptr<ViewController>> children_;
  ModalPresentationStyle modalPresentationStyle_ = ModalPresentationStyle::FullScreen;
  ModalTransitionStyle modalTransitionStyle_ = ModalTransitionStyle::CoverVertical;
  std::shared_ptr<ViewController> presented_;
  ViewController* presenting_ = nullptr;
  bool beingPresented_ = false;
  bool beingDismissed_ = false;
  bool coversPresenter_ = false;
  bool presenterInPanel_ = false;  // presented over the window from a popover's content
  bool appearanceAnimated_ = false;
  Size preferredContentSize_;
  bool modalInPopover_ = false;
};

// Told of every presentation the platform refuses, with the reason it logs (tests fail on it).
void setPresentationRefusalObserver(std::function<void(const std::string&)> observer);

// The controller on top of the screen from `root`: through presented controllers, the selected
// tab and the top of navigation stacks.
ViewController* topmostViewController(ViewController* root);
// The last controller presented over `root` (or root itself when nothing is presented).
ViewController* topmostPresentedViewController(ViewController* root);

}  // namespace ui
