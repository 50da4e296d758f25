// ContactRecordPicker: the screen shared by the buddy and the shop list — in list mode the tab's
// (or the iPad master list's) browser of every buddy or shop, in picker mode (a target set) the
// chooser other screens present. The list is the data layer's own list object, taken 0.01 s
// after the data layer has it; rows are sectioned by contact name; records are added from a
// contact, as a new contact or without one, edited in the contact screens or the unlinked
// editor, searched, and deleted unless dives or trips use them.
//
// `Traits` names the record type, its data-layer calls, texts and keys (BuddyPickerTraits,
// ShopPickerTraits); `Derived` is the concrete screen, the argument of its actions.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/contacts/ContactViewControllers.h"
#include "Platform/dispatch/Queue.h"
#include "Platform/dispatch/RunLoop.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Locale.h"
#include "Platform/foundation/NotificationCenter.h"
#include "Platform/foundation/StringFormat.h"
#include "Platform/foundation/UserDefaults.h"
#include "Platform/ui/AlertView.h"
#include "Platform/ui/Application.h"
#include "Platform/ui/Bars.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/PopoverController.h"
#include "Platform/ui/SearchBar.h"
#include "Platform/ui/SearchDisplayController.h"
#include "Platform/ui/TabBarController.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TargetAction.h"
#include "buddies/BuddySyncExplaination.h"
#include "buddies/BuddyTableViewCell.h"
#include "buddies/InUseAlertText.h"
#include "database/LogbookDB.h"
#include "shell/BNDetailNavigationController.h"
#include "shell/BNNavigationController.h"
#include "shell/BNNoBuddiesViewController.h"
#include "shell/BNRootViewControllerProtocol.h"
#include "shell/BentharApplicationServices.h"
#include "database/SharedAddressBook.h"
#include "shell/BentharApplicationProtocol.h"
#include "shell/BusyLoadingIndicator.h"

