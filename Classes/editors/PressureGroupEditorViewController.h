// PressureGroupEditorViewController: the start and end pressure groups, two rows over one
// wheel of an empty row and the letters A to Z. A tap on a row puts that group on the wheel.
#pragma once

#include <optional>
#include <string>

#include "editors/EditorTargetActions.h"
#include "editors/PickerViewController.h"

class PressureGroupEditorViewController : public PickerViewController,
                                          public virtual ui::TableViewDidSelectRow,
                                          public EditorTargetActions<PressureGroupEditorViewController> {
public:
  static constexpr int kStartItem = 0;
  static constexpr int kEndItem = 1;

  explicit PressureGroupEditorViewController(std::string nibName = "PressureGroupEditor");

  const std::optional<std::string>& startPressureGroup() const { return given_[kStartItem]; }
  void setStartPressureGroup(std::optional<std::string> group) { setGroup(kStartItem, std::move(group)); }
  const std::optional<std::string>& endPressureGroup() const { return given_[kEndItem]; }
  void setEndPressureGroup(std::optional<std::string> group) { setGroup(kEndItem, std::move(group)); }
  // The row edited first: 0 the start group, 1 the end group.
  int initialItemToEdit() const { return initialItemToEdit_; }
  void setInitialItemToEdit(int item) { initialItemToEdit_ = item == kEndItem ? kEndItem : kStartItem; }
  // The row on the wheel now.
  int itemBeingEdited() const { return editing_; }

  // What was given, exactly, until the wheel is turned for that row; the empty row gives
  // nothing.
  const std::optional<std::string>& updatedStartPressureGroup() const { return updated_[kStartItem]; }
  const std::optional<std::string>& updatedEndPressureGroup() const { return updated_[kEndItem]; }

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void saveClicked() override { sendAction(); }
  void cancelClicked() override { sendCancelAction(); }

  int numberOfRowsInComponent(ui::PickerView& picker, int component) override { return 27; }
  std::string titleForRow(ui::PickerView& picker, int row, int component) override;
  void didSelectRow(ui::PickerView& picker, int row, int component) override;

  int numberOfRowsInSection(ui::TableView& tableView, int section) override { return 2; }
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
  void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

private:
  void setGroup(int item, std::optional<std::string> group);
  void edit(int item);

  std::optional<std::string> given_[2];
  std::optional<std::string> updated_[2];
  int initialItemToEdit_ = kStartItem;
  int editing_ = kStartItem;
};
