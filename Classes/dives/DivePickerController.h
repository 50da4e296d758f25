// DivePickerController: the list of all dives from which the user picks the template of a new
// dive. It lists the caller's dives in sections of 100 and hands back the chosen position
// (section × 100 + row) 0.01 s after the tap, which lets the spinner on the chosen row show
// before the caller's work begins; Cancel performs the cancel action.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/ui/TableView.h"

class DiveItem;
namespace ui {
class ActivityIndicatorView;
}

class DivePickerController : public ui::TableViewController,
                             public virtual ui::TableViewNumberOfSections,
                             public virtual ui::TableViewTitleForHeader,
                             public virtual ui::TableViewSectionIndexTitles,
                             public virtual ui::TableViewCanEditRow,
                             public virtual ui::TableViewHeightForRow,
                             public virtual ui::TableViewDidSelectRow {
public:
  using DiveList = std::vector<std::shared_ptr<DiveItem>>;
  static constexpr int kSectionSize = 100;

  explicit DivePickerController(ui::TableViewStyle style = ui::TableViewStyle::Plain);
  ~DivePickerController() override;

  // The caller's own dive list, in its order; it outlives the picker.
  void setDives(const DiveList* dives) { dives_ = dives; }
  const DiveList* dives() const { return dives_; }
  // −1 or any position outside the list means the last dive.
  int startingPosition() const { return startingPosition_; }
  void setStartingPosition(int position) { startingPosition_ = position; }
  // The chosen position, and the cancel button.
  void setAction(std::function<void(int)> action) { action_ = std::move(action); }
  void setCancelAction(std::function<void(DivePickerController&)> cancel) { cancelAction_ = std::move(cancel); }
  void cancelClicked();

  // The spinner on the chosen row; none before the first choice and after the picker went away.
  const std::shared_ptr<ui::ActivityIndicatorView>& busyIndicator() const { return busyIndicator_; }

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation orientation) const override;

  int numberOfSectionsInTableView(ui::TableView& tableView) override;
  int numberOfRowsInSection(ui::TableView& tableView, int section) override;
  std::optional<std::string> titleForHeaderInSection(ui::TableView& tableView, int section) override;
  std::vector<std::string> sectionIndexTitlesForTableView(ui::TableView& tableView) override;
  bool canEditRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return false; }
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
  double heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
  void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

private:
  int count() const { return dives_ ? static_cast<int>(dives_->size()) : 0; }
  std::optional<int64_t> diveNumberAt(int position) const;
  void dropBusyIndicator();

  const DiveList* dives_ = nullptr;
  int startingPosition_ = -1;
  std::function<void(int)> action_;
  std::function<void(DivePickerController&)> cancelAction_;
  std::shared_ptr<ui::ActivityIndicatorView> busyIndicator_;
};
