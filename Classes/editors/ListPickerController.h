// ListPickerController: the base of the list pickers. A table over a toolbar, Save and Cancel
// in the navigation bar, and an Edit/Done toolbar that puts the table into editing mode. The
// result goes back to the caller through the action (Save) or the cancel action (Cancel).
#pragma once

#include <memory>
#include <string>

#include "Platform/ui/Bars.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TargetAction.h"
#include "Platform/ui/ViewController.h"

class ListPickerController : public ui::ViewController,
                             public virtual ui::TableViewDataSource,
                             public virtual ui::TableViewDelegate {
public:
  using Action = ui::TargetAction<ListPickerController&>;

  static constexpr double kToolbarHeight = 44;

  explicit ListPickerController(std::string nibName = "ListPicker");
  ~ListPickerController() override;

  // Sent with the picker: `action` by Save, `cancelAction` by Cancel. The target is held weakly.
  const Action& action() const { return action_; }
  void setAction(Action action) { action_ = std::move(action); }
  const Action& cancelAction() const { return cancelAction_; }
  void setCancelAction(Action action) { cancelAction_ = std::move(action); }
  // Both actions as member functions of one weakly held target.
  template <class T>
  void setTarget(const std::shared_ptr<T>& target, void (T::*action)(ListPickerController&),
                 void (T::*cancelAction)(ListPickerController&)) {
    action_ = Action::bind(target, action);
    cancelAction_ = Action::bind(target, cancelAction);
  }

  // The views the interface file supplies.
  const std::shared_ptr<ui::TableView>& theTableView() { view(); return theTableView_; }
  const std::shared_ptr<ui::Toolbar>& toolBar() { view(); return toolBar_; }

  // The toolbar outside editing (Edit, space, Add) and in editing (Done); built on first use.
  virtual const ui::BarButtonItems& toolBarNotEditingItems();
  virtual const ui::BarButtonItems& toolBarEditingItems();
  // Whether the navigation bar carries Cancel and Save.
  virtual bool useSaveCancelButtons() const { return true; }

  void loadView() override;
  void viewDidLoad() override;
  // Swaps the toolbar, locks the navigation buttons while editing, passes the state to the table.
  void setEditing(bool editing, bool animated) override;

  void editAction();
  void doneAction();
  virtual void addAction() {}
  void saveClicked();
  void cancelClicked();

  int numberOfRowsInSection(ui::TableView& tableView, int section) override { return 0; }
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

protected:
  ui::BarButtonItems toolBarNotEditingItems_;
  ui::BarButtonItems toolBarEditingItems_;

private:
  Action action_;
  Action cancelAction_;
  std::shared_ptr<ui::TableView> theTableView_;
  std::shared_ptr<ui::Toolbar> toolBar_;
};
