#include "personal/PersonalController.h"

#include <algorithm>

#include "Platform/foundation/Bundle.h"
#include "Platform/ui/Control.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/ImageNamed.h"
#include "Platform/ui/ImageView.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/TabBarController.h"
#include "database/CertificationItem.h"
#include "database/PersonalData.h"
#include "database/PersonalItem.h"
#include "editors/BuddyNameEditorController.h"
#include "editors/DiveDetailsCommentsController.h"
#include "personal/CertificationOrder.h"
#include "personal/CertificationViewer.h"
#include "personal/PersonalContactController.h"
#include "personal/PersonalMedicalController.h"
#include "personal/PersonalTexts.h"
#include "personal/PersonalWrites.h"
#include "shell/PickedPicture.h"
#include "shell/BNNavigationController.h"
#include "shell/BNTabBarController.h"
#include "shell/BNTableViewCell.h"
#include "shell/ControllerActions.h"
#include "database/ImageEditingExtras.h"

namespace {

std::string personal(const std::string& key) { return foundation::localized(key, "Personal"); }

constexpr double kFade = 0.3;

struct InfoRow {
  const char* text;
  const char* image;
};
const InfoRow kInfoRows[3] = {{"Contact Information", "contact.png"},
                              {"Medical Information", "medical.png"},
                              {"Notes", "notes_icon.png"}};

// The header's parts as laid out for a name on one line; a longer name makes the header taller.
constexpr double kHeaderHeight = 100;
constexpr double kPhotoSide = 76;
constexpr double kNameHeight = 40;
constexpr double kNameMargin = 12;  // the least room above and below a wrapped name

// A certification row: its title and organization, each wrapping when too long for its line.
void configureCertificationCell(BNTableViewCell& cell, const CertificationItem& c) {
  cell.setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
  cell.setEditingAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
  cell.setWrapsTexts(true);
  cell.setMainText(c.certification().value_or(""));
  cell.setMainTextFont(ui::Font::boldSystemFontOfSize(16));
  cell.detailTextLabel()->setText(c.organization().value_or(""));
  cell.detailTextLabel()->setFont(ui::Font::systemFontOfSize(14));
}

void fade(bool animated, const std::function<void()>& changes) {
  if (animated) ui::View::animateWithDuration(kFade, changes);
  else changes();
}

}  // namespace

PersonalController::PersonalController(std::string nibName)
    : ui::TableViewController(ui::TableViewStyle::Grouped, std::move(nibName)) {
  setTitle(personal("Personal"));
  tabBarItem()->setImage(ui::imageNamed("personal_gray.png"));
}

PersonalController::~PersonalController() {
  if (auto picker = picker_.lock(); picker && picker->delegate() == this) picker->setDelegate(nullptr);
  stopObservingRemovals();
}

const std::shared_ptr<PersonalItem>& PersonalController::personalItem() {
  if (!personalItem_) {
    personalItem_ = PersonalData::sharedPersonalData().newPersonalItem();
    // Without an owner row, a record of its own whose first write inserts the row.
    if (!personalItem_) personalItem_ = std::make_shared<PersonalItem>();
  }
  return personalItem_;
}

std::vector<std::shared_ptr<CertificationItem>>& PersonalController::certificationsList() {
  if (!certificationsList_) {
    certificationsList_ = PersonalData::sharedPersonalData().certificationItems().value_or(CertificationItemList{});
    sortCertificationItems(*certificationsList_);
  }
  return *certificationsList_;
}

int PersonalController::certificationCount() { return static_cast<int>(certificationsList().size()); }

bool PersonalController::shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation) const {
  return BNTabBarController::autorotationFlag();
}

