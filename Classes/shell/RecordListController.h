// RecordListController: a tab's list of one kind of logbook record (equipment, trips and the
// like) in letter sections with an index and a search bar. It follows the record type's added,
// changed and removed notifications with animated row updates, remembers the record on display
// and the scroll position across launches, pushes a viewer on iPhone and, on iPad, shows the
// record in a detail pane whose step, add and delete buttons come back here.
//
// A list supplies its parameters (keys, notification names, texts) and the hooks below; the
// rest is shared.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/dispatch/RunLoop.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Locale.h"
#include "Platform/foundation/NotificationCenter.h"
#include "Platform/foundation/StringFormat.h"
#include "Platform/foundation/UserDefaults.h"
#include "Platform/ui/AlertView.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/SearchDisplayController.h"
#include "Platform/ui/TabBarController.h"
#include "Platform/ui/TableView.h"
#include "database/DivesData.h"
#include "database/DivesDataOperationQueue.h"
#include "shell/BNDetailViewController.h"
#include "shell/BNDetailViewControllerProtocol.h"
#include "shell/BNRootViewControllerProtocol.h"
#include "shell/BentharApplicationServices.h"
#include "shell/BentharApplicationProtocol.h"
#include "shell/BentharNumberFormatter.h"
#include "shell/RememberedItem.h"
#include "shell/SectionItemList.h"

// What a list needs of its iPad pane.
template <class Record>
class RecordListPane {
public:
  virtual ~RecordListPane() = default;
  virtual void setRecord(std::shared_ptr<Record> record) = 0;
  virtual std::shared_ptr<Record> record() const = 0;
  virtual void setIsFirstItem(bool first) = 0;
  virtual void setIsLastItem(bool last) = 0;
  virtual void setStartEditing(bool start) = 0;
  // The pane shows its record afresh.
  virtual void refreshRecordDetails() = 0;
};

// What a list needs of its iPhone viewer: the record it shows.
template <class Record>
class RecordListViewer {
public:
  virtual ~RecordListViewer() = default;
  virtual std::shared_ptr<Record> shownRecord() const = 0;
};

// The texts and keys that tell one list from another.
struct RecordListParameters {
  std::string reuseIdentifier;
  std::string initialItemKey;           // the remembered record key
  std::string lastVisibleIndexPathKey;  // the remembered last row
  std::string addedNotification, changedNotification, removedNotification;
  std::string textTable;  // the table of the in-use texts
  std::string inUseTitle, inUseMessageOneDive, inUseMessageSeveralDives;
  std::string assignedTitle, assignedMessage;  // used when the logbook names no dives
  // From the table "Localizable-iPad".
  std::string deleteTitle, deleteQuestionWithName, deleteQuestionWithoutName;
};

