// BNDetailViewController: the base of the iPad detail panes — a toolbar that receives the split
// view's bar button, the record shown and the list that owns the pane.
#pragma once

#include <memory>
#include <string>

#include "Platform/ui/Bars.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/ViewController.h"
#include "shell/BNDetailViewControllerProtocol.h"
#include "shell/BentharApplicationProtocol.h"

class BNDetailViewController : public ui::ViewController,
                               public BNDetailViewControllerProtocol,
                               public virtual BentharApplicationProtocol {
public:
  explicit BNDetailViewController(std::string nibName = "DetailView");

  // --- Outlets ---
  const std::shared_ptr<ui::Toolbar>& toolbar() {
    view();
    return toolbar_;
  }
  const std::shared_ptr<ui::Label>& detailDescriptionLabel() {
    view();
    return detailDescriptionLabel_;
  }

  // The bounds of the split view's detail side in the current orientation (the screen's on a phone).
  ui::Rect paneBounds() const;
  // The part of the view under the toolbar, wherever the status bar put the toolbar.
  ui::Rect areaBelowToolbar();

  const BNDetailItem& detailItem() const { return detailItem_; }
  // A different item replaces the shown one and runs configureView.
  void setDetailItem(BNDetailItem item);
  // Shows the item; the base puts its description in the label.
  virtual void configureView();
  // The text the base shows for the item ("" without one).
  virtual std::string detailItemDescription() const { return {}; }

  BNDetailViewControllerDelegate* detailViewControllerDelegate() const { return delegate_; }
  // Not owned: the list clears itself before it goes away.
  void setDetailViewControllerDelegate(BNDetailViewControllerDelegate* d) { delegate_ = d; }

  // The pane's controls tell the list that owns it, when the list adopted the message; each
  // answers whether it was sent.
  bool startEditingItem();
  bool stepBackFromItem();
  bool stepForwardFromItem();
  bool deleteItem(ui::BarButtonItem& fromBarButton);
  bool addItem(ui::BarButtonItem& fromBarButton);
  // Asks the list to close its open action sheet; YES when a visible sheet was closed.
  bool dismissListActionSheet(bool animated);

  // The button goes first in the toolbar, and only once.
  void addRootViewControllerBarButtonItem(const std::shared_ptr<ui::BarButtonItem>& item, bool animated) override;
  // Removes the first toolbar item, where the button was put.
  void invalidatingRootViewControllerBarButtonItem(const std::shared_ptr<ui::BarButtonItem>& item, bool animated) override;

  void loadView() override;
  void viewDidLoad() override;
  // The toolbar sits under the status bar when the pane reaches the top of the screen.
  void viewDidLayoutSubviews() override;
  bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation) const override { return true; }

private:
  std::shared_ptr<ui::Toolbar> toolbar_;
  std::shared_ptr<ui::Label> detailDescriptionLabel_;
  BNDetailItem detailItem_;
  BNDetailViewControllerDelegate* delegate_ = nullptr;
};