void PersonalController::loadView() {
  ui::TableViewController::loadView();
  double width = view()->bounds().size.width;
  auto self = sharedSelf<PersonalController>(this);
  tableHeaderView_ = std::make_shared<ui::View>(ui::Rect(0, 0, width, 100));
  tableHeaderView_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
  headerPhotoImageView_ = std::make_shared<ui::ImageView>(ui::Rect(16, 12, 76, 76));
  headerPhotoButton_ = std::make_shared<ui::Button>(ui::ButtonType::Custom, ui::Rect(16, 12, 76, 76));
  // "add photo" stands whole inside the round button, in a colour that reads on its light fill.
  headerPhotoButton_->titleLabel()->setFont(ui::Font::systemFontOfSize(14));
  headerPhotoButton_->setTitleColor(ui::Color::darkGrayColor());
  headerPhotoButtonEditLabel_ = std::make_shared<ui::Label>(ui::Rect(16, 70, 76, 16));
  headerPhotoButtonEditLabel_->setTextAlignment(ui::TextAlignment::Center);
  headerPhotoButtonEditLabel_->setFont(ui::Font::systemFontOfSize(11));
  headerPhotoButtonEditLabel_->setTextColor(ui::Color::whiteColor());
  nameButton_ = std::make_shared<ui::Button>(ui::ButtonType::Custom, ui::Rect(104, 30, width - 120, 40));
  nameButton_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
  headerViewLabel_ = std::make_shared<ui::Label>(ui::Rect(114, 30, width - 160, 40));
  headerViewLabel_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
  headerViewLabel_->setFont(ui::Font::boldSystemFontOfSize(18));
  disclosureImage_ = std::make_shared<ui::ImageView>(ui::Rect(width - 36, 42, 10, 16));
  disclosureImage_->setImage(ui::imageNamed("disclosure.png"));
  disclosureImage_->setAutoresizingMask(ui::Autoresizing::FlexibleLeftMargin);
  highlightedDisclosureImage_ = std::make_shared<ui::ImageView>(ui::Rect(width - 36, 42, 10, 16));
  highlightedDisclosureImage_->setImage(ui::imageNamed("disclosure-highlighted.png"));
  highlightedDisclosureImage_->setAutoresizingMask(ui::Autoresizing::FlexibleLeftMargin);
  // The name, the "edit" caption and the chevrons lie over the buttons they belong to: a finger
  // on them presses the button beneath.
  for (ui::View* v : {static_cast<ui::View*>(headerPhotoButtonEditLabel_.get()), static_cast<ui::View*>(headerViewLabel_.get()),
                      static_cast<ui::View*>(disclosureImage_.get()), static_cast<ui::View*>(highlightedDisclosureImage_.get())})
    v->setUserInteractionEnabled(false);
  for (const auto& v : std::vector<std::shared_ptr<ui::View>>{headerPhotoImageView_, headerPhotoButton_, headerPhotoButtonEditLabel_,
                                                              nameButton_, headerViewLabel_, disclosureImage_,
                                                              highlightedDisclosureImage_})
    tableHeaderView_->addSubview(v);
  nameButton_->addTarget(controlAction(self, &PersonalController::editName), ui::ControlEvent::TouchUpInside);
  nameButton_->addTarget(controlAction(self, &PersonalController::buttonSelected),
                         ui::ControlEvent::TouchDown | ui::ControlEvent::TouchDragEnter);
  nameButton_->addTarget(controlAction(self, &PersonalController::buttonDeselected),
                         ui::ControlEvent::TouchUpOutside | ui::ControlEvent::TouchDragExit | ui::ControlEvent::TouchCancel);
  headerPhotoButton_->addTarget(controlAction(self, &PersonalController::editPhoto), ui::ControlEvent::TouchUpInside);
}

