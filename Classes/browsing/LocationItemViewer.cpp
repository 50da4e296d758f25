#include "browsing/LocationItemViewer.h"

#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Locale.h"
#include "Platform/ui/ImageNamed.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/TabBarController.h"
#include "browsing/LocationListController.h"
#include "database/LocationItem.h"
#include "editors/DiveDetailsCommentsController.h"
#include "shell/PickedPicture.h"
#include "shell/BNNavigationController.h"
#include "shell/ControllerActions.h"
#include "shell/ImageCell.h"
#include "shell/ImageViewer.h"
#include "shell/InfoTableViewCell.h"

LocationItemViewer::LocationItemViewer(Texts texts, ui::TableViewStyle style)
    : ui::TableViewController(style), texts_(std::move(texts)) {}

LocationItemViewer::~LocationItemViewer() {
  if (picker_ && picker_->delegate() == this) picker_->setDelegate(nullptr);
  if (photoSheet_ && photoSheet_->delegate() == this) photoSheet_->setDelegate(nullptr);
  if (deleteButton_) deleteButton_->removeTarget(nullptr);
}

bool LocationItemViewer::hasPhoto() const {
  const LocationItem* item = location();
  return item && (item->hasPhoto() || item->photo());
}

void LocationItemViewer::viewDidLoad() {
  ui::TableViewController::viewDidLoad();
  navigationItem()->setRightBarButtonItem(editButtonItem());
  setTitle(foundation::localized(texts_.title));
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
  deleteButton_ = ui::Button::buttonWithType(ui::ButtonTypeRoundedRect);
  deleteButton_->setFrame(ui::Rect{0, 0, footer->bounds().width(), kFooterHeight - 10});
  deleteButton_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
  deleteButton_->setTitle(foundation::localized(texts_.deleteButtonTitle));
  deleteButton_->setTitleColor(ui::Color::redColor());
  deleteButton_->setBackgroundColor(ui::Color::whiteColor());
  deleteButton_->addTarget(controlAction(sharedSelf<LocationItemViewer>(this), &LocationItemViewer::deleteLocationItem),
                           ui::ControlEvent::TouchUpInside);
  deleteButton_->setEnabled(isEditing());
  deleteButton_->setAlpha(isEditing() ? 1 : 0);
  footer->addSubview(deleteButton_);
  table->setTableFooterView(footer);
  observeChanges();
  for (const auto& name : settingsNotifications_)
    settingsObservers_.emplace_back(name, nullptr, [this](const foundation::Notification&) { reloadTable(); });
}

void LocationItemViewer::observeChanges() {
  changedObserver_ = foundation::ScopedObserver(texts_.changedNotification, nullptr,
                                                [this](const foundation::Notification& n) { recordChanged(n); });
}

void LocationItemViewer::viewWillAppear(bool animated) {
  ui::TableViewController::viewWillAppear(animated);
  if (followsLocale_)
    localeObserver_ = foundation::ScopedObserver(foundation::CurrentLocaleDidChangeNotification, nullptr,
                                                 [this](const foundation::Notification&) { localeChanged(); });
}

void LocationItemViewer::viewWillDisappear(bool animated) {
  ui::TableViewController::viewWillDisappear(animated);
  localeObserver_.reset();
}

void LocationItemViewer::reloadTable() {
  if (isViewLoaded()) tableView()->reloadData();
}

void LocationItemViewer::setEditing(bool editing, bool animated) {
  const bool was = isEditing();
  ui::TableViewController::setEditing(editing, animated);
  if (!isViewLoaded() || was == editing) return;
  navigationItem()->setHidesBackButton(editing, animated);
  auto table = tableView();
  const bool photoRowChanges = !hasPhoto() && animated && table->hasLoadedData();
  auto fadeDeleteButton = [this, editing, animated] {
    auto apply = [this, editing] {
      deleteButton_->setEnabled(editing);
      deleteButton_->setAlpha(editing ? 1 : 0);
    };
    if (animated) ui::View::animateWithDuration(kEditFadeDuration, apply);
    else apply();
  };
  if (!editing) updateDatabase();
  fadeDeleteButton();
  if (photoRowChanges) {
    table->beginUpdates();
    if (editing) table->insertRowsAtIndexPaths({ui::IndexPath::forRow(0, kPhotoSection)}, ui::TableViewRowAnimation::Top);
    else table->deleteRowsAtIndexPaths({ui::IndexPath::forRow(0, kPhotoSection)}, ui::TableViewRowAnimation::Top);
    table->endUpdates();
  }
  if (!animated) {
    table->reloadData();
    return;
  }
  // The cells shown take the rules of the new mode.
  for (const auto& path : table->indexPathsForVisibleRows())
    if (auto cell = table->cellForRowAtIndexPath(path)) applyCellStyles(*cell, path);
}