template <class Record>
class RecordListController : public ui::TableViewController,
                             public virtual ui::TableViewNumberOfSections,
                             public virtual ui::TableViewTitleForHeader,
                             public virtual ui::TableViewSectionIndexTitles,
                             public virtual ui::TableViewSectionForSectionIndexTitle,
                             public virtual ui::TableViewDidSelectRow,
                             public ui::SearchDisplayShouldReloadForSearchString,
                             public ui::SearchDisplayShouldReloadForSearchScope,
                             public ui::SearchDisplayWillHideResultsTable,
                             public ui::SearchDisplayDidBeginSearch,
                             public ui::SearchDisplayDidEndSearch,
                             public BNDetailViewControllerDelegate::StartEditingItem,
                             public BNDetailViewControllerDelegate::StepBackFromItem,
                             public BNDetailViewControllerDelegate::StepForwardFromItem,
                             public BNDetailViewControllerDelegate::DeleteItem,
                             public BNDetailViewControllerDelegate::AddItem,
                             public ui::AlertViewClickedButton,
                             public BentharApplicationProtocol::PrepareToReloadData,
                             public BentharApplicationProtocol::ReloadData,
                             public BentharApplicationProtocol::SaveCurrentState,
                             public BentharApplicationProtocol::MovingToTheMoreNavigationController,
                             public BentharApplicationProtocol::PrepareForBackgroundByReducingMemoryUsage {
public:
  using RecordPtr = std::shared_ptr<Record>;
  using Items = std::vector<RecordPtr>;
  using DiveNumbers = DivesData::DiveNumbers;

  // Rows from which the section index shows.
  static constexpr int kIndexRowsPhone = 5;
  static constexpr int kIndexRowsPad = 11;
  // Delays of the pad's row selection and search reloads, in seconds.
  static constexpr double kSelectRowDelay = 0.1;
  static constexpr double kSearchReloadDelay = 0.4;
  static constexpr double kSearchReloadDelayAfterRemoval = 0.6;
  // The tag of the delete question.
  static constexpr int kDeleteAlertTag = 1;
  // In-use messages name at most this many dives.
  static constexpr size_t kNamedDives = 5;

  ~RecordListController() override {
    recordObservers_.clear();
    observers_.clear();
    if (searchDisplayController_) {
      searchDisplayController_->setDelegate(nullptr);
      searchDisplayController_->setSearchResultsDataSource(nullptr);
      searchDisplayController_->setSearchResultsDelegate(nullptr);
    }
    dispatch::RunLoop::main().cancelPreviousPerformRequests(this);
    if (thumbQueue_) thumbQueue_->invalidate();
    if (auto pane = pane_) {
      if (auto* detail = dynamic_cast<BNDetailViewController*>(pane.get()); detail && detail->detailViewControllerDelegate() == this)
        detail->setDetailViewControllerDelegate(nullptr);
    }
    for (auto& alert : alerts_)
      if (alert->delegate() == this) alert->setDelegate(nullptr);
  }

  const RecordListParameters& parameters() const { return parameters_; }

  // --- Wiring from the shell ---
  void setBaseNavigationController(ui::NavigationController* nav) { baseNavigationController_ = nav; }
  ui::NavigationController* baseNavigationController() const { return baseNavigationController_; }
  void setRootViewController(BNRootViewControllerProtocol* root) { rootViewController_ = root; }
  BNRootViewControllerProtocol* rootViewController() const { return rootViewController_; }

  // --- State ---
  int64_t currentlyDisplayedItem() const { return currentlyDisplayedItem_; }
  bool restoreCurrentlyDisplayedItem() const { return restoreCurrentlyDisplayedItem_; }
  const std::optional<ui::IndexPath>& lastVisibleIndexPath() const { return lastVisibleIndexPath_; }
  // Older names kept by the shell's tests.
  int64_t shownItemKey() const { return currentlyDisplayedItem_; }
  int64_t itemKeyToRestore() const { return restoreCurrentlyDisplayedItem_ ? currentlyDisplayedItem_ : -1; }

  // The records, read from the logbook on first use (empty when it cannot be read).
  Items& recordList() {
    if (!recordList_) {
      auto loaded = loadRecords();
      recordList_ = loaded ? std::move(*loaded) : Items{};
    }
    return *recordList_;
  }
  bool isRecordListLoaded() const { return recordList_.has_value(); }
  // Replaces the records (nothing: read again on next use) and drops the sections.
  void setRecordList(std::optional<Items> list) {
    recordList_ = std::move(list);
    sectionItemList_.reset();
  }
  SectionItemList<Record>& sectionItemList() {
    if (!sectionItemList_)
      sectionItemList_ = std::make_unique<SectionItemList<Record>>(recordList(), sectionDelegate());
    return *sectionItemList_;
  }
  void dropSectionItemList() { sectionItemList_.reset(); }
  // Hands the built sections over (the next use rebuilds them), for a list that compares the
  // old sections with the new.
  std::unique_ptr<SectionItemList<Record>> takeSectionItemList() {
    sectionItemList();
    return std::move(sectionItemList_);
  }
  const Items& filteredList() const { return filteredList_; }

  const std::shared_ptr<ui::SearchBar>& searchBar() {
    view();
    return searchBar_;
  }
  ui::SearchDisplayController* searchDisplayController() {
    view();
    return searchDisplayController_.get();
  }
  bool isSearchActive() const { return searchDisplayController_ && searchDisplayController_->isActive(); }
  // The results table (made on first use).
  ui::TableView* resultsTableView() {
    view();
    return searchDisplayController_->searchResultsTableView().get();
  }
  DivesDataOperationQueue* thumbQueue() const { return thumbQueue_.get(); }
  // The pane, made on first use (nothing where the list has none).
  const std::shared_ptr<ui::ViewController>& detailPane() {
    if (!pane_ && isPad() && !isPicking()) pane_ = makePane();
    return pane_;
  }
  RecordListPane<Record>* paneInterface() const { return dynamic_cast<RecordListPane<Record>*>(pane_.get()); }
  const RecordPtr& pendingDeleteItem() const { return pendingDeleteItem_; }

  // --- Saved state ---
  // When nothing is on display, takes the remembered record to be shown when the list loads.
  void attemptToRestoreInitialState() {
    if (currentlyDisplayedItem_ >= 0) return;
    currentlyDisplayedItem_ = rememberedItemKey(parameters_.initialItemKey);
    restoreCurrentlyDisplayedItem_ = true;
  }
  static void resetInitialDefaults(const RecordListParameters& p) {
    auto& defaults = foundation::UserDefaults::standard();
    defaults.setInteger(p.initialItemKey, -1);
    defaults.removeObjectForKey(p.lastVisibleIndexPathKey);
  }

  void saveCurrentState() override {
    if (!isPad()) {
      auto* tabs = baseNavigationController_ ? baseNavigationController_->tabBarController() : tabBarController();
      if (tabs && tabs->selectedIndex() != ui::NotFound && baseNavigationController_) {
        const auto& controllers = tabs->viewControllers();
        size_t position = ui::NotFound;
        for (size_t i = 0; i < controllers.size(); ++i)
          if (controllers[i].get() == baseNavigationController_) position = i;
        size_t moreIndex = ui::NotFound;
        if (auto* app = BentharApplicationServices::shared()) moreIndex = app->moreTabBarItemIndex();
        const bool underMore = position == ui::NotFound || (moreIndex != ui::NotFound && position >= moreIndex);
        if (underMore && tabs->selectedViewController().get() != baseNavigationController_) currentlyDisplayedItem_ = -1;
      }
    }
    auto& defaults = foundation::UserDefaults::standard();
    defaults.setInteger(parameters_.initialItemKey, currentlyDisplayedItem_);
    std::vector<ui::IndexPath> visible;
    if (isViewLoaded()) visible = tableView()->indexPathsForVisibleRows();
    if (visible.empty()) {
      defaults.removeObjectForKey(parameters_.lastVisibleIndexPathKey);
      return;
    }
    lastVisibleIndexPath_ = visible.back();
    defaults.setObject(parameters_.lastVisibleIndexPathKey,
                       foundation::Value(foundation::Array{foundation::Value(int64_t{lastVisibleIndexPath_->section}),
                                                           foundation::Value(int64_t{lastVisibleIndexPath_->row})}));
  }

  void movingToTheMoreNavigationController() override {
    currentlyDisplayedItem_ = -1;
    restoreCurrentlyDisplayedItem_ = false;
    foundation::UserDefaults::standard().setInteger(parameters_.initialItemKey, -1);
    if (!ownsItsStack()) return;
    if (auto* nav = navigationController()) {
      tellStackOfRemoval(*nav);
      nav->popToRootViewControllerAnimated(false);
    }
  }

  void prepareForBackgroundByReducingMemoryUsage() override { reduceMemoryUsage(); }
  void didReceiveMemoryWarning() override {
    ui::TableViewController::didReceiveMemoryWarning();
    reduceMemoryUsage();
  }

  void prepareToReloadData() override {
    if (auto* nav = navigationController(); nav && ownsItsStack()) tellStackOfRemoval(*nav);
    stopThumbnails();
    setRecordList(std::nullopt);
  }

  void reloadData() override {
    currentlyDisplayedItem_ = -1;
    restoreCurrentlyDisplayedItem_ = false;
    auto& defaults = foundation::UserDefaults::standard();
    defaults.setInteger(parameters_.initialItemKey, -1);
    lastVisibleIndexPath_.reset();
    defaults.removeObjectForKey(parameters_.lastVisibleIndexPathKey);
    setRecordList(std::nullopt);
    if (isPad()) {
      if (isSearchActive()) searchDisplayController_->setActive(false, true);
      savedSearchTerm_.reset();
      if (isViewLoaded()) tableView()->reloadData();
      if (auto* pane = paneInterface()) pane->setRecord(nullptr);
      displayInitialDetailViewController(true);
      return;
    }
    if (isSearchActive()) searchDisplayController_->setActive(false, endsSearchAnimatedOnReload());
    savedSearchTerm_.reset();
    if (isViewLoaded()) tableView()->reloadData();
    if (auto* nav = navigationController()) {
      if (ownsItsStack()) nav->popToRootViewControllerAnimated(false);
      else nav->popToViewController(this, false);
    }
  }

  // --- View life cycle ---
  void viewDidLoad() override {
    ui::TableViewController::viewDidLoad();
    auto table = tableView();
    searchBar_ = std::make_shared<ui::SearchBar>(ui::Rect{0, 0, table->bounds().width() > 0 ? table->bounds().width() : 320, ui::SearchBar::kBarHeight});
    searchDisplayController_ = std::make_unique<ui::SearchDisplayController>(searchBar_, this);
    searchDisplayController_->setDelegate(this);
    searchDisplayController_->setSearchResultsDataSource(this);
    searchDisplayController_->setSearchResultsDelegate(this);
    table->setTableHeaderView(searchBar_);
    listDidLoad();
    if (savedSearchTerm_) restoreSearch();
    table->setSectionIndexMinimumDisplayRowCount(isPad() ? kIndexRowsPad : kIndexRowsPhone);
    observeRecordNotifications();
    if (isPad()) {
      displayInitialDetailViewController(false);
    } else if (!isPicking()) {
      if (ownsItsStack()) attemptToRestoreInitialState();
      if (restoreCurrentlyDisplayedItem_ && currentlyDisplayedItem_ >= 0) {
        if (RecordPtr record = recordWithKey(currentlyDisplayedItem_)) {
          if (auto* nav = navigationController()) nav->pushViewController(makeViewer(record), false);
        } else {
          currentlyDisplayedItem_ = -1;
        }
      }
      restoreCurrentlyDisplayedItem_ = false;
    }
    auto& defaults = foundation::UserDefaults::standard();
    defaults.setInteger(parameters_.initialItemKey, currentlyDisplayedItem_);
    defaults.synchronize();
    if (!lastVisibleIndexPath_) {
      if (auto stored = defaults.arrayForKey(parameters_.lastVisibleIndexPathKey); stored && stored->size() == 2 &&
                                                                                  (*stored)[0].isNumber() && (*stored)[1].isNumber())
        lastVisibleIndexPath_ = ui::IndexPath::forRow(static_cast<int>((*stored)[1].integerValue(0)),
                                                      static_cast<int>((*stored)[0].integerValue(0)));
    }
  }

  void viewWillAppear(bool animated) override {
    ui::TableViewController::viewWillAppear(animated);
    if (!isPad()) {
      if (auto* nav = navigationController(); nav && nav->topViewController().get() == this) currentlyDisplayedItem_ = -1;
    } else {
      displayInitialDetailViewController(true);
    }
    if (!isPad()) {
      auto table = tableView();
      if (lastVisibleIndexPath_ && lastVisibleIndexPath_->section >= 0 && lastVisibleIndexPath_->row >= 0 &&
          lastVisibleIndexPath_->section < table->numberOfSections() &&
          lastVisibleIndexPath_->row < table->numberOfRowsInSection(lastVisibleIndexPath_->section))
        table->scrollToRowAtIndexPath(*lastVisibleIndexPath_, ui::TableViewScrollPosition::Bottom, false);
      if (savedSearchTerm_) restoreSearch();
    }
  }

  void viewWillDisappear(bool animated) override {
    ui::TableViewController::viewWillDisappear(animated);
    searchbarWasFirstResponder_ = searchBar_ && searchBar_->holdsKeyboard();
    if (savesStateOnDisappearing()) saveCurrentState();
  }

  void viewDidDisappear(bool animated) override {
    ui::TableViewController::viewDidDisappear(animated);
    if (!searchBar_) return;
    recordSearchState();
    if (!isPad() && isSearchActive()) searchDisplayController_->setActive(false, animated);
  }

  // --- Table data ---
  int numberOfSectionsInTableView(ui::TableView& table) override {
    if (isResults(table)) return 1;
    return sectionItemList().numberOfSections();
  }
  int numberOfRowsInSection(ui::TableView& table, int section) override {
    if (isResults(table)) return static_cast<int>(filteredList_.size());
    return sectionItemList().numberOfRowsInSection(section);
  }
  std::optional<std::string> titleForHeaderInSection(ui::TableView& table, int section) override {
    if (isResults(table)) return std::nullopt;
    return sectionItemList().titleForSection(section);
  }
  std::vector<std::string> sectionIndexTitlesForTableView(ui::TableView& table) override {
    if (isResults(table)) return {};
    return SectionItemListBase::sectionIndexTitles();
  }
  int sectionForSectionIndexTitle(ui::TableView& table, const std::string& title, int index) override {
    if (isResults(table)) return 0;
    int section = sectionItemList().sectionForSectionIndexTitle(title, index);
    if (section == -1) table.setContentOffset(ui::Point{0, 0});
    return section;
  }
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override {
    std::shared_ptr<ui::TableViewCell> cell = table.dequeueReusableCellWithIdentifier(parameters_.reuseIdentifier);
    if (!cell) cell = makeCell(parameters_.reuseIdentifier);
    RecordPtr record = recordAt(table, path);
    if (!record) return cell;
    if ((record->hasPhoto() || !record->checkedPhoto()) && !record->thumbnail()) {
      if (!thumbQueue_) thumbQueue_ = std::make_unique<DivesDataOperationQueue>();
      requestThumbnail(*thumbQueue_, record);
    }
    configureCell(*cell, record);
    return cell;
  }

  // --- Selecting ---
  void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override {
    RecordPtr record = recordAt(table, path);
    if (!record) return;
    currentlyDisplayedItem_ = record->primaryKey();
    if (isPad()) {
      setPaneFlagsFromNeighbours(record);
      showInPane(record, false, true);
      refreshPane();
      return;
    }
    if (auto* nav = navigationController()) nav->pushViewController(makeViewer(record), true);
    table.deselectRowAtIndexPath(path, true);
  }

  // --- Search ---
  void filterContentForSearchText(const std::string& text, int scope) {
    filteredList_.clear();
    filteredList_.reserve(10);
    const std::string folded = foundation::foldCaseAndDiacritics(text);
    for (const RecordPtr& record : recordList()) {
      if (!record || !passesScope(*record, scope)) continue;
      if (!unnamedMatchEmptySearch()) {
        if (!text.empty() && foundation::foldCaseAndDiacritics(record->name().value_or("")).find(folded) != std::string::npos)
          filteredList_.push_back(record);
        continue;
      }
      const auto& name = record->name();
      if (!name || name->empty()) {
        if (text.empty()) filteredList_.push_back(record);
        continue;
      }
      if (!text.empty() && foundation::foldCaseAndDiacritics(*name).find(folded) != std::string::npos)
        filteredList_.push_back(record);
    }
    std::stable_sort(filteredList_.begin(), filteredList_.end(), [](const RecordPtr& a, const RecordPtr& b) {
      return foundation::localizedCompare(a->name().value_or(""), b->name().value_or("")) < 0;
    });
  }
  bool shouldReloadTableForSearchString(ui::SearchDisplayController&, const std::string& text) override {
    filterContentForSearchText(text, searchBar_->selectedScopeButtonIndex());
    return true;
  }
  bool shouldReloadTableForSearchScope(ui::SearchDisplayController&, int scope) override {
    filterContentForSearchText(searchBar_->text(), scope);
    return true;
  }
  void willHideSearchResultsTableView(ui::SearchDisplayController&, ui::TableView&) override { reloadVisibleRows(); }
  void searchDisplayControllerDidBeginSearch(ui::SearchDisplayController&) override {}
  void searchDisplayControllerDidEndSearch(ui::SearchDisplayController&) override {
    if (!isPad()) return;
    auto* pane = paneInterface();
    if (!pane || !pane->record()) return;
    if (auto path = sectionItemList().indexPathForItem(pane->record())) selectAndScroll(*path);
  }
  // Deactivates and reactivates the search with its own text, which filters again.
  void reloadSearchAfterDelay() {
    if (!searchDisplayController_) return;
    const std::string text = searchBar_->text();
    searchDisplayController_->setActive(false, false);
    searchDisplayController_->setActive(true, false);
    searchBar_->setText(text);
  }

  // --- iPad pane ---
  void startEditingItem(ui::ViewController&, const BNDetailItem&) override { dismissRootPopover(); }
  void stepBackFromItem(ui::ViewController&, const BNDetailItem& item) override { step(item, false); }
  void stepForwardFromItem(ui::ViewController&, const BNDetailItem& item) override { step(item, true); }
  void addItemFromBarButton(ui::ViewController&, ui::BarButtonItem&) override {
    dismissRootPopover();
    addAction();
  }
  void deleteItem(ui::ViewController&, const BNDetailItem& item, ui::BarButtonItem&) override {
    dismissRootPopover();
    RecordPtr record = std::static_pointer_cast<Record>(item);
    if (!record) return;
    std::optional<DiveNumbers> inUse;
    if (!possibleToRemove(*record, &inUse)) {
      cannotDeleteItem(inUse);
      return;
    }
    pendingDeleteItem_ = record;
    const auto& name = record->name();
    std::string question;
    if (name && !name->empty())
      question = foundation::formatWithObjects(foundation::localized(parameters_.deleteQuestionWithName, "Localizable-iPad"), {*name, *name});
    else
      question = foundation::localized(parameters_.deleteQuestionWithoutName, "Localizable-iPad");
    auto alert = ui::AlertView::make(foundation::localized(parameters_.deleteTitle, "Localizable-iPad"), question, this,
                                     foundation::localized("Cancel", "MultipleLogbooks"),
                                     {foundation::localized("Delete", "MultipleLogbooks")});
    alert->setTag(kDeleteAlertTag);
    keepAlert(alert);
    alert->show();
  }
  void clickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) override {
    if (alert.tag() != kDeleteAlertTag || buttonIndex != alert.firstOtherButtonIndex() || !pendingDeleteItem_) return;
    RecordPtr record = std::move(pendingDeleteItem_);
    pendingDeleteItem_.reset();
    std::optional<DiveNumbers> inUse;
    if (remove(record, &inUse)) removalSucceeded(record);
    else cannotDeleteItem(inUse);
  }

  // The message that a record is in use, with the dives that use it.
  virtual void cannotDeleteItem(const std::optional<DiveNumbers>& numbers) {
    auto [title, message] = inUseTexts(numbers);
    auto alert = ui::AlertView::make(title, message, this, foundation::localized("Okay"));
    alert->setTag(0);
    keepAlert(alert);
    alert->show();
  }
  std::pair<std::string, std::string> inUseTexts(const std::optional<DiveNumbers>& numbers) const {
    return inUseTexts(parameters_, numbers);
  }
  // The title and message that a record is used by the dives numbered `numbers`: the count and
  // at most five numbers, the last joined by " and %@".
  static std::pair<std::string, std::string> inUseTexts(const RecordListParameters& p, const std::optional<DiveNumbers>& numbers) {
    const auto& table = p.textTable;
    const size_t n = numbers ? numbers->size() : 0;
    if (n == 0) return {foundation::localized(p.assignedTitle, table), foundation::localized(p.assignedMessage, table)};
    auto text = [&](size_t i) { return BentharNumberFormatter::decimalStyleFormatter().stringFromNumber(static_cast<double>((*numbers)[i])); };
    if (n == 1)
      return {foundation::localized(p.inUseTitle, table),
              foundation::formatWithObjects(foundation::localized(p.inUseMessageOneDive, table), {text(0)})};
    const size_t k = std::min(n, kNamedDives);
    std::string list = text(0);
    for (size_t i = 1; i + 1 < k; ++i) list += ", " + text(i);
    list += foundation::formatWithObjects(foundation::localized(" and %@"), {text(k - 1)});
    return {foundation::localized(p.inUseTitle, table),
            foundation::formatWithObjects(foundation::localized(p.inUseMessageSeveralDives, table),
                                          {BentharNumberFormatter::decimalStyleFormatter().stringFromNumber(static_cast<double>(n)), list})};
  }

  // The pane shows the remembered record, else the first one.
  void displayInitialDetailViewController(bool tableViewVisible) {
    if (!isPad() || isPicking()) return;
    RecordPtr record;
    if (currentlyDisplayedItem_ >= 0) record = recordWithKey(currentlyDisplayedItem_);
    auto& sections = sectionItemList();
    const ui::IndexPath first = ui::IndexPath::forRow(0, 0);
    if (!record && !recordList().empty()) record = sections.itemForIndexPath(first);
    std::optional<ui::IndexPath> rowToSelect;
    auto* pane = paneInterface();
    if (!pane && detailPane()) pane = paneInterface();
    if (!record || recordList().size() < 2) {
      if (pane) {
        pane->setIsFirstItem(true);
        pane->setIsLastItem(true);
      }
      currentlyDisplayedItem_ = record ? record->primaryKey() : -1;
      if (sections.numberOfRowsInSection(0) > 0) rowToSelect = first;
    } else {
      auto path = sections.indexPathForItem(record);
      setPaneFlagsFromRow(path);
      currentlyDisplayedItem_ = record->primaryKey();
      rowToSelect = path;
    }
    if (pane) {
      pane->setRecord(record);
      pane->setStartEditing(false);
      if (auto* detail = dynamic_cast<BNDetailViewController*>(pane_.get())) detail->setDetailViewControllerDelegate(this);
      if (rootViewController_) rootViewController_->displayDetailViewController(pane_, false);
    }
    if (rowToSelect && tableViewVisible && isViewLoaded()) {
      const ui::IndexPath path = *rowToSelect;
      std::weak_ptr<ui::ViewController> weak = weak_from_this();
      dispatch::RunLoop::main().performAfterDelay(this, "selectRowAndScrollToShow:", kSelectRowDelay, [weak, this, path] {
        if (weak.lock()) selectRowAndScrollToShow(path);
      });
      tableView()->scrollToRowAtIndexPath(path, ui::TableViewScrollPosition::Middle, false);
    }
    refreshPane();
  }
  void selectRowAndScrollToShow(const ui::IndexPath& path) {
    auto table = tableView();
    if (path.section >= table->numberOfSections() || path.row >= table->numberOfRowsInSection(path.section)) return;
    table->selectRowAtIndexPath(path, false, ui::TableViewScrollPosition::None);
  }
  // Tells the pane to show its record afresh, taking the keyboard from the search bar first.
  void refreshPane() {
    if (isSearchActive() && searchBar_->holdsKeyboard()) searchBar_->resignFirstResponder();
    if (auto* pane = paneInterface()) pane->refreshRecordDetails();
  }

  // --- Notifications ---
  void recordAdded(const RecordPtr& record) {
    if (!record) return;
    dropSectionItemList();
    recordList().push_back(record);
    auto& sections = sectionItemList();
    auto path = sections.indexPathForItem(record);
    // A record the section list leaves out (a filter) gets no row and changes nothing.
    if (path && isViewLoaded() && tableView()->hasLoadedData()) {
      auto table = tableView();
      if (sections.numberOfSections() == 1 && sections.numberOfRowsInSection(0) == 1) {
        table->reloadData();
      } else {
        table->beginUpdates();
        if (sections.numberOfRowsInSection(path->section) == 1 && sections.numberOfSections() >= 2)
          table->insertSections({path->section}, ui::TableViewRowAnimation::Top);
        else
          table->insertRowsAtIndexPaths({*path}, ui::TableViewRowAnimation::Top);
        table->endUpdates();
      }
    }
    afterChange(path.has_value(), false, kSearchReloadDelay);
  }

  void recordChanged(const RecordPtr& record) {
    if (!record) return;
    auto& list = recordList();
    auto it = std::find_if(list.begin(), list.end(), [&](const RecordPtr& r) { return r && r->primaryKey() == record->primaryKey(); });
    if (it == list.end()) {
      afterChange(false, false, kSearchReloadDelay);
      return;
    }
    auto& before = sectionItemList();
    auto p0 = before.indexPathForItem(*it);
    const int c0 = p0 ? before.numberOfRowsInSection(p0->section) : 0;
    const int S0 = before.numberOfSections();
    const std::optional<std::string> title0 = p0 ? before.titleForSection(p0->section) : std::nullopt;
    *it = record;
    dropSectionItemList();
    auto& after = sectionItemList();
    auto p1 = after.indexPathForItem(record);
    const int c1 = p1 ? after.numberOfRowsInSection(p1->section) : 0;
    const int S1 = after.numberOfSections();
    bool layoutChanged = false;
    const bool tableLive = isViewLoaded() && tableView()->hasLoadedData();
    auto table = isViewLoaded() ? tableView() : nullptr;
    if (p0 && p1) {
      if (*p0 == *p1 && c0 == c1) {
        if (after.titleForSection(p1->section) == title0) {
          if (tableLive) table->reloadRowsAtIndexPaths({*p1}, ui::TableViewRowAnimation::None);
        } else {
          if (tableLive) table->reloadData();
          layoutChanged = true;
        }
      } else {
        const bool movedUp = p1->section < p0->section || (p1->section == p0->section && p1->row < p0->row);
        const auto animation = movedUp ? ui::TableViewRowAnimation::Bottom : ui::TableViewRowAnimation::Top;
        if (tableLive) {
          table->beginUpdates();
          if (c0 == 1) table->deleteSections({p0->section}, animation);
          else table->deleteRowsAtIndexPaths({*p0}, animation);
          if (c1 == 1) table->insertSections({p1->section}, animation);
          else table->insertRowsAtIndexPaths({*p1}, animation);
          table->endUpdates();
        }
        layoutChanged = true;
      }
      if (isPad() && !isPicking() && tableLive) table->selectRowAtIndexPath(*p1, false, ui::TableViewScrollPosition::None);
    } else if (p0 || p1) {
      if (tableLive) {
        table->beginUpdates();
        if (p1) {
          if (c1 == 1 && S1 != 1) table->insertSections({p1->section}, ui::TableViewRowAnimation::Middle);
          else table->insertRowsAtIndexPaths({*p1}, ui::TableViewRowAnimation::Middle);
        }
        if (p0) {
          if (c0 == 1 && S0 >= 2) table->deleteSections({p0->section}, ui::TableViewRowAnimation::Middle);
          else table->deleteRowsAtIndexPaths({*p0}, ui::TableViewRowAnimation::Middle);
        }
        table->endUpdates();
      }
      layoutChanged = true;
    }
    afterChange(layoutChanged, false, kSearchReloadDelay);
  }

  void recordRemoved(const RecordPtr& removedObject) {
    if (!removedObject) return;
    auto& list = recordList();
    auto it = std::find_if(list.begin(), list.end(), [&](const RecordPtr& r) { return r && r->primaryKey() == removedObject->primaryKey(); });
    const bool found = it != list.end();
    if (found) {
      RecordPtr record = *it;
      RecordPtr neighbour;
      if (isPad()) {
        neighbour = sectionItemList().itemAfterItem(record);
        if (!neighbour) neighbour = sectionItemList().itemBeforeItem(record);
      }
      auto& before = sectionItemList();
      auto path = before.indexPathForItem(record);
      const int n = path ? before.numberOfRowsInSection(path->section) : 0;
      const int S = before.numberOfSections();
      bool delayedRefresh = path && path->section != S - 1;
      list.erase(it);
      dropSectionItemList();
      auto& after = sectionItemList();
      if (isPad() && !neighbour && after.numberOfRowsInSection(0) > 0) neighbour = after.itemForIndexPath(ui::IndexPath::forRow(0, 0));
      if (path && isViewLoaded() && tableView()->hasLoadedData()) {
        auto table = tableView();
        if (after.numberOfSections() == 1 && after.numberOfRowsInSection(0) == 0) {
          table->reloadData();
          delayedRefresh = false;
        } else {
          table->beginUpdates();
          if (n <= 1 && S >= 2) {
            table->deleteSections({path->section}, ui::TableViewRowAnimation::Top);
            delayedRefresh = true;
          } else {
            table->deleteRowsAtIndexPaths({*path}, ui::TableViewRowAnimation::Top);
          }
          table->endUpdates();
        }
      } else if (!path) {
        delayedRefresh = false;
      }
      afterChange(delayedRefresh, true, kSearchReloadDelayAfterRemoval);
      if (isPad() && detailPane()) {
        if (!neighbour || recordList().size() < 2) setBothPaneFlags();
        else setPaneFlagsFromRow(after.indexPathForItem(neighbour));
        currentlyDisplayedItem_ = neighbour ? neighbour->primaryKey() : -1;
        showInPane(neighbour, false, true);
        if (neighbour)
          if (auto row = after.indexPathForItem(neighbour)) selectAndScroll(*row);
        refreshPane();
      }
    }
    if (!isPad()) {
      auto* nav = navigationController();
      if (!nav) return;
      const auto& stack = nav->viewControllers();
      for (size_t i = 0; i + 1 < stack.size(); ++i) {
        if (stack[i].get() != this) continue;
        auto* viewer = dynamic_cast<RecordListViewer<Record>*>(stack[i + 1].get());
        if (viewer && viewer->shownRecord() && viewer->shownRecord()->primaryKey() == removedObject->primaryKey())
          nav->popToViewController(this, true);
        break;
      }
    }
  }

  // Visible rows of the own table, redrawn without animation.
  void reloadVisibleRows() {
    if (!isViewLoaded() || !tableView()->hasLoadedData()) return;
    auto rows = tableView()->indexPathsForVisibleRows();
    if (!rows.empty()) tableView()->reloadRowsAtIndexPaths(rows, ui::TableViewRowAnimation::None);
  }

  // Pane flags from a row of the section list (both set for fewer than two records).
  void setPaneFlagsFromRow(const std::optional<ui::IndexPath>& path) {
    auto* pane = paneInterface();
    if (!pane) return;
    auto& sections = sectionItemList();
    if (recordList().size() < 2 || !path) {
      setBothPaneFlags();
      return;
    }
    pane->setIsLastItem(path->row == sections.numberOfRowsInSection(path->section) - 1 &&
                        path->section == sections.numberOfSections() - 1);
    pane->setIsFirstItem(path->row == 0 && path->section == 0);
  }
  void setPaneFlagsFromNeighbours(const RecordPtr& record) {
    auto* pane = paneInterface();
    if (!pane) return;
    auto& sections = sectionItemList();
    if (!sections.indexPathForItem(record)) {
      setBothPaneFlags();
      return;
    }
    pane->setIsFirstItem(!sections.itemBeforeItem(record));
    pane->setIsLastItem(!sections.itemAfterItem(record));
  }