void PersonalController::viewDidLoad() {
  ui::TableViewController::viewDidLoad();
  navigationItem()->setRightBarButtonItem(editButtonItem());
  tableView()->setAllowsSelectionDuringEditing(true);
  tableHeaderView_->setBackgroundColor(ui::Color::groupTableViewBackground());
  tableView()->setTableHeaderView(tableHeaderView_);
  headerViewLabel_->setHighlightedTextColor(ui::Color::whiteColor());
  auto& layer = nameButton_->layer();
  layer.cornerRadius = 10;
  layer.masksToBounds = true;
  layer.borderWidth = 1;
  layer.borderColor = ui::Color::lightGrayColor();
  nameButton_->setBackgroundColor(ui::Color::withWhite(247.0 / 255));
  nameButton_->setEnabled(false);
  nameButton_->setAlpha(0);
  disclosureImage_->setAlpha(0);
  highlightedDisclosureImage_->setAlpha(0);
  for (ui::View* v : {static_cast<ui::View*>(headerPhotoImageView_.get()), static_cast<ui::View*>(headerPhotoButton_.get())}) {
    auto& l = v->layer();
    l.cornerRadius = v->bounds().size.width / 2;
    l.masksToBounds = true;
    l.borderWidth = 1;
    l.borderColor = ui::Color::lightGrayColor();
  }
  headerPhotoButtonEditLabel_->setText(foundation::localized("edit"));
  nameButton_->setAccessibilityLabel(foundation::localized("Name", "Accessibility"));
  headerPhotoButton_->setAccessibilityLabel(foundation::localized("Photo", "Accessibility"));
}

void PersonalController::updateNameLabel(bool trim) {
  if (!headerViewLabel_) return;
  const auto& item = personalItem();
  auto line = ownerNameLine(item->firstName(), item->lastName(), trim);
  if (line) {
    headerViewLabel_->setText(*line);
    headerViewLabel_->setTextColor(ui::Color::blackColor());
  } else {
    headerViewLabel_->setText(ownerNamePlaceholder());
    headerViewLabel_->setTextColor(ui::Color::grayColor());
  }
  layoutHeader();
}

void PersonalController::layoutHeader() {
  if (!tableHeaderView_) return;
  const double width = view()->bounds().size.width;
  const double labelWidth = std::max(0.0, width - 160);
  const ui::Font& font = headerViewLabel_->font();
  const std::string& name = headerViewLabel_->text();
  const double oneLine = ui::sizeOfText("X", font, ui::Size{}, ui::LineBreakMode::Clip, 1).height;
  const double needed = name.empty() ? 0 : ui::sizeOfText(name, font, ui::Size{labelWidth, 1e6}, ui::LineBreakMode::WordWrap).height;
  const bool wraps = needed > oneLine + 0.5;
  headerViewLabel_->setNumberOfLines(wraps ? 0 : 1);
  const double labelHeight = std::max(kNameHeight, std::ceil(needed));
  const double headerHeight = std::max(kHeaderHeight, labelHeight + 2 * kNameMargin);
  const double labelY = (headerHeight - labelHeight) / 2;
  const double photoY = (headerHeight - kPhotoSide) / 2;
  const double chevronY = labelY + labelHeight / 2 - 8;
  headerViewLabel_->setFrame(ui::Rect(114, labelY, labelWidth, labelHeight));
  nameButton_->setFrame(ui::Rect(104, labelY, width - 120, labelHeight));
  disclosureImage_->setFrame(ui::Rect(width - 36, chevronY, 10, 16));
  highlightedDisclosureImage_->setFrame(ui::Rect(width - 36, chevronY, 10, 16));
  headerPhotoImageView_->setFrame(ui::Rect(16, photoY, kPhotoSide, kPhotoSide));
  headerPhotoButton_->setFrame(ui::Rect(16, photoY, kPhotoSide, kPhotoSide));
  headerPhotoButtonEditLabel_->setFrame(ui::Rect(16, photoY + 58, kPhotoSide, 16));
  if (tableHeaderView_->frame().height() == headerHeight) return;
  tableHeaderView_->setFrame(ui::Rect(0, 0, width, headerHeight));
  // The table measures its header anew for the rows to move.
  if (tableView()->tableHeaderView() == tableHeaderView_) tableView()->setTableHeaderView(tableHeaderView_);
}

void PersonalController::viewWillLayoutSubviews() {
  ui::TableViewController::viewWillLayoutSubviews();
  layoutHeader();
}

