#include "personal/CertificationViewer.h"

#include <algorithm>

#include "Platform/dispatch/Queue.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/ui/Control.h"
#include "Platform/ui/Device.h"
#include "Platform/foundation/NotificationCenter.h"
#include "Platform/ui/ImageNamed.h"
#include "Platform/ui/Metrics.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/PopoverController.h"
#include "Platform/ui/TabBarController.h"
#include "database/CertificationItem.h"
#include "database/PersonalData.h"
#include "editors/BuddyBirthdateEditorController.h"
#include "editors/NameEditorController.h"
#include "personal/PersonalTexts.h"
#include "personal/PersonalWrites.h"
#include "shell/PickedPicture.h"
#include "shell/BNNavigationController.h"
#include "shell/BNTabBarController.h"
#include "shell/BentharDateFormatter.h"
#include "shell/ControllerActions.h"
#include "shell/ImageCell.h"
#include "shell/ImageViewer.h"
#include "shell/InfoTableViewCell.h"

namespace {

std::string personal(const std::string& key) { return foundation::localized(key, "Personal"); }

constexpr double kPresentationDelay = 0.01;

struct FieldEditor {
  const char* title;
  const char* placeholder;
  bool allowEmpty;
  void (CertificationViewer::*action)(NameEditorController&);
  const std::optional<std::string>& (CertificationItem::*value)() const;
};

// Rows 0, 1, 3, 4 and 5; row 2 is the date.
const FieldEditor kTextEditors[6] = {
    {"Edit Cert. Name", "Enter a name for the certification", false, &CertificationViewer::updateCertificationName,
     &CertificationItem::certification},
    {"Edit Agency", "Enter a name for the certifying agency", true, &CertificationViewer::updateOrganization,
     &CertificationItem::organization},
    {nullptr, nullptr, false, nullptr, nullptr},
    {"Edit Number", "Enter a certification number", true, &CertificationViewer::updateNumber, &CertificationItem::number},
    {"Edit Instructor", "Enter the certifying instructor's name", true, &CertificationViewer::updateInstructor,
     &CertificationItem::instructor},
    {"Edit Instructor #", "Enter the certifying instructor's number", true, &CertificationViewer::updateInstructorNumber,
     &CertificationItem::instructorNumber},
};

}  // namespace

CertificationViewer::CertificationViewer(ui::TableViewStyle style) : ui::TableViewController(style, "CertificationViewer") {}

CertificationViewer::~CertificationViewer() {
  if (auto picker = picker_.lock(); picker && picker->delegate() == this) picker->setDelegate(nullptr);
  if (certificationItem_) certificationItem_->purgeImages();
  dismissPopover(false);
}

bool CertificationViewer::isPad() { return ui::Device::currentDevice().userInterfaceIdiom() == ui::UserInterfaceIdiom::Pad; }

void CertificationViewer::setCertificationItem(std::shared_ptr<CertificationItem> item) {
  if (item == certificationItem_) return;
  certificationItem_ = std::move(item);
  certificationItemChanged_ = false;
}

std::vector<int> CertificationViewer::imageRows(bool editing) const {
  if (editing) return {0, 1};
  std::vector<int> rows;
  if (certificationItem_ && certificationItem_->hasImage1()) rows.push_back(0);
  if (certificationItem_ && certificationItem_->hasImage2()) rows.push_back(1);
  return rows;
}

bool CertificationViewer::shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation) const {
  return BNTabBarController::autorotationFlag();
}