bool LocationItemViewer::updateDatabase() {
  if (!location()) return true;
  changedObserver_.reset();
  const bool stored = storeRecord();
  observeChanges();
  if (!stored) keepAlert(showLocationStoreFailure(texts_.storeFailedTitle));
  return stored;
}

void LocationItemViewer::willBeRemovedFromNavigationController() {
  if (isEditing()) updateDatabase();
}

void LocationItemViewer::didReceiveMemoryWarning() {
  ui::TableViewController::didReceiveMemoryWarning();
  if (auto* item = location()) item->purgeImages();
}

void LocationItemViewer::deleteLocationItem() {
  if (location()) removeRecord();
}

void LocationItemViewer::recordChanged(const foundation::Notification& n) {
  if (!location() || !isShownRecord(n)) return;
  auto* nav = navigationController();
  if (nav && nav->presentedViewController()) nav->dismissViewControllerAnimated(false);
  if (nav && nav->topViewController().get() != this) nav->popToViewController(this, false);
  takeRecord(n);
  if (isEditing()) setEditing(false, false);
  reloadTable();
}

// --- Table ---

int LocationItemViewer::numberOfRowsInSection(ui::TableView&, int section) {
  if (section == kFieldsSection) return fieldRowCount();
  return hasPhoto() || isEditing() ? 1 : 0;
}

double LocationItemViewer::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) {
  return path.section == kPhotoSection ? kPhotoRowHeight : kFieldRowHeight;
}

void LocationItemViewer::applyCellStyles(ui::TableViewCell& cell, const ui::IndexPath& path) const {
  const auto blue = ui::TableViewCellSelectionStyle::Blue;
  const auto none = ui::TableViewCellSelectionStyle::None;
  if (path.section == kPhotoSection) {
    const bool photo = hasPhoto();
    cell.setAccessoryType(photo ? ui::TableViewCellAccessoryType::DisclosureIndicator : ui::TableViewCellAccessoryType::None);
    cell.setSelectionStyle(photo || isEditing() ? blue : none);
    return;
  }
  if (rowOpensWhileViewing(path.row)) {
    cell.setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
    cell.setSelectionStyle(blue);
    return;
  }
  cell.setSelectionStyle(isEditing() ? blue : none);
}

std::shared_ptr<ui::TableViewCell> LocationItemViewer::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  if (path.section == kFieldsSection) {
    auto cell = std::dynamic_pointer_cast<InfoTableViewCell>(table.dequeueReusableCellWithIdentifier(texts_.fieldCellIdentifier));
    if (!cell) cell = std::make_shared<InfoTableViewCell>(ui::TableViewCellStyle::Default, texts_.fieldCellIdentifier);
    cell->setTitleWidth(texts_.titleWidth);
    cell->setTitle(titleForRow(path.row));
    cell->setContents(contentsForRow(path.row));
    cell->setAccessoryType(ui::TableViewCellAccessoryType::None);
    cell->setEditingAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
    applyCellStyles(*cell, path);
    return cell;
  }
  auto cell = std::dynamic_pointer_cast<ImageCell>(table.dequeueReusableCellWithIdentifier(texts_.imageCellIdentifier));
  if (!cell) cell = std::make_shared<ImageCell>(ui::TableViewCellStyle::Default, texts_.imageCellIdentifier);
  cell->setCellText(std::string());
  cell->setMaxTextWidth(10);
  LocationItem* item = location();
  if (item && item->hasPhoto() && !item->photo()) loadImage();
  cell->setCellImage(item && item->photo() ? item->photo() : ui::imageNamed("no_photo_large.png"));
  cell->setEditingAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
  applyCellStyles(*cell, path);
  return cell;
}

ui::TableViewCellEditingStyle LocationItemViewer::editingStyleForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) {
  if (!location()) return ui::TableViewCellEditingStyle::None;
  if (path.section == kPhotoSection) return hasPhoto() ? ui::TableViewCellEditingStyle::Delete : ui::TableViewCellEditingStyle::Insert;
  if (path.row == 0) return ui::TableViewCellEditingStyle::None;
  return rowIsFilled(path.row) ? ui::TableViewCellEditingStyle::Delete : ui::TableViewCellEditingStyle::Insert;
}

void LocationItemViewer::commitEditingStyle(ui::TableView&, ui::TableViewCellEditingStyle style, const ui::IndexPath& path) {
  LocationItem* item = location();
  if (!item) return;
  if (style == ui::TableViewCellEditingStyle::Insert) {
    if (path.section == kPhotoSection) choosePhotoSource();
    else openEditorForRow(path.row);
    return;
  }
  if (path.section == kPhotoSection) {
    item->setPhoto(nullptr);
    item->setPhotoURL(std::nullopt);
    item->setHasPhoto(false);
  } else {
    clearRow(path.row);
  }
  reloadTable();
}