protected:
  explicit RecordListController(RecordListParameters parameters, std::string nibName)
      : ui::TableViewController(ui::TableViewStyle::Plain, std::move(nibName)), parameters_(std::move(parameters)) {}

  static bool isPad() { return ui::Device::currentDevice().userInterfaceIdiom() == ui::UserInterfaceIdiom::Pad; }

  // --- What a list supplies ---
  virtual std::optional<Items> loadRecords() = 0;
  // The section list's filter (nothing: every record gets a row).
  virtual SectionItemListProtocol<Record>* sectionDelegate() { return nullptr; }
  // The search scope test.
  virtual bool passesScope(const Record&, int /*scope*/) const { return true; }
  virtual std::shared_ptr<ui::TableViewCell> makeCell(const std::string& reuseIdentifier) = 0;
  virtual void configureCell(ui::TableViewCell& cell, const RecordPtr& record) = 0;
  virtual void requestThumbnail(DivesDataOperationQueue& queue, const RecordPtr& record) = 0;
  virtual std::shared_ptr<ui::ViewController> makeViewer(const RecordPtr& record) = 0;
  // The iPad pane (nothing for none).
  virtual std::shared_ptr<ui::ViewController> makePane() { return nullptr; }
  virtual bool possibleToRemove(const Record& record, std::optional<DiveNumbers>* inUse) = 0;
  virtual bool remove(const RecordPtr& record, std::optional<DiveNumbers>* inUse) = 0;
  // After the pane's deletion went through.
  virtual void removalSucceeded(const RecordPtr&) {}
  virtual void addAction() {}
  // The list's own set-up in viewDidLoad, before the shared steps.
  virtual void listDidLoad() {}
  // A list that serves as a picker shows no pane and restores no viewer.
  virtual bool isPicking() const { return false; }
  // Whether leaving the screen writes the remembered state.
  virtual bool savesStateOnDisappearing() const { return true; }

  void setCurrentlyDisplayedItem(int64_t key) { currentlyDisplayedItem_ = key; }
  // Keeps the search's activity, text and scope for when the list is shown again.
  void recordSearchState() {
    if (!searchBar_) return;
    searchWasActive_ = isSearchActive();
    savedSearchTerm_ = searchBar_->text();
    savedScopeButtonIndex_ = searchBar_->selectedScopeButtonIndex();
  }
  // A tab's own list (the default) restores its remembered record itself, pops its stack to the
  // root and tells the screens on it before the logbook goes; a list pushed above a tab root
  // leaves all three to its creator.
  virtual bool ownsItsStack() const { return true; }
  // Whether an empty search lists the records without a name (else it lists nothing).
  virtual bool unnamedMatchEmptySearch() const { return true; }
  virtual bool endsSearchAnimatedOnReload() const { return false; }

  // The record at a row of either table.
  RecordPtr recordAt(ui::TableView& table, const ui::IndexPath& path) {
    if (isResults(table)) {
      if (path.row < 0 || path.row >= static_cast<int>(filteredList_.size())) return nullptr;
      return filteredList_[static_cast<size_t>(path.row)];
    }
    return sectionItemList().itemForIndexPath(path);
  }
  bool isResults(const ui::TableView& table) {
    return searchDisplayController_ && &table == searchDisplayController_->searchResultsTableView().get();
  }
  RecordPtr recordWithKey(int64_t key) {
    for (const RecordPtr& r : recordList())
      if (r && r->primaryKey() == key) return r;
    return nullptr;
  }
  // Every visible cell of the own table and, while the search runs, of the results.
  template <class F>
  void forEachVisibleCell(F&& f) {
    if (!isViewLoaded()) return;
    for (auto& cell : tableView()->visibleCells()) f(*cell);
    if (isSearchActive() && searchDisplayController_->isShowingResults())
      for (auto& cell : searchDisplayController_->searchResultsTableView()->visibleCells()) f(*cell);
  }
  // Shows a record in the pane (steps shared by selection, stepping and removal).
  void showInPane(const RecordPtr& record, bool startEditing, bool askRoot, bool dismissPopover = true) {
    if (!detailPane()) return;
    auto* pane = paneInterface();
    currentlyDisplayedItem_ = record ? record->primaryKey() : -1;
    pane->setRecord(record);
    pane->setStartEditing(startEditing);
    if (auto* detail = dynamic_cast<BNDetailViewController*>(pane_.get())) detail->setDetailViewControllerDelegate(this);
    if (askRoot && rootViewController_) rootViewController_->displayDetailViewController(pane_, dismissPopover);
  }
  void selectAndScroll(const ui::IndexPath& path) {
    if (!isViewLoaded()) return;
    selectRowAndScrollToShow(path);
    tableView()->scrollToRowAtIndexPath(path, ui::TableViewScrollPosition::None, true);
  }
  void dismissRootPopover() {
    if (rootViewController_) rootViewController_->dismissPopoverIfVisible();
  }
  void keepAlert(const std::shared_ptr<ui::AlertView>& alert) {
    std::erase_if(alerts_, [](const std::shared_ptr<ui::AlertView>& a) { return !a->isVisible(); });
    alerts_.push_back(alert);
  }

