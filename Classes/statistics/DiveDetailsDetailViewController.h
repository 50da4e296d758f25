// DiveDetailsDetailViewController: the iPad pane of one dive, as the lists of dives use it: the
// dive, the editing flag, the first/last flags of its previous/next control and a redraw; it
// reports stepping and deletion to its delegate as every pane does.
#pragma once

#include <memory>

#include "shell/BNDetailViewController.h"

class DiveItem;

class DiveDetailsDetailViewController : public BNDetailViewController {
public:
  explicit DiveDetailsDetailViewController(std::string nibName = "DiveDetailsDetailView");

  const std::shared_ptr<DiveItem>& dive() const { return dive_; }
  // Leaves editing.
  void setDive(std::shared_ptr<DiveItem> dive);
  bool startEditing() const { return startEditing_; }
  void setStartEditing(bool editing) { startEditing_ = editing; }
  bool isFirstItem() const { return isFirstItem_; }
  void setIsFirstItem(bool first) { isFirstItem_ = first; }
  bool isLastItem() const { return isLastItem_; }
  void setIsLastItem(bool last) { isLastItem_ = last; }
  void reloadDiveDetails();
  int reloadCount() const { return reloadCount_; }

  // Segment 0 steps back, any other forward, unless that end is reached.
  void previousNextSegmentTapped(int segment);
  // The delete button.
  void deleteButtonTapped();

  void viewDidLoad() override;
  std::string detailItemDescription() const override;

private:
  std::shared_ptr<DiveItem> dive_;
  bool startEditing_ = false;
  bool isFirstItem_ = false;
  bool isLastItem_ = false;
  int reloadCount_ = 0;
  std::shared_ptr<ui::BarButtonItem> deleteButton_;
};