template <class Derived, class Traits>
class ContactRecordPicker : public ui::TableViewController,
                            public virtual ui::TableViewNumberOfSections,
                            public virtual ui::TableViewTitleForHeader,
                            public virtual ui::TableViewSectionIndexTitles,
                            public virtual ui::TableViewSectionForSectionIndexTitle,
                            public virtual ui::TableViewCanEditRow,
                            public virtual ui::TableViewCommitEditingStyle,
                            public virtual ui::TableViewEditingStyleForRow,
                            public virtual ui::TableViewDidSelectRow,
                            public virtual ui::TableViewHeightForRow,
                            public ui::SearchDisplayShouldReloadForSearchString,
                            public ui::SearchDisplayShouldReloadForSearchScope,
                            public ui::SearchDisplayDidEndSearch,
                            public ui::SearchDisplayWillHideResultsTable,
                            public ui::NavigationControllerWillShow,
                            public ui::PopoverControllerDidDismiss,
                            public contacts::PeoplePickerShouldContinueAfterSelectingPerson,
                            public contacts::PeoplePickerShouldContinueAfterSelectingProperty,
                            public contacts::PeoplePickerDidCancel,
                            public contacts::PersonViewControllerDelegate,
                            public contacts::UnknownPersonViewControllerShouldPerformDefaultAction,
                            public contacts::NewPersonViewControllerDelegate,
                            public BentharApplicationProtocol::PrepareToReloadData,
                            public BentharApplicationProtocol::ReloadData,
                            public BentharApplicationProtocol::MovingToTheMoreNavigationController {
public:
  using Item = typename Traits::Item;
  using ItemPtr = std::shared_ptr<Item>;
  using List = std::vector<ItemPtr>;
  using SectionList = typename Traits::SectionList;
  using Editor = typename Traits::Editor;
  using Action = ui::TargetAction<Derived&>;

  // A received list is taken this long after the data layer handed it over.
  static constexpr double kDeferredLoadDelay = 0.01;
  // Popovers opened from a sheet choice or the Add button wait this long.
  static constexpr double kPopoverDelay = 0.1;
  static constexpr double kAnimatedEditingDelay = 0.1;
  static constexpr double kReloadAfterEditingDelay = 0.3;
  static constexpr double kDoneAfterResolveDelay = 1.0;
  static constexpr int kIndexRowsPhone = 5;
  static constexpr int kIndexRowsPad = 11;
  static constexpr int kAddSheetTag = 1;
  static constexpr int kUnlinkedSheetTag = 2;

  ~ContactRecordPicker() override {
    listObservers_.clear();
    dispatch::RunLoop::main().cancelPreviousPerformRequests(this);
    if (searchDisplayController_) {
      searchDisplayController_->setDelegate(nullptr);
      searchDisplayController_->setSearchResultsDataSource(nullptr);
      searchDisplayController_->setSearchResultsDelegate(nullptr);
    }
    if (popoverController_ && popoverController_->delegate() == this) popoverController_->setDelegate(nullptr);
  }

  // --- Picker contract ---
  // Picker mode: the selected action is sent when a row is chosen, the cancel action by Cancel,
  // both with the picker; the caller closes the picker in both.
  template <class T>
  void setTarget(const std::shared_ptr<T>& target, void (T::*selected)(Derived&), void (T::*cancel)(Derived&)) {
    selectedAction_ = Action::bind(target, selected);
    cancelAction_ = Action::bind(target, cancel);
    hasTarget_ = true;
  }
  void setSelectedAction(Action action) {
    selectedAction_ = std::move(action);
    hasTarget_ = hasTarget_ || selectedAction_.isSet();
  }
  void setCancelAction(Action action) { cancelAction_ = std::move(action); }
  const Action& selectedAction() const { return selectedAction_; }
  const Action& cancelAction() const { return cancelAction_; }
  // The target's identity, nullptr in list mode.
  const void* target() const { return selectedAction_.target(); }
  bool isPickerMode() const { return hasTarget_; }

  // The iPad root list, not owned.
  void setRootViewController(BNRootViewControllerProtocol* root) { rootViewController_ = root; }
  BNRootViewControllerProtocol* rootViewController() const { return rootViewController_; }

  // The list then starts without a remembered selection and position.
  static void resetInitialDefaults() {
    auto& defaults = foundation::UserDefaults::standard();
    defaults.setInteger(Traits::kInitialItemKey, -1);
    defaults.removeObjectForKey(Traits::kLastVisibleIndexPathKey);
  }

  // --- State, for the screens and tests ---
  const ItemPtr& selectedItem() const { return selectedItem_; }
  void setSelectedItem(ItemPtr item) { selectedItem_ = std::move(item); }
  // The held list (nothing while it loads or after it was dropped); `items()` asks for it.
  const std::shared_ptr<List>& heldItems() const { return items_; }
  bool deferredListLoadInProgress() const { return deferredLoadInProgress_; }
  bool isBusyIndicatorShown() const { return loadingView_ && loadingView_->superview() && !loadingView_->isHidden(); }
  const std::optional<ui::IndexPath>& lastVisibleIndexPath() const { return lastVisibleIndexPath_; }
  contacts::RecordID currentRecordID() const { return currentRecordID_; }
  bool editingPersonInAddressbook() const { return editingPersonInAddressbook_; }
  const List& filteredList() const { return filteredList_; }
  ui::SearchDisplayController* searchDisplayController() const { return searchDisplayController_.get(); }
  const std::shared_ptr<ui::BarButtonItem>& editToolbarButton() const { return editToolbarButton_; }
  const std::shared_ptr<ui::BarButtonItem>& addToolbarButton() const { return addToolbarButton_; }
  const std::shared_ptr<ui::PopoverController>& popoverController() const { return popoverController_; }

  // The list, asked of the data layer on first use (Algorithms of the list load).
  std::shared_ptr<List> items() {
    if (items_) return items_;
    if (deferredLoadInProgress_) return nullptr;
    deferredLoadInProgress_ = true;
    if (auto list = Traits::listNoWait()) {
      loadedObserver_.reset();
      std::weak_ptr<ContactRecordPicker> weak = selfPtr();
      dispatch::RunLoop::main().performAfterDelay(this, "deferredLoadOfList", kDeferredLoadDelay, [weak, list] {
        if (auto self = weak.lock()) self->deferredLoadOfList(list);
      });
      return nullptr;
    }
    displayBusyIndicator();
    std::weak_ptr<ContactRecordPicker> weak = selfPtr();
    loadedObserver_ = foundation::ScopedObserver(Traits::kListLoadedNotification, nullptr, [weak](const foundation::Notification&) {
      if (auto self = weak.lock()) self->listReadyNotificationReceived();
    });
    return nullptr;
  }
  // Holds a list (the same list changes nothing); nothing drops it.
  void setItems(std::shared_ptr<List> list) {
    if (list == items_) return;
    if (!list && items_) addressBookObservers_.clear();
    items_ = std::move(list);
    sectionItemList_.reset();
  }
  SectionList& sectionItemList() {
    if (!sectionItemList_) {
      auto list = items();
      sectionItemList_ = std::make_unique<SectionList>(list ? *list : List{});
    }
    return *sectionItemList_;
  }

  void deferredLoadOfList(std::shared_ptr<List> list) {
    observeAddressBookReloads();
    if (!list) list = std::make_shared<List>();
    sortList(*list);
    setItems(list);
    deferredLoadInProgress_ = false;
    if (!isViewLoaded()) return;
    tableView()->reloadData();
    const bool pad = isPad();
    if (pad && !selectedItem_ && !list->empty()) {
      ItemPtr chosen;
      if (currentRecordID_ == contacts::kInvalidRecordID) {
        auto& defaults = foundation::UserDefaults::standard();
        if (defaults.objectForKey(Traits::kInitialItemKey)) {
          int64_t key = defaults.integerForKey(Traits::kInitialItemKey);
          if (key >= 0)
            for (const auto& item : *list)
              if (item->primaryKey() == key) chosen = item;
        }
      } else {
        chosen = itemWithRecordID(currentRecordID_);
      }
      selectedItem_ = chosen ? chosen : list->front();
    }
    if (pad) {
      if (lastVisibleIndexPath_) validateLastVisibleIndexPath();
      else lastVisibleIndexPath_ = storedLastVisibleIndexPath();
    }
    scrollToSelected(false, false);
    if (savedSearchTerm_) restoreSearch(true);
    hideBusyIndicator();
    displayItem(selectedItem_, false, false);
  }

  // --- Tab-root protocol ---
  void reloadData() override {
    editingPersonInAddressbook_ = false;
    if (auto* nav = navigationController()) nav->popToViewController(this, false);
    setItems(nullptr);
    sectionItemList_.reset();
    selectedItem_.reset();
    foundation::UserDefaults::standard().setInteger(Traits::kInitialItemKey, -1);
    lastVisibleIndexPath_.reset();
    foundation::UserDefaults::standard().removeObjectForKey(Traits::kLastVisibleIndexPathKey);
    if (searchDisplayController_ && searchDisplayController_->isActive()) searchDisplayController_->setActive(false, isPad());
    savedSearchTerm_.reset();
    if (ui::Application::sharedApplication().applicationState() != ui::ApplicationState::Active) {
      std::weak_ptr<ContactRecordPicker> weak = selfPtr();
      foregroundObserver_ = foundation::ScopedObserver(ui::ApplicationWillEnterForegroundNotification, nullptr,
                                                       [weak](const foundation::Notification&) {
                                                         if (auto self = weak.lock()) self->willEnterForeground();
                                                       });
    }
    if (isViewLoaded()) {
      items();
      tableView()->reloadData();
    }
  }
  void prepareToReloadData() override {
    if (isViewLoaded() && tableView()->numberOfSections() > 0 && tableView()->numberOfRowsInSection(0) > 0)
      tableView()->scrollToRowAtIndexPath(ui::IndexPath::forRow(0, 0), ui::TableViewScrollPosition::Top, false);
  }
  void movingToTheMoreNavigationController() override {
    if (auto* nav = navigationController()) nav->popToViewController(this, false);
  }

  // --- View life cycle ---
  void loadView() override {
    ui::TableViewController::loadView();
    auto table = tableView();
    searchBar_ = std::make_shared<ui::SearchBar>(ui::Rect{0, 0, table->bounds().width() > 0 ? table->bounds().width() : 320, ui::SearchBar::kBarHeight});
    searchDisplayController_ = std::make_unique<ui::SearchDisplayController>(searchBar_, this);
    searchDisplayController_->setDelegate(this);
    searchDisplayController_->setSearchResultsDataSource(this);
    searchDisplayController_->setSearchResultsDelegate(this);
    table->setTableHeaderView(searchBar_);
    auto busy = std::make_shared<BusyLoadingIndicator>();
    loadingView_ = busy;
  }
  void viewDidLoad() override {
    ui::TableViewController::viewDidLoad();
    selectedItem_.reset();
    setItems(nullptr);
    sectionItemList_.reset();
    if (!isPickerMode()) tableView()->setAllowsSelectionDuringEditing(true);
    forceDeleteEnabled_ = false;
    tableView()->setSectionIndexMinimumDisplayRowCount(isPad() ? kIndexRowsPad : kIndexRowsPhone);
    updateNavigationItem();
  }
  void viewWillAppear(bool animated) override {
    ui::TableViewController::viewWillAppear(animated);
    updateNavigationItem();
    if (!items_) displayBusyIndicator();
    if (savedSearchTerm_) restoreSearch(deferredLoadInProgress_);
    if (!isPad()) selectedItem_.reset();
  }
  void viewDidLayoutSubviews() override {
    ui::TableViewController::viewDidLayoutSubviews();
    // The rows come in as they are laid out: the explanation stays above them.
    BuddySyncExplaination::keepOnTop(*view());
  }
  void viewDidAppear(bool animated) override {
    ui::TableViewController::viewDidAppear(animated);
    if (!deferredLoadInProgress_) hideBusyIndicator();
    listObservers_.clear();
    editingPersonInAddressbook_ = false;
    if (items_) sortList(*items_);
    sectionItemList_.reset();
    tableView()->reloadData();
    if (lastVisibleIndexPath_) validateLastVisibleIndexPath();
    scrollToSelected(true, true);
    if (isBusyIndicatorShown()) bringBusyIndicatorToFront();
    showBuddySyncExplanationOnce(*this, isPad());
  }
  void viewWillDisappear(bool animated) override {
    ui::TableViewController::viewWillDisappear(animated);
    auto& defaults = foundation::UserDefaults::standard();
    auto visible = isViewLoaded() ? tableView()->indexPathsForVisibleRows() : std::vector<ui::IndexPath>{};
    if (visible.empty()) {
      lastVisibleIndexPath_.reset();
      defaults.removeObjectForKey(Traits::kLastVisibleIndexPathKey);
    } else {
      lastVisibleIndexPath_ = visible.back();
      foundation::Array pair{foundation::Value(static_cast<int64_t>(visible.back().section)),
                             foundation::Value(static_cast<int64_t>(visible.back().row))};
      defaults.setObject(Traits::kLastVisibleIndexPathKey, foundation::Value(pair));
    }
    if (isPad() && selectedItem_) defaults.setInteger(Traits::kInitialItemKey, selectedItem_->primaryKey());
    std::weak_ptr<ContactRecordPicker> weak = selfPtr();
    auto changed = [weak](const foundation::Notification&) {
      if (auto self = weak.lock()) self->listChanged();
    };
    listObservers_.clear();
    for (const char* name : {Traits::kAddedNotification, Traits::kChangedNotification, Traits::kRemovedNotification})
      listObservers_.emplace_back(name, nullptr, changed);
  }
  void viewDidDisappear(bool animated) override {
    ui::TableViewController::viewDidDisappear(animated);
    if (!searchDisplayController_) return;
    searchWasActive_ = searchDisplayController_->isActive();
    savedSearchTerm_ = searchBar_->text();
    savedScopeButtonIndex_ = searchBar_->selectedScopeButtonIndex();
    if (!isPad() && searchDisplayController_->isActive()) searchDisplayController_->setActive(false, animated);
  }

  // --- Navigation bar ---
  void updateNavigationItem() {
    auto item = navigationItem();
    item->setTitle(Traits::title(isPickerMode()));
    setTitle(Traits::title(isPickerMode()));
    auto self = selfPtr();
    auto add = ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::Add, barAction(&ContactRecordPicker::addNewItem));
    if (isPickerMode()) {
      item->setLeftBarButtonItem(ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::Cancel, barAction(&ContactRecordPicker::cancelClicked)));
      item->setRightBarButtonItem(add);
      return;
    }
    if (isPad()) {
      item->setLeftBarButtonItem(nullptr);
      item->setRightBarButtonItem(editButtonItem());
      return;
    }
    auto* delegate = BentharApplicationServices::shared();
    auto tabs = delegate ? delegate->tabBarController() : nullptr;
    if (!tabs) {
      item->setLeftBarButtonItem(editButtonItem());
      item->setRightBarButtonItem(add);
      return;
    }
    auto selected = tabs->selectedViewController();
    if (selected && selected == tabs->moreNavigationController() && navigationController() == selected.get()) {
      item->setRightBarButtonItems({add, editButtonItem()});
      item->setLeftBarButtonItem(nullptr);
      return;
    }
    const auto& controllers = tabs->viewControllers();
    size_t index = controllers.size();
    for (size_t i = 0; i < controllers.size(); ++i)
      if (controllers[i].get() == navigationController()) index = i;
    if (index < delegate->moreTabBarItemIndex() || (selected && selected.get() == navigationController())) {
      item->setRightBarButtonItems({add});
      item->setLeftBarButtonItem(editButtonItem());
    } else {
      item->setRightBarButtonItems({add, editButtonItem()});
      item->setLeftBarButtonItem(nullptr);
    }
  }

  // --- Table ---
  bool isResultsTable(const ui::TableView& table) const {
    return searchDisplayController_ && searchDisplayController_->searchResultsTableView().get() == &table;
  }
  int numberOfSectionsInTableView(ui::TableView& table) override {
    if (isResultsTable(table)) return 1;
    return sectionItemList().numberOfSections();
  }
  int numberOfRowsInSection(ui::TableView& table, int section) override {
    if (isResultsTable(table)) return static_cast<int>(filteredList_.size());
    return sectionItemList().numberOfRowsInSection(section);
  }
  std::optional<std::string> titleForHeaderInSection(ui::TableView& table, int section) override {
    if (isResultsTable(table)) return std::nullopt;
    return sectionItemList().titleForSection(section);
  }
  std::vector<std::string> sectionIndexTitlesForTableView(ui::TableView& table) override {
    if (isResultsTable(table)) return {};
    return SectionItemListBase::sectionIndexTitles();
  }
  int sectionForSectionIndexTitle(ui::TableView& table, const std::string& title, int index) override {
    int section = sectionItemList().sectionForSectionIndexTitle(title, index);
    if (section == -1 && table.tableHeaderView()) table.scrollRectToVisible(table.tableHeaderView()->frame(), false);
    return section;
  }
  ItemPtr itemAt(ui::TableView& table, const ui::IndexPath& path) {
    if (isResultsTable(table)) {
      if (path.row < 0 || path.row >= static_cast<int>(filteredList_.size())) return nullptr;
      return filteredList_[path.row];
    }
    return sectionItemList().itemForIndexPath(path);
  }
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override {
    auto cell = std::dynamic_pointer_cast<BuddyTableViewCell>(table.dequeueReusableCellWithIdentifier(Traits::kCellIdentifier));
    if (!cell) {
      cell = std::make_shared<BuddyTableViewCell>(ui::TableViewCellStyle::Default, Traits::kCellIdentifier);
      cell->setOrganizationNameGetsPriority(Traits::kOrganizationFirst);
    }
    auto item = itemAt(table, path);
    cell->setBuddy(item ? Traits::record(*item) : nullptr);
    return cell;
  }
  // A name too long for one line takes the lines it needs.
  double heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override {
    auto item = itemAt(table, path);
    return BuddyTableViewCell::heightForBuddyIn(table, item ? Traits::record(*item).get() : nullptr, Traits::kOrganizationFirst,
                                                BuddyTableViewCell::kDefaultFontSize);
  }
  bool canEditRowAtIndexPath(ui::TableView& table, const ui::IndexPath&) override {
    return !isResultsTable(table) && (isEditing() || forceDeleteEnabled_);
  }
  ui::TableViewCellEditingStyle editingStyleForRowAtIndexPath(ui::TableView& table, const ui::IndexPath&) override {
    return !isResultsTable(table) && isEditing() ? ui::TableViewCellEditingStyle::Delete : ui::TableViewCellEditingStyle::None;
  }

  void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override {
    auto item = itemAt(table, path);
    if (!item) return;
    auto keep = selfPtr();
    selectedItem_ = item;
    currentRecordID_ = contacts::kInvalidRecordID;
    if (isPickerMode()) {
      saveSearchState();
      if (searchDisplayController_->isActive()) searchDisplayController_->setActive(false, false);
      table.deselectRowAtIndexPath(path, false);
      selectedAction_.send(derived());
      return;
    }
    if (!isPad()) table.deselectRowAtIndexPath(path, false);
    displayItem(item, isEditing(), true);
  }

  // --- Deleting ---
  void commitEditingStyle(ui::TableView& table, ui::TableViewCellEditingStyle style, const ui::IndexPath& path) override {
    if (style != ui::TableViewCellEditingStyle::Delete || isResultsTable(table)) return;
    auto item = sectionItemList().itemForIndexPath(path);
    if (!item) return;
    ItemPtr successor;
    bool chooseSuccessor = isPad() && item == selectedItem_;
    if (chooseSuccessor) {
      successor = sectionItemList().itemAfterItem(item);
      if (!successor) successor = sectionItemList().itemBeforeItem(item);
    }
    std::vector<int64_t> dives;
    std::vector<std::string> trips;
    if (!Traits::remove(item, &dives, &trips)) {
      std::string error;
      if (dives.empty() && trips.empty())
        if (sqlite3* db = LogbookDB::commonLogbookDatabaseHandle(); db && sqlite3_errcode(db) != SQLITE_OK) error = sqlite3_errmsg(db);
      auto [title, message] = inUseAlertText(Traits::inUseTexts(), dives, trips, error);
      ui::AlertView::make(title, message, nullptr, foundation::localized("Okay"))->show();
      return;
    }
    if (items_) items_->erase(std::remove(items_->begin(), items_->end(), item), items_->end());
    if (sectionItemList().removeItemAtIndexPath(path)) {
      table.deleteSections(ui::IndexSet{path.section}, ui::TableViewRowAnimation::Top);
    } else {
      table.deleteRowsAtIndexPaths({path}, ui::TableViewRowAnimation::Top);
      if (table.numberOfRowsInSection(0) == 0) setEditing(false, true);
    }
    if (chooseSuccessor) {
      selectedItem_ = successor;
      currentRecordID_ = contacts::kInvalidRecordID;
      displayItem(successor, false, false);
    }
  }

  // --- Editing mode ---
  void setEditing(bool editing, bool animated) override {
    if (editing) {
      if (isViewLoaded()) {
        tableView()->setSectionIndexMinimumDisplayRowCount(std::numeric_limits<int>::max());
        forceDeleteEnabled_ = false;
        tableView()->reloadData();
      }
      if (!animated) {
        ui::TableViewController::setEditing(true, false);
        return;
      }
      std::weak_ptr<ContactRecordPicker> weak = selfPtr();
      dispatch::RunLoop::main().performAfterDelay(this, "doAnimatedSuperSetEditing", kAnimatedEditingDelay, [weak] {
        if (auto self = weak.lock()) self->ui::TableViewController::setEditing(true, true);
      });
      return;
    }
    if (isViewLoaded()) tableView()->setSectionIndexMinimumDisplayRowCount(1);
    forceDeleteEnabled_ = true;
    ui::TableViewController::setEditing(false, animated);
    forceDeleteEnabled_ = false;
    std::weak_ptr<ContactRecordPicker> weak = selfPtr();
    dispatch::RunLoop::main().performAfterDelay(this, "reloadTableDataAndSelectSelected", kReloadAfterEditingDelay, [weak] {
      auto self = weak.lock();
      if (!self || !self->isViewLoaded()) return;
      self->tableView()->reloadData();
      if (self->isPad() && !self->isPickerMode()) self->selectRowOf(self->selectedItem_, ui::TableViewScrollPosition::None, false);
    });
  }

  // --- Searching ---
  void filterContentForSearchText(const std::string& text) {
    filteredList_.clear();
    filteredList_.reserve(10);
    auto list = items_;
    if (!list) return;
    const std::string wanted = foundation::foldCaseAndDiacritics(text);
    for (const auto& item : *list) {
      const auto& record = Traits::record(*item);
      if (!record) continue;
      std::string searched;
      for (auto part : {std::optional<std::string>(record->compositeName()), record->value(contacts::Property::PhoneticFirstName),
                        record->value(contacts::Property::PhoneticLastName)})
        if (part && !part->empty()) searched += *part;
      if (searched.size() < text.size()) continue;
      if (foundation::foldCaseAndDiacritics(searched).find(wanted) != std::string::npos) filteredList_.push_back(item);
    }
  }
  bool shouldReloadTableForSearchString(ui::SearchDisplayController&, const std::string& text) override {
    filterContentForSearchText(text);
    return true;
  }
  bool shouldReloadTableForSearchScope(ui::SearchDisplayController&, int) override {
    filterContentForSearchText(searchBar_->text());
    return true;
  }
  void searchDisplayControllerDidEndSearch(ui::SearchDisplayController&) override {
    reloadVisibleRows();
    if (isPad() && !isPickerMode()) selectRowOf(selectedItem_, ui::TableViewScrollPosition::None, false);
  }
  void willHideSearchResultsTableView(ui::SearchDisplayController&, ui::TableView&) override { reloadVisibleRows(); }

  // --- Actions of the bar buttons ---
  void cancelClicked() { cancelAction_.send(derived()); }

  void addNewItem() { addNewItemFrom(addToolbarButton_.get()); }
  void addNewItemFrom(ui::BarButtonItem* sender) {
    if (!SharedAddressBook::shared().addressBook()) {
      openUnlinkedEditorForNewItem();
      return;
    }
    auto sheet = ui::ActionSheet::make(Traits::addSheetTitle(), nullptr, foundation::localized("Cancel"), "",
                                       {foundation::localized("Select existing Contact"), foundation::localized("Create new Contact"),
                                        Traits::withoutContactTitle()});
    sheet->setDestructiveButtonIndex(1);
    sheet->setTag(kAddSheetTag);
    std::weak_ptr<ContactRecordPicker> weak = selfPtr();
    sheet->setHandler([weak](int index) {
      if (auto self = weak.lock()) self->addSheetChose(index);
    });
    showSheet(*sheet, sender ? sender : navigationItem()->rightBarButtonItem().get());
  }

  // iPad: Edit of the detail pane's toolbar.
  void editButtonPressed() {
    if (!selectedItem_ || !Traits::record(*selectedItem_)) return;
    const auto& record = Traits::record(*selectedItem_);
    currentRecordID_ = record->recordID();
    if (record->recordID() == contacts::kInvalidRecordID) {
      showUnlinkedSheet(editToolbarButton_.get());
      return;
    }
    auto viewer = std::make_shared<contacts::PersonViewController>();
    viewer->setDisplayedPerson(record);
    viewer->setAddressBook(addressBook());
    viewer->setPersonViewDelegate(this);
    viewer->setShouldShowLinkedPeople(true);
    viewer->setAllowsEditing(true);
    viewer->setEditing(true, false);
    editingPersonInAddressbook_ = true;
    presentInNewPopover(std::make_shared<BNNavigationController>(viewer), editToolbarButton_.get(), false);
  }

  void doneButtonPressed() {
    if (isPad()) {
      if (searchDisplayController_) searchDisplayController_->setActive(false, false);
      setItems(nullptr);
      if (isViewLoaded()) tableView()->reloadData();
      if (popoverController_) {
        popoverController_->dismissPopoverAnimated(true);
        popoverController_.reset();
      } else if (auto* nav = hostNavigationController()) {
        nav->dismissViewControllerAnimated(true);
      }
      return;
    }
    dismissViewControllerAnimated(true);
  }

  // The detail pane's toolbar: [Edit, space, Add] or [space, Add].
  ui::BarButtonItems toolbarItemsIncludeEdit(bool includeEdit) {
    editToolbarButton_ = ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::Edit, barAction(&ContactRecordPicker::editButtonPressed));
    addToolbarButton_ = ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::Add, barAction(&ContactRecordPicker::addNewItem));
    if (includeEdit) return {editToolbarButton_, ui::BarButtonItem::flexibleSpace(), addToolbarButton_};
    return {ui::BarButtonItem::flexibleSpace(), addToolbarButton_};
  }

  // Shows one record: contact cards pushed on iPhone or in the iPad detail pane.
  void displayItem(const ItemPtr& item, bool edit, bool dismissPopover) {
    const bool pad = isPad();
    if (!item || !Traits::record(*item)) {
      if (!pad || isPickerMode() || !rootViewController_) return;
      auto placeholder = std::make_shared<BNNoBuddiesViewController>(Traits::kPlaceholderNibName);
      showInDetailPane(placeholder, false, dismissPopover);
      return;
    }
    const auto& record = Traits::record(*item);
    if (record->recordID() == contacts::kInvalidRecordID) {
      if (!pad && edit) {
        showUnlinkedSheet(nullptr);
        return;
      }
      auto viewer = unknownPersonViewer(record, false, true);
      if (pad) {
        if (!isPickerMode() && rootViewController_) showInDetailPane(viewer, true, dismissPopover);
        return;
      }
      if (auto* nav = navigationController()) nav->pushViewController(viewer, true);
      return;
    }
    auto viewer = std::make_shared<contacts::PersonViewController>();
    viewer->setDisplayedPerson(record);
    viewer->setAddressBook(addressBook());
    viewer->setPersonViewDelegate(this);
    viewer->setShouldShowLinkedPeople(true);
    viewer->setAllowsActions(true);
    if (pad) {
      viewer->setAllowsEditing(false);
      editingPersonInAddressbook_ = false;
      if (!isPickerMode() && rootViewController_) showInDetailPane(viewer, true, dismissPopover);
      return;
    }
    viewer->setAllowsEditing(true);
    if (edit) {
      viewer->setEditing(true, false);
      if (auto* nav = navigationController()) nav->setDelegate(this);
      currentRecordID_ = record->recordID();
    }
    editingPersonInAddressbook_ = edit;
    if (auto* nav = navigationController()) nav->pushViewController(viewer, true);
  }

  // --- Contact screens' callbacks ---
  bool shouldContinueAfterSelectingPerson(contacts::PeoplePickerNavigationController& picker,
                                          const std::shared_ptr<contacts::Person>& person) override {
    auto keep = selfPtr();
    takeChosenContact(person);
    if (popoverController_ && isPad() && !isPickerMode()) {
      popoverController_->dismissPopoverAnimated(true);
      popoverController_.reset();
    } else if (auto* presenter = picker.presentingViewController()) {
      presenter->dismissViewControllerAnimated(true);
    }
    return false;
  }
  bool shouldContinueAfterSelectingPerson(contacts::PeoplePickerNavigationController&, const std::shared_ptr<contacts::Person>&,
                                          contacts::PersonField, int32_t) override {
    return false;
  }
  void peoplePickerNavigationControllerDidCancel(contacts::PeoplePickerNavigationController& picker) override {
    if (popoverController_ && isPad() && !isPickerMode()) {
      popoverController_->dismissPopoverAnimated(true);
      popoverController_.reset();
    } else if (auto* presenter = picker.presentingViewController()) {
      presenter->dismissViewControllerAnimated(true);
    }
  }
  bool shouldPerformDefaultActionForPerson(contacts::PersonViewController&, contacts::Person&, contacts::PersonField,
                                           int32_t) override {
    return !isEditing();
  }
  bool shouldPerformDefaultActionForPerson(contacts::UnknownPersonViewController&, contacts::Person&, contacts::PersonField,
                                           int32_t) override {
    return !isEditing();
  }
  void didResolveToPerson(contacts::UnknownPersonViewController&, const std::shared_ptr<contacts::Person>& person) override {
    if (!person || !selectedItem_) return;
    Traits::setRecord(*selectedItem_, person);
    if (!Traits::update(selectedItem_)) showStoreFailure();
    setItems(nullptr);
    auto item = selectedItem_;
    std::weak_ptr<ContactRecordPicker> weak = selfPtr();
    dispatch::RunLoop::main().performAfterDelay(this, "dismissUnknownPersonViewController", 0, [weak, item] {
      if (auto self = weak.lock()) self->dismissUnknownPersonViewController(item);
    });
  }
  void didCompleteWithNewPerson(contacts::NewPersonViewController&, const std::shared_ptr<contacts::Person>& person) override {
    auto keep = selfPtr();
    if (person) {
      auto item = Traits::itemFor(person);
      Traits::add(item);
      if (!Traits::update(item)) showStoreFailure();
      setItems(nullptr);
      if (isPad()) {
        selectedItem_ = item;
        currentRecordID_ = contacts::kInvalidRecordID;
        if (isViewLoaded()) tableView()->reloadData();
      }
    }
    editingPersonInAddressbook_ = false;
    closeOpenedScreen();
  }

  // --- The unlinked editor's actions ---
  void addUnlinkedItem(Editor& editor) {
    auto keep = selfPtr();
    if (auto item = Traits::editorItem(editor)) {
      // A record linked to a contact that a listed record already links to is that record.
      ItemPtr listed = Traits::record(*item) && Traits::record(*item)->recordID() != contacts::kInvalidRecordID
                           ? listedItemLinkedTo(Traits::record(*item))
                           : nullptr;
      if (listed) {
        item = listed;
      } else {
        Traits::add(item);
        if (!Traits::update(item)) showStoreFailure();
      }
      selectedItem_ = item;
      setItems(nullptr);
      if (isPad() && isViewLoaded()) tableView()->reloadData();
    }
    closeOpenedScreen();
  }
  void cancelAddUnlinkedItem(Editor&) { closeOpenedScreen(); }
  void updateUnlinkedItem(Editor&) {
    if (selectedItem_ && !Traits::update(selectedItem_)) showStoreFailure();
    setItems(nullptr);
    if (auto* nav = navigationController()) nav->popToViewController(this, true);
  }
  void cancelEditUnlinkedItem(Editor&) {
    if (auto* nav = navigationController()) nav->popToViewController(this, true);
  }
  void updateUnlinkedItem_iPad(Editor&) {
    auto keep = selfPtr();
    if (selectedItem_ && !Traits::update(selectedItem_)) showStoreFailure();
    setItems(nullptr);
    if (selectedItem_ && Traits::record(*selectedItem_) && rootViewController_ && !isPickerMode()) {
      auto viewer = unknownPersonViewer(Traits::record(*selectedItem_), false, true);
      auto pane = std::make_shared<BNDetailNavigationController>(viewer);
      pane->setToolbarHidden(false);
      viewer->setToolbarItems(toolbarItemsIncludeEdit(true));
      rootViewController_->setDetailViewController(pane);
    }
    if (isViewLoaded()) tableView()->reloadData();
    auto position = ui::TableViewScrollPosition::None;
    if (searchDisplayController_ && searchDisplayController_->isActive()) {
      searchDisplayController_->setActive(false, false);
      position = ui::TableViewScrollPosition::Middle;
    }
    if (!isPickerMode()) selectRowOf(selectedItem_, position, true);
    closeOpenedScreen();
  }
  void cancelEditUnlinkedItem_iPad(Editor&) { closeOpenedScreen(); }

  // --- Returning from an edited contact ---
  void willShowViewController(ui::NavigationController& nav, ui::ViewController& vc, bool) override {
    if (&vc != this) return;
    nav.setDelegate(nullptr);
    if (currentRecordID_ != contacts::kInvalidRecordID && isEditing()) storeAgain(currentRecordID_);
    currentRecordID_ = contacts::kInvalidRecordID;
    setItems(nullptr);
  }
  void popoverControllerDidDismissPopover(ui::PopoverController& popover) override {
    auto keep = selfPtr();
    if (popoverController_.get() == &popover) popoverController_.reset();
    editingPersonInAddressbook_ = false;
    if (currentRecordID_ != contacts::kInvalidRecordID) {
      if (auto item = storeAgain(currentRecordID_)) displayItem(item, false, false);
    }
    currentRecordID_ = contacts::kInvalidRecordID;
    setItems(nullptr);
    if (isViewLoaded()) tableView()->reloadData();
  }

  // --- Outside changes ---
  void addressBookWillChange() { displayBusyIndicator(); }
  void addressBookChanged() {
    if (editingPersonInAddressbook_ ||
        ui::Application::sharedApplication().applicationState() == ui::ApplicationState::Background) {
      hideBusyIndicator();
      return;
    }
    reloadData();
  }
  void listChanged() {
    if (!isEditing()) setItems(nullptr);
    savedSearchTerm_.reset();
  }

  bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation) const override { return true; }

