// DiveDetailsDetailViewController: the iPad page of one dive, shown in the detail pane by the
// dive list. This is the pane's outline: it holds the dive and the flags the list gives it and
// shows the dive's number; its own rows come with the pane's full build.
#pragma once

#include <memory>
#include <string>

#include "shell/BNDetailViewController.h"

class DiveItem;

class DiveDetailsDetailViewController : public BNDetailViewController {
public:
  explicit DiveDetailsDetailViewController(std::string nibName = "DiveDetailsDetailView");
  ~DiveDetailsDetailViewController() override;

  const std::shared_ptr<DiveItem>& dive() const { return dive_; }
  // Moves the purge hold to the new dive (nothing allowed: no dive) and leaves editing.
  void setDive(std::shared_ptr<DiveItem> dive);
  bool startEditing() const { return startEditing_; }
  void setStartEditing(bool startEditing) { startEditing_ = startEditing; }
  bool isFirstItem() const { return isFirstItem_; }
  void setIsFirstItem(bool first) { isFirstItem_ = first; }
  bool isLastItem() const { return isLastItem_; }
  void setIsLastItem(bool last) { isLastItem_ = last; }
  // Refills the page; enters edit mode when asked to start editing.
  void reloadDiveDetails();
  // How often the page was refilled.
  int reloadCount() const { return reloadCount_; }
  // As a tap on the previous/next control's segment: 0 steps back, any other forward, unless
  // that end is reached.
  void previousNextSegmentTapped(int segment);
  // The toolbar's delete button: the list is asked, as for every pane.
  void deleteButtonTapped();
  void viewDidLoad() override;

  std::string detailItemDescription() const override;

private:
  std::shared_ptr<DiveItem> dive_;
  bool startEditing_ = false;
  bool isFirstItem_ = true;
  bool isLastItem_ = true;
  int reloadCount_ = 0;
  std::shared_ptr<ui::BarButtonItem> deleteButton_;
};
