// BNDetailNavigationController: the iPad detail side when a list shows a stack of screens; the
// split view's bar button goes on the top screen's navigation bar.
#pragma once

#include "Platform/ui/NavigationController.h"
#include "shell/BNDetailViewControllerProtocol.h"
#include "shell/BentharApplicationProtocol.h"

class BNDetailNavigationController : public ui::NavigationController,
                                     public BNDetailViewControllerProtocol,
                                     public virtual BentharApplicationProtocol {
public:
  // The button is placed this long after it is handed over, once the top screen has settled.
  static constexpr double kAddButtonDelay = 0.1;

  explicit BNDetailNavigationController(std::shared_ptr<ui::ViewController> root = nullptr);
  ~BNDetailNavigationController() override;

  BNDetailViewControllerDelegate* detailViewControllerDelegate() const { return delegate_; }
  void setDetailViewControllerDelegate(BNDetailViewControllerDelegate* d) { delegate_ = d; }

  // After kAddButtonDelay: the top screen's left bar button (the animation flag is not used).
  void addRootViewControllerBarButtonItem(const std::shared_ptr<ui::BarButtonItem>& item, bool animated) override;
  // At once: the top screen has no left bar button.
  void invalidatingRootViewControllerBarButtonItem(const std::shared_ptr<ui::BarButtonItem>& item, bool animated) override;
  void addButtonAfterDelay(const std::shared_ptr<ui::BarButtonItem>& item);

  bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation) const override { return true; }

private:
  BNDetailViewControllerDelegate* delegate_ = nullptr;
};
