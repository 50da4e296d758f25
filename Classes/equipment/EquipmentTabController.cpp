#include "equipment/EquipmentTabController.h"

#include <algorithm>

#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Locale.h"
#include "Platform/ui/Application.h"
#include "equipment/EquipmentDetailViewController.h"
#include "equipment/EquipmentDetailsEditorController.h"
#include "equipment/EquipmentFailureAlert.h"
#include "equipment/EquipmentItemViewer.h"
#include "equipment/EquipmentItemWithPhotoCell.h"
#include "equipment/EquipmentServiceReminderEditorViewController.h"
#include "shell/BNNavigationController.h"
#include "shell/BentharApplicationServices.h"
#include "shell/ControllerActions.h"

namespace {

const char* const kTable = "Equipment";

bool containsItem(const SectionItemList<EquipmentItem>::Items& items, const std::shared_ptr<EquipmentItem>& item) {
  return std::any_of(items.begin(), items.end(), [&](const auto& i) { return i->isEqual(*item); });
}

// The section of `list` titled `title`, or -1.
int sectionTitled(const SectionItemList<EquipmentItem>& list, const std::optional<std::string>& title) {
  if (!title) return -1;
  for (int s = 0; s < list.numberOfSections(); ++s)
    if (list.titleForSection(s) == title) return s;
  return -1;
}

const SectionItemList<EquipmentItem>::Items& itemsOf(const SectionItemList<EquipmentItem>& list, int section) {
  static const SectionItemList<EquipmentItem>::Items none;
  if (section < 0 || section >= static_cast<int>(list.sectionArray().size())) return none;
  return list.sectionArray()[static_cast<size_t>(section)].items;
}

}  // namespace

RecordListParameters EquipmentTabController::equipmentParameters() {
  RecordListParameters p;
  p.reuseIdentifier = "EquipmentItemCell";
  p.initialItemKey = "EquipmentTabControllerInitialItem";
  p.lastVisibleIndexPathKey = "EquipmentTabControllerLastVisibleIndexPath";
  p.addedNotification = EquipmentItemAddedNotification;
  p.changedNotification = EquipmentItemChangedNotification;
  p.removedNotification = EquipmentItemRemovedNotification;
  p.textTable = kTable;
  p.inUseTitle = "Equipment item is in use.";
  p.inUseMessageOneDive =
      "This equipment item is currently assigned to dive number: %@. You must remove it from that dive before you can "
      "delete it.";
  p.inUseMessageSeveralDives =
      "This equipment item is currently assigned to %@ dives (including: %@). You can not remove an equipment item that "
      "is in use.";
  p.assignedTitle = "Equipment item is assigned to one or more dives.";
  p.assignedMessage =
      "This equipment item is currently assigned to one or more dives. It can not be deleted while it is in use.";
  p.deleteTitle = "Delete Equipment Item?";
  p.deleteQuestionWithName =
      "Do you really want to delete the equipment item %@? This will permanently delete %@ from your logbook.";
  p.deleteQuestionWithoutName =
      "Do you really want to delete this Equipment item? This will permanently delete this Equipment item from your "
      "logbook.";
  return p;
}

EquipmentTabController::EquipmentTabController(std::string nibName)
    : RecordListController(equipmentParameters(), std::move(nibName)) {
  setTitle(foundation::localized("Equipment"));
}

EquipmentTabController::~EquipmentTabController() {
  observers_.clear();
  if (filterSegmentedControl_) filterSegmentedControl_->removeTarget(nullptr);
}

std::optional<EquipmentTabController::Items> EquipmentTabController::loadRecords() {
  return DivesData::sharedLogbook().equipmentItems();
}

bool EquipmentTabController::sectionItemList(const SectionItemList<EquipmentItem>&, const std::shared_ptr<EquipmentItem>& item) {
  return savedFilterSegmentIndex_ == 1 || !item->inactive();
}

bool EquipmentTabController::passesScope(const EquipmentItem& item, int scope) const {
  if (scope == kScopeActive) return !item.inactive();
  if (scope == kScopeRetired) return item.inactive();
  return true;
}

int64_t EquipmentTabController::reminderWindow() {
  return foundation::UserDefaults::standard().integerForKey(kReminderWindowKey);
}

