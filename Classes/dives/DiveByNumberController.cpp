#include "dives/DiveByNumberController.h"

#include <climits>

#include "Platform/dispatch/RunLoop.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Locale.h"
#include "Platform/foundation/StringFormat.h"
#include "Platform/foundation/UserDefaults.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/SplitViewController.h"
#include "Platform/ui/TabBarController.h"
#include "database/DiveItem.h"
#include "database/DivesData.h"
#include "dives/DiveDetailsController.h"
#include "dives/DiveDetailsDetailViewController.h"
#include "shell/BNDiveOverviewTableViewCell.h"
#include "shell/BNRootViewControllerProtocol.h"
#include "shell/BarTitleItem.h"
#include "shell/BentharNumberFormatter.h"
#include "shell/BusyLoadingIndicator.h"
#include "shell/ControllerActions.h"

namespace {

constexpr double kDeferredLoadDelay = 0.01;
constexpr double kSelectionDelay = 0.1;
constexpr double kEditingDelay = 0.1;
constexpr double kReloadAfterEditingDelay = 0.3;
// Rows whose base groups one read brings in around a row that lacks its own.
constexpr int kBaseDataBatchBefore = 12;
constexpr int kBaseDataBatchAfter = 24;

std::string numberText(const std::shared_ptr<DiveItem>& dive) {
  if (!dive || !dive->diveNumber()) return {};
  return BentharNumberFormatter::decimalStyleFormatter().stringFromNumber(static_cast<double>(*dive->diveNumber()));
}

int indexOfIdentity(const DiveByNumberController::DiveList& dives, const DiveItem* dive) {
  if (!dive) return -1;
  for (size_t i = 0; i < dives.size(); ++i)
    if (dives[i].get() == dive) return static_cast<int>(i);
  return -1;
}

}  // namespace

DiveByNumberController::DiveByNumberController(std::string nibName)
    : ui::TableViewController(ui::TableViewStyle::Plain, std::move(nibName)) {
  setTitle(foundation::localized("Dives"));
}

DiveByNumberController::~DiveByNumberController() {
  observers_.clear();
  removedObserver_.reset();
  dispatch::RunLoop::main().cancelPreviousPerformRequests(this);
  if (activeActionSheet_) {
    activeActionSheet_->setDelegate(nullptr);
    if (activeActionSheet_->isVisible()) activeActionSheet_->dismissWithClickedButtonIndex(activeActionSheet_->cancelButtonIndex(), false);
  }
  if (deleteAlert_) deleteAlert_->setDelegate(nullptr);
  if (popoverController_) {
    popoverController_->setDelegate(nullptr);
    if (popoverController_->isPopoverVisible()) popoverController_->dismissPopoverAnimated(false);
  }
  if (diveDetailsDetailViewController_ && diveDetailsDetailViewController_->detailViewControllerDelegate() == this)
    diveDetailsDetailViewController_->setDetailViewControllerDelegate(nullptr);
  rootViewController_ = nullptr;
}

void DiveByNumberController::resetInitialDefaults() {
  auto& defaults = foundation::UserDefaults::standard();
  defaults.setInteger(kInitialDiveKey, -1);
  defaults.setInteger(kLastVisibleDiveKey, -1);
}

bool DiveByNumberController::isPad() {
  return ui::Device::currentDevice().userInterfaceIdiom() == ui::UserInterfaceIdiom::Pad;
}

const DiveByNumberController::DiveList& DiveByNumberController::dives() const { return dives_ ? *dives_ : ownDives_; }
DiveByNumberController::DiveList& DiveByNumberController::mutableDives() { return dives_ ? *dives_ : ownDives_; }

const std::shared_ptr<DiveDetailsController>& DiveByNumberController::diveDetailsController() {
  if (!diveDetailsController_) diveDetailsController_ = std::make_shared<DiveDetailsController>(ui::TableViewStyle::Plain);
  return diveDetailsController_;
}

void DiveByNumberController::setDiveDetailsController(std::shared_ptr<DiveDetailsController> details) {
  diveDetailsController_ = std::move(details);
}

const std::shared_ptr<DiveDetailsDetailViewController>& DiveByNumberController::diveDetailsDetailViewController() {
  if (!diveDetailsDetailViewController_)
    diveDetailsDetailViewController_ = std::make_shared<DiveDetailsDetailViewController>("DiveDetailsDetailView");
  return diveDetailsDetailViewController_;
}

void DiveByNumberController::loadBaseDataForIndex(int index) {
  if (!validIndex(index) || !logbook_) return;
  if (dives()[static_cast<size_t>(index)]->baseDataLoaded()) return;
  // One read for the rows around it: a screen of rows costs one transaction, not one per row.
  size_t first = static_cast<size_t>(std::max(0, index - kBaseDataBatchBefore));
  size_t last = static_cast<size_t>(std::min(numberOfDives(), index + kBaseDataBatchAfter));
  logbook_->loadBasicDataForDiveItemsInRange(first, last);
  const auto& dive = dives()[static_cast<size_t>(index)];
  if (!dive->baseDataLoaded()) logbook_->loadBasicDataForDiveItem(*dive);
}