void CertificationViewer::viewDidLoad() {
  ui::TableViewController::viewDidLoad();
  auto table = tableView();
  table->setAllowsSelectionDuringEditing(true);
  currentImageRowList_ = imageRows(editMode_);
  auto self = sharedSelf<CertificationViewer>(this);
  if (editMode_) {
    setTitle(personal(addMode_ ? "Add Certification" : "Edit Certification"));
    std::shared_ptr<ui::BarButtonItem> right;
    if (addMode_) {
      navigationItem()->setLeftBarButtonItem(
          ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::Cancel, barAction(self, &CertificationViewer::cancelClicked)));
      right = ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::Save, barAction(self, &CertificationViewer::doneClicked));
    } else {
      right = ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::Done, barAction(self, &CertificationViewer::doneClicked));
    }
    navigationItem()->setRightBarButtonItem(right);
    // The table alone: the viewer's own switch would insert rows and write.
    ui::ViewController::setEditing(true, false);
    table->setEditing(true, false);
    right->setEnabled(certificationItem_ && hasNonWhitespace(certificationItem_->certification()));
  } else {
    setTitle(personal("Certification Info"));
    navigationItem()->setRightBarButtonItem(editButtonItem());
  }
  if (!addMode_) {
    double width = table->bounds().size.width;
    auto footer = std::make_shared<ui::View>(ui::Rect(0, 0, width, 56));
    footer->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
    footer->setBackgroundColor(ui::Color::clearColor());
    deleteButton_ = std::make_shared<ui::Button>(ui::ButtonTypeRoundedRect, ui::Rect(0, 0, width, 46));
    deleteButton_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
    deleteButton_->setTitle(personal("Delete Certification"));
    deleteButton_->setTintColor(ui::Color::redColor());
    deleteButton_->setBackgroundColor(ui::Color::whiteColor());
    deleteButton_->addTarget(controlAction(self, &CertificationViewer::deleteCertificationItem), ui::ControlEvent::TouchUpInside);
    bool editing = table->isEditing();
    deleteButton_->setEnabled(editing);
    deleteButton_->setAlpha(editing ? 1 : 0);
    footer->addSubview(deleteButton_);
    table->setTableFooterView(footer);
  }
}

void CertificationViewer::viewWillDisappear(bool animated) {
  ui::TableViewController::viewWillDisappear(animated);
  if (!editMode_ && certificationItemChanged_) sendAction();
}

void CertificationViewer::didReceiveMemoryWarning() {
  ui::TableViewController::didReceiveMemoryWarning();
  if (!isEditing() && certificationItem_ && (certificationItem_->image1() || certificationItem_->image2()))
    certificationItem_->purgeImages();
}

void CertificationViewer::sendAction() { action_.send(*this); }

void CertificationViewer::updateDatabase() {
  if (certificationItem_) writeCertification(certificationItem_);
}

void CertificationViewer::doneClicked() {
  updateDatabase();
  sendAction();
}

void CertificationViewer::cancelClicked() {
  certificationItem_.reset();
  sendAction();
}

void CertificationViewer::deleteCertificationItem() {
  if (!certificationItem_) return;
  auto item = certificationItem_;
  if (!PersonalData::sharedPersonalData().removeCertificationItem(item)) return;
  foundation::NotificationCenter::defaultCenter().post(CertificationItemRemovedNotification, item);
}

void CertificationViewer::willBeRemovedFromNavigationController() {
  if (isEditing() && !hasTarget()) updateDatabase();
}

void CertificationViewer::setEditing(bool editing, bool animated) {
  bool entering = editing;
  currentImageRowList_ = imageRows(!entering);
  ui::TableViewController::setEditing(editing, animated);
  auto table = tableView();
  if (!entering) {
    navigationItem()->setHidesBackButton(false, animated);
    if (deleteButton_) {
      deleteButton_->setEnabled(false);
      deleteButton_->setAlpha(0);
    }
    updateDatabase();
  }
  std::vector<int> viewRows = imageRows(false);
  table->beginUpdates();
  for (const auto& cell : table->visibleCells()) {
    auto path = table->indexPathForCell(*cell);
    if (!path) continue;
    if (path->section == 0) {
      cell->setSelectionStyle(entering ? ui::TableViewCellSelectionStyle::Blue : ui::TableViewCellSelectionStyle::None);
    } else if (entering) {
      cell->setSelectionStyle(ui::TableViewCellSelectionStyle::Blue);
    } else if (path->row < static_cast<int>(currentImageRowList_.size())) {
      int kind = currentImageRowList_[static_cast<size_t>(path->row)];
      bool has = certificationItem_ && (kind == 0 ? certificationItem_->hasImage1() : certificationItem_->hasImage2());
      cell->setAccessoryType(has ? ui::TableViewCellAccessoryType::DisclosureIndicator : ui::TableViewCellAccessoryType::None);
      cell->setSelectionStyle(has ? ui::TableViewCellSelectionStyle::Blue : ui::TableViewCellSelectionStyle::None);
    }
  }
  currentImageRowList_ = imageRows(entering);
  std::vector<ui::IndexPath> changed;
  for (int kind : {0, 1})
    if (std::find(viewRows.begin(), viewRows.end(), kind) == viewRows.end()) changed.push_back(ui::IndexPath::forRow(kind, 1));
  if (entering) table->insertRowsAtIndexPaths(changed, ui::TableViewRowAnimation::Top);
  else table->deleteRowsAtIndexPaths(changed, ui::TableViewRowAnimation::Top);
  table->endUpdates();
  if (entering) {
    navigationItem()->setHidesBackButton(true, animated);
    if (deleteButton_) {
      deleteButton_->setEnabled(true);
      deleteButton_->setAlpha(1);
    }
  }
}

