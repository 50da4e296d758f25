#include "shell/BNDetailNavigationController.h"

#include "Platform/dispatch/RunLoop.h"

BNDetailNavigationController::BNDetailNavigationController(std::shared_ptr<ui::ViewController> root)
    : ui::NavigationController(std::move(root)) {}

BNDetailNavigationController::~BNDetailNavigationController() { dispatch::RunLoop::main().cancelPreviousPerformRequests(this); }

void BNDetailNavigationController::addRootViewControllerBarButtonItem(const std::shared_ptr<ui::BarButtonItem>& item, bool) {
  std::weak_ptr<ui::ViewController> weakSelf = weak_from_this();
  dispatch::RunLoop::main().performAfterDelay(this, "addButtonAfterDelay:", kAddButtonDelay, [weakSelf, item] {
    if (auto self = std::static_pointer_cast<BNDetailNavigationController>(weakSelf.lock())) self->addButtonAfterDelay(item);
  });
}

void BNDetailNavigationController::addButtonAfterDelay(const std::shared_ptr<ui::BarButtonItem>& item) {
  if (auto top = topViewController()) top->navigationItem()->setLeftBarButtonItem(item);
  updateBars();
}

void BNDetailNavigationController::invalidatingRootViewControllerBarButtonItem(const std::shared_ptr<ui::BarButtonItem>&, bool) {
  if (auto top = topViewController()) top->navigationItem()->setLeftBarButtonItem(nullptr);
  updateBars();
}