// --- View life ---

void DiveByNumberController::viewDidLoad() {
  ui::TableViewController::viewDidLoad();
  auto self = sharedSelf<DiveByNumberController>(this);
  auto& table = *tableView();
  table.registerCellFactory(BNDiveOverviewTableViewCell::kReuseIdentifier, [](const std::string& identifier) {
    return std::make_shared<BNDiveOverviewTableViewCell>(ui::TableViewCellStyle::Default, identifier);
  });
  {
    BNDiveOverviewTableViewCell sample;
    if (sample.frame().size.height > 0) table.setRowHeight(sample.frame().size.height);
  }
  if (isPad()) {
    navigationItem()->setRightBarButtonItem(editButtonItem());
  } else {
    navigationItem()->setLeftBarButtonItem(editButtonItem());
    navigationItem()->setTitle("");
    std::weak_ptr<DiveByNumberController> weak = self;
    navigationItem()->setRightBarButtonItem(ui::BarButtonItem::withSystemItem(
        ui::BarButtonSystemItem::Add, ui::BarButtonItem::Action(weak, [weak](ui::BarButtonItem& item) {
          if (auto list = weak.lock()) list->addNewDiveFromBarButtonItem(&item);
        })));
  }
  navigationItem()->setBackBarButtonItem(ui::BarButtonItem::withTitle(foundation::localized("Dives"), ui::BarButtonItemStyle::Bordered));
  if (!logbook_) logbook_ = &DivesData::sharedLogbook();
  table.setSectionIndexMinimumDisplayRowCount(kIndexMinimumRowCount);

  if (dives_) {
    table.reloadData();
  } else {
    std::weak_ptr<DiveByNumberController> weak = self;
    dispatch::RunLoop::main().performAfterDelay(this, "deferredLoadOfItems:", kDeferredLoadDelay, [weak] {
      if (auto list = weak.lock()) list->deferredLoadOfItems();
    });
    ownDives_.clear();
    loadingView_ = std::make_shared<BusyLoadingIndicator>();
    loadingView_->setFrame(view()->bounds());
    view()->addSubview(loadingView_);
    currentDisplayedDive_ = originalDisplayedDive_ = lastVisibleDiveInTable_ = -1;
  }
  hasViewAlreadyBeenVisible_ = false;
  forceDeleteEnabledFlag_ = false;

  std::weak_ptr<DiveByNumberController> weak = self;
  auto on = [weak](void (DiveByNumberController::*handler)(const std::shared_ptr<DiveItem>&)) {
    return [weak, handler](const foundation::Notification& n) {
      if (auto list = weak.lock()) ((*list).*handler)(n.objectAs<DiveItem>());
    };
  };
  observers_.emplace_back(DiveItemSortOrderChangedNotification, nullptr, on(&DiveByNumberController::diveSortOrderChanged));
  observers_.emplace_back(DiveItemAddedNotification, nullptr, on(&DiveByNumberController::diveItemStored));
  observers_.emplace_back(DiveItemChangedNotification, nullptr, on(&DiveByNumberController::diveItemStored));
  observers_.emplace_back(foundation::CurrentLocaleDidChangeNotification, nullptr, [weak](const foundation::Notification&) {
    if (auto list = weak.lock()) list->localeChanged();
  });
  if (isPad()) observers_.emplace_back(DiveItemChangedNotification, nullptr, on(&DiveByNumberController::diveItemChanged));
  observeRemovals();
}

void DiveByNumberController::observeRemovals() {
  std::weak_ptr<DiveByNumberController> weak = sharedSelf<DiveByNumberController>(this);
  removedObserver_ = foundation::ScopedObserver(DiveItemRemovedNotification, nullptr, [weak](const foundation::Notification& n) {
    if (auto list = weak.lock()) list->diveItemRemoved(n.objectAs<DiveItem>());
  });
}

