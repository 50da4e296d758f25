#include "trips/BNTripViewer.h"

#include "Platform/foundation/Bundle.h"
#include "Platform/ui/ImageNamed.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/TabBarController.h"
#include "buddies/BNExistingShopPicker.h"
#include "buddies/BNTripBuddiesController.h"
#include "database/BuddyData.h"
#include "database/DivesData.h"
#include "database/ShopItem.h"
#include "editors/BNTripDatesEditorController.h"
#include "editors/DiveDetailsCommentsController.h"
#include "editors/NameEditorController.h"
#include "editors/RatingEditorController.h"
#include "shell/BNNavigationController.h"
#include "shell/BentharDateFormatter.h"
#include "shell/ControllerActions.h"
#include "shell/ImageCell.h"
#include "shell/ImageViewer.h"
#include "shell/InfoTableViewCell.h"
#include "shell/InfoTableViewDoubleCell.h"
#include "trips/BNTripDestinationController.h"
#include "trips/ShopContactCard.h"
#include "trips/TripAlerts.h"
#include "trips/TripPhoto.h"
#include "trips/TripTexts.h"

namespace {

const char* const kTable = "OperatorAndTrip";
constexpr double kTitleWidth = 95;

std::string text(const char* key) { return foundation::localized(key, kTable); }

std::string dateText(const std::optional<foundation::Date>& date) {
  return date ? BentharDateFormatter::gmtDateStringFormatter().stringFromDate(*date) : "";
}

bool hasDestination(const TripItem& trip) { return trip.cityID() || trip.countryID(); }
bool hasBuddyList(const TripItem& trip) { return trip.buddyIDs().has_value(); }
bool hasBuddies(const TripItem& trip) { return trip.buddyIDs() && !trip.buddyIDs()->empty(); }

}  // namespace

BNTripViewer::BNTripViewer(ui::TableViewStyle style) : ui::TableViewController(style) {
  setPreferredContentSize(ui::Size{kPopoverWidth, kPopoverHeight});
}

BNTripViewer::~BNTripViewer() {
  if (picker_ && picker_->delegate() == this) picker_->setDelegate(nullptr);
  if (photoSheet_ && photoSheet_->delegate() == this) photoSheet_->setDelegate(nullptr);
  if (deleteButton_) deleteButton_->removeTarget(nullptr);
}

std::string BNTripViewer::contentsForRow(const TripItem& trip, int row) {
  switch (row) {
    case kNameRow: return trip.name().value_or("");
    case kDestinationRow: return triptexts::destinationText(trip.cityID(), trip.countryID());
    case kOperatorRow: return triptexts::shopStringFromShopID(trip.shopID());
    case kRatingRow: return triptexts::starText(trip.rating());
    case kBuddiesRow: return triptexts::buddyStringFromBuddyIDs(trip.buddyIDs());
    case kCommentsRow: return trip.comments().value_or("");
    default: return "";
  }
}

bool BNTripViewer::rowHasValue(const TripItem& trip, int row) {
  switch (row) {
    case kDatesRow: return trip.startDate() || trip.endDate();
    case kDestinationRow: return hasDestination(trip);
    case kOperatorRow: return trip.shopID().has_value();
    case kRatingRow: return trip.rating().has_value();
    case kBuddiesRow: return hasBuddies(trip);
    case kCommentsRow: return triptexts::filled(trip.comments());
    default: return false;
  }
}

bool BNTripViewer::hasPhoto() const { return tripItem_ && (tripItem_->photo() || tripItem_->hasPhoto()); }

