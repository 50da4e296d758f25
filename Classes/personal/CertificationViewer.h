// CertificationViewer: one of the owner's certifications with its card pictures, to view, edit
// or add. The caller's certification object itself is shown, so changes reach the caller's
// list at once; the caller closes a modal viewer in its action.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "Platform/ui/AlertView.h"
#include "Platform/ui/ImagePickerController.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TargetAction.h"
#include "shell/BentharApplicationProtocol.h"

class CertificationItem;
class NameEditorController;
class BuddyBirthdateEditorController;

namespace ui {
class Button;
class PopoverController;
}  // namespace ui

class CertificationViewer : public ui::TableViewController,
                            public ui::TableViewNumberOfSections,
                            public ui::TableViewHeightForRow,
                            public ui::TableViewDidSelectRow,
                            public ui::TableViewEditingStyleForRow,
                            public ui::TableViewCommitEditingStyle,
                            public ui::ActionSheetClickedButton,
                            public BentharApplicationEditorProtocol::WillBeRemovedFromNavigationController,
                            public ui::ImagePickerControllerDelegate {
public:
  using Action = ui::TargetAction<CertificationViewer&>;

  explicit CertificationViewer(ui::TableViewStyle style = ui::TableViewStyle::Grouped);
  ~CertificationViewer() override;

  const std::shared_ptr<CertificationItem>& certificationItem() const { return certificationItem_; }
  void setCertificationItem(std::shared_ptr<CertificationItem> item);
  template <class T>
  void setTarget(const std::shared_ptr<T>& target, void (T::*action)(CertificationViewer&)) {
    action_ = Action::bind(target, action);
  }
  bool hasTarget() const { return action_.hasTarget() && action_.isTargetAlive(); }
  bool addMode() const { return addMode_; }
  void setAddMode(bool on) { addMode_ = on; }
  bool editMode() const { return editMode_; }
  void setEditMode(bool on) { editMode_ = on; }
  bool certificationItemChanged() const { return certificationItemChanged_; }
  // Which card the next picked picture replaces: 0 front, 1 back, -1 none.
  int pickingImage() const { return pickingImage_; }
  const std::vector<int>& currentImageRowList() const { return currentImageRowList_; }
  const std::shared_ptr<ui::Button>& deleteButton() const { return deleteButton_; }
  const std::shared_ptr<ui::PopoverController>& popoverController() const { return popoverController_; }

  void viewDidLoad() override;
  void viewWillDisappear(bool animated) override;
  void didReceiveMemoryWarning() override;
  void setEditing(bool editing, bool animated) override;
  bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation) const override;

  void doneClicked();
  void cancelClicked();
  void deleteCertificationItem();
  void willBeRemovedFromNavigationController() override;

  int numberOfSectionsInTableView(ui::TableView&) override { return 2; }
  int numberOfRowsInSection(ui::TableView&, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) override;
  void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  ui::TableViewCellEditingStyle editingStyleForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) override;
  void commitEditingStyle(ui::TableView& table, ui::TableViewCellEditingStyle style, const ui::IndexPath& path) override;
  void clickedButtonAtIndex(ui::ActionSheet& sheet, int buttonIndex) override;

  void didFinishPickingMediaWithInfo(ui::ImagePickerController& picker, const ui::ImagePickerMediaInfo& result) override;
  void imagePickerControllerDidCancel(ui::ImagePickerController& picker) override;
  // Where a picker or sheet for a picture row points on the pad, in the viewer's view.
  ui::Rect presentationRectFromPhotoViewForImageCellAtIndexPath(const ui::IndexPath& path);
  void presentImagePickerWithSourceType(ui::ImagePickerSourceType source, ui::Rect rect, bool enableEditing);

  // The field editors' callbacks.
  void updateCertificationName(NameEditorController& editor);
  void updateOrganization(NameEditorController& editor);
  void updateDate(BuddyBirthdateEditorController& editor);
  void updateNumber(NameEditorController& editor);
  void updateInstructor(NameEditorController& editor);
  void updateInstructorNumber(NameEditorController& editor);
  void commonCancelAction(ui::ViewController& editor);

private:
  // The picker this screen answers, so that it is told when the screen goes first.
  std::weak_ptr<ui::ImagePickerController> picker_;
  std::vector<int> imageRows(bool editing) const;
  void updateDatabase();
  void sendAction();
  void openFieldEditor(int row);
  void openPictureSource(const ui::IndexPath& path);
  void presentPhonePicker(ui::ImagePickerSourceType source, bool editing);
  void closePicker(ui::ImagePickerController& picker);
  void fieldEdited();
  void dismissPopover(bool animated);
  static bool isPad();

  std::shared_ptr<CertificationItem> certificationItem_;
  Action action_;
  bool addMode_ = false;
  bool editMode_ = false;
  bool certificationItemChanged_ = false;
  int pickingImage_ = -1;
  std::vector<int> currentImageRowList_;
  std::shared_ptr<ui::Button> deleteButton_;
  std::shared_ptr<ui::PopoverController> popoverController_;
};