void LocationItemViewer::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  table.deselectRowAtIndexPath(path, true);
  LocationItem* item = location();
  if (!item) return;
  if (isEditing()) {
    if (path.section == kPhotoSection) choosePhotoSource();
    else openEditorForRow(path.row);
    return;
  }
  if (path.section == kFieldsSection) {
    rowTappedWhileViewing(path.row);
    return;
  }
  if (!hasPhoto()) return;
  if (!item->photo()) loadImage();
  auto viewer = std::make_shared<ImageViewer>("ImageViewer");
  viewer->setTitle(foundation::localized(texts_.photoTitle));
  viewer->setImage(item->photo());
  if (auto* nav = navigationController()) nav->pushViewController(viewer, true);
}

void LocationItemViewer::presentEditor(const std::shared_ptr<ui::ViewController>& editor) {
  auto nav = std::make_shared<BNNavigationController>(editor);
  ui::ViewController* presenter = navigationController();
  (presenter ? presenter : this)->presentViewController(nav, true);
}

void LocationItemViewer::commonCancelAction() {
  ui::ViewController* presenter = navigationController();
  if (!presenter) presenter = this;
  if (presenter->presentedViewController()) presenter->dismissViewControllerAnimated(true);
}

std::shared_ptr<DiveDetailsCommentsController> LocationItemViewer::makeCommentsEditor(
    std::function<void(DiveDetailsCommentsController&)> result) {
  auto editor = std::make_shared<DiveDetailsCommentsController>();
  editor->setComments(location() ? location()->comments().value_or("") : "");
  editor->setEditing(true);
  std::weak_ptr<ui::ViewController> weak = weak_from_this();
  editor->setAction(DiveDetailsCommentsController::Action(weak, [weak, result](DiveDetailsCommentsController& e) {
    if (weak.lock()) result(e);
  }));
  editor->setCancelAction(cancelAction<DiveDetailsCommentsController>());
  return editor;
}

void LocationItemViewer::pushReadOnlyComments() {
  auto viewer = std::make_shared<DiveDetailsCommentsController>();
  viewer->setComments(location() ? location()->comments().value_or("") : "");
  viewer->setEditing(false);
  if (auto* nav = navigationController()) nav->pushViewController(viewer, true);
}

// --- Photo ---

void LocationItemViewer::choosePhotoSource() {
  using Source = ui::ImagePickerSourceType;
  const bool camera = ui::ImagePickerController::isSourceTypeAvailable(Source::Camera);
  const bool library = ui::ImagePickerController::isSourceTypeAvailable(Source::PhotoLibrary);
  if (camera && library) {
    photoSheet_ = ui::ActionSheet::make("", this, foundation::localized("Cancel"), "",
                                        {foundation::localized("Take Photo", "Personal"), foundation::localized("Choose Existing Photo", "Personal")});
    auto* tabs = tabBarController();
    auto selected = tabs ? tabs->selectedViewController() : nullptr;
    if (tabs && selected && !selected->presentedViewController()) {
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

void LocationItemViewer::clickedButtonAtIndex(ui::ActionSheet& sheet, int buttonIndex) {
  if (buttonIndex == sheet.cancelButtonIndex() || buttonIndex < 0) return;
  if (buttonIndex == 0) openImagePicker(ui::ImagePickerSourceType::Camera);
  else if (buttonIndex == 1) openImagePicker(ui::ImagePickerSourceType::PhotoLibrary);
}

void LocationItemViewer::openImagePicker(ui::ImagePickerSourceType source) {
  picker_ = std::make_shared<ui::ImagePickerController>();
  picker_->setSourceType(source);
  picker_->setAllowsEditing(true);
  picker_->setDelegate(this);
  ui::ViewController* presenter = navigationController();
  (presenter ? presenter : this)->presentViewController(picker_, true);
}

void LocationItemViewer::didFinishPickingMediaWithInfo(ui::ImagePickerController& picker, const ui::ImagePickerMediaInfo& info) {
  // A pick that gives no usable image leaves the photo as it was: only the delete control
  // removes a photo.
  if (auto photo = pickedPicture(info); photo && location()) {
    location()->setPhoto(photo);
    location()->setPhotoURL(std::nullopt);
    location()->setHasPhoto(true);
  }
  reloadTable();
  picker.setDelegate(nullptr);
  picker.dismissViewControllerAnimated(true);
}

void LocationItemViewer::imagePickerControllerDidCancel(ui::ImagePickerController& picker) {
  picker.setDelegate(nullptr);
  picker.dismissViewControllerAnimated(true);
}