void BNTripViewer::viewDidLoad() {
  ui::TableViewController::viewDidLoad();
  if (allowsEditing_) navigationItem()->setRightBarButtonItem(editButtonItem());
  setTitle(text("Trip Info"));
  auto table = tableView();
  table->setAllowsSelectionDuringEditing(true);
  // A viewer put into editing before it loaded (a new trip) starts its table editing.
  if (isEditing()) {
    table->setEditing(true, false);
    navigationItem()->setHidesBackButton(true, false);
  }
  auto footer = std::make_shared<ui::View>(ui::Rect{0, 0, table->bounds().width(), 56});
  footer->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
  deleteButton_ = ui::Button::buttonWithType(ui::ButtonType::System);
  deleteButton_->setFrame(ui::Rect{0, 0, footer->bounds().width(), 46});
  deleteButton_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
  deleteButton_->setTitle(text("Delete Trip"));
  deleteButton_->setTitleColor(ui::Color::redColor());
  deleteButton_->setBackgroundColor(ui::Color::whiteColor());
  deleteButton_->addTarget(controlAction(sharedSelf<BNTripViewer>(this), &BNTripViewer::deleteTripItem), ui::ControlEvent::TouchUpInside);
  deleteButton_->setEnabled(isEditing());
  deleteButton_->setAlpha(isEditing() ? 1 : 0);
  footer->addSubview(deleteButton_);
  table->setTableFooterView(footer);
  observeChanges();
}

void BNTripViewer::observeChanges() {
  std::weak_ptr<BNTripViewer> weak = sharedSelf<BNTripViewer>(this);
  changedObserver_ = foundation::ScopedObserver(TripItemChangedNotification, nullptr, [weak](const foundation::Notification& n) {
    if (auto viewer = weak.lock()) viewer->tripItemChanged(n.objectAs<TripItem>());
  });
}

void BNTripViewer::reload() {
  if (isViewLoaded()) tableView()->reloadData();
}

void BNTripViewer::restyleVisibleCells() {
  if (!isViewLoaded() || !tripItem_) return;
  const bool editing = isEditing();
  auto table = tableView();
  for (const auto& path : table->indexPathsForVisibleRows()) {
    auto cell = table->cellForRowAtIndexPath(path);
    if (!cell) continue;
    bool blue = editing;
    if (!editing) {
      if (path.section == kPhotoSection) blue = hasPhoto();
      else if (path.row == kDestinationRow) blue = hasDestination(*tripItem_);
      else if (path.row == kOperatorRow) blue = tripItem_->shopID().has_value();
      else if (path.row == kBuddiesRow) blue = hasBuddies(*tripItem_);
      else blue = path.row == kCommentsRow;
    }
    cell->setSelectionStyle(blue ? ui::TableViewCellSelectionStyle::Blue : ui::TableViewCellSelectionStyle::None);
  }
}

void BNTripViewer::setEditing(bool editing, bool animated) {
  const bool was = isEditing();
  ui::TableViewController::setEditing(editing, animated);
  if (!isViewLoaded() || was == editing) return;
  navigationItem()->setHidesBackButton(editing, animated);
  auto table = tableView();
  const bool photoRowChanges = !hasPhoto() && animated && table->hasLoadedData();
  deleteButton_->setEnabled(editing);
  deleteButton_->setAlpha(editing ? 1 : 0);
  if (!editing) updateDatabase();
  restyleVisibleCells();
  if (photoRowChanges) {
    table->beginUpdates();
    if (editing) table->insertRowsAtIndexPaths({ui::IndexPath::forRow(0, kPhotoSection)}, ui::TableViewRowAnimation::Top);
    else table->deleteRowsAtIndexPaths({ui::IndexPath::forRow(0, kPhotoSection)}, ui::TableViewRowAnimation::Top);
    table->endUpdates();
  } else {
    table->reloadData();
  }
}

bool BNTripViewer::updateDatabase() {
  if (!tripItem_) return true;
  changedObserver_.reset();
  const bool stored = DivesData::sharedLogbook().updateTripItem(tripItem_);
  if (isViewLoaded()) observeChanges();
  // The record stays dirty, so the next save writes it again.
  if (!stored) alerts_.push_back(showTripStoreFailure());
  return stored;
}

void BNTripViewer::willBeRemovedFromNavigationController() {
  if (isEditing()) updateDatabase();
}

