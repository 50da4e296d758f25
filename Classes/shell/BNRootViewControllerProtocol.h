// BNRootViewControllerProtocol: what the iPad root list offers the lists and panes it opens — the
// detail side of the split view and the master popover that covers it in portrait. The
// application's root list implements it; the areas hold their root list only by this interface.
#pragma once

#include <memory>

namespace ui {
class PopoverController;
class ViewController;
}  // namespace ui

class BNRootViewControllerProtocol {
public:
  virtual ~BNRootViewControllerProtocol() = default;

  // The root list as a screen: its navigation controller is the master side's.
  virtual ui::ViewController& rootListViewController() = 0;
  // Nothing when the pane is already the detail side; else the pane becomes it.
  virtual void setDetailViewController(std::shared_ptr<ui::ViewController> pane) = 0;
  // Makes the pane the detail side; with `dismissPopover` also closes the master popover.
  virtual void displayDetailViewController(std::shared_ptr<ui::ViewController> pane, bool dismissPopover) = 0;
  virtual void dismissPopoverIfVisible() = 0;
  // The master popover while the split view has one (portrait).
  virtual std::shared_ptr<ui::PopoverController> popoverController() const = 0;
};