void PersonalController::viewWillAppear(bool animated) {
  ui::TableViewController::viewWillAppear(animated);
  if (isEditing()) {
    fade(animated, [this] {
      nameButton_->setEnabled(true);
      nameButton_->setAlpha(1);
      disclosureImage_->setAlpha(1);
      highlightedDisclosureImage_->setAlpha(0);
    });
  }
  configurePersonalPhotoImageViewForEditing(isEditing(), false);
  updateNameLabel(true);
  tableView()->reloadData();
}

void PersonalController::viewDidAppear(bool animated) {
  ui::TableViewController::viewDidAppear(animated);
  stopObservingRemovals();
}

void PersonalController::didReceiveMemoryWarning() {
  ui::TableViewController::didReceiveMemoryWarning();
  if (personalItem_) personalItem_->purgeImages();
}

void PersonalController::prepareForBackgroundByReducingMemoryUsage() {
  if (personalItem_) personalItem_->purgeImages();
}

void PersonalController::reloadData() {
  stopObservingRemovals();
  setEditing(false, false);
  personalItem_.reset();
  certificationsList_.reset();
  if (isViewLoaded()) tableView()->reloadData();
  if (auto* nav = navigationController()) nav->popToViewController(this, false);
}

void PersonalController::movingToTheMoreNavigationController() {
  stopObservingRemovals();
  if (auto* nav = navigationController()) nav->popToRootViewControllerAnimated(false);
}

void PersonalController::configurePersonalPhotoImageViewForEditing(bool editing, bool animated) {
  if (!headerPhotoButton_) return;
  const auto& item = personalItem();
  if (item->hasPhoto() && !item->photo()) PersonalData::sharedPersonalData().loadImageDataForPersonalItem(item);
  bool hasPhoto = item->hasPhoto() && item->photo();
  bool sourceAvailable = ui::ImagePickerController::isSourceTypeAvailable(ui::ImagePickerSourceType::Camera) ||
                         ui::ImagePickerController::isSourceTypeAvailable(ui::ImagePickerSourceType::PhotoLibrary);
  fade(animated, [&] {
    if (editing) {
      if (sourceAvailable || hasPhoto) {
        if (hasPhoto) {
          headerPhotoButton_->setTitle("");
          double scale = ui::Screen::mainScreen().scale();
          headerPhotoButton_->setImage(ImageEditingExtras::imageByScalingProportionallyToMaxSize(
              *item->photo(), headerPhotoButton_->bounds().size, scale > 0 ? scale : 1));
          headerPhotoButtonEditLabel_->setHidden(false);
        } else {
          headerPhotoButton_->setImage(nullptr);
          headerPhotoButton_->setTitle(personal("add photo"));
          headerPhotoButtonEditLabel_->setHidden(true);
        }
        headerPhotoButton_->setEnabled(true);
        headerPhotoButton_->setAlpha(1);
        headerPhotoImageView_->setAlpha(0);
      }
    } else {
      headerPhotoButton_->setEnabled(false);
      headerPhotoButton_->setAlpha(0);
      headerPhotoButtonEditLabel_->setHidden(true);
      headerPhotoImageView_->setAlpha(1);
    }
    auto& l = headerPhotoImageView_->layer();
    if (hasPhoto) {
      l.borderColor = ui::Color::lightGrayColor();
      headerPhotoImageView_->setBackgroundColor(ui::Color::blackColor());
      headerPhotoImageView_->setImage(item->photo());
    } else {
      l.borderColor = ui::Color::clearColor();
      headerPhotoImageView_->setBackgroundColor(ui::Color::clearColor());
      headerPhotoImageView_->setImage(ui::imageNamed("personal_large.png"));
    }
  });
}

