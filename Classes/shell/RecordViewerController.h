// RecordViewerController<Record>: what the iPhone record viewers share (trips, equipment, dive
// sites, cities, countries) — a grouped table of the record's rows and its photo that becomes the
// record's editor in edit mode. Edits collect on the record and are written when edit mode ends
// (or the list drops the viewer while it edits); a refused write keeps the record marked changed
// and shows the viewer's alert. The footer's delete button shows only in edit mode. The photo row
// is there while the record has a photo or while editing: it opens the photo, or in edit mode the
// camera, the library or a choice of the two. A change of the record stored by another screen
// closes the editors above the viewer, ends edit mode and shows the new values.
//
// A viewer supplies its rows, texts and record through the hooks; editors it opens go through
// presentEditor, and their results end with afterResult.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Locale.h"
#include "Platform/foundation/NotificationCenter.h"
#include "Platform/ui/AlertView.h"
#include "Platform/ui/Control.h"
#include "Platform/ui/ImageNamed.h"
#include "Platform/ui/ImagePickerController.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/TabBarController.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TargetAction.h"
#include "shell/BNNavigationController.h"
#include "shell/BentharApplicationProtocol.h"
#include "shell/ControllerActions.h"
#include "shell/ImageCell.h"
#include "shell/ImageViewer.h"
#include "shell/PickedPicture.h"