int CertificationViewer::numberOfRowsInSection(ui::TableView&, int section) {
  return section == 0 ? 6 : static_cast<int>(currentImageRowList_.size());
}

double CertificationViewer::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) {
  return path.section == 0 ? 44 : 120;
}

std::shared_ptr<ui::TableViewCell> CertificationViewer::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  bool editing = table.isEditing();
  const auto& c = certificationItem_;
  if (path.section == 0) {
    auto cell = std::dynamic_pointer_cast<InfoTableViewCell>(table.dequeueReusableCellWithIdentifier("CertificationViewerCell"));
    if (!cell) {
      cell = std::make_shared<InfoTableViewCell>(ui::TableViewCellStyle::Default, "CertificationViewerCell");
      cell->setTitleWidth(115);
      cell->setAccessoryType(ui::TableViewCellAccessoryType::None);
      cell->setEditingAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
    }
    cell->setSelectionStyle(editing ? ui::TableViewCellSelectionStyle::Blue : ui::TableViewCellSelectionStyle::None);
    static const char* titles[6] = {"name", "agency", "date", "number", "instructor", "instructor #"};
    cell->setTitle(personal(titles[path.row]));
    std::optional<std::string> contents;
    if (c) {
      if (path.row == 2) contents = c->date() ? BentharDateFormatter::gmtDateStringFormatter().stringFromDate(*c->date()) : "";
      else contents = ((*c).*kTextEditors[path.row].value)();
    }
    cell->setContents(contents);
    return cell;
  }
  auto cell = std::dynamic_pointer_cast<ImageCell>(table.dequeueReusableCellWithIdentifier("CertificationViewerImageCell"));
  if (!cell) {
    cell = std::make_shared<ImageCell>(ui::TableViewCellStyle::Default, "CertificationViewerImageCell");
    cell->setAccessoryType(ui::TableViewCellAccessoryType::None);
    cell->setEditingAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
    ui::Font font = cell->cellTextLabel()->font();
    cell->setMaxTextWidth(std::max(ui::sizeOfText(personal("Back"), font).width, ui::sizeOfText(personal("Front"), font).width));
  }
  if (c && ((c->hasImage1() && !c->image1()) || (c->hasImage2() && !c->image2())))
    PersonalData::sharedPersonalData().loadImageDataForCertificationItem(c);
  int kind = path.row < static_cast<int>(currentImageRowList_.size()) ? currentImageRowList_[static_cast<size_t>(path.row)] : 0;
  std::shared_ptr<graphics::Image> picture = c ? (kind == 0 ? c->image1() : c->image2()) : nullptr;
  cell->setCellText(personal(kind == 0 ? "Front" : "Back"));
  if (picture) {
    cell->setCellImage(picture);
    cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::Blue);
  } else {
    cell->setCellImage(ui::imageNamed("certification-placeholder.png"));
    cell->setAccessoryType(ui::TableViewCellAccessoryType::None);
    cell->setSelectionStyle(editing ? ui::TableViewCellSelectionStyle::Blue : ui::TableViewCellSelectionStyle::None);
  }
  return cell;
}

void CertificationViewer::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  table.deselectRowAtIndexPath(path, true);
  if (!certificationItem_) return;
  if (path.section == 0) {
    if (table.isEditing()) openFieldEditor(path.row);
    return;
  }
  if (path.row >= static_cast<int>(currentImageRowList_.size())) return;
  int kind = currentImageRowList_[static_cast<size_t>(path.row)];
  if (!table.isEditing()) {
    auto picture = kind == 0 ? certificationItem_->image1() : certificationItem_->image2();
    if (!picture || !navigationController()) return;
    auto viewer = std::make_shared<ImageViewer>("ImageViewer");
    viewer->setTitle(personal(kind == 0 ? "Front" : "Back"));
    viewer->setImage(picture);
    navigationController()->pushViewController(viewer, true);
    return;
  }
  pickingImage_ = kind;
  openPictureSource(path);
}