void DiveByNumberController::deferredLoadOfItems() {
  if (!logbook_) logbook_ = &DivesData::sharedLogbook();
  dives_ = logbook_->diveList();
  auto& table = *tableView();
  table.reloadData();
  if (loadingView_) {
    loadingView_->removeFromSuperview();
    loadingView_.reset();
  }
  setSubtitle();

  const int n = numberOfDives();
  auto& defaults = foundation::UserDefaults::standard();
  int e = defaults.objectForKey(kInitialDiveKey) ? static_cast<int>(defaults.integerForKey(kInitialDiveKey)) : -1;
  if ((e < 0 || e >= n) && isPad()) e = n - 1;
  if (e >= 0 && e < n) {
    originalDisplayedDive_ = e;
    showDiveAtIndex(e, false, false);
    if (isPad() && rootListCanBeSeen()) {
      std::weak_ptr<DiveByNumberController> weak = sharedSelf<DiveByNumberController>(this);
      dispatch::RunLoop::main().performAfterDelay(this, "selectDiveAndScrollToShow:", kSelectionDelay, [weak] {
        if (auto list = weak.lock(); list && list->validIndex(list->currentDisplayedDive_))
          list->selectDiveAndScrollToShow(indexPathForIndex(list->currentDisplayedDive_));
      });
    }
    diveListLoaded_ = true;
    return;
  }
  if (isPad()) {
    originalDisplayedDive_ = e;
    showDiveAtIndex(e, false, false);
  } else {
    currentDisplayedDive_ = -1;
  }
  int m = defaults.objectForKey(kLastVisibleDiveKey) ? static_cast<int>(defaults.integerForKey(kLastVisibleDiveKey)) : -1;
  lastVisibleDiveInTable_ = (m >= 0 && m < n) ? m : n - 1;
  if (lastVisibleDiveInTable_ < 0) {
    diveListLoaded_ = true;
    return;
  }
  auto path = indexPathForIndex(lastVisibleDiveInTable_);
  auto visible = table.indexPathsForVisibleRows();
  if (std::find(visible.begin(), visible.end(), path) == visible.end())
    table.scrollToRowAtIndexPath(path, ui::TableViewScrollPosition::Bottom, false);
  refreshVisibleRows();
  diveListLoaded_ = true;
}

bool DiveByNumberController::readMissingDiveList(const std::shared_ptr<DiveItem>& stored) {
  if (dives_ || !diveListLoaded_) return false;
  if (!logbook_) logbook_ = &DivesData::sharedLogbook();
  dives_ = logbook_->diveList();
  if (!dives_) return false;
  // The dive its screens hold is the one the list shows, so that they step and delete through it.
  if (stored && stored->isStored())
    for (auto& listed : *dives_)
      if (listed->primaryKey() == stored->primaryKey()) listed = stored;
  ownDives_.clear();
  if (isViewLoaded()) tableView()->reloadData();
  setSubtitle();
  return true;
}

void DiveByNumberController::diveItemStored(const std::shared_ptr<DiveItem>& dive) { readMissingDiveList(dive); }

void DiveByNumberController::viewWillAppear(bool animated) {
  ui::TableViewController::viewWillAppear(animated);
  if (loadingView_) loadingView_->setFrame(view()->bounds());
  // The alert of a logbook that could not be opened promised another try when it is next used.
  readMissingDiveList(nullptr);
  const int n = numberOfDives();
  if (n == 0) return;
  auto& table = *tableView();
  if (currentDisplayedDive_ < 0 && !hasViewAlreadyBeenVisible_) {
    int row = validIndex(lastVisibleDiveInTable_) ? lastVisibleDiveInTable_ : n - 1;
    table.scrollToRowAtIndexPath(indexPathForIndex(row), ui::TableViewScrollPosition::Bottom, false);
  } else if (validIndex(currentDisplayedDive_)) {
    if (isPad()) {
      std::weak_ptr<DiveByNumberController> weak = sharedSelf<DiveByNumberController>(this);
      dispatch::RunLoop::main().performAfterDelay(this, "selectDiveAndScrollToShow:", kSelectionDelay, [weak] {
        if (auto list = weak.lock(); list && list->validIndex(list->currentDisplayedDive_))
          list->selectDiveAndScrollToShow(indexPathForIndex(list->currentDisplayedDive_));
      });
    } else {
      scrollBackToShownDive();
    }
  }
  refreshVisibleRows();
}

void DiveByNumberController::scrollBackToShownDive() {
  if (!validIndex(currentDisplayedDive_)) return;
  auto& table = *tableView();
  auto path = indexPathForIndex(currentDisplayedDive_);
  auto visible = table.indexPathsForVisibleRows();
  if (std::find(visible.begin(), visible.end(), path) != visible.end()) return;
  auto position = ui::TableViewScrollPosition::Middle;
  if (currentDisplayedDive_ < originalDisplayedDive_) position = ui::TableViewScrollPosition::Top;
  else if (currentDisplayedDive_ > originalDisplayedDive_) position = ui::TableViewScrollPosition::Bottom;
  table.scrollToRowAtIndexPath(path, position, false);
}

