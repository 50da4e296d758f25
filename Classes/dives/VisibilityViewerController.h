// VisibilityViewerController: the small read-only table the iPad dive page shows in a popover
// for a dive's visibility in full — the horizontal visibility with the code's name, and the
// vertical visibility. It edits nothing.
#pragma once

#include <memory>
#include <vector>

#include "Platform/foundation/NotificationCenter.h"
#include "Platform/ui/TableView.h"

class DiveItem;

class VisibilityViewerController : public ui::TableViewController,
                                   public virtual ui::TableViewNumberOfSections,
                                   public virtual ui::TableViewDidSelectRow {
public:
  enum Row { kHorizontal = 0, kVertical = 1 };

  explicit VisibilityViewerController(ui::TableViewStyle style = ui::TableViewStyle::Grouped);

  const std::shared_ptr<DiveItem>& dive() const { return dive_; }
  void setDive(std::shared_ptr<DiveItem> dive);
  const std::vector<int>& currentRowList() const { return currentRowList_; }

  // The row codes: the horizontal row when a code or horizontal text is set, then the vertical
  // row when a vertical text is set; both with `allRows`.
  std::vector<int> currentRows(bool allRows) const;
  // Recomputes the rows and answers 320 wide, rows × row height + 120 high; the popover size
  // is kept in step with it.
  ui::Size computedContentSize();

  void viewDidLoad() override;
  bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation orientation) const override;

  int numberOfSectionsInTableView(ui::TableView&) override { return 1; }
  int numberOfRowsInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
  void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

private:
  std::shared_ptr<DiveItem> dive_;
  std::vector<int> currentRowList_;
  foundation::ScopedObserver measurementObserver_;
  foundation::ScopedObserver diveChangeObserver_;
};
