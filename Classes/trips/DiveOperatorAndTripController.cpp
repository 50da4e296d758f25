#include "trips/DiveOperatorAndTripController.h"

#include <algorithm>

#include "Platform/foundation/Bundle.h"
#include "Platform/ui/NavigationController.h"
#include "buddies/BNExistingShopPicker.h"
#include "database/BuddyData.h"
#include "database/DiveItem.h"
#include "database/DivesData.h"
#include "database/ShopItem.h"
#include "shell/BNInsetLabel.h"
#include "shell/BNNavigationController.h"
#include "shell/ControllerActions.h"
#include "shell/InfoTableViewCell.h"
#include "shell/SettingsNotifications.h"
#include "trips/BNTripViewer.h"
#include "trips/BNTripsController.h"
#include "trips/DiveBoatEditorController.h"
#include "trips/ShopContactCard.h"
#include "trips/TripAlerts.h"
#include "trips/TripTexts.h"

namespace {
const char* const kTable = "OperatorAndTrip";
}

DiveOperatorAndTripController::DiveOperatorAndTripController(ui::TableViewStyle style)
    : SectionEditorController(style, foundation::localized("Tap Edit to add or change values"), false) {}

DiveOperatorAndTripController::~DiveOperatorAndTripController() = default;

bool DiveOperatorAndTripController::rowIsFilled(int id) const {
  if (!dive_) return false;
  switch (id) {
    case kDiveBoat: return triptexts::filled(dive_->diveBoat());
    case kDivemaster: return triptexts::filled(dive_->divemaster());
    case kOperator: return dive_->shopID().has_value();
    case kTrip: return dive_->tripID().has_value();
    default: return false;
  }
}

std::vector<int> DiveOperatorAndTripController::currentRows(bool editing) const {
  std::vector<int> rows;
  for (int id = 0; id < kRowCount; ++id)
    if (editing || rowIsFilled(id)) rows.push_back(id);
  return rows;
}

std::string DiveOperatorAndTripController::textForRow(int id) const {
  if (!dive_) return "";
  switch (id) {
    case kDiveBoat: return dive_->diveBoat().value_or("");
    case kDivemaster: return dive_->divemaster().value_or("");
    case kOperator: return triptexts::shopStringFromShopID(dive_->shopID());
    case kTrip: {
      if (!dive_->tripID()) return "";
      auto trip = DivesData::sharedLogbook().newTripItemForID(*dive_->tripID());
      return trip ? trip->name().value_or("") : "";
    }
    default: return "";
  }
}

int DiveOperatorAndTripController::idAt(int row) const {
  if (row < 0 || static_cast<size_t>(row) >= currentRowList_.size()) return -1;
  return currentRowList_[static_cast<size_t>(row)];
}

// --- View life ---

void DiveOperatorAndTripController::observeDive() {
  std::weak_ptr<DiveOperatorAndTripController> weak = sharedSelf<DiveOperatorAndTripController>(this);
  diveChangeObserver_ = foundation::ScopedObserver(DiveItemChangedNotification, nullptr, [weak](const foundation::Notification& n) {
    auto screen = weak.lock();
    auto changed = n.objectAs<DiveItem>();
    if (screen && changed && screen->dive_ && changed->primaryKey() == screen->dive_->primaryKey()) screen->rebuildAndReload();
  });
}

void DiveOperatorAndTripController::viewDidLoad() {
  loadSectionTable(foundation::localized("Operator/Trip", kTable));
  if (!startEditing_) startEditing_ = currentRows(false).empty();
  std::weak_ptr<DiveOperatorAndTripController> weak = sharedSelf<DiveOperatorAndTripController>(this);
  measurementObserver_ = foundation::ScopedObserver(MeasurementSystemChangedNotification, nullptr, [weak](const foundation::Notification&) {
    if (auto screen = weak.lock()) screen->rebuildAndReload();
  });
  observeDive();
}

