#include "trips/BNTripViewer.h"

#include <algorithm>

#include "Platform/foundation/Bundle.h"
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
#include "shell/BentharDateFormatter.h"
#include "shell/ControllerActions.h"
#include "shell/InfoTableViewCell.h"
#include "shell/InfoTableViewDoubleCell.h"
#include "trips/BNTripDestinationController.h"
#include "trips/ShopContactCard.h"
#include "trips/TripAlerts.h"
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

// Whether a value row opens its editor or list when tapped.
bool rowOpens(const TripItem& trip, int row, bool editing) {
  switch (row) {
    case BNTripViewer::kDestinationRow: return editing || hasDestination(trip);
    case BNTripViewer::kOperatorRow: return editing || trip.shopID().has_value();
    case BNTripViewer::kBuddiesRow: return editing || hasBuddies(trip);
    case BNTripViewer::kCommentsRow: return true;
    default: return false;
  }
}

}  // namespace

BNTripViewer::BNTripViewer(ui::TableViewStyle style)
    : RecordViewerController<TripItem>(style, Look{text("Trip Info"), text("Delete Trip"), text("Trip Photo"),
                                                    TripItemChangedNotification, kPhotoSection}) {
  setPreferredContentSize(ui::Size{kPopoverWidth, kPopoverHeight});
}

BNTripViewer::~BNTripViewer() = default;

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

bool BNTripViewer::storeRecord() { return DivesData::sharedLogbook().updateTripItem(tripItem_); }

std::shared_ptr<ui::AlertView> BNTripViewer::showStoreFailure() { return showTripStoreFailure(); }

void BNTripViewer::loadPhoto() { DivesData::sharedLogbook().loadImageDataForTripItem(*tripItem_); }

void BNTripViewer::deleteRecord() {
  std::optional<DivesData::DiveNumbers> inUse;
  // Removed: the list hears of it and takes this viewer away.
  if (DivesData::sharedLogbook().removeTripItem(tripItem_, &inUse)) return;
  keepAlert(showTripInUse(inUse));
}

// --- Table ---

int BNTripViewer::numberOfRowsInSection(ui::TableView&, int section) {
  if (section == kValuesSection) return kRowCount;
  return photoRowCount();
}

double BNTripViewer::heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  if (path.section == kPhotoSection) return 120;
  if (path.row == kDatesRow) return 66;
  const double least = path.row == kDestinationRow ? 66 : path.row == kBuddiesRow ? 88 : 44;
  if (!tripItem_) return least;
  // A long name, shop or list of buddies grows its row to show every line.
  const bool editing = isEditing();
  const auto disclosure = ui::TableViewCellAccessoryType::DisclosureIndicator;
  const bool accessory = editing || (path.row != kNameRow && path.row != kRatingRow && rowOpens(*tripItem_, path.row, false));
  return std::max(least, InfoTableViewCell::rowHeightForContents(contentsForRow(*tripItem_, path.row), table.bounds().width(),
                                                                  kTitleWidth, accessory ? disclosure : ui::TableViewCellAccessoryType::None,
                                                                  editing));
}

std::shared_ptr<ui::TableViewCell> BNTripViewer::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  const bool editing = isEditing();
  const auto blue = ui::TableViewCellSelectionStyle::Blue;
  const auto none = ui::TableViewCellSelectionStyle::None;
  const auto disclosure = ui::TableViewCellAccessoryType::DisclosureIndicator;
  const auto noAccessory = ui::TableViewCellAccessoryType::None;
  const TripItem empty;
  const TripItem& trip = tripItem_ ? *tripItem_ : empty;
  if (path.section == kPhotoSection) return photoCell(table, "TripViewerImageCell");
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
  const bool opens = rowOpens(trip, path.row, editing);
  const bool accessory = opens && path.row != kNameRow && path.row != kRatingRow;
  cell->setAccessoryType(accessory ? disclosure : noAccessory);
  if (path.row == kRatingRow) cell->setSelectionStyle(none);
  else cell->setSelectionStyle(opens || editing ? blue : none);
  return cell;
}

ui::TableViewCellEditingStyle BNTripViewer::editingStyleForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) {
  using Style = ui::TableViewCellEditingStyle;
  if (!tripItem_) return Style::None;
  if (path.section == kPhotoSection) return photoEditingStyle();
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
    clearPhoto();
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
  reloadTable();
}

void BNTripViewer::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  if (tripItem_) openRow(path);
  table.deselectRowAtIndexPath(path, true);
}

// --- Editors and read-only views ---