void EquipmentTabController::listDidLoad() {
  filterSegmentedControl_ = std::make_shared<ui::SegmentedControl>(std::vector<std::string>{
      foundation::localized("ACTIVE_FILTER_BUTTON", kTable), foundation::localized("ALL_FILTER_BUTTON", kTable)});
  filterSegmentedControl_->setFrame(ui::Rect{0, 0, 160, 30});
  auto setting = foundation::UserDefaults::standard().stringForKey(kFilterSettingKey);
  savedFilterSegmentIndex_ = setting && *setting == kFilterAll ? 1 : 0;
  filterSegmentedControl_->setSelectedSegmentIndex(savedFilterSegmentIndex_);
  filterSegmentedControl_->addTarget(controlAction(sharedSelf<EquipmentTabController>(this), &EquipmentTabController::filterSegmentChanged),
                                     ui::ControlEvent::ValueChanged);
  navigationItem()->setTitleView(filterSegmentedControl_);
  if (!isPad())
    navigationItem()->setRightBarButtonItem(ui::BarButtonItem::withSystemItem(
        ui::BarButtonSystemItem::Add, barAction(sharedSelf<EquipmentTabController>(this), &EquipmentTabController::addAction)));
  searchBar()->setScopeButtonTitles({foundation::localized("ALL_FILTER_BUTTON", kTable), foundation::localized("ACTIVE_FILTER_BUTTON", kTable),
                                     foundation::localized("INACTIVE_FILTER_BUTTON", kTable)});

  if (!observers_.empty()) return;
  observers_.emplace_back(EquipmentItemRemovedNotification, nullptr,
                          [this](const foundation::Notification& n) { equipmentItemRemoved(n.objectAs<EquipmentItem>()); });
  observers_.emplace_back(EquipmentServiceReminderEditorViewController::EquipmentServiceReminderWindowChangedNotification, nullptr,
                          [this](const foundation::Notification&) { equipmentServiceReminderWindowChanged(); });
  observers_.emplace_back(ui::ApplicationSignificantTimeChangeNotification, nullptr,
                          [this](const foundation::Notification&) { equipmentServiceReminderDateChanged(); });
  observers_.emplace_back(foundation::CurrentLocaleDidChangeNotification, nullptr,
                          [this](const foundation::Notification&) { localeChanged(); });
}

std::shared_ptr<ui::TableViewCell> EquipmentTabController::makeCell(const std::string& reuseIdentifier) {
  return std::make_shared<EquipmentItemWithPhotoCell>(ui::TableViewCellStyle::Default, reuseIdentifier);
}

void EquipmentTabController::configureCell(ui::TableViewCell& cell, const std::shared_ptr<EquipmentItem>& item) {
  auto* equipmentCell = dynamic_cast<EquipmentItemWithPhotoCell*>(&cell);
  if (!equipmentCell) return;
  equipmentCell->setItem(item);
  equipmentCell->setAlertDaysBefore(reminderWindow());
}

double EquipmentTabController::heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  auto item = recordAt(table, path);
  if (!item) return ui::TableViewCell::kDefaultRowHeight;
  // The rows have no accessory; while the table edits, the delete control takes its inset.
  const bool editing = table.isEditing();
  const double contentWidth = table.widthForRows() - (editing ? ui::TableViewCell::kEditingInset : 0);
  return EquipmentItemWithPhotoCell::rowHeightForItem(*item, contentWidth, editing);
}

void EquipmentTabController::requestThumbnail(DivesDataOperationQueue& queue, const std::shared_ptr<EquipmentItem>& item) {
  queue.loadThumbnailForEquipmentItem(item);
}

std::shared_ptr<ui::ViewController> EquipmentTabController::makeViewer(const std::shared_ptr<EquipmentItem>& item) {
  auto viewer = std::make_shared<EquipmentItemViewer>(ui::TableViewStyle::Grouped);
  viewer->setEquipmentItem(item);
  return viewer;
}

std::shared_ptr<ui::ViewController> EquipmentTabController::makePane() {
  return std::make_shared<EquipmentDetailViewController>("EquipmentDetailView");
}

bool EquipmentTabController::possibleToRemove(const EquipmentItem& item, std::optional<DiveNumbers>* inUse) {
  return DivesData::sharedLogbook().possibleToRemoveEquipmentItem(item, inUse);
}

bool EquipmentTabController::remove(const std::shared_ptr<EquipmentItem>& item, std::optional<DiveNumbers>* inUse) {
  return DivesData::sharedLogbook().removeEquipmentItem(item, inUse);
}

void EquipmentTabController::removalSucceeded(const std::shared_ptr<EquipmentItem>&) {
  if (auto* app = BentharApplicationServices::shared()) app->updateApplicationAndTabBarBadge();
}

// --- Filter ---

