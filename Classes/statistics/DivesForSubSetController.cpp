#include "statistics/DivesForSubSetController.h"

#include <algorithm>
#include <climits>

#include "Platform/dispatch/RunLoop.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Locale.h"
#include "Platform/foundation/StringFormat.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/PopoverController.h"
#include "database/DiveItem.h"
#include "database/DivesData.h"
#include "database/Savepoint.h"
#include "shell/BNDiveOverviewTableViewCell.h"
#include "shell/BNRootViewControllerProtocol.h"
#include "shell/BarTitleItem.h"
#include "shell/BentharNumberFormatter.h"
#include "dives/DiveDetailsDetailViewController.h"

namespace {

std::string decimal(int64_t v) { return BentharNumberFormatter::decimalStyleFormatter().stringFromNumber(static_cast<double>(v)); }

// Orders by dive number, then date, then entry time; a missing value sorts first.
bool numberDateTimeLess(const std::shared_ptr<DiveItem>& a, const std::shared_ptr<DiveItem>& b) {
  if (a->diveNumber() != b->diveNumber()) return a->diveNumber() < b->diveNumber();
  if (a->diveDate() != b->diveDate()) return a->diveDate() < b->diveDate();
  return a->entryTime() < b->entryTime();
}

}  // namespace

DivesForSubSetController::DivesForSubSetController(std::string nibName)
    : ui::TableViewController(ui::TableViewStyle::Plain, std::move(nibName)) {}

DivesForSubSetController::~DivesForSubSetController() {
  if (pane_ && pane_->detailViewControllerDelegate() == this) pane_->setDetailViewControllerDelegate(nullptr);
  rootViewController_ = nullptr;
}

bool DivesForSubSetController::isPad() {
  return ui::Device::currentDevice().userInterfaceIdiom() == ui::UserInterfaceIdiom::Pad;
}

DivesData& DivesForSubSetController::logbook() {
  if (!logbook_) logbook_ = &DivesData::sharedLogbook();
  return *logbook_;
}

std::vector<std::shared_ptr<DiveItem>>& DivesForSubSetController::mutableDives() {
  if (!dives_) dives_.emplace();
  return *dives_;
}

int DivesForSubSetController::indexOfDive(const DiveItem* dive) const {
  if (!dives_ || !dive) return -1;
  for (size_t i = 0; i < dives_->size(); ++i)
    if ((*dives_)[i].get() == dive) return static_cast<int>(i);
  return -1;
}

bool DivesForSubSetController::isDisplayedIndex(int index) const {
  return dives_ && index >= 0 && index < static_cast<int>(dives_->size());
}

std::shared_ptr<DiveItem> DivesForSubSetController::displayedDive() const {
  return isDisplayedIndex(currentDisplayedDive_) ? (*dives_)[currentDisplayedDive_] : nullptr;
}

void DivesForSubSetController::loadBasicDataWhenNeeded(DiveItem& dive) {
  if (!dive.baseDataLoaded()) logbook().loadBasicDataForDiveItem(dive);
}

const std::shared_ptr<DiveDetailsDetailViewController>& DivesForSubSetController::diveDetailsDetailViewController() {
  if (!pane_) pane_ = std::make_shared<DiveDetailsDetailViewController>("DiveDetailsDetailView");
  return pane_;
}

void DivesForSubSetController::sortByNumberDateAndTime(DiveList& dives) {
  std::stable_sort(dives.begin(), dives.end(), numberDateTimeLess);
}

void DivesForSubSetController::sortByNumber(DiveList& dives) {
  std::stable_sort(dives.begin(), dives.end(), [](const auto& a, const auto& b) { return a->diveNumber() < b->diveNumber(); });
}

void DivesForSubSetController::reloadTable() {
  if (isViewLoaded()) tableView()->reloadData();
}

// --- Titles ---

void DivesForSubSetController::makeBackButton() {
  navigationItem()->setBackBarButtonItem(
      ui::BarButtonItem::withTitle(subsetSubTitle_.value_or(""), ui::BarButtonItemStyle::Bordered));
}

void DivesForSubSetController::setSubsetSubTitle(std::optional<std::string> subTitle) {
  if (subTitle == subsetSubTitle_) return;
  subsetSubTitle_ = std::move(subTitle);
  if (titleView_) titleView_->setSubTitle(subsetSubTitle_);
  makeBackButton();
}

