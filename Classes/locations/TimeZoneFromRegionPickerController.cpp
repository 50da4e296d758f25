#include "locations/TimeZoneFromRegionPickerController.h"

#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Locale.h"
#include "locations/TimeZoneCell.h"
#include "locations/TimeZonePickerController.h"
#include "shell/ControllerActions.h"

namespace {

// Whether `text` holds `search` anywhere, blind to case and diacritics; a text shorter than
// the search never does.
bool holds(const std::string& text, const std::string& search) {
  if (foundation::codePointCount(text) < foundation::codePointCount(search)) return false;
  return foundation::foldCaseAndDiacritics(text).find(foundation::foldCaseAndDiacritics(search)) != std::string::npos;
}

}  // namespace

TimeZoneFromRegionPickerController::TimeZoneFromRegionPickerController(std::string nibName)
    : ui::TableViewController(ui::TableViewStyle::Plain, std::move(nibName)), calendar_(std::make_shared<foundation::Calendar>()) {}

TimeZoneFromRegionPickerController::~TimeZoneFromRegionPickerController() {
  setMinuteTimer(std::nullopt);
  if (searchDisplayController_) {
    searchDisplayController_->setDelegate(nullptr);
    searchDisplayController_->setSearchResultsDataSource(nullptr);
    searchDisplayController_->setSearchResultsDelegate(nullptr);
  }
}

void TimeZoneFromRegionPickerController::setDisplayList(Entries entries) {
  displayList_ = std::move(entries);
  sectionItemList_.reset();
}

SectionItemList<TimeZoneWrapper>& TimeZoneFromRegionPickerController::sectionItemList() {
  if (!sectionItemList_)
    sectionItemList_ = std::make_unique<SectionItemList<TimeZoneWrapper>>(
        displayList_, [](const TimeZoneWrapper& entry) -> std::optional<std::string> { return entry.localizedTimeZoneLocaleName(); });
  return *sectionItemList_;
}

void TimeZoneFromRegionPickerController::loadView() {
  ui::TableViewController::loadView();
  auto table = tableView();
  table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::SingleLine);
  table->setRowHeight(kRowHeight);
  double width = table->bounds().width() > 0 ? table->bounds().width() : 320;
  searchBar_ = std::make_shared<ui::SearchBar>(ui::Rect{0, 0, width, ui::SearchBar::kBarHeight});
  searchBar_->setPlaceholder(foundation::localized("Search"));
  searchDisplayController_ = std::make_unique<ui::SearchDisplayController>(searchBar_, this);
  searchDisplayController_->setDelegate(this);
  searchDisplayController_->setSearchResultsDataSource(this);
  searchDisplayController_->setSearchResultsDelegate(this);
  searchDisplayController_->searchResultsTableView()->setRowHeight(kRowHeight);
  table->setTableHeaderView(searchBar_);
}

bool TimeZoneFromRegionPickerController::isRedrawingRows() const {
  return minuteTimer_ && dispatch::RunLoop::main().isTimerValid(*minuteTimer_);
}

void TimeZoneFromRegionPickerController::setMinuteTimer(std::optional<dispatch::TimerId> timer) {
  if (minuteTimer_) dispatch::RunLoop::main().invalidateTimer(*minuteTimer_);
  minuteTimer_ = timer;
}

void TimeZoneFromRegionPickerController::viewWillAppear(bool animated) {
  ui::TableViewController::viewWillAppear(animated);
  foundation::Date now = foundation::Date::now();
  foundation::Date first = TimeZonePickerController::startOfNextMinute(now, *calendar_);
  std::weak_ptr<TimeZoneFromRegionPickerController> weak = sharedSelf<TimeZoneFromRegionPickerController>(this);
  setMinuteTimer(dispatch::RunLoop::main().addTimer(first.timeIntervalSince(now), kRedrawInterval, true, [weak] {
    if (auto self = weak.lock()) self->updateTime();
  }));
}

void TimeZoneFromRegionPickerController::viewWillDisappear(bool animated) {
  ui::TableViewController::viewWillDisappear(animated);
  setMinuteTimer(std::nullopt);
  searchWasActive_ = searchDisplayController_ && searchDisplayController_->isActive();
  savedSearchTerm_ = searchBar_ ? std::optional<std::string>(searchBar_->text()) : std::nullopt;
  savedScopeButtonIndex_ = searchBar_ ? searchBar_->selectedScopeButtonIndex() : 0;
}

