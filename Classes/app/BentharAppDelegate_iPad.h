// BentharAppDelegate_iPad: the iPad's delegate — the split view with the root list, to which
// the hand-over and the state operations go.
#pragma once

#include <memory>

#include "Platform/ui/SplitViewController.h"
#include "app/BNRootViewController.h"
#include "app/BentharAppDelegate.h"

class BentharAppDelegate_iPad : public BentharAppDelegate {
public:
  // The registered tab order; the iPad shows no tabs.
  static std::vector<std::string> defaultTabOrder();

  const std::shared_ptr<ui::SplitViewController>& splitViewController() const { return splitViewController_; }
  void setSplitViewController(std::shared_ptr<ui::SplitViewController> s) { splitViewController_ = std::move(s); }
  // The root list of the split view's master side.
  const std::shared_ptr<BNRootViewController>& rootViewController() const { return rootViewController_; }
  void setRootViewController(std::shared_ptr<BNRootViewController> r) { rootViewController_ = std::move(r); }

  bool didFinishLaunchingWithOptions(ui::Application& app, const foundation::Dictionary& options) override;
  size_t moreTabBarItemIndex() const override;
  // The base's count, then the root list's equipment badge and status.
  void updateApplicationAndTabBarBadge() override;

  void databaseWillBeSynced() override;
  void databaseWasSynced() override;
  void bentharDelegateSaveInitialState() override;
  void bentharDelegateReduceMemoryUsage() override;

private:
  std::shared_ptr<ui::SplitViewController> splitViewController_;
  std::shared_ptr<BNRootViewController> rootViewController_;
};