void DiveByNumberController::viewDidAppear(bool animated) {
  ui::TableViewController::viewDidAppear(animated);
  if (!isPad() && currentDisplayedDive_ >= 0) {
    if (diveDetailsController_) diveDetailsController_->setDive(nullptr);
    currentDisplayedDive_ = -1;
  }
  if (!navigationItem()->titleView()) {
    ui::Rect frame{0, 0, 320, 44};
    if (auto* nav = navigationController(); nav && nav->navigationBar()) frame.size = nav->navigationBar()->frame().size;
    titleItem_ = std::make_shared<BarTitleItem>(frame);
    titleItem_->setAutoresizingMask(ui::Autoresizing::FlexibleLeftMargin | ui::Autoresizing::FlexibleWidth |
                                    ui::Autoresizing::FlexibleRightMargin | ui::Autoresizing::FlexibleHeight);
    titleItem_->setAutoresizesSubviews(true);
    titleItem_->setTitle(foundation::localized("Dives"));
    titleItem_->setSubTitle(std::string());
    titleItem_->setAccessibilityHint(foundation::localized("Double tap to scroll to the bottom of the list", "Accessibility"));
    std::weak_ptr<DiveByNumberController> weak = sharedSelf<DiveByNumberController>(this);
    titleItem_->setTarget(weak);
    titleItem_->setAction([weak](BarTitleItem&) {
      if (auto list = weak.lock()) list->scrollToBottom();
    });
    navigationItem()->setTitleView(titleItem_);
  }
  setSubtitle();
  hasViewAlreadyBeenVisible_ = true;
}

void DiveByNumberController::viewWillDisappear(bool animated) {
  if (activeActionSheet_ && activeActionSheet_->isVisible())
    activeActionSheet_->dismissWithClickedButtonIndex(activeActionSheet_->cancelButtonIndex(), false);
  if (isPad()) saveCurrentState();
  ui::TableViewController::viewWillDisappear(animated);
}

void DiveByNumberController::didReceiveMemoryWarning() {
  ui::TableViewController::didReceiveMemoryWarning();
  reduceMemoryUsage();
}

void DiveByNumberController::reduceMemoryUsage() {
  const auto& list = dives();
  for (size_t i = 0; i < list.size(); ++i)
    if (static_cast<int>(i) != currentDisplayedDive_) list[i]->purgeAdditionalData();
  if (currentDisplayedDive_ < 0 && !isPad()) setDiveDetailsController(nullptr);
}

// --- Title ---

std::string DiveByNumberController::subtitleText() const {
  const auto& list = dives();
  if (list.empty()) return {};
  if (list.size() == 1) return foundation::formatWithObjects("%@", {numberText(list.front())});
  return foundation::formatWithObjects("%@ - %@", {numberText(list.front()), numberText(list.back())});
}

void DiveByNumberController::setSubtitle() {
  if (titleItem_) titleItem_->setSubTitle(subtitleText());
}

void DiveByNumberController::scrollToBottom() {
  const int n = numberOfDives();
  if (n == 0 || !isViewLoaded()) return;
  tableView()->scrollToRowAtIndexPath(indexPathForIndex(n - 1), ui::TableViewScrollPosition::Bottom, true);
}

bool DiveByNumberController::rootListCanBeSeen() const {
  if (!rootViewController_) return false;
  auto popover = rootViewController_->popoverController();
  return !popover || popover->isPopoverVisible();
}

// --- Table ---

int DiveByNumberController::numberOfSectionsInTableView(ui::TableView&) {
  const int n = numberOfDives();
  return n == 0 ? 1 : (n + kRowsPerSection - 1) / kRowsPerSection;
}

int DiveByNumberController::numberOfRowsInSection(ui::TableView& tableView, int section) {
  const int n = numberOfDives();
  if (n < kRowsPerSection) return n;
  const int last = numberOfSectionsInTableView(tableView) - 1;
  if (section < last) return kRowsPerSection;
  return n % kRowsPerSection == 0 ? kRowsPerSection : n % kRowsPerSection;
}

std::optional<std::string> DiveByNumberController::titleForHeaderInSection(ui::TableView&, int section) {
  if (numberOfDives() <= kRowsPerSection) return std::nullopt;
  int index = section * kRowsPerSection;
  if (!validIndex(index)) return std::nullopt;
  return foundation::formatWithObjects("%@", {numberText(dives()[static_cast<size_t>(index)])});
}

std::vector<std::string> DiveByNumberController::sectionIndexTitlesForTableView(ui::TableView& tableView) {
  std::vector<std::string> titles;
  const int sections = numberOfSectionsInTableView(tableView);
  titles.push_back(foundation::localized("100's"));
  for (int k = 1; k < sections; ++k) {
    int index = k * kRowsPerSection;
    int64_t number = validIndex(index) ? dives()[static_cast<size_t>(index)]->diveNumber().value_or(0) : 0;
    titles.push_back(std::to_string(number / 100));
  }
  return titles;
}