ui::Size DivesForSubSetController::titleViewSize() const {
  if (!isPad() && ui::isLandscape(interfaceOrientation())) return ui::Size{480, 32};
  return ui::Size{320, 44};
}

// --- View ---

void DivesForSubSetController::viewDidLoad() {
  ui::TableViewController::viewDidLoad();
  auto& table = *tableView();
  table.registerCellFactory(BNDiveOverviewTableViewCell::kReuseIdentifier, [](const std::string& identifier) {
    return std::make_shared<BNDiveOverviewTableViewCell>(ui::TableViewCellStyle::Default, identifier);
  });
  double height = BNDiveOverviewTableViewCell().frame().height();
  if (height > 0) rowHeight_ = height;
  table.setRowHeight(rowHeight_);
  navigationItem()->setRightBarButtonItem(editButtonItem());
  navigationItem()->setTitle("");
  ui::ViewController::setTitle(subsetSubTitle_.value_or(""));
  makeBackButton();
  logbook();
  table.setSectionIndexMinimumDisplayRowCount(kIndexMinimumRowCount);
  if (dives_) {
    table.reloadData();
  } else {
    std::weak_ptr<DivesForSubSetController> weak = std::static_pointer_cast<DivesForSubSetController>(shared_from_this());
    dispatch::RunLoop::main().performAfterDelay(this, "deferredLoadOfItems", kLoadDelay, [weak] {
      if (auto self = weak.lock()) self->deferredLoadOfItems();
    });
    dives_.emplace();
    loadingView_ = std::make_shared<ui::View>(view()->bounds());
    loadingView_->setBackgroundColor(ui::Color::whiteColor());
    view()->addSubview(loadingView_);
    currentDisplayedDive_ = -1;
    originalDisplayedDive_ = -1;
  }
  hasViewAlreadyBeenVisible_ = false;
  forceDeleteEnabledFlag_ = false;
  std::weak_ptr<DivesForSubSetController> weak = std::static_pointer_cast<DivesForSubSetController>(shared_from_this());
  auto observe = [&](const char* name, void (DivesForSubSetController::*handler)(const std::shared_ptr<DiveItem>&),
                     foundation::ScopedObserver* into) {
    foundation::ScopedObserver observer(name, nullptr, [weak, handler](const foundation::Notification& n) {
      auto self = weak.lock();
      auto dive = n.objectAs<DiveItem>();
      if (self && dive) ((*self).*handler)(dive);
    });
    if (into) *into = std::move(observer);
    else observers_.push_back(std::move(observer));
  };
  observe(DiveItemSortOrderChangedNotification, &DivesForSubSetController::diveSortOrderChanged, nullptr);
  observe(DiveItemChangedNotification, &DivesForSubSetController::diveItemChanged, nullptr);
  observe(DiveItemRemovedNotification, &DivesForSubSetController::diveItemRemoved, &removalObserver_);
  observers_.emplace_back(foundation::CurrentLocaleDidChangeNotification, nullptr, [weak](const foundation::Notification&) {
    if (auto self = weak.lock()) self->localeChanged();
  });
}

void DivesForSubSetController::deferredLoadOfItems() {
  dives_ = diveList();
  // The first screen of rows reads its dives in one read transaction rather than one per row.
  sqlite3* db = LogbookDB::commonLogbookDatabaseHandle();
  auto showFirstScreen = [this] {
    showLoadedItems();
    return true;
  };
  if (db) Savepoint::run(db, "subsetListRows", showFirstScreen);
  else showFirstScreen();
}

void DivesForSubSetController::showLoadedItems() {
  reloadTable();
  if (loadingView_) {
    loadingView_->removeFromSuperview();
    loadingView_.reset();
  }
  currentDisplayedDive_ = -1;
  int last = static_cast<int>(dives_->size()) - 1;
  if (last < 0) return;
  if (isViewLoaded()) {
    // Judged by the rows' geometry, so that rows not shown in the end are never filled.
    auto& table = *tableView();
    auto lastPath = indexPathForDiveIndex(last);
    ui::Rect row = table.rectForRowAtIndexPath(lastPath);
    double top = table.contentOffset().y, bottom = top + table.bounds().height();
    if (row.y() < top || row.maxY() > bottom) table.scrollToRowAtIndexPath(lastPath, ui::TableViewScrollPosition::Bottom, false);
  }
  if (isPad()) {
    originalDisplayedDive_ = last;
    showDiveAtIndex(last, false, false);
    auto popover = rootViewController_ ? rootViewController_->popoverController() : nullptr;
    if (rootViewController_ && (!popover || popover->isPopoverVisible()) && isDisplayedIndex(currentDisplayedDive_))
      scheduleSelection(currentDisplayedDive_);
  }
  // The rows laid out just now were filled from this list already.
  refreshVisibleRows(true);
}