void BNTripViewer::didReceiveMemoryWarning() {
  ui::TableViewController::didReceiveMemoryWarning();
  if (tripItem_) tripItem_->purgeImages();
}

void BNTripViewer::deleteTripItem() {
  if (!tripItem_) return;
  std::optional<DivesData::DiveNumbers> inUse;
  // Removed: the list hears of it and takes this viewer away.
  if (DivesData::sharedLogbook().removeTripItem(tripItem_, &inUse)) return;
  alerts_.push_back(showTripInUse(inUse));
}

// --- Table ---

int BNTripViewer::numberOfRowsInSection(ui::TableView&, int section) {
  if (section == kValuesSection) return kRowCount;
  return hasPhoto() || isEditing() ? 1 : 0;
}

double BNTripViewer::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) {
  if (path.section == kPhotoSection) return 120;
  if (path.row == kDatesRow || path.row == kDestinationRow) return 66;
  if (path.row == kBuddiesRow) return 88;
  return 44;
}

std::shared_ptr<ui::TableViewCell> BNTripViewer::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  const bool editing = isEditing();
  const auto blue = ui::TableViewCellSelectionStyle::Blue;
  const auto none = ui::TableViewCellSelectionStyle::None;
  const auto disclosure = ui::TableViewCellAccessoryType::DisclosureIndicator;
  const auto noAccessory = ui::TableViewCellAccessoryType::None;
  const TripItem empty;
  const TripItem& trip = tripItem_ ? *tripItem_ : empty;
  if (path.section == kPhotoSection) {
    auto cell = std::dynamic_pointer_cast<ImageCell>(table.dequeueReusableCellWithIdentifier("TripViewerImageCell"));
    if (!cell) {
      cell = std::make_shared<ImageCell>(ui::TableViewCellStyle::Default, "TripViewerImageCell");
      cell->setCellText(std::string());
      cell->setMaxTextWidth(10);
      cell->setAccessoryType(noAccessory);
      cell->setEditingAccessoryType(disclosure);
    }
    if (tripItem_ && tripItem_->hasPhoto() && !tripItem_->photo()) DivesData::sharedLogbook().loadImageDataForTripItem(*tripItem_);
    cell->setCellImage(trip.photo() ? trip.photo() : ui::imageNamed("no_photo_large.png"));
    const bool photo = hasPhoto();
    cell->setAccessoryType(photo ? disclosure : noAccessory);
    cell->setSelectionStyle(photo || editing ? blue : none);
    return cell;
  }
  if (path.row == kDatesRow) {
    auto cell = std::dynamic_pointer_cast<InfoTableViewDoubleCell>(table.dequeueReusableCellWithIdentifier("TripsViewerDatesCell"));
    if (!cell) {
      cell = std::make_shared<InfoTableViewDoubleCell>(ui::TableViewCellStyle::Default, "TripsViewerDatesCell");
      cell->setTitleWidth(kTitleWidth);
      cell->setAccessoryType(noAccessory);
      cell->setEditingAccessoryType(disclosure);
    }
    cell->setTitle1(foundation::localized("start date", kTable));
    cell->setContents1(dateText(trip.startDate()));
    cell->setTitle2(foundation::localized("end date", kTable));
    cell->setContents2(dateText(trip.endDate()));
    cell->setSelectionStyle(editing ? blue : none);
    return cell;
  }
  auto cell = std::dynamic_pointer_cast<InfoTableViewCell>(table.dequeueReusableCellWithIdentifier("TripsViewerCell"));
  if (!cell) {
    cell = std::make_shared<InfoTableViewCell>(ui::TableViewCellStyle::Default, "TripsViewerCell");
    cell->setTitleWidth(kTitleWidth);
    cell->setEditingAccessoryType(disclosure);
  }
  static const char* const kTitles[] = {"name", "", "Destination", "Operator", "rating", "Buddies", "comments"};
  const bool defaultTable = path.row == kNameRow || path.row == kRatingRow || path.row == kBuddiesRow || path.row == kCommentsRow;
  cell->setTitle(defaultTable ? foundation::localized(kTitles[path.row]) : text(kTitles[path.row]));
  cell->setContents(contentsForRow(trip, path.row));
  bool opens = false;
  switch (path.row) {
    case kDestinationRow: opens = editing || hasDestination(trip); break;
    case kOperatorRow: opens = editing || trip.shopID().has_value(); break;
    case kBuddiesRow: opens = editing || hasBuddies(trip); break;
    case kCommentsRow: opens = true; break;
    default: break;
  }
  const bool accessory = opens && path.row != kNameRow && path.row != kRatingRow;
  cell->setAccessoryType(accessory ? disclosure : noAccessory);
  if (path.row == kRatingRow) cell->setSelectionStyle(none);
  else cell->setSelectionStyle(opens || editing ? blue : none);
  return cell;
}

