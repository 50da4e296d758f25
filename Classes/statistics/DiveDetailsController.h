// DiveDetailsController: the iPhone details screen of one dive, as the lists of dives use it:
// the dive it shows, the first/last flags of its previous/next control, and a redraw. Its
// previous/next control asks the screen below it on the navigation stack to step.
#pragma once

#include <memory>

#include "Platform/ui/TableView.h"

class DiveItem;

// What a screen below the details answers to the details' previous/next control.
class DiveDetailsStepping {
public:
  virtual ~DiveDetailsStepping() = default;
  virtual void showPreviousDive() = 0;
  virtual void showNextDive() = 0;
};

class DiveDetailsController : public ui::TableViewController {
public:
  explicit DiveDetailsController(ui::TableViewStyle style = ui::TableViewStyle::Plain);

  const std::shared_ptr<DiveItem>& dive() const { return dive_; }
  // The same dive again does nothing.
  void setDive(std::shared_ptr<DiveItem> dive);
  bool isFirstDive() const { return isFirstDive_; }
  void setIsFirstDive(bool first) { isFirstDive_ = first; }
  bool isLastDive() const { return isLastDive_; }
  void setIsLastDive(bool last) { isLastDive_ = last; }
  void reloadDiveDetails();
  int reloadCount() const { return reloadCount_; }

  // Segment 0 steps back, any other forward, to the screen below when it answers.
  void previousNextSegmentTapped(int segment);

  void viewDidLoad() override;
  int numberOfRowsInSection(ui::TableView&, int) override { return dive_ ? 1 : 0; }
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

private:
  std::shared_ptr<DiveItem> dive_;
  bool isFirstDive_ = false;
  bool isLastDive_ = false;
  int reloadCount_ = 0;
};