void CertificationViewer::openFieldEditor(int row) {
  if (row < 0 || row > 5) return;
  auto self = sharedSelf<CertificationViewer>(this);
  std::shared_ptr<ui::ViewController> editor;
  if (row == 2) {
    auto date = std::make_shared<BuddyBirthdateEditorController>("BuddyBirthdateEditor");
    date->setTitle(personal("Edit Cert. Date"));
    date->setBirthdate(certificationItem_->date());
    date->setAction(BuddyBirthdateEditorController::Action::bind(self, &CertificationViewer::updateDate));
    std::weak_ptr<CertificationViewer> weak = self;
    date->setCancelAction(BuddyBirthdateEditorController::Action(weak, [weak](BuddyBirthdateEditorController& e) {
      if (auto v = weak.lock()) v->commonCancelAction(e);
    }));
    editor = date;
  } else {
    const FieldEditor& f = kTextEditors[row];
    auto name = std::make_shared<NameEditorController>("NameEditor");
    name->setTitle(personal(f.title));
    name->setName(((*certificationItem_).*f.value)());
    name->setPlaceholder(personal(f.placeholder));
    name->setAllowEmptyName(f.allowEmpty);
    name->setAction(NameEditorController::Action::bind(self, f.action));
    std::weak_ptr<CertificationViewer> weak = self;
    name->setCancelAction(NameEditorController::Action(weak, [weak](NameEditorController& e) {
      if (auto v = weak.lock()) v->commonCancelAction(e);
    }));
    editor = name;
  }
  auto nav = std::make_shared<BNNavigationController>(editor);
  if (isPad()) nav->setModalPresentationStyle(ui::ModalPresentationStyle::CurrentContext);
  ui::ViewController* presenter = navigationController();
  if (!presenter) presenter = this;
  presenter->presentViewController(nav, true);
}

void CertificationViewer::commonCancelAction(ui::ViewController&) {
  ui::ViewController* presenter = navigationController();
  if (!presenter) presenter = this;
  presenter->dismissViewControllerAnimated(true);
}

void CertificationViewer::fieldEdited() {
  certificationItemChanged_ = true;
  tableView()->reloadData();
  commonCancelAction(*this);
}

void CertificationViewer::updateCertificationName(NameEditorController& editor) {
  certificationItem_->setCertification(editor.updatedName());
  bool named = hasNonWhitespace(editor.updatedName());
  if (hasTarget()) {
    if (auto right = navigationItem()->rightBarButtonItem()) right->setEnabled(named);
  } else if (!editMode_) {
    // Edit mode cannot be left until the name has a character.
    if (auto right = navigationItem()->rightBarButtonItem()) right->setEnabled(named);
  }
  fieldEdited();
}
void CertificationViewer::updateOrganization(NameEditorController& editor) {
  certificationItem_->setOrganization(editor.updatedName());
  fieldEdited();
}
void CertificationViewer::updateDate(BuddyBirthdateEditorController& editor) {
  certificationItem_->setDate(editor.updatedBirthdate());
  fieldEdited();
}
void CertificationViewer::updateNumber(NameEditorController& editor) {
  certificationItem_->setNumber(editor.updatedName());
  fieldEdited();
}
void CertificationViewer::updateInstructor(NameEditorController& editor) {
  certificationItem_->setInstructor(editor.updatedName());
  fieldEdited();
}
void CertificationViewer::updateInstructorNumber(NameEditorController& editor) {
  certificationItem_->setInstructorNumber(editor.updatedName());
  fieldEdited();
}

ui::TableViewCellEditingStyle CertificationViewer::editingStyleForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) {
  using S = ui::TableViewCellEditingStyle;
  const auto& c = certificationItem_;
  if (!c) return S::None;
  if (path.section == 0) {
    switch (path.row) {
      case 0:
        return hasNonWhitespace(c->certification()) ? S::None : S::Insert;
      case 2:
        return c->date() ? S::Delete : S::Insert;
      default: {
        const auto& v = ((*c).*kTextEditors[path.row].value)();
        return v && !v->empty() ? S::Delete : S::Insert;
      }
    }
  }
  if (path.row >= static_cast<int>(currentImageRowList_.size())) return S::None;
  int kind = currentImageRowList_[static_cast<size_t>(path.row)];
  return (kind == 0 ? c->hasImage1() : c->hasImage2()) ? S::Delete : S::Insert;
}