void PersonalController::setEditing(bool editing, bool animated) {
  bool changes = editing != isEditing();
  if (isViewLoaded()) {
    if (editing) {
      fade(animated, [this] {
        nameButton_->setEnabled(true);
        nameButton_->setAlpha(1);
        disclosureImage_->setAlpha(1);
        highlightedDisclosureImage_->setAlpha(0);
      });
      configurePersonalPhotoImageViewForEditing(true, animated);
      if (!hasNonWhitespace(headerViewLabel_->text())) {
        headerViewLabel_->setText(ownerNamePlaceholder());
        headerViewLabel_->setTextColor(ui::Color::lightGrayColor());
        layoutHeader();
      }
    } else {
      fade(animated, [this] {
        nameButton_->setEnabled(false);
        nameButton_->setAlpha(0);
        disclosureImage_->setAlpha(0);
        highlightedDisclosureImage_->setAlpha(0);
      });
      configurePersonalPhotoImageViewForEditing(false, animated);
      updateNameLabel(false);
    }
  }
  if (!changes) return;
  if (!isViewLoaded()) {
    ui::TableViewController::setEditing(editing, animated);
    return;
  }
  auto table = tableView();
  int count = certificationCount();
  table->beginUpdates();
  ui::TableViewController::setEditing(editing, animated);
  std::vector<ui::IndexPath> addRow{ui::IndexPath::forRow(count, 1)};
  if (editing) table->insertRowsAtIndexPaths(addRow, ui::TableViewRowAnimation::Top);
  else table->deleteRowsAtIndexPaths(addRow, ui::TableViewRowAnimation::Top);
  table->endUpdates();
}

void PersonalController::buttonSelected() {
  headerViewLabel_->setHighlighted(true);
  disclosureImage_->setAlpha(0);
  highlightedDisclosureImage_->setAlpha(1);
}

void PersonalController::buttonDeselected() {
  headerViewLabel_->setHighlighted(false);
  disclosureImage_->setAlpha(1);
  highlightedDisclosureImage_->setAlpha(0);
}

void PersonalController::presentModally(std::shared_ptr<ui::ViewController> vc) {
  auto nav = std::make_shared<BNNavigationController>(std::move(vc));
  ui::ViewController* presenter = navigationController();
  if (!presenter) presenter = this;
  presenter->presentViewController(nav, true);
}

void PersonalController::dismissModal() {
  ui::ViewController* presenter = navigationController();
  if (!presenter) presenter = this;
  presenter->dismissViewControllerAnimated(true);
}

void PersonalController::editName() {
  buttonDeselected();
  auto self = sharedSelf<PersonalController>(this);
  auto editor = std::make_shared<BuddyNameEditorController>("BuddyNameEditor");
  editor->setFirstName(personalItem()->firstName());
  editor->setLastName(personalItem()->lastName());
  std::weak_ptr<PersonalController> weak = self;
  editor->setAction(BuddyNameEditorController::Action::bind(self, &PersonalController::updateName));
  editor->setCancelAction(BuddyNameEditorController::Action(weak, [weak](BuddyNameEditorController& e) {
    if (auto me = weak.lock()) me->endModalEdit(e);
  }));
  presentModally(editor);
}

void PersonalController::updateName(BuddyNameEditorController& editor) {
  const auto& item = personalItem();
  item->setFirstName(editor.updatedFirstName());
  item->setLastName(editor.updatedLastName());
  updateNameLabel(false);
  writeOwner(item);
  foundation::NotificationCenter::defaultCenter().post(PersonalInfoNameChangedNotification, item);
  dismissModal();
}

void PersonalController::updatePersonalComments(DiveDetailsCommentsController& editor) {
  const auto& item = personalItem();
  item->setComments(editor.comments());
  writeOwner(item);
  if (isEditing()) dismissModal();
}

void PersonalController::endModalEdit(ui::ViewController&) { dismissModal(); }

void PersonalController::sortCertifications() { sortCertificationItems(certificationsList()); }

void PersonalController::addNewCertification(CertificationViewer& viewer) {
  if (const auto& c = viewer.certificationItem(); c && c->primaryKey() > 0) {
    certificationsList().push_back(c);
    sortCertifications();
    tableView()->reloadData();
  }
  dismissModal();
}

void PersonalController::endCertificationEdit(CertificationViewer& viewer) {
  if (viewer.certificationItem()) sortCertifications();
  dismissModal();
}

