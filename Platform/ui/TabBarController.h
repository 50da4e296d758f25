// TabBarController: tabs of controllers; past five, four tabs and a More list of the rest,
// which a person can rearrange.
#pragma once

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "Platform/ui/NavigationController.h"
#include "Platform/ui/ViewController.h"

namespace ui {

class TabBarController;

// The platform's "not found" index.
inline constexpr size_t NotFound = std::numeric_limits<size_t>::max();

using ViewControllers = std::vector<std::shared_ptr<ViewController>>;

// Every hook is optional: adopt the ones wanted.
class TabBarControllerDelegate {
public:
  virtual ~TabBarControllerDelegate() = default;
};
class TabBarControllerShouldSelect : public virtual TabBarControllerDelegate {
public:
  virtual bool shouldSelectViewController(TabBarController& tabBarController, ViewController& vc) = 0;
};
class TabBarControllerDidSelect : public virtual TabBarControllerDelegate {
public:
  virtual void didSelectViewController(TabBarController& tabBarController, ViewController& vc) = 0;
};
class TabBarControllerWillBeginCustomizing : public virtual TabBarControllerDelegate {
public:
  virtual void willBeginCustomizingViewControllers(TabBarController& tabBarController, const ViewControllers& vcs) = 0;
};
class TabBarControllerWillEndCustomizing : public virtual TabBarControllerDelegate {
public:
  virtual void willEndCustomizingViewControllers(TabBarController& tabBarController, const ViewControllers& vcs, bool changed) = 0;
};
class TabBarControllerDidEndCustomizing : public virtual TabBarControllerDelegate {
public:
  virtual void didEndCustomizingViewControllers(TabBarController& tabBarController, const ViewControllers& vcs, bool changed) = 0;
};

class TabBarController : public ViewController {
public:
  // With more controllers than this, the bar shows kMoreIndex of them and the More tab.
  static constexpr size_t kMaxBarItems = 5;
  static constexpr size_t kMoreIndex = 4;

  explicit TabBarController(std::string nibName = {});
  ~TabBarController() override;

  const ViewControllers& viewControllers() const { return viewControllers_; }
  void setViewControllers(ViewControllers vcs, bool animated = false);
  // Those a person may move while customising (all of them after setViewControllers).
  const ViewControllers& customizableViewControllers() const { return customizable_; }
  void setCustomizableViewControllers(ViewControllers vcs);

  // The shown tab's controller, or the More navigation controller while the bare More list shows.
  std::shared_ptr<ViewController> selectedViewController() const;
  void setSelectedViewController(const std::shared_ptr<ViewController>& vc);
  // Index into viewControllers, or NotFound while the bare More list shows.
  size_t selectedIndex() const { return selectedIndex_; }
  void setSelectedIndex(size_t index);
  // The controller whose view fills the tab area (the More navigation controller for any tab
  // under More).
  std::shared_ptr<ViewController> displayedViewController() const;

  // The navigation controller of the More list; a tab chosen from the list is shown inside it
  // (a navigation controller's stack moves into it while it is shown there).
  const std::shared_ptr<NavigationController>& moreNavigationController() const { return moreNavigationController_; }
  bool showsMoreTab() const { return viewControllers_.size() > kMaxBarItems; }

  TabBarControllerDelegate* delegate() const { return delegate_; }
  // Not owned: the delegate clears itself before it goes away.
  void setDelegate(TabBarControllerDelegate* d) { delegate_ = d; }
  const std::shared_ptr<TabBar>& tabBar() const { return tabBar_; }

  // What the bar shows, left to right (the More tab last when there is one).
  std::vector<std::shared_ptr<ViewController>> barViewControllers() const;
  // The title a person reads on a tab (its item's title, else the controller's or its root's).
  std::string titleForViewController(ViewController& vc);
  size_t selectedBarIndex() const;

  // --- As a person uses the bar ---
  // Taps the tab at a bar position: asks the delegate, selects (a second tap on a shown
  // navigation tab pops it to its root) and tells the delegate. Answers whether it selected.
  bool tapBarItem(size_t position);
  // Chooses a row of the More list, as tapBarItem does for a tab.
  bool chooseFromMoreList(size_t row);

  // --- Customising (the More list's Edit button) ---
  void beginCustomizingTabBar();
  bool isCustomizing() const { return customizing_; }
  // The arrangement being edited.
  const ViewControllers& customizingViewControllers() const { return customizingOrder_; }
  // Drags the controller at `from` onto position `to`; the two change places. Only controllers
  // in customizableViewControllers move. Answers whether they moved.
  bool moveViewController(size_t from, size_t to);
  // The Done button: the new arrangement takes effect and the delegate hears whether it changed.
  void endCustomizing();

  void loadView() override;
  void layoutChildViews() override;
  std::vector<ViewController*> visibleChildViewControllers() const override;
  bool shouldAutorotateToInterfaceOrientation(InterfaceOrientation o) const override;

private:
  friend class MoreNavigationController;
  void display(const std::shared_ptr<ViewController>& vc);
  // Shows the controller under More: a navigation controller lends it its stack.
  void showUnderMore(const std::shared_ptr<ViewController>& vc);
  // Gives a borrowed stack back to its navigation controller.
  void returnBorrowedStack();
  void moreStackDidChange();
  void adoptTabs();
  void updateTabBar();
  bool userSelect(const std::shared_ptr<ViewController>& vc, bool fromMoreList);

  ViewControllers viewControllers_;
  ViewControllers customizable_;
  size_t selectedIndex_ = NotFound;
  std::shared_ptr<ViewController> displayed_;
  std::shared_ptr<NavigationController> moreNavigationController_;
  std::shared_ptr<ViewController> moreListController_;
  // The navigation controller whose stack the More navigation controller shows, and its root.
  std::shared_ptr<NavigationController> lender_;
  std::shared_ptr<ViewController> lenderRoot_;
  bool returning_ = false;
  TabBarControllerDelegate* delegate_ = nullptr;
  std::shared_ptr<TabBar> tabBar_;
  bool customizing_ = false;
  ViewControllers customizingOrder_;
};

}  // namespace ui