void DivesForSubSetController::scheduleSelection(int index) {
  std::weak_ptr<DivesForSubSetController> weak = std::static_pointer_cast<DivesForSubSetController>(shared_from_this());
  ui::IndexPath path = indexPathForDiveIndex(index);
  dispatch::RunLoop::main().performAfterDelay(this, "selectDiveAndScrollToShow", kSelectionDelay, [weak, path] {
    if (auto self = weak.lock()) self->selectDiveAndScrollToShow(path);
  });
}

void DivesForSubSetController::selectDiveAndScrollToShow(const ui::IndexPath& indexPath) {
  // The list may have changed since this was scheduled.
  if (!isViewLoaded() || !isDisplayedIndex(diveIndexForIndexPath(indexPath))) return;
  tableView()->selectRowAtIndexPath(indexPath, false, ui::TableViewScrollPosition::Middle);
}

void DivesForSubSetController::refreshVisibleRows(bool onlyOtherDives) {
  if (!isViewLoaded() || !dives_) return;
  for (const auto& path : tableView()->indexPathsForVisibleRows()) {
    int index = diveIndexForIndexPath(path);
    if (!isDisplayedIndex(index)) continue;
    auto cell = std::dynamic_pointer_cast<BNDiveOverviewTableViewCell>(tableView()->cellForRowAtIndexPath(path));
    if (!cell || (onlyOtherDives && cell->dive() == (*dives_)[index])) continue;
    loadBasicDataWhenNeeded(*(*dives_)[index]);
    cell->setDive((*dives_)[index]);
    BNDiveOverviewTableViewCell::fitRowHeight(*tableView(), path, *(*dives_)[index]);
  }
}

void DivesForSubSetController::localeChanged() { refreshVisibleRows(); }

void DivesForSubSetController::viewWillAppear(bool animated) {
  ui::TableViewController::viewWillAppear(animated);
  if (loadingView_) loadingView_->setFrame(view()->bounds());
  if (!dives_ || dives_->empty()) return;
  int count = static_cast<int>(dives_->size());
  if (currentDisplayedDive_ < 0) {
    if (!hasViewAlreadyBeenVisible_)
      tableView()->scrollToRowAtIndexPath(indexPathForDiveIndex(count - 1), ui::TableViewScrollPosition::Bottom, false);
  } else if (currentDisplayedDive_ < count) {
    if (isPad()) {
      scheduleSelection(currentDisplayedDive_);
    } else {
      auto path = indexPathForDiveIndex(currentDisplayedDive_);
      auto visible = tableView()->indexPathsForVisibleRows();
      if (std::find(visible.begin(), visible.end(), path) == visible.end()) {
        auto position = currentDisplayedDive_ == originalDisplayedDive_ ? ui::TableViewScrollPosition::Middle
                        : currentDisplayedDive_ < originalDisplayedDive_ ? ui::TableViewScrollPosition::Top
                                                                         : ui::TableViewScrollPosition::Bottom;
        tableView()->scrollToRowAtIndexPath(path, position, false);
      }
    }
  }
  if (!isPad()) {
    if (diveDetailsController_) diveDetailsController_->setDive(nullptr);
    currentDisplayedDive_ = -1;
  }
  refreshVisibleRows();
}

