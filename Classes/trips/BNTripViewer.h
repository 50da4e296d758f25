// BNTripViewer: one trip on iPhone as a grouped table, edited in place. Edits collect on the
// record and are written when editing ends. Opened from a dive it only shows the trip, though
// its destination, operator, buddies, comments and photo still open their read-only views.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/foundation/NotificationCenter.h"
#include "Platform/ui/AlertView.h"
#include "Platform/ui/Control.h"
#include "Platform/ui/ImagePickerController.h"
#include "Platform/ui/TableView.h"
#include "database/TripItem.h"
#include "shell/BentharApplicationProtocol.h"
#include "shell/RecordListController.h"

class BNDatesEditorController;
class BNExistingShopPicker;
class BNTripBuddiesController;
class BNTripDestinationController;
class DiveDetailsCommentsController;
class NameEditorController;
class RatingEditorController;

class BNTripViewer : public ui::TableViewController,
                     public virtual ui::TableViewNumberOfSections,
                     public virtual ui::TableViewDidSelectRow,
                     public virtual ui::TableViewHeightForRow,
                     public virtual ui::TableViewEditingStyleForRow,
                     public virtual ui::TableViewCommitEditingStyle,
                     public RecordListViewer<TripItem>,
                     public ui::ImagePickerControllerDelegate,
                     public ui::ActionSheetClickedButton,
                     public BentharApplicationEditorProtocol::WillBeRemovedFromNavigationController {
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
  bool allowsEditing() const { return allowsEditing_; }
  // Read when the view loads.
  void setAllowsEditing(bool allows) { allowsEditing_ = allows; }
  const std::shared_ptr<ui::Button>& deleteButton() { view(); return deleteButton_; }
  // The editor or picker presented last, for callers that drive it.
  const std::shared_ptr<ui::ViewController>& presentedEditor() const { return presentedEditor_; }

  // The texts of a row's contents as the table shows them.
  static std::string contentsForRow(const TripItem& trip, int row);
  // Whether a row holds a value (delete control) or not.
  static bool rowHasValue(const TripItem& trip, int row);

  void viewDidLoad() override;
  void setEditing(bool editing, bool animated) override;
  void didReceiveMemoryWarning() override;
  void willBeRemovedFromNavigationController() override;
  bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation) const override { return true; }

  // Writes the trip; a refused write keeps the edits on the record and says so.
  bool updateDatabase();
  void deleteTripItem();

  // Editor results.
  void updateTripName(NameEditorController& editor);
  void updateTripDates(BNDatesEditorController& editor);
  void updateDestination(BNTripDestinationController& editor);
  void updateShop(BNExistingShopPicker& picker);
  void updateRating(RatingEditorController& editor);
  void updateBuddies(BNTripBuddiesController& editor);
  void updateTripComments(DiveDetailsCommentsController& editor);
  template <class Editor>
  void commonCancelAction(Editor&) { dismissEditor(); }
  // The default action of a tapped value in the operator's contact card runs only while viewing.
  bool shouldPerformDefaultActionForPerson() const { return !isEditing(); }

  // The photo row while editing.
  void choosePhotoSource();
  void openImagePicker(ui::ImagePickerSourceType source);
  void didFinishPickingMediaWithInfo(ui::ImagePickerController& picker, const ui::ImagePickerMediaInfo& info) override;
  void imagePickerControllerDidCancel(ui::ImagePickerController& picker) override;
  void clickedButtonAtIndex(ui::ActionSheet& sheet, int buttonIndex) override;

  int numberOfSectionsInTableView(ui::TableView&) override { return 2; }
  int numberOfRowsInSection(ui::TableView& table, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  double heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  ui::TableViewCellEditingStyle editingStyleForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  void commitEditingStyle(ui::TableView& table, ui::TableViewCellEditingStyle style, const ui::IndexPath& path) override;

private:
  void present(std::shared_ptr<ui::ViewController> editor);
  void push(std::shared_ptr<ui::ViewController> screen);
  void dismissEditor();
  void openRow(const ui::IndexPath& path);
  void tripItemChanged(const std::shared_ptr<TripItem>& trip);
  void observeChanges();
  void restyleVisibleCells();
  void reload();
  bool hasPhoto() const;

  std::shared_ptr<TripItem> tripItem_;
  bool allowsEditing_ = true;
  std::shared_ptr<ui::Button> deleteButton_;
  std::shared_ptr<ui::ViewController> presentedEditor_;
  foundation::ScopedObserver changedObserver_;
  std::vector<std::shared_ptr<ui::AlertView>> alerts_;
  std::shared_ptr<ui::ActionSheet> photoSheet_;
  std::shared_ptr<ui::ImagePickerController> picker_;
};