void DiveOperatorAndTripController::viewWillAppear(bool animated) {
  if (beginStartEditing(animated)) navigationItem()->setHidesBackButton(true, true);
  ui::TableViewController::viewWillAppear(animated);
}

// --- Modes ---

void DiveOperatorAndTripController::setEditing(bool editing, bool animated) {
  if (storeOrLeaveForMode(editing)) return;
  navigationItem()->setHidesBackButton(editing, editing ? true : animated);
  changeRowsForMode(editing, animated, /*skipEmptyChange=*/true);
}

void DiveOperatorAndTripController::restyleRowForMode(ui::TableViewCell& cell, int id, bool editing) {
  // Viewing still opens the operator's card and the trip.
  const bool blue = editing || (id == kOperator && dive_ && dive_->shopID()) || (id == kTrip && dive_ && dive_->tripID());
  cell.setSelectionStyle(blue ? ui::TableViewCellSelectionStyle::Blue : ui::TableViewCellSelectionStyle::None);
}

bool DiveOperatorAndTripController::updateDatabase() {
  if (!dive_) return true;
  diveChangeObserver_.reset();
  const bool stored = DivesData::sharedLogbook().updateDiveItemValues(dive_);
  if (isViewLoaded()) observeDive();
  // The edits stay in the dive, so a later save can still write them.
  if (!stored) alerts_.push_back(showDiveStoreFailure());
  return stored;
}

// --- Table ---

int DiveOperatorAndTripController::numberOfRowsInSection(ui::TableView&, int section) {
  return section == 0 ? static_cast<int>(currentRowList_.size()) : 0;
}

std::shared_ptr<ui::TableViewCell> DiveOperatorAndTripController::cellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& p) {
  auto cell = std::dynamic_pointer_cast<InfoTableViewCell>(tableView.dequeueReusableCellWithIdentifier("OperatorAndTripCell"));
  if (!cell) cell = std::make_shared<InfoTableViewCell>(ui::TableViewCellStyle::Default, "OperatorAndTripCell");
  fillCell(*cell, p.row, tableView.isEditing());
  return cell;
}

double DiveOperatorAndTripController::heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& p) {
  // A long boat, shop or trip name shows whole, also where the editing controls narrow its column.
  auto cell = std::make_shared<InfoTableViewCell>();
  fillCell(*cell, p.row, tableView.isEditing());
  return InfoTableViewCell::rowHeightInTable(*cell, tableView);
}

void DiveOperatorAndTripController::fillCell(InfoTableViewCell& cellRef, int row, bool editing) const {
  InfoTableViewCell* cell = &cellRef;
  cell->setTitleWidth(kTitleWidth);
  cell->setAccessoryView(nullptr);
  cell->setEditingAccessoryView(nullptr);
  cell->setAccessoryType(ui::TableViewCellAccessoryType::None);
  cell->setEditingAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
  cell->setSelectionStyle(editing ? ui::TableViewCellSelectionStyle::Blue : ui::TableViewCellSelectionStyle::None);
  const int id = idAt(row);
  static const char* const kTitles[] = {"dive boat", "divemaster", "operator", "trip"};
  if (id < 0) return;
  cell->setTitle(foundation::localized(kTitles[id], kTable));
  cell->setContents(textForRow(id));
  if ((id == kOperator || id == kTrip) && rowIsFilled(id)) {
    cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
    // A filled operator or trip opens its card or viewer, so it highlights when tapped.
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::Blue);
  }
}

ui::TableViewCellEditingStyle DiveOperatorAndTripController::editingStyleForRowAtIndexPath(ui::TableView&, const ui::IndexPath& p) {
  const int id = idAt(p.row);
  if (id < 0) return ui::TableViewCellEditingStyle::None;
  return rowIsFilled(id) ? ui::TableViewCellEditingStyle::Delete : ui::TableViewCellEditingStyle::Insert;
}