void DivesForSubSetController::viewDidAppear(bool animated) {
  ui::TableViewController::viewDidAppear(animated);
  ui::Size size = titleViewSize();
  if (!titleView_) {
    titleView_ = std::make_shared<BarTitleItem>(ui::Rect(0, 0, size.width, size.height));
    titleView_->setTarget(shared_from_this());
    std::weak_ptr<DivesForSubSetController> weak = std::static_pointer_cast<DivesForSubSetController>(shared_from_this());
    titleView_->setAction([weak](BarTitleItem&) {
      if (auto self = weak.lock()) self->scrollToBottom();
    });
    navigationItem()->setTitleView(titleView_);
  } else {
    ui::Rect f = titleView_->frame();
    titleView_->setFrame(ui::Rect(f.x(), f.y(), size.width, size.height));
  }
  titleView_->setTitle(subsetTitle_);
  titleView_->setSubTitle(subsetSubTitle_);
  hasViewAlreadyBeenVisible_ = true;
}

void DivesForSubSetController::willAnimateRotationToInterfaceOrientation(ui::InterfaceOrientation to, double duration) {
  ui::TableViewController::willAnimateRotationToInterfaceOrientation(to, duration);
  if (!titleView_) return;
  ui::Size size = !isPad() && ui::isLandscape(to) ? ui::Size{480, 32} : ui::Size{320, 44};
  ui::Rect f = titleView_->frame();
  titleView_->setFrame(ui::Rect(f.x(), f.y(), size.width, size.height));
}

void DivesForSubSetController::scrollToBottom() {
  if (!dives_ || dives_->empty() || !isViewLoaded()) return;
  tableView()->scrollToRowAtIndexPath(indexPathForDiveIndex(static_cast<int>(dives_->size()) - 1),
                                      ui::TableViewScrollPosition::Bottom, true);
}

// --- Table ---

int DivesForSubSetController::numberOfSectionsInTableView(ui::TableView&) {
  int count = dives_ ? static_cast<int>(dives_->size()) : 0;
  if (count == 0) return 1;
  return count / kRowsPerSection + (count % kRowsPerSection != 0 ? 1 : 0);
}

int DivesForSubSetController::numberOfRowsInSection(ui::TableView&, int section) {
  int count = dives_ ? static_cast<int>(dives_->size()) : 0;
  if (count < kRowsPerSection) return section == 0 ? count : 0;
  if (section == count / kRowsPerSection) return count % kRowsPerSection;
  return section < count / kRowsPerSection ? kRowsPerSection : 0;
}

std::optional<std::string> DivesForSubSetController::titleForHeaderInSection(ui::TableView&, int section) {
  if (!dives_ || dives_->size() <= static_cast<size_t>(kRowsPerSection)) return std::nullopt;
  int first = section * kRowsPerSection;
  if (!isDisplayedIndex(first)) return std::nullopt;
  auto number = (*dives_)[first]->diveNumber();
  return foundation::formatWithObjects("%@", {number ? decimal(*number) : std::string()});
}

std::vector<std::string> DivesForSubSetController::sectionIndexTitlesForTableView(ui::TableView& tableView) {
  std::vector<std::string> titles;
  if (!dives_ || dives_->empty()) return titles;
  int sections = numberOfSectionsInTableView(tableView);
  titles.push_back("100's");
  for (int s = 1; s < sections; ++s) {
    auto number = (*dives_)[s * kRowsPerSection]->diveNumber();
    titles.push_back(std::to_string(number.value_or(0) / 100));
  }
  return titles;
}

std::shared_ptr<ui::TableViewCell> DivesForSubSetController::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                                   const ui::IndexPath& indexPath) {
  auto cell = tableView.dequeueReusableCellWithIdentifier(BNDiveOverviewTableViewCell::kReuseIdentifier, indexPath);
  int index = diveIndexForIndexPath(indexPath);
  if (auto* row = dynamic_cast<BNDiveOverviewTableViewCell*>(cell.get()); row && isDisplayedIndex(index)) {
    loadBasicDataWhenNeeded(*(*dives_)[index]);
    row->setDive((*dives_)[index]);
    BNDiveOverviewTableViewCell::fitRowHeight(tableView, indexPath, *(*dives_)[index]);
  }
  return cell;
}

double DivesForSubSetController::heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) {
  int index = diveIndexForIndexPath(indexPath);
  if (!isDisplayedIndex(index)) return tableView.rowHeight();
  return BNDiveOverviewTableViewCell::heightForDiveInTable(*(*dives_)[index], tableView);
}

void DivesForSubSetController::didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) {
  int index = diveIndexForIndexPath(indexPath);
  originalDisplayedDive_ = index;
  showDiveAtIndex(index, false, true);
  if (!isPad()) tableView.deselectRowAtIndexPath(indexPath, true);
}