ui::TableViewCellEditingStyle BNTripViewer::editingStyleForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) {
  using Style = ui::TableViewCellEditingStyle;
  if (!tripItem_) return Style::None;
  if (path.section == kPhotoSection) return hasPhoto() ? Style::Delete : Style::Insert;
  if (path.row == kNameRow) return Style::None;
  if (path.row == kRatingRow) return tripItem_->rating() ? Style::Delete : Style::None;
  return rowHasValue(*tripItem_, path.row) ? Style::Delete : Style::Insert;
}

void BNTripViewer::commitEditingStyle(ui::TableView& table, ui::TableViewCellEditingStyle style, const ui::IndexPath& path) {
  if (!tripItem_) return;
  if (style == ui::TableViewCellEditingStyle::Insert) {
    openRow(path);
    return;
  }
  if (style != ui::TableViewCellEditingStyle::Delete) return;
  TripItem& trip = *tripItem_;
  if (path.section == kPhotoSection) {
    trip.setPhoto(nullptr);
    trip.setPhotoURL(std::nullopt);
    trip.setHasPhoto(false);
  } else {
    switch (path.row) {
      case kDatesRow:
        trip.setStartDate(std::nullopt);
        trip.setEndDate(std::nullopt);
        break;
      case kDestinationRow:
        trip.setCityID(std::nullopt);
        trip.setCountryID(std::nullopt);
        break;
      case kOperatorRow: trip.setShopID(std::nullopt); break;
      case kRatingRow: trip.setRating(std::nullopt); break;
      case kBuddiesRow: trip.setBuddyIDs(std::nullopt); break;
      case kCommentsRow: trip.setComments(std::string()); break;
      default: break;
    }
  }
  (void)table;
  reload();
}

void BNTripViewer::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  if (tripItem_) openRow(path);
  table.deselectRowAtIndexPath(path, true);
}

// --- Editors and read-only views ---

void BNTripViewer::present(std::shared_ptr<ui::ViewController> editor) {
  presentedEditor_ = editor;
  auto nav = std::make_shared<BNNavigationController>(std::move(editor));
  ui::ViewController* presenter = navigationController();
  (presenter ? presenter : this)->presentViewController(nav, true);
}

void BNTripViewer::push(std::shared_ptr<ui::ViewController> screen) {
  if (auto* nav = navigationController()) nav->pushViewController(std::move(screen), true);
}

void BNTripViewer::dismissEditor() {
  presentedEditor_.reset();
  ui::ViewController* presenter = navigationController();
  (presenter ? presenter : this)->dismissViewControllerAnimated(true);
}

