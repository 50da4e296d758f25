// PickerViewController: the base of the wheel editors. A value cell shows the edited value as
// text above the wheels; Cancel and Save sit in the navigation bar. The base has one wheel
// without rows; a subclass gives the components, rows and titles, and its own Save and Cancel.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Platform/ui/PickerView.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/ViewController.h"

class BNTableViewCell;

class PickerViewController : public ui::ViewController,
                             public virtual ui::PickerViewDataSource,
                             public virtual ui::PickerViewTitleForRow,
                             public virtual ui::PickerViewDidSelectRow,
                             public virtual ui::TableViewDataSource,
                             public virtual ui::TableViewDelegate {
public:
  static constexpr const char* kCellIdentifier = "PickerViewCell";
  // The wheels are lower in landscape on a phone, as the platform's are.
  static constexpr double kLandscapePhonePickerHeight = 162;

  // "PickerView", or "PickerView-iPad" for the pad's layout.
  explicit PickerViewController(std::string nibName = "PickerView");
  ~PickerViewController() override;

  // The value cell's text (nothing shows the empty text) and its spoken label.
  const std::optional<std::string>& cellString() const { return cellString_; }
  void setCellString(std::optional<std::string> text);
  const std::optional<std::string>& cellAccessibilityString() const { return cellAccessibilityString_; }
  void setCellAccessibilityString(std::optional<std::string> text);

  // The views the interface file supplies.
  const std::shared_ptr<ui::TableView>& tableView() { view(); return tableView_; }
  const std::shared_ptr<ui::PickerView>& thePickerView() { view(); return thePickerView_; }

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void willRotateToInterfaceOrientation(ui::InterfaceOrientation to, double duration) override;
  // Again once the turned bounds are known, so the layout fits them exactly.
  void didRotateFromInterfaceOrientation(ui::InterfaceOrientation from) override;
  // Lays the value cell out above the wheels for `orientation`; subclasses with more views
  // place them here too.
  virtual void arrangeViews(ui::InterfaceOrientation orientation);

  // The base does nothing: every editor sends its own action or cancel action.
  virtual void saveClicked() {}
  virtual void cancelClicked() {}

  // One wheel without rows, until a subclass says otherwise.
  int numberOfComponentsInPickerView(ui::PickerView& picker) override { return 1; }
  int numberOfRowsInComponent(ui::PickerView& picker, int component) override { return 0; }
  std::string titleForRow(ui::PickerView& picker, int row, int component) override { return ""; }
  void didSelectRow(ui::PickerView& picker, int row, int component) override {}

  int numberOfRowsInSection(ui::TableView& tableView, int section) override { return 1; }
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

protected:
  // The value cell as it is on screen, or nullptr before the table made it.
  std::shared_ptr<BNTableViewCell> valueCell();

private:
  void updateValueCell();

  std::optional<std::string> cellString_;
  std::optional<std::string> cellAccessibilityString_;
  std::shared_ptr<ui::TableView> tableView_;
  std::shared_ptr<ui::PickerView> thePickerView_;
};
