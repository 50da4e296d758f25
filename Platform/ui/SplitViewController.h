// SplitViewController: a master list beside a detail pane (the pad's root container).
#pragma once

#include <memory>
#include <vector>

#include "Platform/ui/ViewController.h"

namespace ui {

class SplitViewController;

class SplitViewControllerDelegate {
public:
  virtual ~SplitViewControllerDelegate() = default;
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

  SplitViewControllerDelegate* delegate() const { return delegate_; }
  void setDelegate(SplitViewControllerDelegate* d) { delegate_ = d; }

  void loadView() override;
  void layoutChildViews() override;
  std::vector<ViewController*> visibleChildViewControllers() const override;
  bool shouldAutorotateToInterfaceOrientation(InterfaceOrientation) const override { return true; }

private:
  SplitViewControllerDelegate* delegate_ = nullptr;
};

}  // namespace ui
