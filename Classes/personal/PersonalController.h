// PersonalController: the owner's personal data and certifications, the phone's personal tab.
// A header with the owner's photo and name, rows to the contact data, medical data and notes,
// and the certifications in their display order. Every change is written when it is made.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "Platform/foundation/NotificationCenter.h"
#include "Platform/ui/AlertView.h"
#include "Platform/ui/ImagePickerController.h"
#include "Platform/ui/TableView.h"
#include "shell/BentharApplicationProtocol.h"
#include "shell/SettingsNotifications.h"

class PersonalItem;
class CertificationItem;
class CertificationViewer;
class BuddyNameEditorController;
class DiveDetailsCommentsController;

namespace ui {
class Button;
class ImageView;
class Label;
}  // namespace ui


class PersonalController : public ui::TableViewController,
                           public ui::TableViewNumberOfSections,
                           public ui::TableViewTitleForHeader,
                           public ui::TableViewDidSelectRow,
                           public ui::TableViewEditingStyleForRow,
                           public ui::TableViewHeightForRow,
                           public ui::TableViewCommitEditingStyle,
                           public ui::TableViewIndentationLevel,
                           public ui::ActionSheetClickedButton,
                           public BentharApplicationProtocol::ReloadData,
                           public BentharApplicationProtocol::MovingToTheMoreNavigationController,
                           public BentharApplicationProtocol::PrepareForBackgroundByReducingMemoryUsage,
                           public ui::ImagePickerControllerDelegate {
public:
  explicit PersonalController(std::string nibName = "Personal");
  ~PersonalController() override;

  // Loaded on first use; none makes the next use load again.
  const std::shared_ptr<PersonalItem>& personalItem();
  void setPersonalItem(std::shared_ptr<PersonalItem> item) { personalItem_ = std::move(item); }
  std::vector<std::shared_ptr<CertificationItem>>& certificationsList();
  void setCertificationsList(std::optional<std::vector<std::shared_ptr<CertificationItem>>> list) {
    certificationsList_ = std::move(list);
  }

  // The header's parts.
  const std::shared_ptr<ui::View>& tableHeaderView() { view(); return tableHeaderView_; }
  const std::shared_ptr<ui::Label>& headerViewLabel() { view(); return headerViewLabel_; }
  const std::shared_ptr<ui::Button>& nameButton() { view(); return nameButton_; }
  const std::shared_ptr<ui::ImageView>& disclosureImage() { view(); return disclosureImage_; }
  const std::shared_ptr<ui::ImageView>& highlightedDisclosureImage() { view(); return highlightedDisclosureImage_; }
  const std::shared_ptr<ui::ImageView>& headerPhotoImageView() { view(); return headerPhotoImageView_; }
  const std::shared_ptr<ui::Button>& headerPhotoButton() { view(); return headerPhotoButton_; }
  const std::shared_ptr<ui::Label>& headerPhotoButtonEditLabel() { view(); return headerPhotoButtonEditLabel_; }
  bool observesCertificationRemovals() const { return observingRemovals_; }

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void viewWillLayoutSubviews() override;
  void didReceiveMemoryWarning() override;
  void setEditing(bool editing, bool animated) override;
  bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation) const override;

  void reloadData() override;
  void movingToTheMoreNavigationController() override;
  void prepareForBackgroundByReducingMemoryUsage() override;

  // Header actions.
  void editName();
  void buttonSelected();
  void buttonDeselected();
  void editPhoto();
  void configurePersonalPhotoImageViewForEditing(bool editing, bool animated);

  // Editor and viewer callbacks.
  void updateName(BuddyNameEditorController& editor);
  void updatePersonalComments(DiveDetailsCommentsController& editor);
  void endModalEdit(ui::ViewController& editor);
  void addNewCertification(CertificationViewer& viewer);
  void endCertificationEdit(CertificationViewer& viewer);
  void endCertificationViewing(CertificationViewer& viewer);
  void certificationItemRemoved(const foundation::Notification& note);

  int numberOfSectionsInTableView(ui::TableView&) override { return 2; }
  int numberOfRowsInSection(ui::TableView&, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  std::optional<std::string> titleForHeaderInSection(ui::TableView&, int section) override;
  double heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  ui::TableViewCellEditingStyle editingStyleForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) override;
  void commitEditingStyle(ui::TableView& table, ui::TableViewCellEditingStyle style, const ui::IndexPath& path) override;
  int indentationLevelForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) override;
  void clickedButtonAtIndex(ui::ActionSheet& sheet, int buttonIndex) override;

  void didFinishPickingMediaWithInfo(ui::ImagePickerController& picker, const ui::ImagePickerMediaInfo& result) override;
  void imagePickerControllerDidCancel(ui::ImagePickerController& picker) override;

private:
  // The picker this screen answers, so that it is told when the screen goes first.
  std::weak_ptr<ui::ImagePickerController> picker_;
  enum SheetTag { kPhotoSheet = 1, kDeletePhotoSheet = 2 };
  void updateNameLabel(bool trim);
  // Sizes the header to the name: a name too long for one line wraps and the header grows.
  void layoutHeader();
  void showSheet(const std::shared_ptr<ui::ActionSheet>& sheet, bool fromWholeTabBarView);
  void presentPicker(ui::ImagePickerSourceType source);
  void presentModally(std::shared_ptr<ui::ViewController> vc);
  void dismissModal();
  void openCertification(int row);
  void openNewCertification();
  void sortCertifications();
  void stopObservingRemovals() {
    removalObserver_.reset();
    observingRemovals_ = false;
  }
  int certificationCount();

  std::shared_ptr<ui::View> tableHeaderView_;
  std::shared_ptr<ui::Label> headerViewLabel_;
  std::shared_ptr<ui::Button> nameButton_;
  std::shared_ptr<ui::ImageView> disclosureImage_;
  std::shared_ptr<ui::ImageView> highlightedDisclosureImage_;
  std::shared_ptr<ui::ImageView> headerPhotoImageView_;
  std::shared_ptr<ui::Button> headerPhotoButton_;
  std::shared_ptr<ui::Label> headerPhotoButtonEditLabel_;
  std::shared_ptr<PersonalItem> personalItem_;
  std::optional<std::vector<std::shared_ptr<CertificationItem>>> certificationsList_;
  foundation::ScopedObserver removalObserver_;
  bool observingRemovals_ = false;
  std::vector<std::string> photoSheetButtons_;
};