bool DivesForSubSetController::canEditRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath&) {
  return forceDeleteEnabledFlag_ || tableView.isEditing();
}

// --- Showing and stepping ---

void DivesForSubSetController::showInPane(int index) {
  auto& pane = *diveDetailsDetailViewController();
  int count = dives_ ? static_cast<int>(dives_->size()) : 0;
  if (isDisplayedIndex(index)) {
    loadBasicDataWhenNeeded(*(*dives_)[index]);
    pane.setDive((*dives_)[index]);
    pane.setStartEditing(false);
    pane.setIsFirstItem(index < 1);
    pane.setIsLastItem(index >= count - 1);
  } else {
    pane.setDive(nullptr);
    pane.setStartEditing(false);
    pane.setIsFirstItem(true);
    pane.setIsLastItem(true);
  }
  pane.reloadDiveDetails();
}

void DivesForSubSetController::selectRowOfDive(int index) {
  if (!isViewLoaded() || !isDisplayedIndex(index)) return;
  tableView()->selectRowAtIndexPath(indexPathForDiveIndex(index), false, ui::TableViewScrollPosition::None);
}

void DivesForSubSetController::showDiveAtIndex(int index, bool editing, bool animated) {
  int count = dives_ ? static_cast<int>(dives_->size()) : 0;
  if (!isDisplayedIndex(index)) {
    if (!isPad()) return;
    auto& pane = diveDetailsDetailViewController();
    pane->setDive(nullptr);
    pane->setStartEditing(false);
    pane->setDetailViewControllerDelegate(this);
    pane->setIsFirstItem(true);
    pane->setIsLastItem(true);
    if (rootViewController_) rootViewController_->displayDetailViewController(pane, animated);
    pane->reloadDiveDetails();
    return;
  }
  auto dive = (*dives_)[index];
  loadBasicDataWhenNeeded(*dive);
  currentDisplayedDive_ = index;
  if (isPad()) {
    auto& pane = diveDetailsDetailViewController();
    pane->setDive(dive);
    pane->setStartEditing(editing);
    pane->setDetailViewControllerDelegate(this);
    pane->setIsFirstItem(index < 1);
    pane->setIsLastItem(index >= count - 1);
    if (rootViewController_) rootViewController_->displayDetailViewController(pane, animated);
    pane->reloadDiveDetails();
    return;
  }
  if (!diveDetailsController_) diveDetailsController_ = std::make_shared<DiveDetailsController>(ui::TableViewStyle::Plain);
  diveDetailsController_->setDive(dive);
  diveDetailsController_->setIsFirstDive(index < 1);
  diveDetailsController_->setIsLastDive(index >= count - 1);
  if (auto* nav = navigationController()) nav->pushViewController(diveDetailsController_, animated);
}

void DivesForSubSetController::showPreviousDive() {
  int count = dives_ ? static_cast<int>(dives_->size()) : 0;
  if (currentDisplayedDive_ < 1 || currentDisplayedDive_ >= count || !diveDetailsController_) return;
  --currentDisplayedDive_;
  auto dive = (*dives_)[currentDisplayedDive_];
  loadBasicDataWhenNeeded(*dive);
  diveDetailsController_->setDive(dive);
  diveDetailsController_->setIsFirstDive(currentDisplayedDive_ < 1);
  diveDetailsController_->setIsLastDive(currentDisplayedDive_ >= count - 1);
  diveDetailsController_->reloadDiveDetails();
}

void DivesForSubSetController::showNextDive() {
  int count = dives_ ? static_cast<int>(dives_->size()) : 0;
  if (currentDisplayedDive_ < 0 || currentDisplayedDive_ >= count - 1 || !diveDetailsController_) return;
  ++currentDisplayedDive_;
  auto dive = (*dives_)[currentDisplayedDive_];
  loadBasicDataWhenNeeded(*dive);
  diveDetailsController_->setDive(dive);
  diveDetailsController_->setIsFirstDive(currentDisplayedDive_ < 1);
  diveDetailsController_->setIsLastDive(currentDisplayedDive_ >= count - 1);
  diveDetailsController_->reloadDiveDetails();
}

