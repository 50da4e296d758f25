// BNDetailViewControllerProtocol: what every iPad detail pane offers the root list — a place
// for the split view's bar button. BNDetailViewControllerDelegate: the optional messages a pane
// sends the list that owns it (each a mix-in, sent only to a delegate that adopted it).
#pragma once

#include <memory>

namespace ui {
class BarButtonItem;
class ViewController;
}  // namespace ui

class BNDetailViewControllerProtocol {
public:
  virtual ~BNDetailViewControllerProtocol() = default;
  // Show the split view's bar button (while the master side is hidden).
  virtual void addRootViewControllerBarButtonItem(const std::shared_ptr<ui::BarButtonItem>& item, bool animated) = 0;
  // Remove it.
  virtual void invalidatingRootViewControllerBarButtonItem(const std::shared_ptr<ui::BarButtonItem>& item, bool animated) = 0;
};

// The record a pane shows, of whatever type the pane knows.
using BNDetailItem = std::shared_ptr<void>;

class BNDetailViewControllerDelegate {
public:
  virtual ~BNDetailViewControllerDelegate() = default;

  class StartEditingItem;
  class StepBackFromItem;
  class StepForwardFromItem;
  class DeleteItem;
  class AddItem;
  class DismissActionSheet;
};

// The pane's edit button.
class BNDetailViewControllerDelegate::StartEditingItem : public virtual BNDetailViewControllerDelegate {
public:
  virtual void startEditingItem(ui::ViewController& pane, const BNDetailItem& item) = 0;
};
// Segment 0 of the pane's back/forward control.
class BNDetailViewControllerDelegate::StepBackFromItem : public virtual BNDetailViewControllerDelegate {
public:
  virtual void stepBackFromItem(ui::ViewController& pane, const BNDetailItem& item) = 0;
};
// Segment 1 of that control.
class BNDetailViewControllerDelegate::StepForwardFromItem : public virtual BNDetailViewControllerDelegate {
public:
  virtual void stepForwardFromItem(ui::ViewController& pane, const BNDetailItem& item) = 0;
};
// The pane's delete button.
class BNDetailViewControllerDelegate::DeleteItem : public virtual BNDetailViewControllerDelegate {
public:
  virtual void deleteItem(ui::ViewController& pane, const BNDetailItem& item, ui::BarButtonItem& fromBarButton) = 0;
};
// The pane's add button.
class BNDetailViewControllerDelegate::AddItem : public virtual BNDetailViewControllerDelegate {
public:
  virtual void addItemFromBarButton(ui::ViewController& pane, ui::BarButtonItem& barButton) = 0;
};
// The pane asks the list to close its open action sheet (with the sheet's cancel button);
// answers whether a visible sheet was closed.
class BNDetailViewControllerDelegate::DismissActionSheet : public virtual BNDetailViewControllerDelegate {
public:
  virtual bool dismissActionSheetAnimated(ui::ViewController& pane, bool animated) = 0;
};