void BNTripViewer::openRow(const ui::IndexPath& path) {
  auto self = sharedSelf<BNTripViewer>(this);
  using V = BNTripViewer;
  TripItem& trip = *tripItem_;
  auto& logbook = DivesData::sharedLogbook();
  const bool editing = isEditing();
  if (path.section == kPhotoSection) return photoRowTapped();
  switch (path.row) {
    case kNameRow: {
      if (!editing) return;
      auto e = std::make_shared<NameEditorController>("NameEditor");
      e->setTitle(text("Edit Trip Name"));
      e->setName(trip.name());
      e->setAllowEmptyName(false);
      e->setPlaceholder(text("Enter a name for the Trip"));
      e->setTarget(self, &V::updateTripName, &V::commonCancelAction<NameEditorController>);
      return presentEditor(e);
    }
    case kDatesRow: {
      if (!editing) return;
      auto e = std::make_shared<BNTripDatesEditorController>("BNDatesEditor");
      e->setTitle(text("Trip Dates"));
      e->setFirstDate(trip.startDate());
      e->setSecondDate(trip.endDate());
      e->setTarget(self, &V::updateTripDates, &V::commonCancelAction<BNDatesEditorController>);
      return presentEditor(e);
    }
    case kDestinationRow: {
      if (!editing && !hasDestination(trip)) return;
      auto e = std::make_shared<BNTripDestinationController>(ui::TableViewStyle::Grouped);
      e->setCity(trip.cityID() ? logbook.newCityItemForID(*trip.cityID()) : nullptr);
      e->setCountry(trip.countryID() ? logbook.newCountryItemForID(*trip.countryID()) : nullptr);
      if (!editing) return pushScreen(e);
      e->setStartEditing(true);
      e->setTarget(self, &V::updateDestination, &V::commonCancelAction<BNTripDestinationController>);
      return presentEditor(e);
    }
    case kOperatorRow: {
      if (editing) {
        auto e = std::make_shared<BNExistingShopPicker>("ExistingShopPickerView");
        e->setTarget(self, &V::updateShop, &V::commonCancelAction<BNExistingShopPicker>);
        return presentEditor(e);
      }
      if (!trip.shopID()) return;
      if (auto shop = BuddyData::sharedBuddyData().shopItemForShopID(*trip.shopID()))
        if (auto card = makeShopContactCard(*shop, [weak = std::weak_ptr<V>(self)] {
              auto viewer = weak.lock();
              return viewer && viewer->shouldPerformDefaultActionForPerson();
            }))
          pushScreen(card);
      return;
    }
    case kRatingRow: {
      if (!editing) return;
      auto e = std::make_shared<RatingEditorController>("PickerView");
      e->setRating(trip.rating());
      e->setTarget(self, &V::updateRating, &V::commonCancelAction<RatingEditorController>);
      return presentEditor(e);
    }
    case kBuddiesRow: {
      if (!editing && !hasBuddyList(trip)) return;
      auto e = std::make_shared<BNTripBuddiesController>(ui::TableViewStyle::Grouped);
      e->setBuddyIDs(trip.buddyIDs());
      if (!editing) return pushScreen(e);
      e->setEditing(true, false);
      e->setTarget(self, &V::updateBuddies, &V::commonCancelAction<BNTripBuddiesController>);
      return presentEditor(e);
    }
    case kCommentsRow: {
      auto e = std::make_shared<DiveDetailsCommentsController>();
      e->setComments(trip.comments().value_or(""));
      e->setEditing(editing);
      if (!editing) return pushScreen(e);
      e->setTarget(self, &V::updateTripComments, &V::commonCancelAction<DiveDetailsCommentsController>);
      return presentEditor(e);
    }
    default: return;
  }
}

// --- Editor results ---

void BNTripViewer::updateTripName(NameEditorController& editor) {
  tripItem_->setName(editor.updatedName());
  afterResult();
}

void BNTripViewer::updateTripDates(BNDatesEditorController& editor) {
  tripItem_->setStartDate(editor.updatedFirstDate());
  tripItem_->setEndDate(editor.updatedSecondDate());
  afterResult();
}

void BNTripViewer::updateDestination(BNTripDestinationController& editor) {
  editor.linkChosenDestination(*tripItem_);
  afterResult();
}

void BNTripViewer::updateShop(BNExistingShopPicker& picker) {
  if (picker.selectedShop()) tripItem_->setShopID(picker.selectedShop()->primaryKey());
  afterResult();
}

void BNTripViewer::updateRating(RatingEditorController& editor) {
  tripItem_->setRating(editor.updatedRating());
  afterResult();
}

void BNTripViewer::updateBuddies(BNTripBuddiesController& editor) {
  tripItem_->setBuddyIDs(editor.updatedBuddyIDs());
  afterResult();
}

void BNTripViewer::updateTripComments(DiveDetailsCommentsController& editor) {
  tripItem_->setComments(editor.comments());
  afterResult();
}

// --- Outside changes ---

bool BNTripViewer::isViewedRecord(const foundation::Notification& n) const {
  auto trip = n.objectAs<TripItem>();
  return trip && trip->primaryKey() == tripItem_->primaryKey();
}

void BNTripViewer::takeChangedRecord(const foundation::Notification& n) { tripItem_ = n.objectAs<TripItem>(); }