std::shared_ptr<ui::TableViewCell> DiveByNumberController::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                                 const ui::IndexPath& indexPath) {
  auto cell = tableView.dequeueReusableCellWithIdentifier(BNDiveOverviewTableViewCell::kReuseIdentifier, indexPath);
  int index = indexForIndexPath(indexPath);
  if (!validIndex(index)) return cell;
  loadBaseDataForIndex(index);
  const auto& dive = dives()[static_cast<size_t>(index)];
  if (auto* overview = dynamic_cast<BNDiveOverviewTableViewCell*>(cell.get())) overview->setDive(dive);
  BNDiveOverviewTableViewCell::fitRowHeight(tableView, indexPath, *dive);
  return cell;
}

double DiveByNumberController::heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) {
  int index = indexForIndexPath(indexPath);
  if (!validIndex(index)) return tableView.rowHeight();
  return BNDiveOverviewTableViewCell::heightForDiveInTable(*dives()[static_cast<size_t>(index)], tableView);
}

void DiveByNumberController::refreshVisibleRows() {
  if (!isViewLoaded()) return;
  auto& table = *tableView();
  for (const auto& path : table.indexPathsForVisibleRows()) {
    int index = indexForIndexPath(path);
    if (!validIndex(index)) continue;
    loadBaseDataForIndex(index);
    const auto& dive = dives()[static_cast<size_t>(index)];
    if (auto* cell = dynamic_cast<BNDiveOverviewTableViewCell*>(table.cellForRowAtIndexPath(path).get())) cell->setDive(dive);
    BNDiveOverviewTableViewCell::fitRowHeight(table, path, *dive);
  }
}

void DiveByNumberController::didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) {
  int index = indexForIndexPath(indexPath);
  originalDisplayedDive_ = index;
  showDiveAtIndex(index, false, true);
  if (!isPad()) tableView.deselectRowAtIndexPath(indexPath, true);
}

// --- Showing ---

void DiveByNumberController::showInPane(int index, bool editing, bool animated) {
  auto& pane = diveDetailsDetailViewController();
  const int n = numberOfDives();
  if (validIndex(index)) {
    pane->setDive(dives()[static_cast<size_t>(index)]);
    pane->setStartEditing(editing);
    pane->setDetailViewControllerDelegate(this);
    pane->setIsFirstItem(index < 1);
    pane->setIsLastItem(index >= n - 1);
  } else {
    pane->setDive(nullptr);
    pane->setStartEditing(false);
    pane->setDetailViewControllerDelegate(this);
    pane->setIsFirstItem(true);
    pane->setIsLastItem(true);
  }
  if (rootViewController_) rootViewController_->displayDetailViewController(pane, animated);
  pane->reloadDiveDetails();
}

void DiveByNumberController::showDiveAtIndex(int index, bool editing, bool animated) {
  if (!validIndex(index)) {
    if (isPad()) showInPane(-1, false, animated);
    return;
  }
  loadBaseDataForIndex(index);
  currentDisplayedDive_ = index;
  if (isPad()) {
    showInPane(index, editing, animated);
    return;
  }
  auto& details = diveDetailsController();
  details->setDive(dives()[static_cast<size_t>(index)]);
  details->setStartEditing(editing);
  details->setIsFirstDive(index < 1);
  details->setIsLastDive(index >= numberOfDives() - 1);
  if (auto* nav = navigationController()) nav->pushViewController(details, animated);
}

void DiveByNumberController::showPreviousDive() {
  if (currentDisplayedDive_ < 1 || currentDisplayedDive_ >= numberOfDives()) return;
  int index = --currentDisplayedDive_;
  loadBaseDataForIndex(index);
  auto& details = diveDetailsController();
  details->setDive(dives()[static_cast<size_t>(index)]);
  details->setStartEditing(false);
  details->setIsFirstDive(index < 1);
  details->setIsLastDive(index >= numberOfDives() - 1);
  details->reloadDiveDetails();
}

void DiveByNumberController::showNextDive() {
  if (currentDisplayedDive_ < 0 || currentDisplayedDive_ >= numberOfDives() - 1) return;
  int index = ++currentDisplayedDive_;
  loadBaseDataForIndex(index);
  auto& details = diveDetailsController();
  details->setDive(dives()[static_cast<size_t>(index)]);
  details->setStartEditing(false);
  details->setIsFirstDive(index < 1);
  details->setIsLastDive(index >= numberOfDives() - 1);
  details->reloadDiveDetails();
}

void DiveByNumberController::selectDiveAndScrollToShow(const ui::IndexPath& indexPath) {
  if (!validIndex(indexForIndexPath(indexPath))) return;
  tableView()->selectRowAtIndexPath(indexPath, false, ui::TableViewScrollPosition::Middle);
  tableView()->scrollToRowAtIndexPath(indexPath, ui::TableViewScrollPosition::Middle, false);
}

// --- Pane requests ---

void DiveByNumberController::startEditingItem(ui::ViewController&, const BNDetailItem&) {
  if (rootViewController_) rootViewController_->dismissPopoverIfVisible();
}