void PersonalController::endCertificationViewing(CertificationViewer&) { sortCertifications(); }

void PersonalController::certificationItemRemoved(const foundation::Notification& note) {
  auto removed = note.objectAs<CertificationItem>();
  if (removed) {
    auto& list = certificationsList();
    auto it = std::find_if(list.begin(), list.end(),
                           [&](const auto& c) { return c->primaryKey() == removed->primaryKey(); });
    if (it != list.end()) list.erase(it);
  }
  if (isViewLoaded()) tableView()->reloadData();
  auto* nav = navigationController();
  if (nav && nav->presentedViewController()) nav->dismissViewControllerAnimated(true);
  else if (!nav && presentedViewController()) dismissViewControllerAnimated(true);
  if (nav) nav->popToViewController(this, true);
}

int PersonalController::numberOfRowsInSection(ui::TableView&, int section) {
  if (section == 0) return 3;
  return certificationCount() + (isEditing() ? 1 : 0);
}

std::optional<std::string> PersonalController::titleForHeaderInSection(ui::TableView&, int section) {
  if (section == 1) return personal("Certifications");
  return std::nullopt;
}

std::shared_ptr<ui::TableViewCell> PersonalController::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  if (path.section == 0) {
    auto cell = std::dynamic_pointer_cast<BNTableViewCell>(table.dequeueReusableCellWithIdentifier("PersonalInfoCell"));
    if (!cell) cell = std::make_shared<BNTableViewCell>(ui::TableViewCellStyle::Default, "PersonalInfoCell");
    cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
    cell->setEditingAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
    const InfoRow& row = kInfoRows[std::clamp(path.row, 0, 2)];
    cell->setMainText(personal(row.text));
    cell->imageView()->setImage(ui::imageNamed(row.image));
    cell->setIndentationLevel(1);
    // The sections of the record edit in their own screens: these rows have no editing control
    // and keep their room while the certifications below edit.
    cell->setShouldIndentWhileEditing(false);
    return cell;
  }
  if (path.row >= certificationCount()) {
    auto cell = std::dynamic_pointer_cast<BNTableViewCell>(table.dequeueReusableCellWithIdentifier("PersonalInfoAddCertificationCell"));
    if (!cell) cell = std::make_shared<BNTableViewCell>(ui::TableViewCellStyle::Default, "PersonalInfoAddCertificationCell");
    cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
    cell->setEditingAccessoryType(ui::TableViewCellAccessoryType::None);
    cell->setMainText(personal("Add New Certification"));
    return cell;
  }
  auto cell = std::dynamic_pointer_cast<BNTableViewCell>(table.dequeueReusableCellWithIdentifier("PersonalInfoCertificationCell"));
  if (!cell) cell = std::make_shared<BNTableViewCell>(ui::TableViewCellStyle::Subtitle, "PersonalInfoCertificationCell");
  configureCertificationCell(*cell, *certificationsList()[static_cast<size_t>(path.row)]);
  return cell;
}

double PersonalController::heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  if (path.section != 1 || path.row >= certificationCount()) return table.rowHeight();
  auto sizing = std::make_shared<BNTableViewCell>(ui::TableViewCellStyle::Subtitle);
  configureCertificationCell(*sizing, *certificationsList()[static_cast<size_t>(path.row)]);
  if (table.isEditing()) {
    sizing->setEditingStyle(editingStyleForRowAtIndexPath(table, path));
    sizing->setEditing(true);
  }
  return sizing->heightForWidth(table.bounds().width(), table.rowHeight());
}

int PersonalController::indentationLevelForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) { return 0; }

ui::TableViewCellEditingStyle PersonalController::editingStyleForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) {
  if (path.section == 0) return ui::TableViewCellEditingStyle::None;
  return path.row >= certificationCount() ? ui::TableViewCellEditingStyle::Insert : ui::TableViewCellEditingStyle::Delete;
}