private:
  void observeRecordNotifications() {
    if (!recordObservers_.empty()) return;
    auto& center = foundation::NotificationCenter::defaultCenter();
    recordObservers_.emplace_back(parameters_.addedNotification, nullptr, [this](const foundation::Notification& n) {
      recordAdded(n.objectAs<Record>());
    }, center);
    recordObservers_.emplace_back(parameters_.changedNotification, nullptr, [this](const foundation::Notification& n) {
      recordChanged(n.objectAs<Record>());
    }, center);
  }

  void restoreSearch() {
    searchBar_->setSelectedScopeButtonIndex(savedScopeButtonIndex_);
    if (searchWasActive_) searchDisplayController_->setActive(true, false);
    searchBar_->setText(*savedSearchTerm_);
    if (searchbarWasFirstResponder_) searchBar_->becomeFirstResponder();
    savedSearchTerm_.reset();
  }

  void afterChange(bool layoutChanged, bool removal, double delay) {
    if (isSearchActive()) {
      if (isPad()) {
        if (!layoutChanged) return;
        std::weak_ptr<ui::ViewController> weak = weak_from_this();
        dispatch::RunLoop::main().performAfterDelay(this, "reloadSearchAfterDelay", delay, [weak, this] {
          if (weak.lock()) reloadSearchAfterDelay();
        });
        return;
      }
      searchBar_->setText(searchBar_->text());
      return;
    }
    if (removal || !isPad() || isPicking()) return;
    auto* pane = paneInterface();
    if (!pane || !pane->record()) return;
    setPaneFlagsFromNeighbours(pane->record());
    if (auto path = sectionItemList().indexPathForItem(pane->record())) selectAndScroll(*path);
  }

  void setBothPaneFlags() {
    if (auto* pane = paneInterface()) {
      pane->setIsFirstItem(true);
      pane->setIsLastItem(true);
    }
  }

  void step(const BNDetailItem& item, bool forward) {
    auto* pane = paneInterface();
    RecordPtr record = std::static_pointer_cast<Record>(item);
    if (!pane || !record) return;
    auto& sections = sectionItemList();
    RecordPtr next = forward ? sections.itemAfterItem(record) : sections.itemBeforeItem(record);
    if (!next) return;
    if (forward) {
      pane->setIsFirstItem(false);
      pane->setIsLastItem(!sections.itemAfterItem(next));
    } else {
      pane->setIsLastItem(false);
      pane->setIsFirstItem(!sections.itemBeforeItem(next));
    }
    showInPane(next, false, false);
    if (auto path = sections.indexPathForItem(next)) selectAndScroll(*path);
    refreshPane();
  }

  void tellStackOfRemoval(ui::NavigationController& nav) {
    auto stack = nav.viewControllers();
    for (auto& vc : stack)
      if (vc.get() != this)
        sendHook<BentharApplicationEditorProtocol::WillBeRemovedFromNavigationController>(
            vc.get(), &BentharApplicationEditorProtocol::WillBeRemovedFromNavigationController::willBeRemovedFromNavigationController);
  }

  void stopThumbnails() {
    if (!thumbQueue_) return;
    thumbQueue_->invalidate();
    thumbQueue_.reset();
  }
  void reduceMemoryUsage() {
    stopThumbnails();
    if (!recordList_) return;
    for (auto& record : *recordList_)
      if (record) record->purgeImages();
  }

  RecordListParameters parameters_;
  std::optional<Items> recordList_;
  std::unique_ptr<SectionItemList<Record>> sectionItemList_;
  Items filteredList_;
  std::unique_ptr<DivesDataOperationQueue> thumbQueue_;
  int64_t currentlyDisplayedItem_ = -1;
  bool restoreCurrentlyDisplayedItem_ = false;
  std::optional<ui::IndexPath> lastVisibleIndexPath_;
  RecordPtr pendingDeleteItem_;
  bool searchWasActive_ = false;
  std::optional<std::string> savedSearchTerm_;
  int savedScopeButtonIndex_ = 0;
  bool searchbarWasFirstResponder_ = false;
  BNRootViewControllerProtocol* rootViewController_ = nullptr;
  std::shared_ptr<ui::ViewController> pane_;
  ui::NavigationController* baseNavigationController_ = nullptr;
  std::shared_ptr<ui::SearchBar> searchBar_;
  std::unique_ptr<ui::SearchDisplayController> searchDisplayController_;
  std::vector<std::shared_ptr<ui::AlertView>> alerts_;
  std::vector<foundation::ScopedObserver> recordObservers_;

protected:
  // The list's own observations live as long as the list.
  std::vector<foundation::ScopedObserver> observers_;
};