void DiveOperatorAndTripController::commitEditingStyle(ui::TableView& tableView, ui::TableViewCellEditingStyle style, const ui::IndexPath& p) {
  if (style == ui::TableViewCellEditingStyle::Insert) {
    didSelectRowAtIndexPath(tableView, p);
    return;
  }
  if (style != ui::TableViewCellEditingStyle::Delete || !dive_) return;
  switch (idAt(p.row)) {
    case kDiveBoat: dive_->setDiveBoat(std::nullopt); break;
    case kDivemaster: dive_->setDivemaster(std::nullopt); break;
    case kOperator: dive_->setShopID(std::nullopt); break;
    case kTrip: dive_->setTripID(std::nullopt); break;
    default: return;
  }
  tableView.reloadData();
}

void DiveOperatorAndTripController::didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& p) {
  tableView.deselectRowAtIndexPath(p, true);
  if (!dive_) return;
  auto self = sharedSelf<DiveOperatorAndTripController>(this);
  using D = DiveOperatorAndTripController;
  const int id = idAt(p.row);
  if (tableView.isEditing()) {
    switch (id) {
      case kDiveBoat: {
        auto e = std::make_shared<DiveBoatEditorController>("NameEditorOrPicker");
        e->setDiveBoat(dive_->diveBoat());
        e->setTarget(self, &D::updateDiveBoat, &D::commonCancelAction<DiveBoatEditorController>);
        return presentEditor(e);
      }
      case kDivemaster: {
        auto e = std::make_shared<DivemasterEditorController>("NameEditorOrPicker");
        e->setDivemaster(dive_->divemaster());
        e->setTarget(self, &D::updateDivemaster, &D::commonCancelAction<DivemasterEditorController>);
        return presentEditor(e);
      }
      case kOperator: {
        auto e = std::make_shared<BNExistingShopPicker>("ExistingShopPickerView");
        e->setTarget(self, &D::updateShop, &D::commonCancelAction<BNExistingShopPicker>);
        return presentEditor(e);
      }
      case kTrip: {
        auto e = std::make_shared<BNTripsController>("TripsTab");
        e->setTarget(self, &D::updateTrip, &D::commonCancelAction<BNTripsController>);
        return presentEditor(e);
      }
      default: return;
    }
  }
  auto* nav = navigationController();
  if (!nav) return;
  if (id == kOperator && dive_->shopID()) {
    if (auto shop = BuddyData::sharedBuddyData().shopItemForShopID(*dive_->shopID()))
      if (auto card = makeShopContactCard(*shop, [weak = std::weak_ptr<D>(self)] {
            auto screen = weak.lock();
            return screen && screen->shouldPerformDefaultActionForPerson();
          }))
        nav->pushViewController(card, true);
    return;
  }
  if (id == kTrip && dive_->tripID()) {
    auto trip = DivesData::sharedLogbook().newTripItemForID(*dive_->tripID());
    if (!trip) return;
    auto viewer = std::make_shared<BNTripViewer>(ui::TableViewStyle::Grouped);
    viewer->setTripItem(trip);
    viewer->setAllowsEditing(false);
    nav->pushViewController(viewer, true);
  }
}

// --- Results ---

void DiveOperatorAndTripController::afterResult() {
  if (isViewLoaded()) tableView()->reloadData();
  dismissEditor();
}

void DiveOperatorAndTripController::updateDiveBoat(DiveBoatEditorController& editor) {
  dive_->setDiveBoat(editor.updatedDiveBoat());
  afterResult();
}

void DiveOperatorAndTripController::updateDivemaster(DivemasterEditorController& editor) {
  dive_->setDivemaster(editor.updatedDivemaster());
  afterResult();
}

void DiveOperatorAndTripController::updateShop(BNExistingShopPicker& picker) {
  if (picker.selectedShop()) dive_->setShopID(picker.selectedShop()->primaryKey());
  afterResult();
}

void DiveOperatorAndTripController::updateTrip(BNTripsController& picker) {
  if (picker.selectedTrip() && picker.selectedTrip()->primaryKey() >= 0) dive_->setTripID(picker.selectedTrip()->primaryKey());
  afterResult();
}
