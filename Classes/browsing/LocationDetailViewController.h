// LocationDetailViewController: what the iPad panes of a dive site, city and country share —
// the toolbar (back and forward, Edit or Done, Delete, Add, and placeholders while no record is
// shown), a page with the name, the field labels, the photo and the notes, edit mode with the
// inline name and notes, field editors in popovers, the photo sheet and picker, and the store
// of the record when edit mode ends, with the pane's own change observation suspended.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/foundation/NotificationCenter.h"
#include "Platform/ui/AlertView.h"
#include "Platform/ui/Control.h"
#include "Platform/ui/ImagePickerController.h"
#include "Platform/ui/PopoverController.h"
#include "Platform/ui/TapGestureRecognizer.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/TextView.h"
#include "database/DivesData.h"
#include "shell/BNDetailViewController.h"
#include "shell/GrowingLabels.h"
#include "shell/RecordListController.h"

class BNVerticalScrollView;
class DropShadowLabel;
class LocationItem;
class PhotoFrameImageView;

class LocationDetailViewController : public BNDetailViewController,
                                     public ui::PopoverControllerDidDismiss,
                                     public virtual ui::TextFieldShouldBeginEditing,
                                     public virtual ui::TextFieldDidEndEditing,
                                     public virtual ui::TextViewShouldBeginEditing,
                                     public virtual ui::TextViewDidEndEditing,
                                     public ui::ImagePickerControllerDelegate,
                                     public ui::ActionSheetClickedButton,
                                     public BentharApplicationProtocol::PrepareToReloadData,
                                     public BentharApplicationProtocol::SaveCurrentState {
public:
  static constexpr double kEditorDelay = 0.01;
  static constexpr double kPresentationDelay = 0.01;
  static constexpr double kCrossFadeDuration = 0.4;
  static constexpr double kNotesScrollDelay = 0.2;
  // The page ends this far below the notes frame.
  static constexpr double kNotesBottomGap = 15;
  // The photo frame's largest size until a view has loaded.
  static constexpr double kPhotoFrameWidth = 280;
  static constexpr double kPhotoFrameHeight = 208;
  // Popovers of editors asking for less than this width get the default size.
  static constexpr double kSmallestPopoverWidth = 320;

  // What tells one pane from another.
  struct Texts {
    std::string noItemText, photoTitle;
    std::string editCrossFade, endEditCrossFade;  // the names of the name field's animations
    std::string changedNotification;
    std::string storeFailedTitle;
  };

  ~LocationDetailViewController() override;

  virtual LocationItem* location() const = 0;

  bool isFirstItem() const { return isFirstItem_; }
  bool isLastItem() const { return isLastItem_; }
  void setIsFirstItem(bool first);
  void setIsLastItem(bool last);
  bool startEditing() const { return startEditing_; }
  void setStartEditing(bool start) { startEditing_ = start; }
  bool editing() const { return editing_; }
  bool takingPhotoInModalView() const { return takingPhotoInModalView_; }
  // Enters or leaves edit mode; leaving resigns the keyboard and stores the record.
  void setEditingMode(bool editing);
  // Stores the record with the own observation suspended; a failure shows an alert and keeps
  // the record marked changed.
  bool updateDatabase();
  void reloadDetails();
  void configureView() override {}

  // --- Outlets ---
  const std::shared_ptr<ui::SegmentedControl>& forwardBackControl() { view(); return forwardBackControl_; }
  const std::shared_ptr<ui::BarButtonItem>& editButton() { view(); return editButton_; }
  const std::shared_ptr<ui::BarButtonItem>& doneButton() { view(); return doneButton_; }
  const std::shared_ptr<ui::BarButtonItem>& deleteButton() { view(); return deleteButton_; }
  const std::shared_ptr<ui::BarButtonItem>& noEditButton() { view(); return noEditButton_; }
  const std::shared_ptr<ui::BarButtonItem>& noDeleteButton() { view(); return noDeleteButton_; }
  const std::shared_ptr<BNVerticalScrollView>& scrollView() { view(); return scrollView_; }
  const std::shared_ptr<ui::View>& noItemView() { view(); return noItemView_; }
  const std::shared_ptr<ui::View>& contentView() { view(); return contentView_; }
  const std::shared_ptr<ui::Label>& nameLabel() { view(); return nameLabel_; }
  const std::shared_ptr<ui::TextField>& editNameField() { view(); return editNameField_; }
  const std::shared_ptr<ui::TextView>& commentsView() { view(); return commentsView_; }
  const std::shared_ptr<ui::View>& commentsFrameView() { view(); return commentsFrameView_; }
  const std::shared_ptr<PhotoFrameImageView>& photoView() { view(); return photoView_; }
  const std::shared_ptr<ui::PopoverController>& popoverController() const { return popoverController_; }
  DropShadowLabel* currentlySelectedLabel() const { return currentlySelectedLabel_; }
  // The photo frame's size after the last fit.
  ui::Size photoFrameSize() const { return photoFrameSize_; }

  // --- Toolbar ---
  void forwardBackControlSelected();
  void editButtonPressed();
  void deleteButtonPressed();
  void addButtonPressed();

  // --- Field editors ---
  // Shows the controller in a popover from `rect` of the content view.
  void presentViewControllerInPopover(const std::shared_ptr<ui::ViewController>& controller, ui::Rect rect,
                                      ui::PopoverArrowDirection arrows = ui::PopoverArrow::Any);
  void commonCancelAction();
  void popoverControllerDidDismissPopover(ui::PopoverController& popover) override;
  // A tap on a field label: in edit mode selects it and opens its editor 0.01 s later.
  void fieldTapped(DropShadowLabel& label);

  // --- Photo ---
  void photoTapped();
  void clickedButtonAtIndex(ui::ActionSheet& sheet, int buttonIndex) override;
  void presentImagePickerWithSourceType(ui::ImagePickerSourceType source, bool enableEditing);
  void didFinishPickingMediaWithInfo(ui::ImagePickerController& picker, const ui::ImagePickerMediaInfo& info) override;
  void imagePickerControllerDidCancel(ui::ImagePickerController& picker) override;
  void deletePhoto();
  // The photo frame that fits `imageSize` within the class's largest frame.
  static ui::Size fittedPhotoFrame(ui::Size imageSize, ui::Size largest);

  // --- Text inputs ---
  bool textFieldShouldBeginEditing(ui::TextField& field) override { return editing_; }
  void textFieldDidEndEditing(ui::TextField& field) override;
  bool textViewShouldBeginEditing(ui::TextView& view) override { return editing_; }
  void textViewDidEndEditing(ui::TextView& view) override;

  // --- Application hooks ---
  void prepareToReloadData() override { setEditingMode(false); }
  void saveCurrentState() override {
    if (editing_) updateDatabase();
  }

  void loadView() override;
  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void willAnimateRotationToInterfaceOrientation(ui::InterfaceOrientation to, double duration) override;

protected:
  explicit LocationDetailViewController(Texts texts, std::string nibName);

  // --- What each pane supplies ---
  virtual void loadDetails() = 0;
  virtual void loadImage() = 0;
  virtual bool storeRecord() = 0;
  // The labels of the record's fields with their titles; made once, at view load.
  struct Field {
    std::string title;
    std::shared_ptr<DropShadowLabel> label;
    std::function<void()> openEditor;  // the field's post method
  };
  virtual std::vector<Field> makeFields() = 0;
  // The field texts from the record.
  virtual void reloadFields() = 0;
  // Below the fields: the map of a dive site.
  virtual void addViewsBelowFields(ui::View& content, double& y) {}
  // While the keyboard comes and goes, before the page's inset changes (the keyboard's frame in
  // the pane's view).
  virtual void keyboardWillShowAdjustments(ui::Rect keyboard) { (void)keyboard; }
  virtual void keyboardWillHideAdjustments(ui::Rect keyboard) { (void)keyboard; }
  // The notes frame cut to what the keyboard and the toolbar leave of the view, and grown back
  // to end kNotesBottomGap above the page's bottom.
  void fitNotesFrameAboveKeyboard(ui::Rect keyboard);
  void restoreNotesFrame();
  virtual bool isShownRecord(const foundation::Notification& n) const = 0;
  // Sets the record to none, then to the notification's.
  virtual void takeRecord(const foundation::Notification& n) = 0;
  // Whether a record equals the shown one (both none, or same kind and row id).
  void setRecordChecked(bool same, const std::function<void()>& keep);

  const std::vector<Field>& fields() const { return fields_; }
  const Field* fieldOf(const DropShadowLabel& label) const;
  // The frame of a view in the content view's coordinates.
  ui::Rect rectInContent(const ui::View& v);
  // The name and the field labels take as many lines as their texts need at the pane's width
  // (what lies below them moves down), and the page scrolls over all of it.
  void fitFieldsToTexts();
  // After a field result: the labels fit their texts, the popover goes and the label is deselected.
  void afterResult() {
    fitFieldsToTexts();
    commonCancelAction();
  }
  template <class E>
  ui::TargetAction<E&> cancelAction() {
    std::weak_ptr<ui::ViewController> weak = weak_from_this();
    return ui::TargetAction<E&>(weak, [weak, this](E&) {
      if (weak.lock()) commonCancelAction();
    });
  }
  template <class E, class V>
  ui::TargetAction<E&> editorAction(V* self, void (V::*f)(E&)) {
    std::weak_ptr<ui::ViewController> weak = weak_from_this();
    return ui::TargetAction<E&>(weak, [weak, self, f](E& e) {
      if (weak.lock()) (self->*f)(e);
    });
  }
  void keepAlert(std::shared_ptr<ui::AlertView> alert) { alerts_.push_back(std::move(alert)); }

private:
  void replaceItem(const std::shared_ptr<ui::BarButtonItem>& from, const std::shared_ptr<ui::BarButtonItem>& to);
  bool toolbarHolds(const std::shared_ptr<ui::BarButtonItem>& item);
  void observeChanges();
  void recordChanged(const foundation::Notification& n);
  void keyboardWillShow(const foundation::Notification& n);
  void keyboardWillHide(const foundation::Notification& n);
  void showPhoto();
  void fitPhotoFrame();
  void updateStepSegments();
  void showPhotoSheet();

  Texts texts_;
  bool isFirstItem_ = true;
  bool isLastItem_ = true;
  bool startEditing_ = false;
  bool editing_ = false;
  bool takingPhotoInModalView_ = false;
  std::shared_ptr<ui::SegmentedControl> forwardBackControl_;
  std::shared_ptr<ui::BarButtonItem> forwardBackItem_, editButton_, doneButton_, noEditButton_, noDeleteButton_, deleteButton_, addButton_;
  std::shared_ptr<BNVerticalScrollView> scrollView_;
  std::shared_ptr<ui::View> noItemView_;
  std::shared_ptr<ui::View> contentView_;
  std::shared_ptr<ui::Label> nameLabel_;
  std::shared_ptr<ui::TextField> editNameField_;
  std::shared_ptr<ui::Label> commentsLabel_;
  std::shared_ptr<ui::TextView> commentsView_;
  std::shared_ptr<ui::View> commentsFrameView_;
  std::shared_ptr<PhotoFrameImageView> photoView_;
  std::shared_ptr<ui::PopoverController> popoverController_;
  DropShadowLabel* currentlySelectedLabel_ = nullptr;
  std::vector<Field> fields_;
  ui::Size photoFrameSize_{kPhotoFrameWidth, kPhotoFrameHeight};
  GrowingLabels growingLabels_;
  double keyboardInset_ = 0;
  std::shared_ptr<ui::ImagePickerController> picker_;
  std::shared_ptr<ui::ActionSheet> photoSheet_;
  std::vector<std::shared_ptr<ui::AlertView>> alerts_;
  foundation::ScopedObserver changedObserver_;
  foundation::ScopedObserver localeObserver_;
  foundation::ScopedObserver keyboardShowObserver_;
  foundation::ScopedObserver keyboardHideObserver_;

protected:
  std::vector<foundation::ScopedObserver> settingsObservers_;
};