void PersonalController::commitEditingStyle(ui::TableView& table, ui::TableViewCellEditingStyle style, const ui::IndexPath& path) {
  if (path.section != 1) return;
  if (style == ui::TableViewCellEditingStyle::Insert) {
    if (path.row >= certificationCount()) openNewCertification();
    return;
  }
  if (style != ui::TableViewCellEditingStyle::Delete || path.row >= certificationCount()) return;
  auto& list = certificationsList();
  auto item = list[static_cast<size_t>(path.row)];
  if (!PersonalData::sharedPersonalData().removeCertificationItem(item)) return;
  list.erase(list.begin() + path.row);
  table.deleteRowsAtIndexPaths({path}, ui::TableViewRowAnimation::Right);
}

void PersonalController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  auto self = sharedSelf<PersonalController>(this);
  if (path.section == 0) {
    bool editing = isEditing();
    if (path.row == 0 || path.row == 1) {
      std::shared_ptr<PersonalFieldsController> editor;
      if (path.row == 0) editor = std::make_shared<PersonalContactController>(ui::TableViewStyle::Grouped);
      else editor = std::make_shared<PersonalMedicalController>(ui::TableViewStyle::Grouped);
      editor->setPersonalItem(personalItem());
      if (editing) {
        std::weak_ptr<PersonalController> weak = self;
        editor->setAction(PersonalFieldsController::Action(weak, [weak](PersonalFieldsController& e) {
          if (auto me = weak.lock()) me->endModalEdit(e);
        }));
        presentModally(editor);
      } else if (auto* nav = navigationController()) {
        nav->pushViewController(editor, true);
      }
    } else {
      auto notes = std::make_shared<DiveDetailsCommentsController>();
      notes->setComments(personalItem()->comments().value_or(""));
      std::weak_ptr<PersonalController> weak = self;
      notes->setAction(DiveDetailsCommentsController::Action::bind(self, &PersonalController::updatePersonalComments));
      notes->setCancelAction(DiveDetailsCommentsController::Action(weak, [weak](DiveDetailsCommentsController& e) {
        if (auto me = weak.lock()) me->endModalEdit(e);
      }));
      if (editing) {
        notes->setEditing(true);
        notes->setEditingTitle(personal("Notes"));
        presentModally(notes);
      } else {
        notes->setViewingTitle(personal("Notes"));
        if (auto* nav = navigationController()) nav->pushViewController(notes, true);
      }
    }
  } else if (path.row < certificationCount()) {
    openCertification(path.row);
  } else if (isEditing()) {
    openNewCertification();
  }
  table.deselectRowAtIndexPath(path, true);
}

void PersonalController::openCertification(int row) {
  auto self = sharedSelf<PersonalController>(this);
  std::weak_ptr<PersonalController> weak = self;
  removalObserver_ = foundation::ScopedObserver(CertificationItemRemovedNotification, nullptr,
                                                [weak](const foundation::Notification& n) {
                                                  if (auto me = weak.lock()) me->certificationItemRemoved(n);
                                                });
  observingRemovals_ = true;
  auto viewer = std::make_shared<CertificationViewer>(ui::TableViewStyle::Grouped);
  viewer->setCertificationItem(certificationsList()[static_cast<size_t>(row)]);
  viewer->setAddMode(false);
  if (isEditing()) {
    viewer->setTarget(self, &PersonalController::endCertificationEdit);
    viewer->setEditMode(true);
    presentModally(viewer);
  } else {
    viewer->setTarget(self, &PersonalController::endCertificationViewing);
    viewer->setEditMode(false);
    if (auto* nav = navigationController()) nav->pushViewController(viewer, true);
  }
}

void PersonalController::openNewCertification() {
  auto viewer = std::make_shared<CertificationViewer>(ui::TableViewStyle::Grouped);
  viewer->setCertificationItem(std::make_shared<CertificationItem>());
  viewer->setTarget(sharedSelf<PersonalController>(this), &PersonalController::addNewCertification);
  viewer->setAddMode(true);
  viewer->setEditMode(true);
  presentModally(viewer);
}

