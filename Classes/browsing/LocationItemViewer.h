// LocationItemViewer: what the iPhone viewers of a dive site, city and country share — a grouped
// table of the record's fields and its photo that becomes the record's editor in edit mode.
// Edits collect on the record and are written when edit mode ends; the footer's delete button
// removes the record at once unless dives (or trips) use it; a change of the record stored by
// another screen closes the editors and shows the new values.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/foundation/NotificationCenter.h"
#include "Platform/ui/AlertView.h"
#include "Platform/ui/Control.h"
#include "Platform/ui/ImagePickerController.h"
#include "Platform/ui/TableView.h"
#include "shell/BentharApplicationProtocol.h"

class LocationItem;
class DiveDetailsCommentsController;

class LocationItemViewer : public ui::TableViewController,
                           public virtual ui::TableViewNumberOfSections,
                           public virtual ui::TableViewDidSelectRow,
                           public virtual ui::TableViewHeightForRow,
                           public virtual ui::TableViewEditingStyleForRow,
                           public virtual ui::TableViewCommitEditingStyle,
                           public ui::ImagePickerControllerDelegate,
                           public ui::ActionSheetClickedButton,
                           public BentharApplicationEditorProtocol::WillBeRemovedFromNavigationController {
public:
  enum Section { kFieldsSection = 0, kPhotoSection = 1 };
  static constexpr double kFieldRowHeight = 44;
  static constexpr double kPhotoRowHeight = 120;
  static constexpr double kFooterHeight = 56;
  static constexpr double kEditFadeDuration = 0.3;

  // What tells one viewer from another.
  struct Texts {
    std::string title, deleteButtonTitle, photoTitle;
    std::string fieldCellIdentifier, imageCellIdentifier;
    double titleWidth = 122;
    std::string changedNotification;
    std::string storeFailedTitle;  // the alert when a write fails
  };

  ~LocationItemViewer() override;

  // The record shown; the viewer edits this very object.
  virtual LocationItem* location() const = 0;
  const std::shared_ptr<ui::Button>& deleteButton() {
    view();
    return deleteButton_;
  }
  const Texts& texts() const { return texts_; }
  bool hasPhoto() const;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void setEditing(bool editing, bool animated) override;
  void didReceiveMemoryWarning() override;
  void willBeRemovedFromNavigationController() override;

  // Writes the record with the own change observation suspended; a failure shows an alert and
  // leaves the record marked changed, so the next write tries again.
  bool updateDatabase();
  // The delete button: removes the record unless it is in use, which an alert explains.
  void deleteLocationItem();
  // Dismisses the presented editor (every editor's cancel action; the results end with it too).
  void commonCancelAction();
  void reloadTable();

  // The photo row while editing: the camera, the library or a choice of the two.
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

  // --- What each viewer supplies, by row of the fields section ---
  virtual int fieldRowCount() const = 0;
  virtual std::string titleForRow(int row) const = 0;
  virtual std::string contentsForRow(int row) const = 0;
  // Filled rows get the delete control, empty ones the insert control; the name row neither.
  virtual bool rowIsFilled(int row) const = 0;
  // Rows that react while viewing (disclosure and selection in every state).
  virtual bool rowOpensWhileViewing(int row) const = 0;

protected:
  LocationItemViewer(Texts texts, ui::TableViewStyle style);

  virtual void openEditorForRow(int row) = 0;
  virtual void rowTappedWhileViewing(int row) = 0;
  virtual void clearRow(int row) = 0;
  virtual bool storeRecord() = 0;
  // Removes the record; when it cannot, shows why.
  virtual void removeRecord() = 0;
  virtual void loadImage() = 0;
  // The notification's record, when it is the shown one (same kind and row id).
  virtual bool isShownRecord(const foundation::Notification& n) const = 0;
  virtual void takeRecord(const foundation::Notification& n) = 0;

  // Presents an editor modally in a navigation controller of its own.
  void presentEditor(const std::shared_ptr<ui::ViewController>& editor);
  // The comments row: the editor while editing, the read-only text while viewing.
  std::shared_ptr<DiveDetailsCommentsController> makeCommentsEditor(std::function<void(DiveDetailsCommentsController&)> result);
  void pushReadOnlyComments();
  void keepAlert(std::shared_ptr<ui::AlertView> alert) { alerts_.push_back(std::move(alert)); }
  // The action of an editor of class E that runs `f` on this viewer while it lives.
  template <class E, class V>
  ui::TargetAction<E&> editorAction(V* self, void (V::*f)(E&)) {
    std::weak_ptr<ui::ViewController> weak = weak_from_this();
    return ui::TargetAction<E&>(weak, [weak, self, f](E& e) {
      if (weak.lock()) (self->*f)(e);
    });
  }
  template <class E>
  ui::TargetAction<E&> cancelAction() {
    std::weak_ptr<ui::ViewController> weak = weak_from_this();
    return ui::TargetAction<E&>(weak, [weak, this](E&) {
      if (weak.lock()) commonCancelAction();
    });
  }
  // After a field result: the table shows it and the editor goes.
  void afterResult() {
    reloadTable();
    commonCancelAction();
  }

private:
  void observeChanges();
  void recordChanged(const foundation::Notification& n);
  void localeChanged() { reloadTable(); }
  void applyCellStyles(ui::TableViewCell& cell, const ui::IndexPath& path) const;

  Texts texts_;
  std::shared_ptr<ui::Button> deleteButton_;
  foundation::ScopedObserver changedObserver_;
  foundation::ScopedObserver localeObserver_;
  std::vector<foundation::ScopedObserver> settingsObservers_;
  std::vector<std::shared_ptr<ui::AlertView>> alerts_;
  std::shared_ptr<ui::ActionSheet> photoSheet_;
  std::shared_ptr<ui::ImagePickerController> picker_;

protected:
  // The settings a viewer follows besides the locale (the dive-site viewer: coordinate format
  // and units); the city viewer follows no locale either.
  std::vector<std::string> settingsNotifications_;
  bool followsLocale_ = true;
};