// The record-typed half of a location pane: the record it holds (a record equal to the shown one
// changes nothing), what the host list sets through RecordListPane, the logbook's calls for the
// kind, and the hooks that only ask which kind of record a notification carries.
template <class Item>
class LocationRecordPane : public LocationDetailViewController, public RecordListPane<Item> {
public:
  LocationItem* location() const override { return item_.get(); }
  void setItem(std::shared_ptr<Item> item) {
    const bool same = (!item && !item_) || (item && item_ && item->isEqual(*item_));
    setRecordChecked(same, [&] {
      item_ = std::move(item);
      setDetailItem(item_);
    });
  }

  // RecordListPane
  void setRecord(std::shared_ptr<Item> record) override { setItem(std::move(record)); }
  std::shared_ptr<Item> record() const override { return item_; }
  void setIsFirstItem(bool first) override { LocationDetailViewController::setIsFirstItem(first); }
  void setIsLastItem(bool last) override { LocationDetailViewController::setIsLastItem(last); }
  void setStartEditing(bool start) override { LocationDetailViewController::setStartEditing(start); }
  void refreshRecordDetails() override { reloadDetails(); }

protected:
  struct Store {
    bool (DivesData::*loadDetails)(Item&);
    bool (DivesData::*loadImage)(Item&);
    bool (DivesData::*update)(const std::shared_ptr<Item>&, bool);
  };

  LocationRecordPane(Texts texts, std::string nibName, Store store)
      : LocationDetailViewController(std::move(texts), std::move(nibName)), store_(store) {}

  void loadDetails() override { (DivesData::sharedLogbook().*store_.loadDetails)(*item_); }
  void loadImage() override { (DivesData::sharedLogbook().*store_.loadImage)(*item_); }
  bool storeRecord() override { return (DivesData::sharedLogbook().*store_.update)(item_, true); }
  bool isShownRecord(const foundation::Notification& n) const override {
    auto item = n.objectAs<Item>();
    return item && item_ && item->primaryKey() == item_->primaryKey();
  }
  void takeRecord(const foundation::Notification& n) override {
    setItem(nullptr);
    setItem(n.objectAs<Item>());
  }

  std::shared_ptr<Item> item_;

private:
  Store store_;
};
