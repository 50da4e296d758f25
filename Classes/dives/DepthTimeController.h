// DepthTimeController: the section editor of a dive's maximum depth and dive time. This is its
// outline: it shows the two values, and leaving edit mode (Done) performs its save action, its
// Cancel button the cancel action; its wheels come with its own build.
#pragma once

#include <memory>

#include "Platform/ui/TableView.h"
#include "editors/EditorTargetActions.h"

class DiveItem;

class DepthTimeController : public ui::TableViewController, public EditorTargetActions<DepthTimeController> {
public:
  explicit DepthTimeController(std::string nibName = "DepthTime");

  const std::shared_ptr<DiveItem>& dive() const { return dive_; }
  void setDive(std::shared_ptr<DiveItem> dive) { dive_ = std::move(dive); }
  void clearTarget();

  void setEditing(bool editing, bool animated) override;
  void cancelClicked();

  void viewDidLoad() override;
  int numberOfRowsInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

private:
  std::shared_ptr<DiveItem> dive_;
};