void DivesForSubSetController::stepBackFromItem(ui::ViewController&, const BNDetailItem&) {
  int count = dives_ ? static_cast<int>(dives_->size()) : 0;
  if (currentDisplayedDive_ < 1 || currentDisplayedDive_ >= count) return;
  --currentDisplayedDive_;
  showInPane(currentDisplayedDive_);
  if (isViewLoaded()) {
    auto path = indexPathForDiveIndex(currentDisplayedDive_);
    tableView()->selectRowAtIndexPath(path, false, ui::TableViewScrollPosition::None);
    tableView()->scrollToRowAtIndexPath(path, ui::TableViewScrollPosition::None, true);
  }
}

void DivesForSubSetController::stepForwardFromItem(ui::ViewController&, const BNDetailItem&) {
  int count = dives_ ? static_cast<int>(dives_->size()) : 0;
  if (currentDisplayedDive_ < 0 || currentDisplayedDive_ >= count - 1) return;
  ++currentDisplayedDive_;
  showInPane(currentDisplayedDive_);
  if (isViewLoaded()) {
    auto path = indexPathForDiveIndex(currentDisplayedDive_);
    tableView()->selectRowAtIndexPath(path, false, ui::TableViewScrollPosition::None);
    tableView()->scrollToRowAtIndexPath(path, ui::TableViewScrollPosition::None, true);
  }
}

// --- Changes made elsewhere ---

void DivesForSubSetController::diveSortOrderChanged(const std::shared_ptr<DiveItem>& dive) {
  if (indexOfDive(dive.get()) < 0) return;
  auto remembered = displayedDive();
  sortByNumberDateAndTime(*dives_);
  int count = static_cast<int>(dives_->size());
  if (isPad()) {
    if (currentDisplayedDive_ >= 0) currentDisplayedDive_ = pane_ ? indexOfDive(pane_->dive().get()) : -1;
    if (pane_) {
      pane_->setIsFirstItem(currentDisplayedDive_ < 1);
      pane_->setIsLastItem(currentDisplayedDive_ >= count - 1);
    }
  } else if (currentDisplayedDive_ >= 0) {
    currentDisplayedDive_ = indexOfDive(remembered.get());
    if (diveDetailsController_) {
      diveDetailsController_->setIsFirstDive(currentDisplayedDive_ < 1);
      diveDetailsController_->setIsLastDive(currentDisplayedDive_ >= count - 1);
    }
  }
  reloadTable();
  if (isPad() && count > 0 && isDisplayedIndex(currentDisplayedDive_)) selectRowOfDive(currentDisplayedDive_);
}

void DivesForSubSetController::updateTableAfterRemoval(int index, int sectionsBefore, bool leaveEditingWhenEmpty) {
  if (!isViewLoaded()) return;
  auto& table = *tableView();
  if (!table.hasLoadedData()) return;
  int sectionsAfter = numberOfSectionsInTableView(table);
  int section = index / kRowsPerSection;
  int row = index % kRowsPerSection;
  if (row == 0 && section > 0 && numberOfRowsInSection(table, section) == 0) {
    table.deleteSections(ui::IndexSet{section}, ui::TableViewRowAnimation::Top);
    return;
  }
  // Only a row of the last section goes without moving rows between sections.
  if (section == sectionsBefore - 1 && sectionsAfter == sectionsBefore)
    table.deleteRowsAtIndexPaths({ui::IndexPath::forRow(row, section)}, ui::TableViewRowAnimation::Top);
  else
    table.reloadData();
  if (leaveEditingWhenEmpty && dives_->empty()) setEditing(false, true);
}

