// DetailPaneController: the iPad detail pane that shows one record beside its list and edits it
// in place. It owns what every such pane does alike: the toolbar's button sets, entering and
// leaving editing, field labels that open their editor in a popover, stepping through the
// list, keeping text inputs clear of the keyboard, and taking, choosing, viewing and deleting the
// record's photo. A pane adds its fields, editors and saving through the hooks below; the list
// that hosts it answers the step, add and delete requests and hands it record after record.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Platform/foundation/NotificationCenter.h"
#include "Platform/graphics/Image.h"
#include "Platform/ui/AlertView.h"
#include "Platform/ui/Control.h"
#include "Platform/ui/ImagePickerController.h"
#include "Platform/ui/PopoverController.h"
#include "Platform/ui/TapGestureRecognizer.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/TextView.h"
#include "shell/BNDetailViewController.h"
#include "shell/BNVerticalScrollView.h"
#include "shell/BentharApplicationProtocol.h"
#include "shell/GrowingLabels.h"

class DropShadowLabel;
class PhotoFrameImageView;

class DetailPaneController : public BNDetailViewController,
                             public ui::PopoverControllerDidDismiss,
                             public ui::ImagePickerControllerDelegate,
                             public ui::ActionSheetClickedButton,
                             public virtual ui::TextFieldShouldBeginEditing,
                             public virtual ui::TextViewShouldBeginEditing,
                             public BentharApplicationProtocol::PrepareToReloadData,
                             public BentharApplicationProtocol::SaveCurrentState {
public:
  // From a field's tap to its editor; before a picker or the delete confirmation shows; before
  // a filled text view scrolls to its top; the cross-fade of the name labels and fields.
  static constexpr double kEditorDelay = 0.01;
  static constexpr double kPresentationDelay = 0.01;
  static constexpr double kScrollTextViewDelay = 0.2;
  static constexpr double kCrossFadeDuration = 0.4;
  // An editor that names no usable size gets this popover.
  static constexpr ui::Size kFallbackPopoverSize{320, 480};
  static constexpr double kMinimumPopoverWidth = 320;
  // The largest the photo view grows to, unless a pane says otherwise.
  static constexpr ui::Size kPhotoBox{280, 208};

  // The photo sheets, by what the device and the record offer, and the delete confirmation.
  enum PhotoSheet {
    kCameraLibraryPhotoSheet = 1,
    kCameraLibrarySheet = 2,
    kCameraPhotoSheet = 3,
    kCameraSheet = 4,
    kLibraryPhotoSheet = 5,
    kLibrarySheet = 6,
    kPhotoOnlySheet = 7,
    kDeleteConfirmationSheet = 8
  };
  enum class PhotoChoice { TakePhoto, TakePhotoAndEdit, ChooseExistingPhoto, DeletePhoto };
  // The choices of a sheet, in button order; the sheet that offers them (0 when nothing can be
  // offered).
  static std::vector<PhotoChoice> photoSheetChoices(int tag);
  static int photoSheetTag(bool camera, bool library, bool hasPhoto);

  // The size of the photo view for an image of `image` inside `box`: the full width or the full
  // height of the box, whichever keeps the image's proportions.
  static ui::Size fittedPhotoSize(ui::Size box, ui::Size image);

  explicit DetailPaneController(std::string nibName);
  ~DetailPaneController() override;

  // --- Outlets (the view loads on first use) ---
  const std::shared_ptr<ui::BarButtonItem>& editButton() { view(); return editButton_; }
  const std::shared_ptr<ui::BarButtonItem>& doneButton() { view(); return doneButton_; }
  const std::shared_ptr<ui::BarButtonItem>& noEditButton() { view(); return noEditButton_; }
  const std::shared_ptr<ui::BarButtonItem>& deleteButton() { view(); return deleteButton_; }
  const std::shared_ptr<ui::BarButtonItem>& noDeleteButton() { view(); return noDeleteButton_; }
  const std::shared_ptr<ui::BarButtonItem>& addButton() { view(); return addButton_; }
  const std::shared_ptr<ui::SegmentedControl>& forwardBackControl() { view(); return forwardBackControl_; }
  const std::shared_ptr<BNVerticalScrollView>& scrollView() { view(); return scrollView_; }
  const std::shared_ptr<ui::View>& contentView() { view(); return contentView_; }
  const std::shared_ptr<ui::View>& noRecordView() { view(); return noRecordView_; }
  const std::shared_ptr<PhotoFrameImageView>& photoView() { view(); return photoView_; }
  const std::shared_ptr<ui::PopoverController>& popoverController() const { return popoverController_; }
  const std::vector<std::shared_ptr<DropShadowLabel>>& currentlySelectedLabel() const { return currentlySelectedLabel_; }
  const std::shared_ptr<ui::ImagePickerController>& imagePicker() const { return picker_; }

  // --- Pane state ---
  bool isFirstItem() const { return isFirstItem_; }
  bool isLastItem() const { return isLastItem_; }
  // Segment 0 (first) or 1 (last) of the step control is enabled exactly while the flag is off.
  void setIsFirstItem(bool first);
  void setIsLastItem(bool last);
  bool startEditing() const { return startEditing_; }
  void setStartEditing(bool start) { startEditing_ = start; }
  // The pane's own editing state, apart from the controller's.
  bool paneEditing() const { return editing_; }
  // Entering shows the text fields and watches the keyboard; leaving (also when not editing)
  // hands the focused text to the record, shows the labels again and stores the record.
  void setPaneEditing(bool editing);
  bool takingPhotoInModalView() const { return takingPhotoInModalView_; }

  // --- Toolbar ---
  void editButtonPressed();
  void addButtonPressed();
  void deleteButtonPressed();
  void forwardBackControlSelected();
  // Puts `replacement` where `button` is, when the toolbar holds it.
  void swapToolbarButton(const std::shared_ptr<ui::BarButtonItem>& button, const std::shared_ptr<ui::BarButtonItem>& replacement);

  // --- Editors ---
  // Shows `controller` in a popover (as the root of a navigation controller) pointing at
  // `rect` of the content view.
  void presentViewControllerInPopoverFromRect(const std::shared_ptr<ui::ViewController>& controller, ui::Rect rect,
                                              ui::PopoverArrowDirection arrows = ui::PopoverArrow::Any);
  // The cancel action of every editor and the last step of every save: closes the popover and
  // takes the highlight off the field.
  void commonCancelAction();
  // A tap outside the popover keeps the value as it was.
  void popoverControllerDidDismissPopover(ui::PopoverController& popover) override;

  // --- Photo ---
  void photoTapped(ui::TapGestureRecognizer& recognizer);
  void clickedButtonAtIndex(ui::ActionSheet& sheet, int buttonIndex) override;
  void presentImagePickerWithSourceType(ui::ImagePickerSourceType source, bool enableEditing);
  void didFinishPickingMediaWithInfo(ui::ImagePickerController& picker, const ui::ImagePickerMediaInfo& info) override;
  void imagePickerControllerDidCancel(ui::ImagePickerController& picker) override;
  // The photo view shows the record's photo (or the placeholder) at its fitted size.
  void showPhoto();
  const std::shared_ptr<ui::ActionSheet>& photoSheet() const { return photoSheet_; }

  // --- Keyboard and text ---
  void keyboardWillShow(const foundation::Notification& notification);
  void keyboardWillHide(const foundation::Notification& notification);
  void scrollTextViewToTop(ui::TextView& textView);
  bool textFieldShouldBeginEditing(ui::TextField& field) override { (void)field; return editing_; }
  bool textViewShouldBeginEditing(ui::TextView& textView) override { (void)textView; return editing_; }

  // --- Application hooks ---
  void prepareToReloadData() override { setPaneEditing(false); }
  void saveCurrentState() override {
    if (editing_) updateDatabase();
  }

  // --- Life cycle ---
  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void viewDidLayoutSubviews() override;
  void willAnimateRotationToInterfaceOrientation(ui::InterfaceOrientation to, double duration) override;
  // The pane fills itself; the base's description label stays unused.
  void configureView() override {}

  // Stores the record (nothing to write leaves the logbook alone); answers whether it was stored.
  virtual bool updateDatabase() = 0;

protected:
  // A text input in the pane's order, with the rectangle of the content view to bring into
  // sight while it has the keyboard.
  struct TextInput {
    std::shared_ptr<ui::View> input;
    ui::Rect reveal;
  };

  // --- What each pane supplies ---
  // Builds the pane's fields in the content view (the photo view is already in it) and answers
  // the content's height.
  virtual double loadFields(ui::View& contentView) = 0;
  // Whether a record is shown.
  virtual bool hasRecord() const = 0;
  // Fills the fields from the record.
  virtual void fillFields() = 0;
  // The labels that follow the editing state.
  virtual std::vector<std::shared_ptr<DropShadowLabel>> fieldLabels() const = 0;
  // The text inputs, in order: the first with the keyboard is revealed, and resigns when
  // editing ends.
  virtual std::vector<TextInput> textInputs() = 0;
  // Name labels over the text fields that replace them while editing.
  virtual std::vector<std::pair<std::shared_ptr<ui::View>, std::shared_ptr<ui::View>>> crossFadedPairs() const = 0;
  // Controls of the pane that follow the editing state.
  virtual void editingDidChange(bool editing) { (void)editing; }
  // Adjustments while the keyboard comes and goes, before the inset changes.
  virtual void keyboardWillShowAdjustments(ui::Rect keyboard) { (void)keyboard; }
  virtual void keyboardWillHideAdjustments(ui::Rect keyboard) { (void)keyboard; }
  // Whether the pane leaves editing when it disappears while the camera is up.
  virtual bool leavesEditingForCamera() const { return true; }
  // Whether a device with a library and no camera opens the library straight away for a record
  // without a photo, rather than offering the one choice.
  virtual bool opensLibraryAtOnce() const { return false; }
  virtual ui::Size photoBox() const { return kPhotoBox; }
  virtual std::string photoViewerTitle() const = 0;
  virtual bool recordHasPhoto() const = 0;
  // The record's photo, loaded from the logbook when it is not in memory.
  virtual std::shared_ptr<graphics::Image> recordPhoto() = 0;
  // A new photo for the record; none deletes it (with its path and has-photo flag).
  virtual void setRecordPhoto(std::shared_ptr<graphics::Image> photo) = 0;
  virtual void localeChanged() {}
  // The text of the view shown while there is no record.
  virtual std::string noRecordText() const { return ""; }
  // Labels of the content view that take as many lines as their texts need, pushing what lies
  // below them down.
  virtual std::vector<std::shared_ptr<ui::Label>> growingLabels() const { return {}; }

  // --- For the panes ---
  // The common part of a reload around fillFields, ending with the start-editing step.
  void reloadDetails();
  // Before a pane takes another record: leaves editing (storing the record shown) unless the
  // camera is up.
  void leaveEditingForNewRecord();
  // The shown record changed elsewhere: the popover closes, editing ends, `replace` swaps the
  // record and the pane reloads.
  void takeRecordChangedElsewhere(const std::function<void()>& replace);
  // Closes the camera when it is up (the record it was for changed elsewhere).
  void dismissCamera();
  // A tap recognizer on `view` sending `action` to this pane while it lives.
  template <class Pane>
  void addTapRecognizer(ui::View& view, void (Pane::*action)(ui::TapGestureRecognizer&)) {
    std::weak_ptr<Pane> weak = std::static_pointer_cast<Pane>(shared_from_this());
    view.setUserInteractionEnabled(true);
    ui::TapGestureRecognizer::addToView(
        view, std::make_shared<ui::TapGestureRecognizer>(ui::TapGestureRecognizer::Action(weak, [weak, action](ui::TapGestureRecognizer& r) {
          if (auto pane = weak.lock()) ((*pane).*action)(r);
        })));
  }
  // Whether a tap opens the field of `label`: the tap is on that label, and the pane edits (or
  // the field opens in view mode too).
  bool tapOpensField(const ui::TapGestureRecognizer& recognizer, const std::shared_ptr<DropShadowLabel>& label,
                     bool opensInViewMode = false) const;
  // Highlights `labels` and runs `post`, which presents the editor, a moment later.
  void openFieldEditor(std::vector<std::shared_ptr<DropShadowLabel>> labels, std::function<void()> post);
  // The labels' frames joined, in the content view.
  ui::Rect frameOfLabels(const std::vector<std::shared_ptr<DropShadowLabel>>& labels) const;
  // Shows the text in the view; a text scrolls to its top a moment later.
  void setTextViewText(const std::shared_ptr<ui::TextView>& textView, const std::string& text);
  void dismissPopover(bool animated);
  ui::Rect photoFrame() const;
  // Runs `task` on the main queue after the presentation delay, while the pane lives.
  void afterPresentationDelay(std::function<void()> task);
  // Fits the growing labels to their texts and the scrolled height to the content; for a pane
  // that changed one of their texts. Filling, the editing state and the width refit on their own.
  void fitLabelsToTexts();

private:
  void deselectLabels();
  void showPhotoSheet(int tag);
  void observeKeyboardWillShow();
  ui::Rect keyboardFrameInView(const foundation::Notification& notification);
  void closePicker(ui::ImagePickerController& picker);

  std::shared_ptr<ui::BarButtonItem> editButton_, doneButton_, noEditButton_, deleteButton_, noDeleteButton_, addButton_;
  std::shared_ptr<ui::BarButtonItem> forwardBackItem_;
  std::shared_ptr<ui::SegmentedControl> forwardBackControl_;
  std::shared_ptr<BNVerticalScrollView> scrollView_;
  std::shared_ptr<ui::View> contentView_;
  std::shared_ptr<ui::View> noRecordView_;
  std::shared_ptr<PhotoFrameImageView> photoView_;

  bool isFirstItem_ = false;
  bool isLastItem_ = false;
  bool startEditing_ = false;
  bool editing_ = false;
  bool takingPhotoInModalView_ = false;
  std::shared_ptr<ui::PopoverController> popoverController_;
  std::vector<std::shared_ptr<DropShadowLabel>> currentlySelectedLabel_;
  std::shared_ptr<ui::ActionSheet> photoSheet_;
  std::shared_ptr<ui::ImagePickerController> picker_;
  foundation::ScopedObserver keyboardShowObserver_, keyboardHideObserver_, localeObserver_;
  GrowingLabels growingLabels_;
};