template <class Record>
class RecordViewerController : public ui::TableViewController,
                               public virtual ui::TableViewNumberOfSections,
                               public virtual ui::TableViewDidSelectRow,
                               public virtual ui::TableViewHeightForRow,
                               public virtual ui::TableViewEditingStyleForRow,
                               public virtual ui::TableViewCommitEditingStyle,
                               public ui::ImagePickerControllerDelegate,
                               public ui::ActionSheetClickedButton,
                               public BentharApplicationEditorProtocol::WillBeRemovedFromNavigationController {
public:
  // What one viewer shows of its own (texts already localised).
  struct Look {
    std::string title;
    std::string deleteButtonTitle;
    std::string photoTitle;
    // Posted with the record as object when another screen stored it.
    std::string changedNotification;
    int photoSection = 1;
    // The delete button fades in and out with edit mode (else it changes at once).
    bool fadesDeleteButton = false;
  };
  static constexpr double kFooterHeight = 56;
  static constexpr double kEditFadeDuration = 0.3;

  ~RecordViewerController() override {
    if (picker_ && picker_->delegate() == this) picker_->setDelegate(nullptr);
    if (photoSheet_ && photoSheet_->delegate() == this) photoSheet_->setDelegate(nullptr);
    if (deleteButton_) deleteButton_->removeTarget(nullptr);
  }

  // The record shown; the viewer edits this very object.
  virtual Record* viewedRecord() const = 0;
  bool hasPhoto() const {
    const Record* record = viewedRecord();
    return record && (record->hasPhoto() || record->photo());
  }
  const std::shared_ptr<ui::Button>& deleteButton() {
    view();
    return deleteButton_;
  }
  // The editor presented last, for callers that drive it.
  const std::shared_ptr<ui::ViewController>& presentedEditor() const { return presentedEditor_; }

  void viewDidLoad() override {
    ui::TableViewController::viewDidLoad();
    if (allowsEditing_) navigationItem()->setRightBarButtonItem(editButtonItem());
    setTitle(look_.title);
    auto table = tableView();
    table->setAllowsSelectionDuringEditing(true);
    // A viewer put into edit mode before it loaded (a new record) starts its table editing.
    if (isEditing()) {
      table->setEditing(true, false);
      navigationItem()->setHidesBackButton(true, false);
    }
    auto footer = std::make_shared<ui::View>(ui::Rect{0, 0, table->bounds().width(), kFooterHeight});
    footer->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
    footer->setBackgroundColor(ui::Color::clearColor());
    deleteButton_ = ui::Button::buttonWithType(ui::ButtonType::System);
    deleteButton_->setFrame(ui::Rect{0, 0, footer->bounds().width(), kFooterHeight - 10});
    deleteButton_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
    deleteButton_->setTitle(look_.deleteButtonTitle);
    deleteButton_->setTitleColor(ui::Color::redColor());
    deleteButton_->setBackgroundColor(ui::Color::whiteColor());
    deleteButton_->addTarget(controlAction(sharedSelf<RecordViewerController>(this), &RecordViewerController::deleteButtonPressed),
                             ui::ControlEvent::TouchUpInside);
    deleteButton_->setEnabled(isEditing());
    deleteButton_->setAlpha(isEditing() ? 1 : 0);
    footer->addSubview(deleteButton_);
    table->setTableFooterView(footer);
    observeChanges();
  }

  void viewWillAppear(bool animated) override {
    ui::TableViewController::viewWillAppear(animated);
    if (followsLocale_)
      localeObserver_ = foundation::ScopedObserver(foundation::CurrentLocaleDidChangeNotification, nullptr,
                                                   [this](const foundation::Notification&) { localeChanged(); });
  }

  void viewWillDisappear(bool animated) override {
    ui::TableViewController::viewWillDisappear(animated);
    localeObserver_.reset();
  }

  void setEditing(bool editing, bool animated) override {
    const bool was = isEditing();
    const bool loaded = isViewLoaded();
    const int photoRowsBefore = loaded ? numberOfRowsInSection(*tableView(), look_.photoSection) : 0;
    ui::TableViewController::setEditing(editing, animated);
    if (!loaded || was == editing) return;
    navigationItem()->setHidesBackButton(editing, animated);
    auto table = tableView();
    // The photo row comes and goes with edit mode while there is no photo.
    const bool photoRowChanges =
        animated && table->hasLoadedData() && numberOfRowsInSection(*table, look_.photoSection) != photoRowsBefore;
    if (!editing) updateDatabase();
    auto showDeleteButton = [this, editing] {
      deleteButton_->setEnabled(editing);
      deleteButton_->setAlpha(editing ? 1 : 0);
    };
    if (animated && look_.fadesDeleteButton) ui::View::animateWithDuration(kEditFadeDuration, showDeleteButton);
    else showDeleteButton();
    // The cells shown take the rules of the new mode.
    restyleVisibleCells();
    if (photoRowChanges) {
      const auto photoRow = ui::IndexPath::forRow(0, look_.photoSection);
      table->beginUpdates();
      if (editing) table->insertRowsAtIndexPaths({photoRow}, ui::TableViewRowAnimation::Top);
      else table->deleteRowsAtIndexPaths({photoRow}, ui::TableViewRowAnimation::Top);
      table->endUpdates();
    } else if (!animated || !restylesInsteadOfReloading()) {
      table->reloadData();
    }
  }

  void didReceiveMemoryWarning() override {
    ui::TableViewController::didReceiveMemoryWarning();
    if (Record* record = viewedRecord()) record->purgeImages();
  }

  void willBeRemovedFromNavigationController() override {
    if (isEditing()) updateDatabase();
  }

  // Writes the record with the own change observation suspended; a failure shows the viewer's
  // alert and leaves the record marked changed, so the next write tries again.
  bool updateDatabase() {
    if (!viewedRecord()) return true;
    changedObserver_.reset();
    const bool stored = storeRecord();
    if (isViewLoaded()) observeChanges();
    if (!stored) {
      keepAlert(showStoreFailure());
      return false;
    }
    recordStored();
    return true;
  }

  // Dismisses the presented editor (every editor's cancel action; the results end with it too).
  void commonCancelAction() {
    presentedEditor_.reset();
    dismissOwnPresentation(true);
  }

  void reloadTable() {
    if (isViewLoaded()) tableView()->reloadData();
  }

  // --- The photo row while editing: the camera, the library or a choice of the two ---
  void choosePhotoSource() {
    using Source = ui::ImagePickerSourceType;
    const bool camera = ui::ImagePickerController::isSourceTypeAvailable(Source::Camera);
    const bool library = ui::ImagePickerController::isSourceTypeAvailable(Source::PhotoLibrary);
    if (camera && library) {
      photoSheet_ = ui::ActionSheet::make(
          "", this, foundation::localized("Cancel"), "",
          {foundation::localized("Take Photo", "Personal"), foundation::localized("Choose Existing Photo", "Personal")});
      auto* tabs = tabBarController();
      if (tabs && photoSheetFromTabBar(*tabs)) {
        if (tabs->tabBar()) photoSheet_->showFromTabBar(tabs->tabBar().get());
        else photoSheet_->showInView(tabs->view().get());
      } else {
        photoSheet_->showInView(view().get());
      }
      return;
    }
    if (camera) openImagePicker(Source::Camera);
    else if (library) openImagePicker(Source::PhotoLibrary);
  }

  void openImagePicker(ui::ImagePickerSourceType source) {
    picker_ = std::make_shared<ui::ImagePickerController>();
    picker_->setSourceType(source);
    picker_->setAllowsEditing(true);
    picker_->setDelegate(this);
    ui::ViewController* presenter = navigationController();
    (presenter ? presenter : this)->presentViewController(picker_, true);
    ownPresentation_ = picker_;
  }

  void clickedButtonAtIndex(ui::ActionSheet& sheet, int buttonIndex) override {
    if (buttonIndex == sheet.cancelButtonIndex() || buttonIndex < 0) return;
    openImagePicker(buttonIndex == sheet.firstOtherButtonIndex() ? ui::ImagePickerSourceType::Camera
                                                                : ui::ImagePickerSourceType::PhotoLibrary);
  }

  void didFinishPickingMediaWithInfo(ui::ImagePickerController& picker, const ui::ImagePickerMediaInfo& info) override {
    // A pick that gives no usable image leaves the photo as it was: only the delete control
    // removes a photo.
    if (auto photo = pickedPicture(info); photo && viewedRecord()) {
      Record* record = viewedRecord();
      record->setPhoto(photo);
      record->setPhotoURL(std::nullopt);
      record->setHasPhoto(true);
    }
    reloadTable();
    picker.setDelegate(nullptr);
    picker.dismissViewControllerAnimated(true);
  }

  void imagePickerControllerDidCancel(ui::ImagePickerController& picker) override {
    picker.setDelegate(nullptr);
    picker.dismissViewControllerAnimated(true);
  }

protected:
  RecordViewerController(ui::TableViewStyle style, Look look) : ui::TableViewController(style), look_(std::move(look)) {}

  const Look& look() const { return look_; }

  // --- What each viewer supplies ---
  virtual bool storeRecord() = 0;
  virtual std::shared_ptr<ui::AlertView> showStoreFailure() = 0;
  // After a write that held.
  virtual void recordStored() {}
  // The delete button: removes the record unless it is in use, which an alert explains.
  virtual void deleteRecord() = 0;
  virtual void loadPhoto() = 0;
  // Whether a change notification is about the shown record (same kind and row id).
  virtual bool isViewedRecord(const foundation::Notification& n) const = 0;
  virtual void takeChangedRecord(const foundation::Notification& n) = 0;
  // Gives the cells on screen the selection rules of the current mode.
  virtual void restyleVisibleCells() {}
  // An animated change of mode that moves no photo row restyles the cells instead of reloading.
  virtual bool restylesInsteadOfReloading() const { return false; }
  // Whether the photo choice shows from the tab bar (else in the viewer's view).
  virtual bool photoSheetFromTabBar(ui::TabBarController&) const { return false; }
  virtual void localeChanged() { reloadTable(); }

  // --- Helpers for the viewers ---
  int photoRowCount() const { return hasPhoto() || isEditing() ? 1 : 0; }
  ui::TableViewCellEditingStyle photoEditingStyle() const {
    return hasPhoto() ? ui::TableViewCellEditingStyle::Delete : ui::TableViewCellEditingStyle::Insert;
  }
  // The photo row's cell: the photo (loaded on first show) or the placeholder.
  std::shared_ptr<ui::TableViewCell> photoCell(ui::TableView& table, const std::string& identifier) {
    auto cell = std::dynamic_pointer_cast<ImageCell>(table.dequeueReusableCellWithIdentifier(identifier));
    if (!cell) cell = std::make_shared<ImageCell>(ui::TableViewCellStyle::Default, identifier);
    cell->setCellText(std::string());
    cell->setMaxTextWidth(10);
    Record* record = viewedRecord();
    if (record && record->hasPhoto() && !record->photo()) loadPhoto();
    cell->setCellImage(record && record->photo() ? record->photo() : ui::imageNamed("no_photo_large.png"));
    cell->setEditingAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
    stylePhotoCell(*cell);
    return cell;
  }
  void stylePhotoCell(ui::TableViewCell& cell) const {
    const bool photo = hasPhoto();
    cell.setAccessoryType(photo ? ui::TableViewCellAccessoryType::DisclosureIndicator : ui::TableViewCellAccessoryType::None);
    cell.setSelectionStyle(photo || isEditing() ? ui::TableViewCellSelectionStyle::Blue : ui::TableViewCellSelectionStyle::None);
  }
  // The photo row tapped: the picker choice in edit mode, else the photo full screen.
  void photoRowTapped() {
    if (isEditing()) {
      choosePhotoSource();
      return;
    }
    Record* record = viewedRecord();
    if (!record || !hasPhoto()) return;
    if (!record->photo()) loadPhoto();
    auto viewer = std::make_shared<ImageViewer>("ImageViewer");
    viewer->setTitle(look_.photoTitle);
    viewer->setImage(record->photo());
    pushScreen(viewer);
  }
  // The photo row's delete control.
  void clearPhoto() {
    if (Record* record = viewedRecord()) {
      record->setPhoto(nullptr);
      record->setPhotoURL(std::nullopt);
      record->setHasPhoto(false);
    }
  }

  // Presents an editor modally in a navigation controller of its own.
  void presentEditor(std::shared_ptr<ui::ViewController> editor) {
    presentedEditor_ = editor;
    auto nav = std::make_shared<BNNavigationController>(std::move(editor));
    ui::ViewController* presenter = navigationController();
    (presenter ? presenter : this)->presentViewController(nav, true);
    ownPresentation_ = nav;
  }
  // Presents an editor whose result runs `result` on this viewer and whose cancel dismisses it.
  template <class Editor, class V, class E>
  void presentEditor(const std::shared_ptr<Editor>& editor, V* self, void (V::*result)(E&)) {
    editor->setAction(editorAction<E>(self, result));
    editor->setCancelAction(cancelAction<E>());
    presentEditor(std::static_pointer_cast<ui::ViewController>(editor));
  }
  // Pushes a read-only screen (a record's view of a value).
  void pushScreen(std::shared_ptr<ui::ViewController> screen) {
    if (auto* nav = navigationController()) nav->pushViewController(std::move(screen), true);
  }
  // After a field result: the table shows it and the editor goes.
  void afterResult() {
    reloadTable();
    commonCancelAction();
  }
  void keepAlert(std::shared_ptr<ui::AlertView> alert) { alerts_.push_back(std::move(alert)); }

  // The action of an editor of class E that runs `f` on this viewer while it lives.
  template <class E, class V>
  ui::TargetAction<E&> editorAction(V* self, void (V::*f)(E&)) {
    std::weak_ptr<ui::ViewController> weak = weak_from_this();
    return ui::TargetAction<E&>(weak, [weak, self, f](E& e) {
      if (weak.lock()) (self->*f)(e);
    });
  }
  // Every editor's cancel action.
  template <class E>
  ui::TargetAction<E&> cancelAction() {
    std::weak_ptr<ui::ViewController> weak = weak_from_this();
    return ui::TargetAction<E&>(weak, [weak, this](E&) {
      if (weak.lock()) commonCancelAction();
    });
  }

  // Read when the view loads.
  bool allowsEditing_ = true;
  // Whether the rows follow the locale's formats while on screen.
  bool followsLocale_ = false;

private:
  void deleteButtonPressed() {
    if (viewedRecord()) deleteRecord();
  }
  // Dismisses what this viewer presented, while it is still up. The presentation look-up of the
  // navigation controller reaches the tab bar's, which may be showing another tab's modal screen:
  // that one is not this viewer's to close.
  void dismissOwnPresentation(bool animated) {
    auto own = ownPresentation_.lock();
    ownPresentation_.reset();
    if (!own) return;
    ui::ViewController* host = own->presentingViewController();
    if (host && host->presentedViewController() == own) host->dismissViewControllerAnimated(animated);
  }
  void observeChanges() {
    changedObserver_ = foundation::ScopedObserver(look_.changedNotification, nullptr,
                                                  [this](const foundation::Notification& n) { recordChanged(n); });
  }
  void recordChanged(const foundation::Notification& n) {
    if (!viewedRecord() || !isViewedRecord(n)) return;
    dismissOwnPresentation(false);
    auto* nav = navigationController();
    if (nav && nav->topViewController().get() != this) nav->popToViewController(this, false);
    takeChangedRecord(n);
    if (isEditing()) setEditing(false, false);
    reloadTable();
  }

  Look look_;
  std::shared_ptr<ui::Button> deleteButton_;
  std::shared_ptr<ui::ViewController> presentedEditor_;
  std::weak_ptr<ui::ViewController> ownPresentation_;
  foundation::ScopedObserver changedObserver_;
  foundation::ScopedObserver localeObserver_;
  std::vector<std::shared_ptr<ui::AlertView>> alerts_;
  std::shared_ptr<ui::ActionSheet> photoSheet_;
  std::shared_ptr<ui::ImagePickerController> picker_;
};