void DiveByNumberController::stepBackFromItem(ui::ViewController&, const BNDetailItem&) {
  if (currentDisplayedDive_ < 1 || currentDisplayedDive_ >= numberOfDives()) return;
  int index = --currentDisplayedDive_;
  loadBaseDataForIndex(index);
  auto& pane = diveDetailsDetailViewController();
  pane->setDive(dives()[static_cast<size_t>(index)]);
  pane->setStartEditing(false);
  pane->setIsFirstItem(index < 1);
  pane->setIsLastItem(index >= numberOfDives() - 1);
  tableView()->selectRowAtIndexPath(indexPathForIndex(index), false, ui::TableViewScrollPosition::None);
  tableView()->scrollToRowAtIndexPath(indexPathForIndex(index), ui::TableViewScrollPosition::None, true);
  pane->reloadDiveDetails();
}

void DiveByNumberController::stepForwardFromItem(ui::ViewController&, const BNDetailItem&) {
  if (currentDisplayedDive_ < 0 || currentDisplayedDive_ >= numberOfDives() - 1) return;
  int index = ++currentDisplayedDive_;
  loadBaseDataForIndex(index);
  auto& pane = diveDetailsDetailViewController();
  pane->setDive(dives()[static_cast<size_t>(index)]);
  pane->setStartEditing(false);
  pane->setIsFirstItem(index < 1);
  pane->setIsLastItem(index >= numberOfDives() - 1);
  tableView()->selectRowAtIndexPath(indexPathForIndex(index), false, ui::TableViewScrollPosition::None);
  tableView()->scrollToRowAtIndexPath(indexPathForIndex(index), ui::TableViewScrollPosition::None, true);
  pane->reloadDiveDetails();
}

void DiveByNumberController::deleteItem(ui::ViewController&, const BNDetailItem& item, ui::BarButtonItem&) {
  if (rootViewController_) rootViewController_->dismissPopoverIfVisible();
  auto dive = std::static_pointer_cast<DiveItem>(item);
  if (indexOfIdentity(dives(), dive.get()) < 0) return;
  const char* table = "Localizable-iPad";
  std::string message;
  if (dive->diveNumber()) {
    std::string number = numberText(dive);
    message = foundation::formatWithObjects(
        foundation::localized("Do you really want to delete dive number %@? This will permanently delete dive number %@ from your logbook.", table),
        {number, number});
  } else {
    message = foundation::localized(
        "Do you really want to delete this Dive? This will permanently delete this Dive from your logbook.", table);
  }
  pendingDeleteItem_ = dive;
  if (deleteAlert_) deleteAlert_->setDelegate(nullptr);
  deleteAlert_ = ui::AlertView::make(foundation::localized("Delete Dive?", table), message, this,
                                     foundation::localized("Cancel", "MultipleLogbooks"),
                                     {foundation::localized("Delete", "MultipleLogbooks")});
  deleteAlert_->setTag(kDeleteAlertTag);
  deleteAlert_->show();
}

void DiveByNumberController::clickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) {
  if (alert.tag() != kDeleteAlertTag) return;
  auto pending = std::move(pendingDeleteItem_);
  pendingDeleteItem_.reset();
  deleteAlert_.reset();
  if (buttonIndex != alert.firstOtherButtonIndex() || !pending) return;
  int index = indexOfIdentity(dives(), pending.get());
  if (index < 0) return;
  if (!deleteDiveItem(pending, index)) return;
  movePaneAfterDeletion(index);
  if (validIndex(currentDisplayedDive_))
    tableView()->selectRowAtIndexPath(indexPathForIndex(currentDisplayedDive_), false, ui::TableViewScrollPosition::None);
  setSubtitle();
}

void DiveByNumberController::addItemFromBarButton(ui::ViewController&, ui::BarButtonItem& barButton) {
  if (rootViewController_) rootViewController_->dismissPopoverIfVisible();
  addNewDiveFromBarButtonItem(&barButton);
}

bool DiveByNumberController::dismissActionSheetAnimated(ui::ViewController&, bool animated) {
  if (!activeActionSheet_ || !activeActionSheet_->isVisible()) return false;
  activeActionSheet_->dismissWithClickedButtonIndex(activeActionSheet_->cancelButtonIndex(), animated);
  return true;
}

// --- Editing and deletion ---