void EquipmentTabController::filterSegmentChanged() {
  std::unique_ptr<Sections> oldList = takeSectionItemList();
  savedFilterSegmentIndex_ = filterSegmentedControl_->selectedSegmentIndex() == 1 ? 1 : 0;
  foundation::UserDefaults::standard().setString(kFilterSettingKey, savedFilterSegmentIndex_ == 1 ? kFilterAll : kFilterActive);
  dropSectionItemList();
  Sections& newList = RecordListController::sectionItemList();
  ui::IndexSet sectionsToDelete, sectionsToInsert;
  std::vector<ui::IndexPath> rowsToRemove, rowsToAdd;
  const int oldCount = oldList->numberOfSections();
  const int newCount = newList.numberOfSections();
  // An emptied list still counts one (untitled) section, so a single old section hiding all its
  // rows leaves the counts equal; it must still take the removing walk, or its rows would stay
  // while an extra section is inserted.
  const bool everythingHidden = newList.numberOfRowsInSection(0) == 0;
  if (newCount < oldCount || everythingHidden) {
    for (int i = 0; i < oldCount; ++i) {
      const int j = sectionTitled(newList, oldList->titleForSection(i));
      if (j >= 0) updateRowsToAdd(rowsToAdd, rowsToRemove, i, j, *oldList);
      else if (i == oldCount - 1 && everythingHidden) updateRowsToAdd(rowsToAdd, rowsToRemove, i, 0, *oldList);
      else sectionsToDelete.insert(i);
    }
  } else {
    for (int j = 0; j < newCount; ++j) {
      const int i = sectionTitled(*oldList, newList.titleForSection(j));
      if (i >= 0) updateRowsToAdd(rowsToAdd, rowsToRemove, i, j, *oldList);
      else if (j == 0 && oldList->numberOfRowsInSection(0) == 0) updateRowsToAdd(rowsToAdd, rowsToRemove, 0, 0, *oldList);
      else sectionsToInsert.insert(j);
    }
  }
  if (isViewLoaded() && tableView()->hasLoadedData()) {
    auto table = tableView();
    if (!sectionsToDelete.empty() || !sectionsToInsert.empty() || !rowsToRemove.empty() || !rowsToAdd.empty()) {
      table->beginUpdates();
      if (!sectionsToDelete.empty()) table->deleteSections(sectionsToDelete, ui::TableViewRowAnimation::Middle);
      if (!sectionsToInsert.empty()) table->insertSections(sectionsToInsert, ui::TableViewRowAnimation::Middle);
      if (!rowsToRemove.empty()) table->deleteRowsAtIndexPaths(rowsToRemove, ui::TableViewRowAnimation::Middle);
      if (!rowsToAdd.empty()) table->insertRowsAtIndexPaths(rowsToAdd, ui::TableViewRowAnimation::Middle);
      table->endUpdates();
    }
    if (newList.numberOfSections() == 1 && newList.numberOfRowsInSection(0) == 0) table->reloadData();
  }
  if (!isPad()) return;
  auto* pane = paneInterface();
  if (!pane || !pane->record()) return;
  setPaneFlagsFromNeighbours(pane->record());
  if (auto path = newList.indexPathForItem(pane->record())) {
    selectRowAndScrollToShow(*path);
    tableView()->scrollToRowAtIndexPath(*path, ui::TableViewScrollPosition::None, true);
  }
}

void EquipmentTabController::updateRowsToAdd(std::vector<ui::IndexPath>& rowsToAdd, std::vector<ui::IndexPath>& rowsToRemove,
                                             int oldSection, int newSection, const Sections& oldList) {
  Sections& newList = RecordListController::sectionItemList();
  const int oldRows = oldList.numberOfRowsInSection(oldSection);
  const int newRows = newList.numberOfRowsInSection(newSection);
  const auto& oldItems = itemsOf(oldList, oldSection);
  const auto& newItems = itemsOf(newList, newSection);
  if (oldRows < newRows) {
    if (oldSection == 0 && oldList.numberOfRowsInSection(0) == 0) {
      for (const auto& p : newList.indexPathsForSection(newSection)) rowsToAdd.push_back(p);
      return;
    }
    for (size_t r = 0; r < newItems.size(); ++r)
      if (!containsItem(oldItems, newItems[r])) rowsToAdd.push_back(ui::IndexPath::forRow(static_cast<int>(r), newSection));
  } else if (oldRows > newRows) {
    if (newSection == 0 && newList.numberOfRowsInSection(0) == 0) {
      for (const auto& p : oldList.indexPathsForSection(oldSection)) rowsToRemove.push_back(p);
      return;
    }
    for (size_t r = 0; r < oldItems.size(); ++r)
      if (!containsItem(newItems, oldItems[r])) rowsToRemove.push_back(ui::IndexPath::forRow(static_cast<int>(r), oldSection));
  }
}

// --- Adding ---