void BNTripViewer::openRow(const ui::IndexPath& path) {
  auto self = sharedSelf<BNTripViewer>(this);
  using V = BNTripViewer;
  TripItem& trip = *tripItem_;
  auto& logbook = DivesData::sharedLogbook();
  const bool editing = isEditing();
  if (path.section == kPhotoSection) {
    if (editing) {
      choosePhotoSource();
    } else if (hasPhoto()) {
      if (!trip.photo()) logbook.loadImageDataForTripItem(trip);
      auto viewer = std::make_shared<ImageViewer>("ImageViewer");
      viewer->setTitle(text("Trip Photo"));
      viewer->setImage(trip.photo());
      push(viewer);
    }
    return;
  }
  switch (path.row) {
    case kNameRow: {
      if (!editing) return;
      auto e = std::make_shared<NameEditorController>("NameEditor");
      e->setTitle(text("Edit Trip Name"));
      e->setName(trip.name());
      e->setAllowEmptyName(false);
      e->setPlaceholder(text("Enter a name for the Trip"));
      e->setTarget(self, &V::updateTripName, &V::commonCancelAction<NameEditorController>);
      return present(e);
    }
    case kDatesRow: {
      if (!editing) return;
      auto e = std::make_shared<BNTripDatesEditorController>("BNDatesEditor");
      e->setTitle(text("Trip Dates"));
      e->setFirstDate(trip.startDate());
      e->setSecondDate(trip.endDate());
      e->setTarget(self, &V::updateTripDates, &V::commonCancelAction<BNDatesEditorController>);
      return present(e);
    }
    case kDestinationRow: {
      if (!editing && !hasDestination(trip)) return;
      auto e = std::make_shared<BNTripDestinationController>(ui::TableViewStyle::Grouped);
      e->setCity(trip.cityID() ? logbook.newCityItemForID(*trip.cityID()) : nullptr);
      e->setCountry(trip.countryID() ? logbook.newCountryItemForID(*trip.countryID()) : nullptr);
      if (!editing) return push(e);
      e->setStartEditing(true);
      e->setTarget(self, &V::updateDestination, &V::commonCancelAction<BNTripDestinationController>);
      return present(e);
    }
    case kOperatorRow: {
      if (editing) {
        auto e = std::make_shared<BNExistingShopPicker>("ExistingShopPickerView");
        e->setTarget(self, &V::updateShop, &V::commonCancelAction<BNExistingShopPicker>);
        return present(e);
      }
      if (!trip.shopID()) return;
      if (auto shop = BuddyData::sharedBuddyData().shopItemForShopID(*trip.shopID()))
        if (auto card = makeShopContactCard(*shop, [weak = std::weak_ptr<V>(self)] {
              auto viewer = weak.lock();
              return viewer && viewer->shouldPerformDefaultActionForPerson();
            }))
          push(card);
      return;
    }
    case kRatingRow: {
      if (!editing) return;
      auto e = std::make_shared<RatingEditorController>("PickerView");
      e->setRating(trip.rating());
      e->setTarget(self, &V::updateRating, &V::commonCancelAction<RatingEditorController>);
      return present(e);
    }
    case kBuddiesRow: {
      if (!editing && !hasBuddyList(trip)) return;
      auto e = std::make_shared<BNTripBuddiesController>(ui::TableViewStyle::Grouped);
      e->setBuddyIDs(trip.buddyIDs());
      if (!editing) return push(e);
      e->setEditing(true, false);
      e->setTarget(self, &V::updateBuddies, &V::commonCancelAction<BNTripBuddiesController>);
      return present(e);
    }
    case kCommentsRow: {
      auto e = std::make_shared<DiveDetailsCommentsController>();
      e->setComments(trip.comments().value_or(""));
      e->setEditing(editing);
      if (!editing) return push(e);
      e->setTarget(self, &V::updateTripComments, &V::commonCancelAction<DiveDetailsCommentsController>);
      return present(e);
    }
    default: return;
  }
}

// --- Editor results ---

void BNTripViewer::updateTripName(NameEditorController& editor) {
  tripItem_->setName(editor.updatedName());
  reload();
  dismissEditor();
}

void BNTripViewer::updateTripDates(BNDatesEditorController& editor) {
  tripItem_->setStartDate(editor.updatedFirstDate());
  tripItem_->setEndDate(editor.updatedSecondDate());
  reload();
  dismissEditor();
}

