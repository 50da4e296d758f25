#include "trips/BNTripsController.h"

#include "Platform/foundation/Bundle.h"
#include "Platform/ui/Bars.h"
#include "Platform/ui/Window.h"
#include "editors/NameEditorController.h"
#include "shell/BNNavigationController.h"
#include "shell/ControllerActions.h"
#include "shell/PhotoNameRow.h"
#include "trips/BNTripDetailViewController.h"
#include "trips/BNTripItemWithPhotoCell.h"
#include "trips/BNTripViewer.h"
#include "trips/TripAlerts.h"

namespace {
const char* const kTable = "OperatorAndTrip";
}

RecordListParameters BNTripsController::tripParameters() {
  RecordListParameters p;
  p.reuseIdentifier = "TripCell";
  p.initialItemKey = "TripsControllerInitialItem";
  p.lastVisibleIndexPathKey = "TripsControllerLastVisibleIndexPath";
  p.addedNotification = TripItemAddedNotification;
  p.changedNotification = TripItemChangedNotification;
  p.removedNotification = TripItemRemovedNotification;
  p.textTable = kTable;
  p.inUseTitle = "Trip is in use.";
  p.inUseMessageOneDive =
      "This Trip is currently assigned to dive number: %@. You must remove it from that dive before you can delete it.";
  p.inUseMessageSeveralDives =
      "This Trip is currently assigned to %@ dives (including: %@). You can not remove a Trip that is in use.";
  p.assignedTitle = "Trip is assigned to one or more dives.";
  p.assignedMessage = "This Trip is currently assigned to one or more dives. It can not be deleted while it is in use.";
  p.deleteTitle = "Delete Trip?";
  p.deleteQuestionWithName = "Do you really want to delete the Trip %@? This will permanently delete %@ from your logbook.";
  p.deleteQuestionWithoutName =
      "Do you really want to delete this Trip? This will permanently delete this Trip from your logbook.";
  return p;
}

BNTripsController::BNTripsController(std::string nibName) : RecordListController(tripParameters(), std::move(nibName)) {
  setTitle(foundation::localized("Trips", kTable));
  setPreferredContentSize(ui::Size{kPopoverWidth, kPopoverHeight});
}

BNTripsController::~BNTripsController() {
  removedObserver_.reset();
  observers_.clear();
}

std::optional<BNTripsController::Items> BNTripsController::loadRecords() { return DivesData::sharedLogbook().tripItems(); }

void BNTripsController::listDidLoad() {
  auto self = sharedSelf<BNTripsController>(this);
  auto add = ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::Add, barAction(self, &BNTripsController::addNewTrip));
  if (isPicker()) {
    navigationItem()->setLeftBarButtonItem(
        ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::Cancel, barAction(self, &BNTripsController::cancelClicked)));
    navigationItem()->setRightBarButtonItem(add);
  } else if (!isPad()) {
    navigationItem()->setRightBarButtonItem(add);
  }
}

void BNTripsController::observeRemovals() {
  if (isPad() || removedObserver_) return;
  std::weak_ptr<BNTripsController> weak = sharedSelf<BNTripsController>(this);
  removedObserver_.emplace(TripItemRemovedNotification, nullptr, [weak](const foundation::Notification& n) {
    if (auto list = weak.lock()) list->tripItemRemoved(n.objectAs<TripItem>());
  });
}

void BNTripsController::viewDidAppear(bool animated) {
  RecordListController::viewDidAppear(animated);
  // The list is on screen again: no viewer of its own is showing.
  removedObserver_.reset();
}

void BNTripsController::reloadData() {
  dataJustReloaded_ = true;
  RecordListController::reloadData();
}

std::shared_ptr<ui::TableViewCell> BNTripsController::makeCell(const std::string& reuseIdentifier) {
  return std::make_shared<BNTripItemWithPhotoCell>(ui::TableViewCellStyle::Default, reuseIdentifier);
}

void BNTripsController::configureCell(ui::TableViewCell& cell, const std::shared_ptr<TripItem>& trip) {
  if (auto* tripCell = dynamic_cast<BNTripItemWithPhotoCell*>(&cell)) tripCell->setItem(trip);
}

void BNTripsController::requestThumbnail(DivesDataOperationQueue& queue, const std::shared_ptr<TripItem>& trip) {
  queue.loadThumbnailForTripItem(trip);
}

std::shared_ptr<ui::ViewController> BNTripsController::makeViewer(const std::shared_ptr<TripItem>& trip) {
  auto viewer = std::make_shared<BNTripViewer>(ui::TableViewStyle::Grouped);
  viewer->setTripItem(trip);
  // The viewer is pushed next; a deletion there must take its row away.
  observeRemovals();
  return viewer;
}

std::shared_ptr<ui::ViewController> BNTripsController::makePane() {
  return std::make_shared<BNTripDetailViewController>("TripDetailView");
}