void DivesForSubSetController::diveItemRemoved(const std::shared_ptr<DiveItem>& dive) {
  int i = indexOfDive(dive.get());
  if (i < 0) return;
  bool wasDisplayed = i == currentDisplayedDive_;
  bool anyDisplayed = currentDisplayedDive_ >= 0;
  auto remembered = displayedDive();
  int sectionsBefore = isViewLoaded() ? numberOfSectionsInTableView(*tableView()) : 0;
  dives_->erase(dives_->begin() + i);
  if (anyDisplayed) reloadTable();
  else updateTableAfterRemoval(i, sectionsBefore, false);
  int count = static_cast<int>(dives_->size());
  auto* nav = navigationController();
  if (isPad()) {
    // A list that shows no dive in the pane keeps its place while dives remain.
    if (!anyDisplayed && count > 0) return;
    currentDisplayedDive_ = std::min(currentDisplayedDive_, count - 1);
    showInPane(currentDisplayedDive_);
    if (currentDisplayedDive_ >= 0) selectRowOfDive(currentDisplayedDive_);
    else if (nav) nav->popViewControllerAnimated(false);
    return;
  }
  if (wasDisplayed) {
    if (nav) nav->popToViewController(this, false);
    currentDisplayedDive_ = -1;
    if (diveDetailsController_) diveDetailsController_->setDive(nullptr);
  }
  if (count == 0) {
    if (nav) nav->popViewControllerAnimated(false);
    return;
  }
  if (currentDisplayedDive_ >= 0) {
    currentDisplayedDive_ = indexOfDive(remembered.get());
    if (diveDetailsController_) {
      diveDetailsController_->setIsFirstDive(currentDisplayedDive_ < 1);
      diveDetailsController_->setIsLastDive(currentDisplayedDive_ >= count - 1);
    }
  }
}

// --- Deleting ---

void DivesForSubSetController::setEditing(bool editing, bool animated) {
  if (!isViewLoaded()) {
    ui::ViewController::setEditing(editing, animated);
    return;
  }
  auto& table = *tableView();
  if (editing) {
    table.setSectionIndexMinimumDisplayRowCount(INT_MAX);
    forceDeleteEnabledFlag_ = false;
    table.reloadData();
    ui::ViewController::setEditing(true, animated);
    if (animated) {
      std::weak_ptr<DivesForSubSetController> weak = std::static_pointer_cast<DivesForSubSetController>(shared_from_this());
      dispatch::RunLoop::main().performAfterDelay(this, "doAnimatedSuperSetEditing", kEditingDelay, [weak] {
        if (auto self = weak.lock()) self->doAnimatedSuperSetEditing(true);
      });
    } else {
      table.setEditing(true, false);
    }
    return;
  }
  table.setSectionIndexMinimumDisplayRowCount(kIndexMinimumRowCount);
  ui::ViewController::setEditing(false, animated);
  table.setEditing(false, animated);
  forceDeleteEnabledFlag_ = false;
  std::weak_ptr<DivesForSubSetController> weak = std::static_pointer_cast<DivesForSubSetController>(shared_from_this());
  dispatch::RunLoop::main().performAfterDelay(this, "reloadTableViewDataAndSelectCurrentRow", kReloadAfterEditingDelay, [weak] {
    if (auto self = weak.lock()) self->reloadTableViewDataAndSelectCurrentRow();
  });
}

void DivesForSubSetController::doAnimatedSuperSetEditing(bool editing) {
  if (!isViewLoaded() || isEditing() != editing) return;
  tableView()->setEditing(editing, true);
}

void DivesForSubSetController::reloadTableViewDataAndSelectCurrentRow() {
  reloadTable();
  if (isPad() && isDisplayedIndex(currentDisplayedDive_)) selectRowOfDive(currentDisplayedDive_);
}

void DivesForSubSetController::commitEditingStyle(ui::TableView&, ui::TableViewCellEditingStyle style,
                                                  const ui::IndexPath& indexPath) {
  if (style != ui::TableViewCellEditingStyle::Delete) return;
  int i = diveIndexForIndexPath(indexPath);
  if (!isDisplayedIndex(i)) return;
  auto dive = (*dives_)[i];
  if (!deleteDiveItem(dive, static_cast<uint32_t>(i))) return;
  int count = static_cast<int>(dives_->size());
  currentDisplayedDive_ = std::min(i, count - 1);
  if (isPad()) showInPane(currentDisplayedDive_);
}

