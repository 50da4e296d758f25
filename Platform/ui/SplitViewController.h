// SplitViewController: a master list beside a detail pane (the pad's root container).
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "Platform/ui/PopoverController.h"
#include "Platform/ui/ViewController.h"

namespace ui {

class SplitViewController;

// The delegate's hooks are optional: adopt the ones wanted.
class SplitViewControllerDelegate {
public:
  virtual ~SplitViewControllerDelegate() = default;
};
// The master side is about to leave the screen (portrait): `barButtonItem` shows it in
// `popover` when tapped; the delegate puts the button where the user finds it.
class SplitViewControllerWillHide : public virtual SplitViewControllerDelegate {
public:
  virtual void willHideViewController(SplitViewController& svc, ViewController& master,
                                      const std::shared_ptr<BarButtonItem>& barButtonItem,
                                      const std::shared_ptr<PopoverController>& popover) = 0;
};
// The master side comes back beside the detail (landscape): the button is no longer valid.
class SplitViewControllerWillShow : public virtual SplitViewControllerDelegate {
public:
  virtual void willShowViewController(SplitViewController& svc, ViewController& master,
                                      const std::shared_ptr<BarButtonItem>& barButtonItem) = 0;
};

class SplitViewController : public ViewController {
public:
  // Width of the master side while it is shown beside the detail.
  static constexpr double kMasterWidth = 320;

  explicit SplitViewController(std::string nibName = {}) : ViewController(std::move(nibName)) {}

  // [master, detail].
  const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return childViewControllers(); }
  void setViewControllers(std::vector<std::shared_ptr<ViewController>> vcs);
  std::shared_ptr<ViewController> masterViewController() const;
  std::shared_ptr<ViewController> detailViewController() const;
  // The master side shows beside the detail in landscape and is hidden in portrait.
  bool isMasterShown() const;
  // The detail side's frame in a split view of `bounds`, with the master beside it or hidden.
  static Rect detailFrameIn(Rect bounds, bool masterShown);
  // While the master side is hidden: the button that shows it and the popover it shows in.
  const std::shared_ptr<BarButtonItem>& masterBarButtonItem() const { return barButtonItem_; }
  const std::shared_ptr<PopoverController>& masterPopoverController() const { return popover_; }

  SplitViewControllerDelegate* delegate() const { return delegate_; }
  void setDelegate(SplitViewControllerDelegate* d) { delegate_ = d; }

  void loadView() override;
  void layoutChildViews() override;
  std::vector<ViewController*> visibleChildViewControllers() const override;
  bool shouldAutorotateToInterfaceOrientation(InterfaceOrientation) const override { return true; }
  void viewWillAppear(bool animated) override;
  void willRotateToInterfaceOrientation(InterfaceOrientation to, double duration) override;

private:
  // Hides or shows the master side for `orientation`, telling the delegate.
  void updateMasterSide(InterfaceOrientation orientation);

  SplitViewControllerDelegate* delegate_ = nullptr;
  // Unknown until the split view first appears.
  std::optional<bool> masterHidden_;
  std::shared_ptr<BarButtonItem> barButtonItem_;
  std::shared_ptr<PopoverController> popover_;
};

}  // namespace ui