void TimeZoneFromRegionPickerController::updateTime() {
  auto redraw = [](ui::TableView& table) {
    for (auto& cell : table.visibleCells())
      if (auto* row = dynamic_cast<TimeZoneCell*>(cell.get())) row->timeZoneView()->setNeedsDisplay();
  };
  if (searchDisplayController_ && searchDisplayController_->isActive()) redraw(*searchDisplayController_->searchResultsTableView());
  redraw(*tableView());
}

void TimeZoneFromRegionPickerController::filterContentForSearchText(const std::string& text, int) {
  filteredList_.clear();
  if (filteredList_.capacity() == 0) filteredList_.reserve(10);
  for (const auto& entry : displayList_) {
    if (holds(entry->localizedTimeZoneLocaleName(), text) || holds(entry->abbreviation(), text) || holds(entry->gmtOffset(), text))
      filteredList_.push_back(entry);
  }
  std::stable_sort(filteredList_.begin(), filteredList_.end(), [](const auto& a, const auto& b) {
    return foundation::localizedCompare(a->localizedTimeZoneLocaleName(), b->localizedTimeZoneLocaleName()) < 0;
  });
}

std::shared_ptr<TimeZoneWrapper> TimeZoneFromRegionPickerController::entryAt(ui::TableView& table, const ui::IndexPath& indexPath) {
  if (isMainTable(table)) return sectionItemList().itemForIndexPath(indexPath);
  if (indexPath.row < 0 || static_cast<size_t>(indexPath.row) >= filteredList_.size()) return nullptr;
  return filteredList_[static_cast<size_t>(indexPath.row)];
}

int TimeZoneFromRegionPickerController::numberOfSectionsInTableView(ui::TableView& table) {
  return isMainTable(table) ? sectionItemList().numberOfSections() : 1;
}

int TimeZoneFromRegionPickerController::numberOfRowsInSection(ui::TableView& table, int section) {
  return isMainTable(table) ? sectionItemList().numberOfRowsInSection(section) : static_cast<int>(filteredList_.size());
}

std::optional<std::string> TimeZoneFromRegionPickerController::titleForHeaderInSection(ui::TableView& table, int section) {
  return isMainTable(table) ? sectionItemList().titleForSection(section) : std::nullopt;
}

std::vector<std::string> TimeZoneFromRegionPickerController::sectionIndexTitlesForTableView(ui::TableView& table) {
  return isMainTable(table) ? SectionItemListBase::sectionIndexTitles() : std::vector<std::string>{};
}

int TimeZoneFromRegionPickerController::sectionForSectionIndexTitle(ui::TableView& table, const std::string& title, int index) {
  if (!isMainTable(table)) return -1;
  int section = sectionItemList().sectionForSectionIndexTitle(title, index);
  if (section == -1 && table.tableHeaderView()) table.scrollRectToVisible(table.tableHeaderView()->frame(), false);
  return section;
}

std::shared_ptr<ui::TableViewCell> TimeZoneFromRegionPickerController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                            const ui::IndexPath& indexPath) {
  auto cell = std::dynamic_pointer_cast<TimeZoneCell>(table.dequeueReusableCellWithIdentifier(kCellIdentifier));
  if (!cell) cell = std::make_shared<TimeZoneCell>(ui::TableViewCellStyle::Default, kCellIdentifier);
  cell->setTimeZoneWrapper(entryAt(table, indexPath));
  return cell;
}

void TimeZoneFromRegionPickerController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) {
  table.deselectRowAtIndexPath(indexPath, true);
  auto entry = entryAt(table, indexPath);
  if (!entry) return;
  selectedTimeZone_ = entry->timeZone();
  action_.send(*this);
}

bool TimeZoneFromRegionPickerController::shouldReloadTableForSearchString(ui::SearchDisplayController&, const std::string& text) {
  filterContentForSearchText(text, searchBar_->selectedScopeButtonIndex());
  return true;
}

bool TimeZoneFromRegionPickerController::shouldReloadTableForSearchScope(ui::SearchDisplayController&, int scope) {
  filterContentForSearchText(searchBar_->text(), scope);
  return true;
}

void TimeZoneFromRegionPickerController::reloadVisibleRows() {
  auto table = tableView();
  table->reloadRowsAtIndexPaths(table->indexPathsForVisibleRows(), ui::TableViewRowAnimation::None);
}

void TimeZoneFromRegionPickerController::searchDisplayControllerDidBeginSearch(ui::SearchDisplayController&) { reloadVisibleRows(); }
void TimeZoneFromRegionPickerController::willHideSearchResultsTableView(ui::SearchDisplayController&, ui::TableView&) { reloadVisibleRows(); }
void TimeZoneFromRegionPickerController::searchDisplayControllerDidEndSearch(ui::SearchDisplayController&) { tableView()->reloadData(); }