bool DivesForSubSetController::deleteDiveItem(const std::shared_ptr<DiveItem>& dive, uint32_t index) {
  if (!dives_ || index >= dives_->size() || (*dives_)[index] != dive) return false;
  int sectionsBefore = isViewLoaded() ? numberOfSectionsInTableView(*tableView()) : 0;
  // The list's own removal is not a removal made elsewhere.
  auto saved = std::move(removalObserver_);
  saved.reset();
  bool removed = logbook().removeDiveItem(dive);
  if (removed) {
    // The statistics summary hears of the removal first and may have handed this list a new
    // member, read again without the dive: the dive is looked for afresh, never by the old index.
    int now = indexOfDive(dive.get());
    if (now >= 0) {
      dives_->erase(dives_->begin() + now);
      updateTableAfterRemoval(now, sectionsBefore, true);
    } else {
      reloadTable();
    }
  } else {
    showDeletionFailedAlert();
  }
  std::weak_ptr<DivesForSubSetController> weak = std::static_pointer_cast<DivesForSubSetController>(shared_from_this());
  removalObserver_ = foundation::ScopedObserver(DiveItemRemovedNotification, nullptr, [weak](const foundation::Notification& n) {
    auto self = weak.lock();
    auto removedDive = n.objectAs<DiveItem>();
    if (self && removedDive) self->diveItemRemoved(removedDive);
  });
  return removed;
}

void DivesForSubSetController::showDeletionFailedAlert() {
  ui::AlertView::make(foundation::localized("Failed to remove dive."),
                      foundation::localized("Your dive could not be removed. Please try restarting the application and "
                                            "tring again. It that does not work please contact support."),
                      nullptr, foundation::localized("Okay"))
      ->show();
}

void DivesForSubSetController::deleteItem(ui::ViewController&, const BNDetailItem& item, ui::BarButtonItem&) {
  auto dive = std::static_pointer_cast<DiveItem>(item);
  if (indexOfDive(dive.get()) < 0) return;
  pendingDeleteItem_ = dive;
  auto number = dive->diveNumber();
  std::string message =
      number ? foundation::formatWithObjects(
                   foundation::localized("Do you really want to delete dive number %@? This will permanently delete dive "
                                         "number %@ from your logbook.",
                                         "Localizable-iPad"),
                   {decimal(*number), decimal(*number)})
             : foundation::localized("Do you really want to delete this Dive? This will permanently delete this Dive from "
                                     "your logbook.",
                                     "Localizable-iPad");
  auto alert = ui::AlertView::make(foundation::localized("Delete Dive?", "Localizable-iPad"), message, this,
                                   foundation::localized("Cancel"), {foundation::localized("Delete", "MultipleLogbooks")});
  alert->setTag(kDeleteAlertTag);
  alert->show();
}

void DivesForSubSetController::clickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) {
  auto pending = std::move(pendingDeleteItem_);
  pendingDeleteItem_.reset();
  if (alert.tag() != kDeleteAlertTag || buttonIndex != alert.firstOtherButtonIndex() || !pending) return;
  int i = indexOfDive(pending.get());
  if (i < 0 || !deleteDiveItem(pending, static_cast<uint32_t>(i))) return;
  int count = static_cast<int>(dives_->size());
  currentDisplayedDive_ = std::min(i, count - 1);
  if (count == 0) {
    showInPane(-1);
    if (auto* nav = navigationController()) nav->popViewControllerAnimated(true);
    return;
  }
  showInPane(currentDisplayedDive_);
  selectRowOfDive(currentDisplayedDive_);
}

// --- Memory and hooks ---

void DivesForSubSetController::didReceiveMemoryWarning() {
  ui::TableViewController::didReceiveMemoryWarning();
  reduceMemoryUsage();
}

void DivesForSubSetController::reduceMemoryUsage() {
  if (dives_) {
    for (size_t i = 0; i < dives_->size(); ++i)
      if (static_cast<int>(i) != currentDisplayedDive_) (*dives_)[i]->purgeAdditionalData();
  }
  if (currentDisplayedDive_ < 0) diveDetailsController_.reset();
}

void DivesForSubSetController::reloadData() {
  if (auto* nav = navigationController()) nav->popToViewController(this, false);
  if (diveDetailsController_) diveDetailsController_->setDive(nullptr);
  currentDisplayedDive_ = -1;
  originalDisplayedDive_ = -1;
  hasViewAlreadyBeenVisible_ = false;
  dives_.reset();
}

void DivesForSubSetController::prepareToReloadData() {
  auto* nav = navigationController();
  if (!nav) return;
  auto stack = nav->viewControllers();
  for (const auto& vc : stack)
    sendHook<BentharApplicationEditorProtocol::WillBeRemovedFromNavigationController>(
        vc.get(), &BentharApplicationEditorProtocol::WillBeRemovedFromNavigationController::willBeRemovedFromNavigationController);
}

void DivesForSubSetController::movingToTheMoreNavigationController() { prepareToReloadData(); }
