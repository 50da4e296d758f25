// DivePickerController: the template-dive picker. This is its outline: it lists the dives in
// sections of 100 and hands back the chosen index (section × 100 + row) 0.01 s after the tap;
// Cancel performs the cancel action.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "Platform/ui/TableView.h"

class DiveItem;

class DivePickerController : public ui::TableViewController,
                             public virtual ui::TableViewNumberOfSections,
                             public virtual ui::TableViewDidSelectRow {
public:
  using DiveList = std::vector<std::shared_ptr<DiveItem>>;

  explicit DivePickerController(ui::TableViewStyle style = ui::TableViewStyle::Plain);

  void setDives(const DiveList* dives) { dives_ = dives; }
  int startingPosition() const { return startingPosition_; }
  void setStartingPosition(int position) { startingPosition_ = position; }
  // The chosen index, and the cancel button.
  void setAction(std::function<void(int)> action) { action_ = std::move(action); }
  void setCancelAction(std::function<void(DivePickerController&)> cancel) { cancelAction_ = std::move(cancel); }
  void cancelClicked();

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  int numberOfSectionsInTableView(ui::TableView& tableView) override;
  int numberOfRowsInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
  void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

private:
  int count() const { return dives_ ? static_cast<int>(dives_->size()) : 0; }
  const DiveList* dives_ = nullptr;
  int startingPosition_ = -1;
  std::function<void(int)> action_;
  std::function<void(DivePickerController&)> cancelAction_;
};
