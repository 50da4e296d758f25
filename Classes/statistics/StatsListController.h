// The counts of dives by category: dive sites, cities, countries, dive types and equipment
// (one class over a table of member values) and buddies (which joins two sources). They share
// the busy indicator and delayed load, the sort button and its remembered order, the count
// order, the cells with a count badge, the iPad reuse of the last list of dives per row, the
// change notifications and the application hooks.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/foundation/NotificationCenter.h"
#include "Platform/ui/CountBadgeTableViewCell.h"
#include "Platform/ui/TableView.h"
#include "database/DivesData.h"
#include "database/BuddyData.h"
#include "database/ItemStatsCount.h"
#include "database/PrimaryKeyStatsCount.h"
#include "shell/BentharApplicationProtocol.h"
#include "shell/SectionItemList.h"

class BNRootViewControllerProtocol;
class BusyLoadingIndicator;
class BuddyItem;
class BuddySectionItemList;

class StatsListController : public ui::TableViewController,
                            public virtual ui::TableViewNumberOfSections,
                            public virtual ui::TableViewTitleForHeader,
                            public virtual ui::TableViewDidSelectRow,
                            public virtual ui::TableViewHeightForRow,
                            public BentharApplicationProtocol::PrepareToReloadData,
                            public BentharApplicationProtocol::ReloadData,
                            public BentharApplicationProtocol::MovingToTheMoreNavigationController,
                            public BentharApplicationProtocol::PrepareForBackgroundByReducingMemoryUsage {
public:
  static constexpr double kLoadDelay = 0.01;
  static constexpr const char* kCountOrder = "Count";
  static constexpr const char* kDefaultOrder = "Default";

  ~StatsListController() override;

  void setRootViewController(BNRootViewControllerProtocol* root) { rootViewController_ = root; }
  BNRootViewControllerProtocol* rootViewController() const { return rootViewController_; }
  bool sortByCount() const { return sortByCount_; }
  const std::shared_ptr<BusyLoadingIndicator>& busyIndicator() const { return busyIndicator_; }
  const std::optional<ui::IndexPath>& currentlySelectedIndexPath() const { return currentlySelectedIndexPath_; }
  const std::shared_ptr<ui::ViewController>& currentlySelectedViewController() const { return currentlySelectedViewController_; }
  const char* sortKey() const { return sortKey_; }

  virtual bool isListLoaded() const = 0;
  // Starts a load unless one is pending; answers whether the rows are there.
  bool getList();

  void statisticsChanged();
  void sortButtonPressed();
  void didBecomeActiveAgain();

  // --- BentharApplicationProtocol ---
  void prepareToReloadData() override;
  void reloadData() override;
  void movingToTheMoreNavigationController() override;
  void prepareForBackgroundByReducingMemoryUsage() override;

  // --- View ---
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void didReceiveMemoryWarning() override;
  bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation) const override { return true; }

  // --- Table ---
  int numberOfSectionsInTableView(ui::TableView& tableView) override;
  int numberOfRowsInSection(ui::TableView& tableView, int section) override;
  std::optional<std::string> titleForHeaderInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
  void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
  // A name too long for one line beside the badge takes the lines it needs.
  double heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

protected:
  StatsListController(const char* title, const char* header, const char* sortKey, const char* cellIdentifier,
                      const char* recordNotification);

  // --- What each list does its own way ---
  // Schedules (or waits for) the rows; the busy indicator is already shown.
  virtual void startLoad() = 0;
  virtual void dropList() = 0;
  virtual int defaultSections() = 0;
  virtual int defaultRows(int section) = 0;
  virtual int countOrderRows() = 0;
  // Title, detail and count of a row in the order shown.
  struct RowText {
    std::string title;
    std::optional<std::string> detail;
    int64_t count = 0;
  };
  virtual RowText rowText(const ui::IndexPath& indexPath) = 0;
  // The list of dives a row opens, nullptr when its record is gone.
  virtual std::shared_ptr<ui::ViewController> subsetListForRow(const ui::IndexPath& indexPath) = 0;
  virtual bool subtitleCell() const { return false; }

  // Ends a load: busy indicator away, table reloaded, sort button added.
  void finishLoad();
  void forgetRemembered();
  static bool isPad();

private:
  void showBusyIndicator();
  void fillCell(ui::CountBadgeTableViewCell& cell, const ui::IndexPath& indexPath);
  // The rows' cell style: a subtitle for the lists whose rows have a detail text.
  ui::TableViewCellStyle rowStyle() const;

  const char* title_;
  const char* header_;
  const char* sortKey_;
  const char* cellIdentifier_;
  const char* recordNotification_;
  bool sortByCount_ = false;
  std::shared_ptr<BusyLoadingIndicator> busyIndicator_;
  BNRootViewControllerProtocol* rootViewController_ = nullptr;
  std::optional<ui::IndexPath> currentlySelectedIndexPath_;
  std::shared_ptr<ui::ViewController> currentlySelectedViewController_;
  // Laid out at the table's width to measure a row before it is shown.
  std::shared_ptr<ui::CountBadgeTableViewCell> sizingCell_;
  std::vector<foundation::ScopedObserver> observers_;
  foundation::ScopedObserver becomeActiveObserver_;
};