void EquipmentTabController::addAction() {
  if (isSearchActive() && searchBar()->holdsKeyboard()) searchBar()->resignFirstResponder();
  auto editor = std::make_shared<EquipmentDetailsEditorController>("EquipmentDetailsEditor");
  editor->setTarget(sharedSelf<EquipmentTabController>(this), &EquipmentTabController::addNewEquipmentItemAndEdit,
                    &EquipmentTabController::cancelAddNewEquipmentItem);
  editor->setName(std::nullopt);
  editor->setManufacturer(std::nullopt);
  editor->setTitle(foundation::localized("New Item"));
  editor->setPlaceholder(foundation::localized("Type a name for the equipment item"));
  editor->setPlaceholderManufacturer(foundation::localized("Enter the manufacturer's name"));
  ui::ViewController* presenter = navigationController();
  std::shared_ptr<ui::NavigationController> nav;
  if (isPad()) {
    nav = std::make_shared<ui::NavigationController>(editor);
    nav->setModalPresentationStyle(ui::ModalPresentationStyle::FormSheet);
    if (!presenter && rootViewController()) presenter = rootViewController()->rootListViewController().navigationController();
  } else {
    nav = std::make_shared<BNNavigationController>(editor);
  }
  if (!presenter) presenter = this;
  presenter->presentViewController(nav, true);
}

void EquipmentTabController::addNewEquipmentItemAndEdit(NameEditorController& editor) {
  auto* details = dynamic_cast<EquipmentDetailsEditorController*>(&editor);
  auto item = std::make_shared<EquipmentItem>();
  item->setName(editor.updatedName());
  item->setManufacturer(details ? std::optional<std::string>(details->updatedManufacturer()) : std::nullopt);
  // The added notification has put the row in place by the time the store answers.
  if (!DivesData::sharedLogbook().updateEquipmentItem(item)) {
    editor.dismissViewControllerAnimated(true);
    keepAlert(showEquipmentStoreFailure());
    return;
  }
  if (isPad()) {
    auto path = RecordListController::sectionItemList().indexPathForItem(item);
    setPaneFlagsFromRow(path);
    showInPane(item, true, true, true);
    if (path) selectAndScroll(*path);
    refreshPane();
  } else if (auto* nav = navigationController()) {
    auto viewer = std::make_shared<EquipmentItemViewer>(ui::TableViewStyle::Grouped);
    viewer->setEquipmentItem(item);
    viewer->setEditing(true, false);
    nav->pushViewController(viewer, true);
  }
  editor.dismissViewControllerAnimated(true);
}

void EquipmentTabController::cancelAddNewEquipmentItem(NameEditorController& editor) { editor.dismissViewControllerAnimated(true); }

// --- Reminder refreshes ---

void EquipmentTabController::equipmentServiceReminderWindowChanged() {
  const int64_t window = reminderWindow();
  forEachVisibleCell([window](ui::TableViewCell& cell) {
    if (auto* c = dynamic_cast<EquipmentItemWithPhotoCell*>(&cell)) c->setAlertDaysBefore(window);
  });
}

void EquipmentTabController::equipmentServiceReminderDateChanged() {
  EquipmentItemWithPhotoCell::resetTodayAtMidnight();
  forEachVisibleCell([](ui::TableViewCell& cell) {
    if (auto* c = dynamic_cast<EquipmentItemWithPhotoCell*>(&cell)) c->updateNextServiceDateLabel();
  });
}

void EquipmentTabController::localeChanged() {
  forEachVisibleCell([](ui::TableViewCell& cell) {
    if (auto* c = dynamic_cast<EquipmentItemWithPhotoCell*>(&cell)) {
      c->updateNextServiceDateLabel();
      c->setNeedsLayout();
    }
  });
}

void EquipmentTabController::layoutVisibleCells() {
  if (!isViewLoaded()) return;
  for (auto& cell : tableView()->visibleCells()) cell->setNeedsLayout();
}

void EquipmentTabController::viewWillAppear(bool animated) {
  RecordListController::viewWillAppear(animated);
  layoutVisibleCells();
}

void EquipmentTabController::willAnimateRotationToInterfaceOrientation(ui::InterfaceOrientation to, double duration) {
  layoutVisibleCells();
  RecordListController::willAnimateRotationToInterfaceOrientation(to, duration);
}

void EquipmentTabController::searchDisplayControllerDidBeginSearch(ui::SearchDisplayController&) { reloadVisibleRows(); }

void EquipmentTabController::searchDisplayControllerDidEndSearch(ui::SearchDisplayController& controller) {
  reloadVisibleRows();
  RecordListController::searchDisplayControllerDidEndSearch(controller);
}
