// PersonalDetailViewController: the iPad pane of the owner's personal data and certifications,
// on one page: photo and name, the contact and medical areas, the notes, the certifications and
// every field and card picture of the selected one. Fields are edited through editors in
// popovers; changes of the notes and of the selected certification are written when edit mode
// ends (also when the pane goes off screen or away), or when another certification is chosen.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "Platform/foundation/NotificationCenter.h"
#include "Platform/ui/AlertView.h"
#include "Platform/ui/ImagePickerController.h"
#include "Platform/ui/PopoverController.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TextView.h"
#include "shell/BNDetailViewController.h"
#include "shell/BNVerticalScrollView.h"
#include "shell/GrowingLabels.h"

class BNRootViewControllerProtocol;
class BuddyBirthdateEditorController;
class BuddyNameEditorController;
class CertificationItem;
class CertificationViewer;
class DropShadowFrameView;
class DropShadowLabel;
class NameEditorController;
class PersonalItem;
class PhotoFrameImageView;

namespace ui {
class Button;
class ImageView;
class Label;
class TapGestureRecognizer;
}  // namespace ui

class PersonalDetailViewController : public BNDetailViewController,
                                     public ui::TableViewTitleForFooter,
                                     public ui::TableViewCommitEditingStyle,
                                     public ui::TableViewDidSelectRow,
                                     public ui::TableViewEditingStyleForRow,
                                     public ui::TableViewHeightForRow,
                                     public ui::ActionSheetClickedButton,
                                     public ui::ImagePickerControllerDelegate,
                                     public ui::TextViewShouldBeginEditing,
                                     public ui::TextViewShouldEndEditing,
                                     public ui::PopoverControllerDelegate,
                                     public BentharApplicationProtocol::PrepareToReloadData,
                                     public BentharApplicationProtocol::ReloadData,
                                     public BentharApplicationProtocol::SaveCurrentState,
                                     public BentharApplicationProtocol::PrepareForBackgroundByReducingMemoryUsage {
public:
  // The remembered position of the selection (kNoSelection for none).
  static constexpr const char* kInitialCertificationKey = "PersonalDetailViewControllerInitialCertificationItem";
  static constexpr int64_t kNoSelection = 2147483647;
  // Which picture the next picked image replaces.
  enum PickerTarget { kNoTarget = 0, kOwnerPhoto = 256, kFrontCard = 512, kBackCard = 1024 };
  // The card box before any pane laid one out, and the popover size for controllers that prefer
  // none that fits.
  static constexpr ui::Size kDefaultCardBox{152, 115};
  static constexpr ui::Size kFallbackPopoverSize{320, 480};

  explicit PersonalDetailViewController(std::string nibName = "PersonalDetailView");
  ~PersonalDetailViewController() override;

  // The iPad root list, not owned.
  void setRootViewController(BNRootViewControllerProtocol* root) { rootViewController_ = root; }
  BNRootViewControllerProtocol* rootViewController() const { return rootViewController_; }

  // --- Records ---
  // The owner, made on first use (a new unsaved record when the logbook has none).
  const std::shared_ptr<PersonalItem>& personalItem();
  // The certifications in display order, read on first use; the first use also picks the
  // remembered selection.
  std::vector<std::shared_ptr<CertificationItem>>& certificationsList();
  const std::shared_ptr<CertificationItem>& selectedCertificationItem() const { return selectedCertificationItem_; }
  // Writes the current selection first when it has changes and the page edits.
  void setSelectedCertificationItem(std::shared_ptr<CertificationItem> item);
  bool selectedCertificationItemChanged() const { return selectedCertificationItemChanged_; }
  int imagePickerTarget() const { return imagePickerTarget_; }
  const std::shared_ptr<ui::PopoverController>& popoverController() const { return popoverController_; }
  static ui::Size cardBox();

  // --- Page ---
  void reloadPersonalDetails();
  void reloadCurrentCertificationDetails();
  void configurePersonalPhotoImageViewForEditing(bool editing, bool animated);
  // Also ends edit mode when it is already off (writes pending changes, stops keyboard watching).
  void setEditing(bool editing, bool animated) override;
  void configureView() override {}

  // --- Outlets ---
  const std::shared_ptr<BNVerticalScrollView>& scrollView() { view(); return scrollView_; }
  const std::shared_ptr<ui::View>& contentView() { view(); return contentView_; }
  const std::shared_ptr<ui::ImageView>& personalPhotoImageView() { view(); return personalPhotoImageView_; }
  const std::shared_ptr<ui::Button>& personalPhotoImageButton() { view(); return personalPhotoImageButton_; }
  const std::shared_ptr<ui::Label>& personalPhotoEditLabel() { view(); return personalPhotoEditLabel_; }
  const std::shared_ptr<DropShadowLabel>& personalNameLabel() { view(); return personalNameLabel_; }
  const std::shared_ptr<ui::View>& contactInformationView() { view(); return contactInformationView_; }
  const std::shared_ptr<ui::View>& medicalInformationView() { view(); return medicalInformationView_; }
  const std::shared_ptr<ui::TableView>& certificationsTableView() { view(); return certificationsTableView_; }
  const std::shared_ptr<DropShadowLabel>& certName() { view(); return certLabels_[0]; }
  const std::shared_ptr<DropShadowLabel>& certAgency() { view(); return certLabels_[1]; }
  const std::shared_ptr<DropShadowLabel>& certDate() { view(); return certLabels_[2]; }
  const std::shared_ptr<DropShadowLabel>& certNumber() { view(); return certLabels_[3]; }
  const std::shared_ptr<DropShadowLabel>& certInstructor() { view(); return certLabels_[4]; }
  const std::shared_ptr<DropShadowLabel>& certInstructorNumber() { view(); return certLabels_[5]; }
  const std::shared_ptr<PhotoFrameImageView>& certFrontImage() { view(); return certFrontImage_; }
  const std::shared_ptr<PhotoFrameImageView>& certBackImage() { view(); return certBackImage_; }
  const std::shared_ptr<ui::TextView>& notesView() { view(); return notesView_; }
  const std::shared_ptr<ui::BarButtonItem>& editButton() { view(); return editButton_; }
  const std::shared_ptr<ui::BarButtonItem>& doneButton() { view(); return doneButton_; }
  const std::shared_ptr<ui::BarButtonItem>& addButton() { view(); return addButton_; }
  double topToAnchorConstant() const { return topToAnchorConstant_; }
  bool observesKeyboard() const { return observingKeyboard_; }
  // How many times reloadPersonalDetails was asked for (the master list's reload is seen by it).
  int reloadCount() const { return reloads_; }

  // --- Life cycle ---
  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void viewDidLayoutSubviews() override;
  void willAnimateRotationToInterfaceOrientation(ui::InterfaceOrientation to, double duration) override;

  void prepareToReloadData() override;
  void reloadData() override;
  void saveCurrentState() override;
  void prepareForBackgroundByReducingMemoryUsage() override;

  // --- Actions ---
  void editButtonPressed();
  void addButtonPressed();
  void getNewCertificationFromUser();
  void personalPhotoTapped(ui::Control& sender);
  void personalNameLabelTapped(ui::TapGestureRecognizer& recognizer);
  void contactInformationTapped(ui::TapGestureRecognizer& recognizer);
  void medicalInformationTapped(ui::TapGestureRecognizer& recognizer);
  void certificationNameTapped(ui::TapGestureRecognizer& recognizer);
  void certificationAgencyTapped(ui::TapGestureRecognizer& recognizer);
  void certificationDateTapped(ui::TapGestureRecognizer& recognizer);
  void certificationNumberTapped(ui::TapGestureRecognizer& recognizer);
  void certificationInstructorTapped(ui::TapGestureRecognizer& recognizer);
  void certificationInstructorNumberTapped(ui::TapGestureRecognizer& recognizer);
  void imageTapped(ui::TapGestureRecognizer& recognizer);

  // --- Editor results ---
  void updatePersonalName(BuddyNameEditorController& editor);
  void updateCertificationName(NameEditorController& editor);
  void updateCertificationAgency(NameEditorController& editor);
  void updateCertificationDate(BuddyBirthdateEditorController& editor);
  void updateCertificationNumber(NameEditorController& editor);
  void updateCertificationInstructor(NameEditorController& editor);
  void updateCertificationInstructorNumber(NameEditorController& editor);
  void addNewCertification(CertificationViewer& viewer);
  void commonCancelAction(ui::ViewController& editor);
  void commonCancelModalAction(ui::ViewController& editor);

  // Wraps `controller` in a navigation controller inside the pane's one popover.
  void presentViewControllerInPopover(std::shared_ptr<ui::ViewController> controller, ui::Rect rect,
                                      ui::PopoverArrowDirection arrows);
  void presentImagePickerWithSourceType(ui::ImagePickerSourceType source, ui::Rect rect, bool enableEditing);

  // --- Table ---
  int numberOfRowsInSection(ui::TableView&, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  // A certification's row is as tall as its wrapped name and agency need.
  double heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  std::optional<std::string> titleForFooterInSection(ui::TableView&, int section) override;
  void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  ui::TableViewCellEditingStyle editingStyleForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) override;
  void commitEditingStyle(ui::TableView& table, ui::TableViewCellEditingStyle style, const ui::IndexPath& path) override;

  void clickedButtonAtIndex(ui::ActionSheet& sheet, int buttonIndex) override;
  void didFinishPickingMediaWithInfo(ui::ImagePickerController& picker, const ui::ImagePickerMediaInfo& result) override;
  void imagePickerControllerDidCancel(ui::ImagePickerController& picker) override;
  bool textViewShouldBeginEditing(ui::TextView& textView) override;
  bool textViewShouldEndEditing(ui::TextView& textView) override;
  void keyboardWillShow(const foundation::Notification& note);
  void keyboardWillHide(const foundation::Notification& note);
  void scrollTextViewToTop(ui::TextView& textView);

private:
  // The page from the records: name, photo, notes and the certification's fields.
  void refreshPage();
  std::optional<int> selectedRow();
  void selectRowOfSelection(ui::TableViewScrollPosition position);
  void updateNameLabel();
  // The name and the certification's fields take the lines their texts need; what lies below
  // them moves down.
  void fitLabelsToTexts();
  void setCertificationLabelsEditing(bool editing);
  void fitCardView(ui::ImageView& card);
  void showCard(ui::ImageView& card, const std::shared_ptr<graphics::Image>& picture);
  void writeOwner();
  void writeSelectedCertification();
  void dismissPopover(bool animated);
  void dismissRootPopover();
  void openTextEditor(int field);
  void certificationFieldEdited(int field);
  void offerCardSources(int target, ui::View& card);
  void showPhotoSheet(int tag, const std::vector<std::string>& buttons, bool destructiveOnly, ui::Rect rect);
  void showConfirmSheet(int target);
  void deletePicture(int target);
  void stopObservingKeyboard();
  ui::Rect rectInContentView(ui::View& v);
  bool isCertificationLabel(const std::shared_ptr<ui::View>& v, int field) const;

  BNRootViewControllerProtocol* rootViewController_ = nullptr;
  std::shared_ptr<PersonalItem> personalItem_;
  std::optional<std::vector<std::shared_ptr<CertificationItem>>> certificationsList_;
  std::vector<std::shared_ptr<CertificationItem>> unreadList_;
  std::shared_ptr<CertificationItem> selectedCertificationItem_;
  bool selectedCertificationItemChanged_ = false;
  int imagePickerTarget_ = kNoTarget;
  std::shared_ptr<ui::PopoverController> popoverController_;
  // The camera picker covers the pane while it is shown; the pane stays in edit mode behind it.
  std::weak_ptr<ui::ImagePickerController> picker_;
  bool presentingCamera_ = false;

  std::shared_ptr<BNVerticalScrollView> scrollView_;
  std::shared_ptr<ui::View> contentView_;
  std::shared_ptr<ui::ImageView> personalPhotoImageView_;
  std::shared_ptr<ui::Button> personalPhotoImageButton_;
  std::shared_ptr<ui::Label> personalPhotoEditLabel_;
  std::shared_ptr<DropShadowLabel> personalNameLabel_;
  std::shared_ptr<ui::View> contactInformationView_, medicalInformationView_;
  std::shared_ptr<DropShadowFrameView> certificationsFrameView_;
  std::shared_ptr<ui::TableView> certificationsTableView_;
  std::shared_ptr<DropShadowLabel> certLabels_[6];
  GrowingLabels growingLabels_;
  // Measures the certifications' rows.
  std::shared_ptr<ui::TableViewCell> certificationSizingCell_;
  std::shared_ptr<PhotoFrameImageView> certFrontImage_, certBackImage_;
  std::shared_ptr<ui::Label> notesLabel_;
  std::shared_ptr<ui::TextView> notesView_;
  std::shared_ptr<ui::BarButtonItem> editButton_, doneButton_, addButton_;
  foundation::ScopedObserver keyboardShows_, keyboardHides_;
  bool observingKeyboard_ = false;
  int reloads_ = 0;
  double topToAnchorConstant_ = 0;
};