void BNTripViewer::updateDestination(BNTripDestinationController& editor) {
  // A record the logbook gave no row id (its store failed) is not linked.
  auto link = [](const std::optional<int64_t>& current, const LocationItem* record) -> std::optional<int64_t> {
    if (!record || record->primaryKey() < 0) return std::nullopt;
    if (current && *current == record->primaryKey()) return current;
    return record->primaryKey();
  };
  tripItem_->setCityID(link(tripItem_->cityID(), editor.updatedCity().get()));
  tripItem_->setCountryID(link(tripItem_->countryID(), editor.updatedCountry().get()));
  reload();
  dismissEditor();
}

void BNTripViewer::updateShop(BNExistingShopPicker& picker) {
  if (picker.selectedShop()) tripItem_->setShopID(picker.selectedShop()->primaryKey());
  reload();
  dismissEditor();
}

void BNTripViewer::updateRating(RatingEditorController& editor) {
  tripItem_->setRating(editor.updatedRating());
  reload();
  dismissEditor();
}

void BNTripViewer::updateBuddies(BNTripBuddiesController& editor) {
  tripItem_->setBuddyIDs(editor.updatedBuddyIDs());
  reload();
  dismissEditor();
}

void BNTripViewer::updateTripComments(DiveDetailsCommentsController& editor) {
  tripItem_->setComments(editor.comments());
  reload();
  dismissEditor();
}

// --- Outside changes ---

void BNTripViewer::tripItemChanged(const std::shared_ptr<TripItem>& trip) {
  if (!trip || !tripItem_ || trip->primaryKey() != tripItem_->primaryKey()) return;
  auto* nav = navigationController();
  if (nav && nav->presentedViewController()) nav->dismissViewControllerAnimated(false);
  if (nav && nav->topViewController().get() != this) nav->popToViewController(this, false);
  tripItem_ = trip;
  if (isEditing()) setEditing(false, false);
  reload();
}

// --- Photo ---

void BNTripViewer::choosePhotoSource() {
  using Source = ui::ImagePickerSourceType;
  const bool camera = ui::ImagePickerController::isSourceTypeAvailable(Source::Camera);
  const bool library = ui::ImagePickerController::isSourceTypeAvailable(Source::PhotoLibrary);
  if (camera && library) {
    photoSheet_ = ui::ActionSheet::make("", this, foundation::localized("Cancel"), "",
                                        {foundation::localized("Take Photo", "Personal"), foundation::localized("Choose Existing Photo", "Personal")});
    auto* tabs = tabBarController();
    if (tabs && !tabs->presentedViewController()) {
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

void BNTripViewer::clickedButtonAtIndex(ui::ActionSheet& sheet, int buttonIndex) {
  if (buttonIndex == sheet.cancelButtonIndex() || buttonIndex < 0) return;
  openImagePicker(buttonIndex == sheet.firstOtherButtonIndex() ? ui::ImagePickerSourceType::Camera : ui::ImagePickerSourceType::PhotoLibrary);
}

void BNTripViewer::openImagePicker(ui::ImagePickerSourceType source) {
  picker_ = std::make_shared<ui::ImagePickerController>();
  picker_->setSourceType(source);
  picker_->setAllowsEditing(true);
  picker_->setDelegate(this);
  ui::ViewController* presenter = navigationController();
  (presenter ? presenter : this)->presentViewController(picker_, true);
}

void BNTripViewer::didFinishPickingMediaWithInfo(ui::ImagePickerController& picker, const ui::ImagePickerMediaInfo& info) {
  // A pick that gives no usable image leaves the photo as it was; only the delete control
  // removes a photo.
  if (auto photo = tripphoto::photoFromPick(info); photo && tripItem_) {
    tripItem_->setPhoto(photo);
    tripItem_->setPhotoURL(std::nullopt);
    tripItem_->setHasPhoto(true);
  }
  reload();
  picker.setDelegate(nullptr);
  picker.dismissViewControllerAnimated(true);
}

void BNTripViewer::imagePickerControllerDidCancel(ui::ImagePickerController& picker) {
  picker.setDelegate(nullptr);
  picker.dismissViewControllerAnimated(true);
}
