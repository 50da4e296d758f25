// BNTripViewer: one trip on iPhone as a grouped table, edited in place. Edits collect on the
// record and are written when editing ends. Opened from a dive it only shows the trip, though
// its destination, operator, buddies, comments and photo still open their read-only views.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/ui/TableView.h"
#include "database/TripItem.h"
#include "shell/RecordListController.h"
#include "shell/RecordViewerController.h"

class BNDatesEditorController;
class BNExistingShopPicker;
class BNTripBuddiesController;
class BNTripDestinationController;
class DiveDetailsCommentsController;
class NameEditorController;
class RatingEditorController;

class BNTripViewer : public RecordViewerController<TripItem>, public RecordListViewer<TripItem> {
public:
  enum Row { kNameRow = 0, kDatesRow, kDestinationRow, kOperatorRow, kRatingRow, kBuddiesRow, kCommentsRow, kRowCount };
  static constexpr int kValuesSection = 0;
  static constexpr int kPhotoSection = 1;
  static constexpr double kPopoverWidth = 320;
  static constexpr double kPopoverHeight = 590;

  explicit BNTripViewer(ui::TableViewStyle style = ui::TableViewStyle::Grouped);
  ~BNTripViewer() override;

  const std::shared_ptr<TripItem>& tripItem() const { return tripItem_; }
  void setTripItem(std::shared_ptr<TripItem> trip) { tripItem_ = std::move(trip); }
  std::shared_ptr<TripItem> shownRecord() const override { return tripItem_; }
  TripItem* viewedRecord() const override { return tripItem_.get(); }
  bool allowsEditing() const { return allowsEditing_; }
  // Read when the view loads.
  void setAllowsEditing(bool allows) { allowsEditing_ = allows; }

  // The texts of a row's contents as the table shows them.
  static std::string contentsForRow(const TripItem& trip, int row);
  // Whether a row holds a value (delete control) or not.
  static bool rowHasValue(const TripItem& trip, int row);

  bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation) const override { return true; }

  void deleteTripItem() {
    if (tripItem_) deleteRecord();
  }

  // Editor results.
  void updateTripName(NameEditorController& editor);
  void updateTripDates(BNDatesEditorController& editor);
  void updateDestination(BNTripDestinationController& editor);
  void updateShop(BNExistingShopPicker& picker);
  void updateRating(RatingEditorController& editor);
  void updateBuddies(BNTripBuddiesController& editor);
  void updateTripComments(DiveDetailsCommentsController& editor);
  using RecordViewerController<TripItem>::commonCancelAction;
  template <class Editor>
  void commonCancelAction(Editor&) { commonCancelAction(); }
  // The default action of a tapped value in the operator's contact card runs only while viewing.
  bool shouldPerformDefaultActionForPerson() const { return !isEditing(); }

  int numberOfSectionsInTableView(ui::TableView&) override { return 2; }
  int numberOfRowsInSection(ui::TableView& table, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  double heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  ui::TableViewCellEditingStyle editingStyleForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  void commitEditingStyle(ui::TableView& table, ui::TableViewCellEditingStyle style, const ui::IndexPath& path) override;

protected:
  bool storeRecord() override;
  std::shared_ptr<ui::AlertView> showStoreFailure() override;
  void deleteRecord() override;
  void loadPhoto() override;
  bool isViewedRecord(const foundation::Notification& n) const override;
  void takeChangedRecord(const foundation::Notification& n) override;
  void restyleVisibleCells() override;
  bool photoSheetFromTabBar(ui::TabBarController& tabs) const override { return !tabs.presentedViewController(); }

private:
  void openRow(const ui::IndexPath& path);

  std::shared_ptr<TripItem> tripItem_;
};