protected:
  explicit ContactRecordPicker(std::string nibName) : ui::TableViewController(ui::TableViewStyle::Plain, std::move(nibName)) {
    setTitle(Traits::title(false));
    if (Traits::kPopoverWidth > 0) setPreferredContentSize(ui::Size{Traits::kPopoverWidth, Traits::kPopoverHeight});
  }

  static bool isPad() { return ui::Device::currentDevice().userInterfaceIdiom() == ui::UserInterfaceIdiom::Pad; }

private:
  Derived& derived() { return static_cast<Derived&>(*this); }
  std::shared_ptr<ContactRecordPicker> selfPtr() {
    return std::static_pointer_cast<ContactRecordPicker>(std::static_pointer_cast<Derived>(shared_from_this()));
  }
  ui::BarButtonItem::Action barAction(void (ContactRecordPicker::*method)()) {
    std::weak_ptr<ContactRecordPicker> weak = selfPtr();
    return ui::BarButtonItem::Action(weak, [weak, method](ui::BarButtonItem&) {
      if (auto self = weak.lock()) ((*self).*method)();
    });
  }
  std::shared_ptr<contacts::AddressBook> addressBook() {
    return SharedAddressBook::shared().addressBook();
  }
  ui::NavigationController* hostNavigationController() {
    if (auto* nav = navigationController()) return nav;
    return rootViewController_ ? rootViewController_->rootListViewController().navigationController() : nullptr;
  }

  static void sortList(List& list) {
    std::stable_sort(list.begin(), list.end(), [](const ItemPtr& a, const ItemPtr& b) { return Traits::compare(a, b) < 0; });
  }

  void listReadyNotificationReceived() {
    loadedObserver_.reset();
    deferredLoadOfList(Traits::list());
  }
  void willEnterForeground() {
    foregroundObserver_.reset();
    if (isViewLoaded()) items();
  }
  void observeAddressBookReloads() {
    if (!addressBookObservers_.empty()) return;
    std::weak_ptr<ContactRecordPicker> weak = selfPtr();
    addressBookObservers_.emplace_back(AddressBookWillReloadNotification, nullptr, [weak](const foundation::Notification&) {
      if (auto self = weak.lock()) self->addressBookWillChange();
    });
    addressBookObservers_.emplace_back(AddressBookDidReloadNotification, nullptr, [weak](const foundation::Notification&) {
      if (auto self = weak.lock()) self->addressBookChanged();
    });
  }

  // --- Busy indicator ---
  void displayBusyIndicator() {
    if (!isViewLoaded() || !loadingView_) return;
    auto table = tableView();
    loadingView_->setFrame(table->frame());
    if (!loadingView_->superview()) {
      if (auto* parent = table->superview()) parent->addSubview(loadingView_);
      else return;
    }
    loadingView_->setHidden(false);
    bringBusyIndicatorToFront();
  }
  void hideBusyIndicator() {
    if (loadingView_) loadingView_->setHidden(true);
  }
  void bringBusyIndicatorToFront() {
    if (loadingView_ && loadingView_->superview()) loadingView_->superview()->bringSubviewToFront(loadingView_.get());
  }

  // --- Remembered position ---
  std::optional<ui::IndexPath> storedLastVisibleIndexPath() {
    auto stored = foundation::UserDefaults::standard().objectForKey(Traits::kLastVisibleIndexPathKey);
    const foundation::Array* pair = stored ? stored->arrayPtr() : nullptr;
    if (!pair || pair->size() != 2 || !(*pair)[0].isNumber() || !(*pair)[1].isNumber()) return std::nullopt;
    const int section = static_cast<int>((*pair)[0].integerValue()), row = static_cast<int>((*pair)[1].integerValue());
    auto& list = sectionItemList();
    if (section < 0 || section >= list.numberOfSections() || row < 0 || row >= list.numberOfRowsInSection(section))
      return std::nullopt;
    return ui::IndexPath::forRow(row, section);
  }
  std::optional<ui::IndexPath> lastVisibleIndexPathIn(int row, int section) {
    auto& list = sectionItemList();
    const int sections = static_cast<int>(list.sectionArray().size());
    if (section >= sections) {
      if (sections == 0) return std::nullopt;
      return lastVisibleIndexPathIn(list.numberOfRowsInSection(sections - 1) - 1, sections - 1);
    }
    if (section < 0) return std::nullopt;
    const int rows = list.numberOfRowsInSection(section);
    if (row >= 0 && row < rows) return ui::IndexPath::forRow(row, section);
    if (rows > 0) return ui::IndexPath::forRow(rows - 1, section);
    if (section >= 1) return lastVisibleIndexPathIn(list.numberOfRowsInSection(section - 1) - 1, section - 1);
    return std::nullopt;
  }
  void validateLastVisibleIndexPath() {
    if (lastVisibleIndexPath_) lastVisibleIndexPath_ = lastVisibleIndexPathIn(lastVisibleIndexPath_->row, lastVisibleIndexPath_->section);
  }

  void selectRowOf(const ItemPtr& item, ui::TableViewScrollPosition position, bool animated) {
    if (!item || !isViewLoaded()) return;
    if (auto path = sectionItemList().indexPathForItem(item)) tableView()->selectRowAtIndexPath(*path, animated, position);
  }
  // Brings the selected record's row into view (and selects it in the iPad list).
  void scrollToSelected(bool afterAppearing, bool animatedOnPhone) {
    if (!selectedItem_ || !isViewLoaded()) return;
    auto path = sectionItemList().indexPathForItem(selectedItem_);
    if (!path) return;
    auto table = tableView();
    if (!isPad()) {
      table->scrollToRowAtIndexPath(*path, ui::TableViewScrollPosition::None, afterAppearing && animatedOnPhone);
      selectedItem_.reset();
      return;
    }
    if (lastVisibleIndexPath_) {
      table->scrollToRowAtIndexPath(*lastVisibleIndexPath_, ui::TableViewScrollPosition::Bottom, false);
      if (isPickerMode()) {
        table->scrollToRowAtIndexPath(*path, ui::TableViewScrollPosition::None, false);
      } else {
        table->selectRowAtIndexPath(*path, false, ui::TableViewScrollPosition::None);
        table->scrollToRowAtIndexPath(*path, ui::TableViewScrollPosition::None, false);
      }
      return;
    }
    if (isPickerMode()) table->scrollToRowAtIndexPath(*path, ui::TableViewScrollPosition::None, false);
    else table->selectRowAtIndexPath(*path, false, ui::TableViewScrollPosition::Middle);
  }

  void saveSearchState() {
    if (!searchDisplayController_) return;
    searchWasActive_ = searchDisplayController_->isActive();
    savedSearchTerm_ = searchBar_->text();
    savedScopeButtonIndex_ = searchBar_->selectedScopeButtonIndex();
  }
  void restoreSearch(bool keepTerm) {
    if (!searchDisplayController_ || !savedSearchTerm_) return;
    searchDisplayController_->setActive(searchWasActive_, false);
    searchBar_->setSelectedScopeButtonIndex(savedScopeButtonIndex_);
    searchBar_->setText(*savedSearchTerm_);
    if (!keepTerm) savedSearchTerm_.reset();
  }
  void reloadVisibleRows() {
    if (!isViewLoaded() || !view()->window() || !items_) return;
    auto visible = tableView()->indexPathsForVisibleRows();
    if (!visible.empty()) tableView()->reloadRowsAtIndexPaths(visible, ui::TableViewRowAnimation::None);
  }

  ItemPtr itemWithRecordID(contacts::RecordID id) {
    if (!items_) return nullptr;
    for (const auto& item : *items_)
      if (Traits::record(*item) && Traits::record(*item)->recordID() == id) return item;
    return nullptr;
  }
  // The listed record that holds `contact` or one of its linked cards.
  ItemPtr listedItemLinkedTo(const std::shared_ptr<contacts::Person>& contact) {
    auto list = Traits::list();
    if (!list || !contact) return nullptr;
    std::vector<contacts::RecordID> ids{contact->recordID()};
    for (const auto& card : contact->linkedPeople()) ids.push_back(card->recordID());
    for (const auto& item : *list) {
      const auto& record = Traits::record(*item);
      if (record && record->recordID() != contacts::kInvalidRecordID &&
          std::find(ids.begin(), ids.end(), record->recordID()) != ids.end())
        return item;
    }
    return nullptr;
  }
  // The record of a contact edited elsewhere is stored again so its row mirrors the contact.
  ItemPtr storeAgain(contacts::RecordID id) {
    auto list = items_ ? items_ : Traits::list();
    if (!list) return nullptr;
    for (const auto& item : *list) {
      if (!Traits::record(*item) || Traits::record(*item)->recordID() != id) continue;
      selectedItem_ = item;
      item->setDirty(true);
      if (!Traits::update(item)) showStoreFailure();
      return item;
    }
    return nullptr;
  }

  void takeChosenContact(const std::shared_ptr<contacts::Person>& person) {
    auto item = Traits::itemFor(person);
    Traits::add(item);
    if (!Traits::update(item)) showStoreFailure();
    selectedItem_ = item;
    currentRecordID_ = contacts::kInvalidRecordID;
    setItems(nullptr);
    if (isPad() && isViewLoaded()) tableView()->reloadData();
  }

  void showStoreFailure() {
    ui::AlertView::make(foundation::localized("Could not save"), Traits::storeFailedMessage(), nullptr, foundation::localized("Okay"))
        ->show();
  }

  std::shared_ptr<contacts::UnknownPersonViewController> unknownPersonViewer(
      const std::shared_ptr<contacts::Person>& record, bool allowsAdding, bool allowsActions,
      std::shared_ptr<contacts::UnknownPersonViewController> viewer = nullptr) {
    if (!viewer) viewer = std::make_shared<contacts::UnknownPersonViewController>();
    viewer->setDisplayedPerson(record);
    viewer->setAddressBook(addressBook());
    viewer->setUnknownPersonViewDelegate(this);
    viewer->setAllowsAddingToAddressBook(allowsAdding);
    viewer->setAllowsActions(allowsActions);
    return viewer;
  }

  void showInDetailPane(const std::shared_ptr<ui::ViewController>& viewer, bool withEdit, bool dismissPopover) {
    auto pane = std::make_shared<BNDetailNavigationController>(viewer);
    pane->setToolbarHidden(false);
    viewer->setToolbarItems(toolbarItemsIncludeEdit(withEdit));
    rootViewController_->displayDetailViewController(pane, dismissPopover);
    if (searchDisplayController_ && searchDisplayController_->isActive() && searchBar_->isFirstResponder())
      searchBar_->resignFirstResponder();
  }

  void showSheet(ui::ActionSheet& sheet, ui::BarButtonItem* sender) {
    if (isPad() && sender) {
      sheet.showFromBarButtonItem(sender, true);
      return;
    }
    auto* delegate = BentharApplicationServices::shared();
    auto tabs = delegate ? delegate->tabBarController() : nullptr;
    if (!tabs || (tabs->selectedViewController() && tabs->selectedViewController()->presentedViewController())) {
      sheet.showInView(view().get());
      return;
    }
    if (tabs->tabBar()) sheet.showFromTabBar(tabs->tabBar().get());
    else sheet.showInView(tabs->view().get());
  }

  void showUnlinkedSheet(ui::BarButtonItem* sender) {
    auto sheet = ui::ActionSheet::make(Traits::unlinkedSheetTitle(), nullptr, foundation::localized("Cancel"), "",
                                       {foundation::localized("Edit (keep unlinked)", "BuddyEditor"),
                                        foundation::localized("Edit (save as Contact)", "BuddyEditor")});
    sheet->setDestructiveButtonIndex(1);
    sheet->setTag(kUnlinkedSheetTag);
    std::weak_ptr<ContactRecordPicker> weak = selfPtr();
    sheet->setHandler([weak](int index) {
      if (auto self = weak.lock()) self->unlinkedSheetChose(index);
    });
    showSheet(*sheet, sender);
  }

  // --- Presenting what the sheets open ---
  void presentScreen(const std::shared_ptr<ui::ViewController>& screen, bool isPeoplePicker) {
    if (!isPad()) {
      if (isPeoplePicker) presentViewController(screen, true);
      else if (auto* nav = navigationController()) nav->presentViewController(std::make_shared<BNNavigationController>(screen), true);
      else presentViewController(std::make_shared<BNNavigationController>(screen), true);
      return;
    }
    if (isPickerMode()) {
      if (isPeoplePicker) {
        screen->setModalPresentationStyle(ui::ModalPresentationStyle::CurrentContext);
        screen->setModalTransitionStyle(ui::ModalTransitionStyle::CoverVertical);
        std::weak_ptr<ContactRecordPicker> weak = selfPtr();
        dispatch::Queue::mainQueue()->after(kPopoverDelay, [weak, screen] {
          if (auto self = weak.lock()) self->presentViewController(screen, true);
        });
      } else if (auto* nav = navigationController()) {
        nav->pushViewController(screen, true);
      }
      return;
    }
    presentInNewPopover(isPeoplePicker ? screen : std::make_shared<ui::NavigationController>(screen), addToolbarButton_.get(), true);
  }
  void presentInNewPopover(const std::shared_ptr<ui::ViewController>& content, ui::BarButtonItem* from, bool delayed) {
    auto popover = std::make_shared<ui::PopoverController>(content);
    popover->setDelegate(this);
    popoverController_ = popover;
    auto present = [popover, from] {
      if (from) popover->presentPopoverFromBarButtonItem(from, ui::PopoverArrow::Any, true);
    };
    if (delayed) dispatch::Queue::mainQueue()->after(kPopoverDelay, present);
    else present();
  }
  // Closes what the Add sheet or the unlinked sheet opened.
  void closeOpenedScreen() {
    if (!isPad()) {
      if (auto* nav = navigationController(); nav && nav->presentedViewController()) nav->dismissViewControllerAnimated(true);
      else if (presentedViewController()) dismissViewControllerAnimated(true);
      else if (auto* nav2 = navigationController()) nav2->popToViewController(this, true);
      return;
    }
    if (isPickerMode()) {
      if (auto* nav = navigationController()) {
        if (nav->topViewController().get() != this) nav->popToViewController(this, true);
        else if (presentedViewController()) dismissViewControllerAnimated(true);
      }
      return;
    }
    if (popoverController_) {
      popoverController_->dismissPopoverAnimated(true);
      popoverController_.reset();
    }
  }

  void openUnlinkedEditorForNewItem() {
    auto editor = std::make_shared<Editor>(ui::TableViewStyle::Grouped);
    editor->setTarget(selfPtr(), &ContactRecordPicker::addUnlinkedItem, &ContactRecordPicker::cancelAddUnlinkedItem);
    presentScreen(editor, false);
  }

  void addSheetChose(int index) {
    auto book = addressBook();
    if (index == 0) {
      auto picker = std::make_shared<contacts::PeoplePickerNavigationController>();
      picker->setAddressBook(book);
      picker->setPeoplePickerDelegate(this);
      presentScreen(picker, true);
    } else if (index == 1) {
      auto form = std::make_shared<contacts::NewPersonViewController>();
      form->setAddressBook(book);
      form->setNewPersonViewDelegate(this);
      form->setTitle(Traits::newContactTitle());
      editingPersonInAddressbook_ = true;
      presentScreen(form, false);
    } else if (index == 2) {
      openUnlinkedEditorForNewItem();
    }
  }

  void unlinkedSheetChose(int index) {
    if (!isPad()) {
      if (index == 0 && selectedItem_) {
        auto editor = std::make_shared<Editor>(ui::TableViewStyle::Grouped);
        editor->setTarget(selfPtr(), &ContactRecordPicker::updateUnlinkedItem, &ContactRecordPicker::cancelEditUnlinkedItem);
        Traits::setEditorItem(*editor, selectedItem_);
        if (auto* nav = navigationController()) nav->pushViewController(editor, true);
      } else if (index == 1 && selectedItem_) {
        editingPersonInAddressbook_ = true;
        auto viewer = unknownPersonViewer(Traits::record(*selectedItem_), true, false);
        if (auto* nav = navigationController()) nav->pushViewController(viewer, true);
      } else if (index != 0 && index != 1) {
        selectedItem_.reset();
      }
      return;
    }
    if (!selectedItem_) return;
    if (index == 0) {
      auto editor = std::make_shared<Editor>(ui::TableViewStyle::Grouped);
      editor->setTarget(selfPtr(), &ContactRecordPicker::updateUnlinkedItem_iPad, &ContactRecordPicker::cancelEditUnlinkedItem_iPad);
      Traits::setEditorItem(*editor, selectedItem_);
      presentInNewPopover(std::make_shared<ui::NavigationController>(editor), editToolbarButton_.get(), true);
    } else if (index == 1) {
      editingPersonInAddressbook_ = true;
      auto viewer = unknownPersonViewer(Traits::record(*selectedItem_), true, false, Traits::makePadSaveAsContactViewer(derived()));
      presentInNewPopover(std::make_shared<ui::NavigationController>(viewer), editToolbarButton_.get(), true);
    }
  }

  void dismissUnknownPersonViewController(const ItemPtr& item) {
    if (isPad()) {
      if (item && Traits::record(*item)) currentRecordID_ = Traits::record(*item)->recordID();
      std::weak_ptr<ContactRecordPicker> weak = selfPtr();
      dispatch::RunLoop::main().performAfterDelay(this, "doneButtonPressed", kDoneAfterResolveDelay, [weak] {
        if (auto self = weak.lock()) self->doneButtonPressed();
      });
      return;
    }
    auto* nav = navigationController();
    if (!nav) return;
    nav->popToViewController(this, false);
    selectedItem_ = item;
    currentRecordID_ = contacts::kInvalidRecordID;
    nav->setDelegate(this);
    if (!item || !Traits::record(*item)) return;
    auto viewer = std::make_shared<contacts::PersonViewController>();
    viewer->setDisplayedPerson(Traits::record(*item));
    viewer->setAddressBook(addressBook());
    viewer->setPersonViewDelegate(this);
    viewer->setAllowsEditing(true);
    viewer->setShouldShowLinkedPeople(true);
    editingPersonInAddressbook_ = true;
    nav->pushViewController(viewer, false);
  }

  Action selectedAction_;
  Action cancelAction_;
  bool hasTarget_ = false;
  BNRootViewControllerProtocol* rootViewController_ = nullptr;
  std::shared_ptr<List> items_;
  ItemPtr selectedItem_;
  std::unique_ptr<SectionList> sectionItemList_;
  List filteredList_;
  bool searchWasActive_ = false;
  int savedScopeButtonIndex_ = 0;
  std::optional<std::string> savedSearchTerm_;
  std::shared_ptr<ui::View> loadingView_;
  std::shared_ptr<ui::SearchBar> searchBar_;
  std::unique_ptr<ui::SearchDisplayController> searchDisplayController_;
  std::shared_ptr<ui::PopoverController> popoverController_;
  std::shared_ptr<ui::BarButtonItem> editToolbarButton_;
  std::shared_ptr<ui::BarButtonItem> addToolbarButton_;
  std::optional<ui::IndexPath> lastVisibleIndexPath_;
  contacts::RecordID currentRecordID_ = contacts::kInvalidRecordID;
  bool editingPersonInAddressbook_ = false;
  bool deferredLoadInProgress_ = false;
  bool forceDeleteEnabled_ = false;
  foundation::ScopedObserver loadedObserver_;
  foundation::ScopedObserver foregroundObserver_;
  std::vector<foundation::ScopedObserver> addressBookObservers_;
  std::vector<foundation::ScopedObserver> listObservers_;
};