void DiveByNumberController::setEditing(bool editing, bool animated) {
  auto& table = *tableView();
  std::weak_ptr<DiveByNumberController> weak = sharedSelf<DiveByNumberController>(this);
  if (editing) {
    table.setSectionIndexMinimumDisplayRowCount(INT_MAX);
    forceDeleteEnabledFlag_ = false;
    table.reloadData();
    if (!animated) {
      ui::TableViewController::setEditing(true, false);
    } else {
      dispatch::RunLoop::main().performAfterDelay(this, "doAnimatedSuperSetEditing:", kEditingDelay, [weak] {
        if (auto list = weak.lock()) list->doAnimatedSuperSetEditing(true);
      });
    }
    return;
  }
  table.setSectionIndexMinimumDisplayRowCount(kIndexMinimumRowCount);
  forceDeleteEnabledFlag_ = true;
  ui::TableViewController::setEditing(false, animated);
  forceDeleteEnabledFlag_ = false;
  dispatch::RunLoop::main().performAfterDelay(this, "reloadTableViewDataAndSelectCurrentRow", kReloadAfterEditingDelay, [weak] {
    if (auto list = weak.lock()) list->reloadTableViewDataAndSelectCurrentRow();
  });
}

void DiveByNumberController::doAnimatedSuperSetEditing(bool editing) { ui::TableViewController::setEditing(editing, true); }

void DiveByNumberController::reloadTableViewDataAndSelectCurrentRow() {
  tableView()->reloadData();
  if (isPad() && validIndex(currentDisplayedDive_))
    tableView()->selectRowAtIndexPath(indexPathForIndex(currentDisplayedDive_), false, ui::TableViewScrollPosition::None);
}

bool DiveByNumberController::canEditRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath&) {
  return forceDeleteEnabledFlag_ || isEditing() || tableView.isEditing();
}

void DiveByNumberController::commitEditingStyle(ui::TableView&, ui::TableViewCellEditingStyle style,
                                                const ui::IndexPath& indexPath) {
  if (style != ui::TableViewCellEditingStyle::Delete) return;
  int index = indexForIndexPath(indexPath);
  if (!validIndex(index)) return;
  if (!deleteDiveItem(dives()[static_cast<size_t>(index)], index)) return;
  if (isPad()) movePaneAfterDeletion(index);
}

void DiveByNumberController::movePaneAfterDeletion(int index) {
  currentDisplayedDive_ = std::min(index, numberOfDives() - 1);
  showInPane(currentDisplayedDive_, false, false);
}

bool DiveByNumberController::deleteDiveItem(const std::shared_ptr<DiveItem>& diveInList, int index) {
  // A copy: the argument may be the list's own element, which the removal erases.
  const std::shared_ptr<DiveItem> dive = diveInList;
  auto& table = *tableView();
  const int sectionsBefore = numberOfSectionsInTableView(table);
  const auto path = indexPathForIndex(index);
  removedObserver_.reset();
  bool removed = logbook_ && dive && logbook_->removeDiveItem(dive);
  if (!removed) {
    ui::AlertView::make(foundation::localized("Failed to remove dive."),
                        foundation::localized("Your dive could not be removed. Please try restarting the application and tring "
                                              "again. It that does not work please contact support."),
                        nullptr, foundation::localized("Okay"))
        ->show();
  } else {
    const int sectionsAfter = numberOfSectionsInTableView(table);
    if (path.row == 0 && path.section > 0 && sectionsAfter < sectionsBefore) {
      table.deleteSections(ui::IndexSet{path.section}, ui::TableViewRowAnimation::Top);
    } else if (path.section == sectionsBefore - 1 && sectionsAfter == sectionsBefore) {
      table.deleteRowsAtIndexPaths({path}, ui::TableViewRowAnimation::Top);
    } else {
      table.reloadData();
    }
    if (dives().empty() && isEditing()) setEditing(false, true);
    setSubtitle();
  }
  observeRemovals();
  return removed;
}

// --- Notifications ---

void DiveByNumberController::diveSortOrderChanged(const std::shared_ptr<DiveItem>& dive) {
  if (currentDisplayedDive_ < 0 || isPad()) {
    setSubtitle();
  } else {
    currentDisplayedDive_ = indexOfIdentity(dives(), dive.get());
    if (diveDetailsController_) {
      diveDetailsController_->setIsFirstDive(currentDisplayedDive_ < 1);
      diveDetailsController_->setIsLastDive(currentDisplayedDive_ >= numberOfDives() - 1);
    }
  }
  if (isViewLoaded()) tableView()->reloadData();
  if (!isPad()) return;
  if (currentDisplayedDive_ >= 0 && diveDetailsDetailViewController_) {
    currentDisplayedDive_ = indexOfIdentity(dives(), diveDetailsDetailViewController_->dive().get());
    diveDetailsDetailViewController_->setIsFirstItem(currentDisplayedDive_ < 1);
    diveDetailsDetailViewController_->setIsLastItem(currentDisplayedDive_ >= numberOfDives() - 1);
    if (validIndex(currentDisplayedDive_) && isViewLoaded())
      tableView()->selectRowAtIndexPath(indexPathForIndex(currentDisplayedDive_), false, ui::TableViewScrollPosition::None);
  }
}