// One member of the record lists: its texts, keys, query and the list of dives a row opens.
struct ItemStatsMember {
  const char* title;
  const char* header;
  const char* sortKey;
  const char* cellIdentifier;
  const char* recordNotification;
  std::optional<DivesData::StatsList> (DivesData::*rows)();
  // Letter sections in the default order (sites, cities, countries); else one section.
  bool sectioned;
  // The equipment cell: subtitle style with the maker.
  bool subtitleCell;
  // Makes the list of dives of a row; nullptr when the record cannot be read.
  std::shared_ptr<ui::ViewController> (*makeSubsetList)(const ItemStatsCount& row);
};

class ItemStatsListController : public StatsListController {
public:
  using Row = std::shared_ptr<ItemStatsCount>;
  using Rows = std::vector<Row>;

  const std::optional<Rows>& list() const { return list_; }
  // An equal list changes nothing; a different one drops the sections built over the old one.
  void setList(std::optional<Rows> list);
  bool isListLoaded() const override { return list_.has_value(); }
  void deferredLoadOfList();
  const ItemStatsMember& member() const { return member_; }

protected:
  explicit ItemStatsListController(const ItemStatsMember& member);
  void startLoad() override;
  void dropList() override;
  int defaultSections() override;
  int defaultRows(int section) override;
  int countOrderRows() override;
  RowText rowText(const ui::IndexPath& indexPath) override;
  std::shared_ptr<ui::ViewController> subsetListForRow(const ui::IndexPath& indexPath) override;
  bool subtitleCell() const override { return member_.subtitleCell; }

private:
  Row rowAt(const ui::IndexPath& indexPath);
  const SectionItemList<ItemStatsCount>& sectionItemList();
  const Rows& listSortedByCount();

  const ItemStatsMember& member_;
  std::optional<Rows> list_;
  std::unique_ptr<SectionItemList<ItemStatsCount>> sectionItemList_;
  std::optional<Rows> listSortedByCount_;
};

class DiveSiteStatsController : public ItemStatsListController {
public:
  explicit DiveSiteStatsController(ui::TableViewStyle style = ui::TableViewStyle::Grouped);
};
class CityStatsController : public ItemStatsListController {
public:
  explicit CityStatsController(ui::TableViewStyle style = ui::TableViewStyle::Grouped);
};
class CountryStatsController : public ItemStatsListController {
public:
  explicit CountryStatsController(ui::TableViewStyle style = ui::TableViewStyle::Grouped);
};
class DiveTypeStatsController : public ItemStatsListController {
public:
  explicit DiveTypeStatsController(ui::TableViewStyle style = ui::TableViewStyle::Grouped);
};
class EquipmentStatsController : public ItemStatsListController {
public:
  explicit EquipmentStatsController(ui::TableViewStyle style = ui::TableViewStyle::Grouped);
};

// One row of the buddy counts.
struct BuddyListItem {
  std::shared_ptr<BuddyItem> buddyItem;
  int64_t count = 0;
};

class BuddyStatsController : public StatsListController {
public:
  using Rows = std::vector<BuddyListItem>;

  explicit BuddyStatsController(ui::TableViewStyle style = ui::TableViewStyle::Grouped);
  ~BuddyStatsController() override;

  const std::optional<Rows>& buddyList() const { return buddyList_; }
  void setBuddyList(std::optional<Rows> list);
  bool isListLoaded() const override { return buddyList_.has_value(); }
  bool isWaitingForBuddies() const { return waitingForBuddies_; }
  // Joins the buddies (sorted by name in a copy) with the logbook's counts.
  void deferredLoadOfBuddyList(std::shared_ptr<BuddyItemList> buddies);
  void buddyListReadyNotificationReceived();
  // The rows of the buddies that the counts name, in the buddies' order; a binary search per
  // buddy over the counts (sorted by row id).
  static Rows joinBuddies(const BuddyItemList& sortedBuddies, const std::vector<PrimaryKeyStatsCount>& counts);

protected:
  void startLoad() override;
  void dropList() override;
  int defaultSections() override;
  int defaultRows(int section) override;
  int countOrderRows() override;
  RowText rowText(const ui::IndexPath& indexPath) override;
  std::shared_ptr<ui::ViewController> subsetListForRow(const ui::IndexPath& indexPath) override;

private:
  const BuddySectionItemList& sectionItemList();
  const Rows& listSortedByCount();
  std::shared_ptr<BuddyItem> buddyAt(const ui::IndexPath& indexPath);

  std::optional<Rows> buddyList_;
  std::unique_ptr<BuddySectionItemList> sectionItemList_;
  std::optional<Rows> listSortedByCount_;
  bool waitingForBuddies_ = false;
  foundation::ScopedObserver buddyListObserver_;
};
