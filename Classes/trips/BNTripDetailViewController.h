// BNTripDetailViewController: the iPad pane of one trip beside the trips list. It edits the
// name and comments in place and opens an editor in a popover for the dates, destination,
// operator, rating and buddies; outside editing the destination, the operator's contact card
// and the buddies still open to be looked at.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Platform/foundation/NotificationCenter.h"
#include "Platform/ui/AlertView.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/TextView.h"
#include "database/TripItem.h"
#include "shell/DetailPaneController.h"
#include "shell/RecordListController.h"

class BNDatesEditorController;
class BNExistingShopPicker;
class BNTripBuddiesController;
class BNTripDestinationController;
class RatingEditorController;

class BNTripDetailViewController : public DetailPaneController,
                                   public RecordListPane<TripItem>,
                                   public virtual ui::TextFieldShouldEndEditing,
                                   public virtual ui::TextViewShouldEndEditing {
public:
  // The comments frame ends this far above the content view's bottom once the keyboard goes.
  static constexpr double kCommentsBottomMargin = 15;

  explicit BNTripDetailViewController(std::string nibName = "TripDetailView");
  ~BNTripDetailViewController() override;

  const std::shared_ptr<TripItem>& tripItem() const { return tripItem_; }
  // The same trip, or none while none is shown, changes nothing; another leaves editing
  // (storing the trip shown) unless the camera is up.
  void setTripItem(std::shared_ptr<TripItem> trip);
  void reloadTripDetails();

  // --- RecordListPane ---
  void setRecord(std::shared_ptr<TripItem> record) override { setTripItem(std::move(record)); }
  std::shared_ptr<TripItem> record() const override { return tripItem_; }
  void setIsFirstItem(bool first) override { DetailPaneController::setIsFirstItem(first); }
  void setIsLastItem(bool last) override { DetailPaneController::setIsLastItem(last); }
  void setStartEditing(bool start) override { DetailPaneController::setStartEditing(start); }
  void refreshRecordDetails() override { reloadTripDetails(); }

  // --- Outlets ---
  const std::shared_ptr<ui::View>& noTripView() { return noRecordView(); }
  const std::shared_ptr<DropShadowLabel>& tripName() { view(); return tripName_; }
  const std::shared_ptr<ui::TextField>& editTripName() { view(); return editTripName_; }
  const std::shared_ptr<DropShadowLabel>& startDate() { view(); return startDate_; }
  const std::shared_ptr<DropShadowLabel>& endDate() { view(); return endDate_; }
  const std::shared_ptr<DropShadowLabel>& destination() { view(); return destination_; }
  const std::shared_ptr<DropShadowLabel>& tripOperator() { view(); return operator_; }
  const std::shared_ptr<DropShadowLabel>& rating() { view(); return rating_; }
  const std::shared_ptr<DropShadowLabel>& buddies() { view(); return buddies_; }
  const std::shared_ptr<ui::Label>& commentsLabel() { view(); return commentsLabel_; }
  const std::shared_ptr<ui::TextView>& commentsView() { view(); return commentsView_; }
  const std::shared_ptr<ui::View>& commentsFrameView() { view(); return commentsFrameView_; }

  // --- Fields ---
  void tripDatesTapped(ui::TapGestureRecognizer& r);
  void destinationTapped(ui::TapGestureRecognizer& r);
  void tripOperatorTapped(ui::TapGestureRecognizer& r);
  void ratingTapped(ui::TapGestureRecognizer& r);
  void buddiesTapped(ui::TapGestureRecognizer& r);
  void postTripDatesEditor();
  void postDestinationEditor();
  void postTripOperatorEditor();
  void postRatingEditor();
  void postBuddiesEditor();

  void updateTripDates(BNDatesEditorController& editor);
  void updateDestination(BNTripDestinationController& editor);
  void updateShop(BNExistingShopPicker& picker);
  void updateRating(RatingEditorController& editor);
  void updateBuddies(BNTripBuddiesController& editor);
  template <class Editor>
  void commonCancel(Editor&) { commonCancelAction(); }
  // The default action of a tapped value in the operator's contact card runs only while viewing.
  bool shouldPerformDefaultActionForPerson() const { return !paneEditing(); }

  bool textFieldShouldEndEditing(ui::TextField& field) override;
  bool textViewShouldEndEditing(ui::TextView& textView) override;

  bool updateDatabase() override;
  void viewDidLoad() override;

protected:
  double loadFields(ui::View& contentView) override;
  bool hasRecord() const override { return tripItem_ != nullptr; }
  void fillFields() override;
  std::vector<std::shared_ptr<DropShadowLabel>> fieldLabels() const override;
  std::vector<TextInput> textInputs() override;
  std::vector<std::pair<std::shared_ptr<ui::View>, std::shared_ptr<ui::View>>> crossFadedPairs() const override;
  std::vector<std::shared_ptr<ui::Label>> growingLabels() const override;
  void keyboardWillShowAdjustments(ui::Rect keyboard) override;
  void keyboardWillHideAdjustments(ui::Rect keyboard) override;
  bool opensLibraryAtOnce() const override { return true; }
  std::string photoViewerTitle() const override;
  bool recordHasPhoto() const override;
  std::shared_ptr<graphics::Image> recordPhoto() override;
  void setRecordPhoto(std::shared_ptr<graphics::Image> photo) override;
  void localeChanged() override { reloadTripDetails(); }
  std::string noRecordText() const override;

private:
  void tripItemChanged(const std::shared_ptr<TripItem>& trip);
  void observeChanges();

  std::shared_ptr<TripItem> tripItem_;
  std::shared_ptr<DropShadowLabel> tripName_, startDate_, endDate_, destination_, operator_, rating_, buddies_;
  std::shared_ptr<ui::TextField> editTripName_;
  std::shared_ptr<ui::Label> commentsLabel_;
  std::shared_ptr<ui::TextView> commentsView_;
  std::shared_ptr<ui::View> commentsFrameView_;
  std::vector<std::shared_ptr<ui::Label>> titles_;
  foundation::ScopedObserver changedObserver_;
  std::vector<std::shared_ptr<ui::AlertView>> alerts_;
};