void DiveByNumberController::diveItemRemoved(const std::shared_ptr<DiveItem>& dive) {
  if (isEditing() && dives().empty()) setEditing(false, false);
  if (isViewLoaded()) tableView()->reloadData();
  if (isPad()) {
    currentDisplayedDive_ = std::min(currentDisplayedDive_, numberOfDives() - 1);
    showInPane(currentDisplayedDive_, false, false);
    if (validIndex(currentDisplayedDive_) && isViewLoaded())
      tableView()->selectRowAtIndexPath(indexPathForIndex(currentDisplayedDive_), false, ui::TableViewScrollPosition::None);
    setSubtitle();
    return;
  }
  if (currentDisplayedDive_ < 0 || !diveDetailsController_) return;
  const auto& shown = diveDetailsController_->dive();
  if (shown && dive && shown.get() == dive.get()) {
    if (auto* nav = navigationController()) nav->popToViewController(this, false);
    currentDisplayedDive_ = -1;
    diveDetailsController_->setDive(nullptr);
  } else {
    currentDisplayedDive_ = indexOfIdentity(dives(), shown.get());
    diveDetailsController_->setIsFirstDive(currentDisplayedDive_ < 1);
    diveDetailsController_->setIsLastDive(currentDisplayedDive_ >= numberOfDives() - 1);
  }
}

void DiveByNumberController::diveItemChanged(const std::shared_ptr<DiveItem>& dive) {
  int index = indexOfIdentity(dives(), dive.get());
  if (index < 0 || !isViewLoaded()) return;
  if (auto* cell = dynamic_cast<BNDiveOverviewTableViewCell*>(tableView()->cellForRowAtIndexPath(indexPathForIndex(index)).get())) {
    cell->setDive(dive);
    BNDiveOverviewTableViewCell::fitRowHeight(*tableView(), indexPathForIndex(index), *dive);
  }
}

void DiveByNumberController::localeChanged() { refreshVisibleRows(); }

// --- Hooks ---

void DiveByNumberController::saveCurrentState() {
  if (!diveListLoaded_) return;
  lastVisibleDiveInTable_ = -1;
  if (isViewLoaded()) {
    auto visible = tableView()->indexPathsForVisibleRows();
    if (!visible.empty()) lastVisibleDiveInTable_ = indexForIndexPath(*std::max_element(visible.begin(), visible.end()));
  }
  auto& defaults = foundation::UserDefaults::standard();
  defaults.setInteger(kInitialDiveKey, currentDisplayedDive_);
  defaults.setInteger(kLastVisibleDiveKey, lastVisibleDiveInTable_);
  defaults.synchronize();
}

void DiveByNumberController::reloadData() {
  if (auto* nav = navigationController()) nav->popToViewController(this, false);
  if (!logbook_) logbook_ = &DivesData::sharedLogbook();
  dives_ = logbook_->diveList();
  currentDisplayedDive_ = originalDisplayedDive_ = lastVisibleDiveInTable_ = -1;
  hasViewAlreadyBeenVisible_ = false;
  diveListLoaded_ = true;
  resetInitialDefaults();
  if (loadingView_) {
    loadingView_->removeFromSuperview();
    loadingView_.reset();
  }
  if (isViewLoaded()) tableView()->reloadData();
  if (!isPad()) return;
  originalDisplayedDive_ = numberOfDives() - 1;
  showDiveAtIndex(originalDisplayedDive_, false, false);
  if (rootListCanBeSeen()) {
    setSubtitle();
    if (titleItem_) titleItem_->setNeedsLayout();
    if (validIndex(currentDisplayedDive_)) {
      std::weak_ptr<DiveByNumberController> weak = sharedSelf<DiveByNumberController>(this);
      dispatch::RunLoop::main().performAfterDelay(this, "selectDiveAndScrollToShow:", kSelectionDelay, [weak] {
        if (auto list = weak.lock(); list && list->validIndex(list->currentDisplayedDive_))
          list->selectDiveAndScrollToShow(indexPathForIndex(list->currentDisplayedDive_));
      });
    }
    hasViewAlreadyBeenVisible_ = true;
  }
}

void DiveByNumberController::prepareToReloadData() {
  auto* nav = navigationController();
  if (!nav) return;
  // A copy: a controller told to go may change the stack.
  auto stack = nav->viewControllers();
  for (const auto& vc : stack)
    sendHook(vc.get(), &BentharApplicationEditorProtocol::WillBeRemovedFromNavigationController::willBeRemovedFromNavigationController);
}

void DiveByNumberController::movingToTheMoreNavigationController() {
  if (auto* nav = navigationController()) nav->popToRootViewControllerAnimated(false);
  if (dives().empty()) return;
  if (currentDisplayedDive_ >= 0) {
    if (isViewLoaded()) scrollBackToShownDive();
    if (diveDetailsController_) diveDetailsController_->setDive(nullptr);
    currentDisplayedDive_ = -1;
  }
  refreshVisibleRows();
}