void CertificationViewer::commitEditingStyle(ui::TableView& table, ui::TableViewCellEditingStyle style, const ui::IndexPath& path) {
  if (!certificationItem_) return;
  if (style == ui::TableViewCellEditingStyle::Insert) {
    didSelectRowAtIndexPath(table, path);
    return;
  }
  if (style != ui::TableViewCellEditingStyle::Delete) return;
  auto& c = *certificationItem_;
  if (path.section == 0) {
    switch (path.row) {
      case 1: c.setOrganization(std::string()); break;
      case 2: c.setDate(std::nullopt); break;
      case 3: c.setNumber(std::string()); break;
      case 4: c.setInstructor(std::string()); break;
      case 5: c.setInstructorNumber(std::string()); break;
      default: return;
    }
  } else if (path.row < static_cast<int>(currentImageRowList_.size())) {
    if (currentImageRowList_[static_cast<size_t>(path.row)] == 0) {
      c.setImage1(nullptr);
      c.setImage1URL(std::nullopt);
      c.setHasImage1(false);
    } else {
      c.setImage2(nullptr);
      c.setImage2URL(std::nullopt);
      c.setHasImage2(false);
    }
  }
  table.reloadData();
}

ui::Rect CertificationViewer::presentationRectFromPhotoViewForImageCellAtIndexPath(const ui::IndexPath& path) {
  auto table = tableView();
  if (auto cell = std::dynamic_pointer_cast<ImageCell>(table->cellForRowAtIndexPath(path)); cell && cell->photoView()) {
    const auto& photo = cell->photoView();
    return photo->convertRect(photo->bounds(), view().get());
  }
  ui::Rect r = table->rectForRowAtIndexPath(path);
  r = ui::Rect(r.origin.x + 0.1 * r.size.width, r.origin.y, 0.33 * r.size.width, r.size.height);
  return table->convertRect(r, view().get());
}

void CertificationViewer::openPictureSource(const ui::IndexPath& path) {
  bool camera = ui::ImagePickerController::isSourceTypeAvailable(ui::ImagePickerSourceType::Camera);
  bool library = ui::ImagePickerController::isSourceTypeAvailable(ui::ImagePickerSourceType::PhotoLibrary);
  if (camera && library) {
    std::vector<std::string> buttons;
    if (isPad())
      buttons = {personal("Take Photo"), foundation::localized("Take Photo and Edit", "Localizable-iPad"),
                 personal("Choose Existing Photo")};
    else
      buttons = {personal("Take Photo"), personal("Choose Existing Photo")};
    auto sheet = ui::ActionSheet::make("", this, foundation::localized("Cancel"), "", buttons);
    if (isPad()) {
      sheet->showFromRect(presentationRectFromPhotoViewForImageCellAtIndexPath(path), view().get(), true);
    } else {
      auto* tabs = tabBarController();
      auto selected = tabs ? tabs->selectedViewController() : nullptr;
      if (tabs && selected && !selected->presentedViewController()) sheet->showFromTabBar(tabs->tabBar().get());
      else sheet->showInView(view().get());
    }
  } else if (camera) {
    if (isPad())
      presentImagePickerWithSourceType(ui::ImagePickerSourceType::Camera, presentationRectFromPhotoViewForImageCellAtIndexPath(path), true);
    else
      presentPhonePicker(ui::ImagePickerSourceType::Camera, true);
  } else if (library) {
    if (isPad())
      presentImagePickerWithSourceType(ui::ImagePickerSourceType::PhotoLibrary, presentationRectFromPhotoViewForImageCellAtIndexPath(path), true);
    else
      presentPhonePicker(ui::ImagePickerSourceType::PhotoLibrary, false);
  } else {
    pickingImage_ = -1;
  }
}