bool BNTripsController::possibleToRemove(const TripItem& trip, std::optional<DiveNumbers>* inUse) {
  return DivesData::sharedLogbook().possibleToRemoveTripItem(trip, inUse);
}

bool BNTripsController::remove(const std::shared_ptr<TripItem>& trip, std::optional<DiveNumbers>* inUse) {
  return DivesData::sharedLogbook().removeTripItem(trip, inUse);
}

// --- Picking ---

double BNTripsController::heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  auto trip = recordAt(table, path);
  if (!trip) return ui::TableViewCell::kDefaultRowHeight;
  return photo_name_row::rowHeight(trip->name().value_or(""), table.widthForRows(), table.isEditing());
}

void BNTripsController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  if (!isPicker()) {
    RecordListController::didSelectRowAtIndexPath(table, path);
    return;
  }
  std::shared_ptr<TripItem> trip = recordAt(table, path);
  if (!trip) return;
  // The picked trip becomes the remembered record when the picker goes.
  setCurrentlyDisplayedItem(trip->primaryKey());
  selectedTrip_ = trip;
  // The search ends before the caller hears of the pick.
  recordSearchState();
  if (isSearchActive()) searchDisplayController()->setActive(false, false);
  selectedAction_.send(*this);
}

void BNTripsController::cancelClicked() {
  if (!isPicker()) return;
  cancelAction_.send(*this);
}

// --- Adding ---

void BNTripsController::addNewTrip() {
  auto editor = std::make_shared<NameEditorController>("NameEditor");
  editor->setTitle(foundation::localized("New Trip", kTable));
  editor->setName(std::nullopt);
  editor->setTarget(sharedSelf<BNTripsController>(this), &BNTripsController::loadNewTripAndEdit, &BNTripsController::cancelAddTripAction);
  editor->setAllowEmptyName(false);
  editor->setPlaceholder(foundation::localized("Enter a name for the new trip", kTable));
  auto nav = std::make_shared<ui::NavigationController>(editor);
  ui::ViewController* presenter = navigationController();
  if (isPad()) {
    nav->setModalPresentationStyle(ui::ModalPresentationStyle::FormSheet);
    // A picker in a popover lies outside the window: the sheet goes over the screen instead.
    if (presenter && !presenter->view()->window()) presenter = nullptr;
    if (!presenter && rootViewController()) presenter = rootViewController()->rootListViewController().navigationController();
    if (!presenter)
      if (auto* window = ui::Window::keyWindow()) presenter = window->rootViewController().get();
  }
  if (!presenter) presenter = this;
  presenter->presentViewController(nav, true);
}

void BNTripsController::loadNewTripAndEdit(NameEditorController& editor) {
  auto trip = std::make_shared<TripItem>();
  trip->setName(editor.updatedName());
  // The added notification has put the row in place by the time the store answers.
  if (!DivesData::sharedLogbook().updateTripItem(trip)) {
    editor.dismissViewControllerAnimated(true);
    keepAlert(showTripStoreFailure());
    return;
  }
  auto path = sectionItemList().indexPathForItem(trip);
  if (isPicker()) {
    // The new trip is offered, not picked: the user picks it with a tap.
    if (path && isViewLoaded()) {
      if (isPad()) {
        tableView()->scrollToRowAtIndexPath(*path, ui::TableViewScrollPosition::Middle, true);
      } else {
        std::weak_ptr<BNTripsController> weak = sharedSelf<BNTripsController>(this);
        const ui::IndexPath row = *path;
        dispatch::RunLoop::main().performAfterDelay(this, "scrollWithoutAnimationToIndexPath:", kScrollToAddedDelay, [weak, row] {
          if (auto list = weak.lock()) list->scrollWithoutAnimationToIndexPath(row);
        });
      }
    }
  } else if (isPad()) {
    setPaneFlagsFromRow(path);
    showInPane(trip, true, true, true);
    if (path) selectAndScroll(*path);
    if (auto* pane = paneInterface()) pane->refreshRecordDetails();
  } else if (auto* nav = navigationController()) {
    auto viewer = std::make_shared<BNTripViewer>(ui::TableViewStyle::Grouped);
    viewer->setTripItem(trip);
    viewer->setEditing(true, false);
    observeRemovals();
    nav->pushViewController(viewer, true);
  }
  editor.dismissViewControllerAnimated(true);
}

void BNTripsController::cancelAddTripAction(NameEditorController& editor) { editor.dismissViewControllerAnimated(true); }

void BNTripsController::scrollWithoutAnimationToIndexPath(const ui::IndexPath& path) {
  if (!isViewLoaded()) return;
  auto table = tableView();
  if (path.section >= table->numberOfSections() || path.row >= table->numberOfRowsInSection(path.section)) return;
  table->scrollToRowAtIndexPath(path, ui::TableViewScrollPosition::Middle, false);
}
