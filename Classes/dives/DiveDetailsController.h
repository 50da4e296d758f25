// DiveDetailsController: the iPhone screen of one dive. The list keeps one instance, gives it
// the dive, the first/last flags and whether to start editing, and pushes it; stepping asks
// the list beneath for the previous or next dive.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Platform/ui/Control.h"
#include "Platform/ui/TableView.h"

class DiveItem;
class DivesData;

class DiveDetailsController : public ui::TableViewController,
                              public virtual ui::TableViewNumberOfSections,
                              public virtual ui::TableViewHeightForRow,
                              public virtual ui::TableViewDidSelectRow {
public:
  explicit DiveDetailsController(ui::TableViewStyle style = ui::TableViewStyle::Plain);
  ~DiveDetailsController() override;

  const std::shared_ptr<DiveItem>& dive() const { return dive_; }
  // Moves the purge hold from the old dive to the new one; does not reload.
  void setDive(std::shared_ptr<DiveItem> dive);
  bool isFirstDive() const { return isFirstDive_; }
  void setIsFirstDive(bool first);
  bool isLastDive() const { return isLastDive_; }
  void setIsLastDive(bool last);
  bool startEditing() const { return startEditing_; }
  void setStartEditing(bool startEditing) { startEditing_ = startEditing; }
  // The previous/next control, when the screen was loaded over a list.
  const std::shared_ptr<ui::SegmentedControl>& forwardBackControl() const { return forwardBackControl_; }

  void reloadDiveDetails();
  // The title "Title Format" with the number.
  void titleWithDiveNumber(std::optional<int64_t> number);
  void toggleSelector();

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation) const override { return true; }

  int numberOfSectionsInTableView(ui::TableView& tableView) override;
  int numberOfRowsInSection(ui::TableView& tableView, int section) override;
  double heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
  void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

private:
  void updateSegments();

  std::shared_ptr<DiveItem> dive_;
  bool isFirstDive_ = true;
  bool isLastDive_ = true;
  bool startEditing_ = false;
  DivesData* logbook_ = nullptr;
  std::shared_ptr<ui::SegmentedControl> forwardBackControl_;
};