void CertificationViewer::clickedButtonAtIndex(ui::ActionSheet& sheet, int buttonIndex) {
  if (buttonIndex == sheet.cancelButtonIndex() || buttonIndex < 0) {
    pickingImage_ = -1;
    return;
  }
  if (!isPad()) {
    if (buttonIndex == 0) presentPhonePicker(ui::ImagePickerSourceType::Camera, true);
    else if (buttonIndex == 1) presentPhonePicker(ui::ImagePickerSourceType::PhotoLibrary, false);
    else pickingImage_ = -1;
    return;
  }
  if (buttonIndex > 2 || (pickingImage_ != 0 && pickingImage_ != 1)) {
    pickingImage_ = -1;
    return;
  }
  ui::Rect rect = presentationRectFromPhotoViewForImageCellAtIndexPath(ui::IndexPath::forRow(pickingImage_, 1));
  if (buttonIndex == 0) presentImagePickerWithSourceType(ui::ImagePickerSourceType::Camera, rect, false);
  else if (buttonIndex == 1) presentImagePickerWithSourceType(ui::ImagePickerSourceType::Camera, rect, true);
  else presentImagePickerWithSourceType(ui::ImagePickerSourceType::PhotoLibrary, rect, true);
}

namespace {
std::shared_ptr<ui::ImagePickerController> makePicker(const std::shared_ptr<CertificationViewer>& self,
                                                      ui::ImagePickerSourceType source, bool editing) {
  auto picker = std::make_shared<ui::ImagePickerController>();
  picker->setSourceType(source);
  picker->setAllowsEditing(editing);
  picker->setDelegate(self.get());
  return picker;
}
}  // namespace

void CertificationViewer::presentPhonePicker(ui::ImagePickerSourceType source, bool editing) {
  auto picker = makePicker(sharedSelf<CertificationViewer>(this), source, editing);
  picker_ = picker;
  ui::ViewController* presenter = navigationController();
  if (!presenter) presenter = this;
  presenter->presentViewController(picker, true);
}

void CertificationViewer::presentImagePickerWithSourceType(ui::ImagePickerSourceType source, ui::Rect rect, bool enableEditing) {
  auto self = sharedSelf<CertificationViewer>(this);
  auto picker = makePicker(self, source, enableEditing);
  picker_ = picker;
  if (source == ui::ImagePickerSourceType::Camera) {
    picker->setModalPresentationStyle(ui::ModalPresentationStyle::FullScreen);
    dispatch::Queue::mainQueue()->after(kPresentationDelay, [self, picker] { self->presentViewController(picker, true); });
    return;
  }
  dismissPopover(false);
  popoverController_ = std::make_shared<ui::PopoverController>(picker);
  popoverController_->setPopoverContentSize(picker->preferredContentSize());
  auto popover = popoverController_;
  dispatch::Queue::mainQueue()->after(kPresentationDelay, [self, popover, rect] {
    popover->presentPopoverFromRect(rect, self->view().get(), ui::PopoverArrow::Any, true);
  });
}

void CertificationViewer::dismissPopover(bool animated) {
  if (popoverController_ && popoverController_->isPopoverVisible()) popoverController_->dismissPopoverAnimated(animated);
  popoverController_.reset();
}

void CertificationViewer::closePicker(ui::ImagePickerController& picker) {
  if (!isPad()) {
    ui::ViewController* presenter = navigationController();
    if (!presenter) presenter = this;
    presenter->dismissViewControllerAnimated(true);
  } else if (picker.sourceType() == ui::ImagePickerSourceType::Camera) {
    dismissViewControllerAnimated(true);
  } else if (popoverController_ && popoverController_->isPopoverVisible()) {
    popoverController_->dismissPopoverAnimated(true);
  }
}

void CertificationViewer::didFinishPickingMediaWithInfo(ui::ImagePickerController& picker, const ui::ImagePickerMediaInfo& result) {
  // A pick without a usable image keeps the stored card: only "Delete Photo" removes one.
  auto picture = pickedPicture(result);
  if (picture && certificationItem_ && pickingImage_ == 0) {
    certificationItem_->setImage1(picture);
    certificationItem_->setImage1URL(std::nullopt);
    certificationItem_->setHasImage1(true);
  } else if (picture && certificationItem_ && pickingImage_ == 1) {
    certificationItem_->setImage2(picture);
    certificationItem_->setImage2URL(std::nullopt);
    certificationItem_->setHasImage2(true);
  }
  tableView()->reloadData();
  pickingImage_ = -1;
  closePicker(picker);
}

void CertificationViewer::imagePickerControllerDidCancel(ui::ImagePickerController& picker) {
  pickingImage_ = -1;
  closePicker(picker);
}