void PersonalController::showSheet(const std::shared_ptr<ui::ActionSheet>& sheet, bool fromWholeTabBarView) {
  auto* tabs = tabBarController();
  auto selected = tabs ? tabs->selectedViewController() : nullptr;
  if (tabs && selected && !selected->presentedViewController()) {
    if (fromWholeTabBarView) sheet->showInView(tabs->view().get());
    else sheet->showFromTabBar(tabs->tabBar().get());
  } else {
    sheet->showInView(view().get());
  }
}

void PersonalController::editPhoto() {
  bool camera = ui::ImagePickerController::isSourceTypeAvailable(ui::ImagePickerSourceType::Camera);
  bool library = ui::ImagePickerController::isSourceTypeAvailable(ui::ImagePickerSourceType::PhotoLibrary);
  bool photo = personalItem()->hasPhoto();
  photoSheetButtons_.clear();
  if (camera) photoSheetButtons_.push_back("Take Photo");
  if (library) photoSheetButtons_.push_back("Choose Existing Photo");
  if (photo) photoSheetButtons_.push_back("Delete Photo");
  if (photoSheetButtons_.empty()) return;
  std::vector<std::string> titles;
  for (const auto& b : photoSheetButtons_) titles.push_back(personal(b));
  auto sheet = ui::ActionSheet::make("", this, foundation::localized("Cancel"), "", titles);
  sheet->setTag(kPhotoSheet);
  showSheet(sheet, false);
}

void PersonalController::clickedButtonAtIndex(ui::ActionSheet& sheet, int buttonIndex) {
  if (buttonIndex < 0 || buttonIndex == sheet.cancelButtonIndex()) return;
  if (sheet.tag() == kDeletePhotoSheet) {
    if (buttonIndex != sheet.destructiveButtonIndex()) return;
    const auto& item = personalItem();
    item->setPhoto(nullptr);
    item->setPhotoURL(std::nullopt);
    item->setHasPhoto(false);
    writeOwner(item);
    configurePersonalPhotoImageViewForEditing(true, true);
    return;
  }
  if (sheet.tag() != kPhotoSheet || buttonIndex >= static_cast<int>(photoSheetButtons_.size())) return;
  const std::string& which = photoSheetButtons_[static_cast<size_t>(buttonIndex)];
  if (which == "Take Photo") {
    presentPicker(ui::ImagePickerSourceType::Camera);
  } else if (which == "Choose Existing Photo") {
    presentPicker(ui::ImagePickerSourceType::PhotoLibrary);
  } else {
    auto confirm = ui::ActionSheet::make("", this, foundation::localized("Cancel"), personal("Delete Photo"));
    confirm->setTag(kDeletePhotoSheet);
    showSheet(confirm, true);
  }
}

void PersonalController::presentPicker(ui::ImagePickerSourceType source) {
  if (source == ui::ImagePickerSourceType::Camera && !BNTabBarController::autorotationFlag())
    ui::Device::currentDevice().beginGeneratingDeviceOrientationNotifications();
  auto picker = std::make_shared<ui::ImagePickerController>();
  picker->setSourceType(source);
  picker->setAllowsEditing(true);
  picker->setDelegate(this);
  picker_ = picker;
  ui::ViewController* presenter = navigationController();
  if (!presenter) presenter = this;
  presenter->presentViewController(picker, true);
}

void PersonalController::didFinishPickingMediaWithInfo(ui::ImagePickerController&, const ui::ImagePickerMediaInfo& result) {
  // A pick without a usable image keeps the stored photo: only "Delete Photo" removes it.
  if (auto picture = pickedPicture(result)) {
    const auto& item = personalItem();
    item->setPhoto(picture);
    item->setPhotoURL(std::nullopt);
    item->setHasPhoto(true);
    writeOwner(item);
    configurePersonalPhotoImageViewForEditing(true, true);
  }
  dismissModal();
}

void PersonalController::imagePickerControllerDidCancel(ui::ImagePickerController&) { dismissModal(); }
