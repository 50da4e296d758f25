// DivesForSubSetController: the list of the dives behind one statistics figure, in sections of
// 100, with the way into a dive's details (a pushed screen on the iPhone, the split view's pane
// on the iPad), stepping, deletion and the handling of dive changes. The kinds
// (DivesForSubSetKinds.h) decide which dives belong and set the titles.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/foundation/NotificationCenter.h"
#include "Platform/ui/AlertView.h"
#include "Platform/ui/TableView.h"
#include "shell/BNDetailViewControllerProtocol.h"
#include "shell/BentharApplicationProtocol.h"
#include "dives/DiveDetailsController.h"

class BarTitleItem;
class BNRootViewControllerProtocol;
class DiveDetailsDetailViewController;
class DiveItem;
class DivesData;

class DivesForSubSetController : public ui::TableViewController,
                                 public virtual ui::TableViewNumberOfSections,
                                 public virtual ui::TableViewTitleForHeader,
                                 public virtual ui::TableViewSectionIndexTitles,
                                 public virtual ui::TableViewSectionForSectionIndexTitle,
                                 public virtual ui::TableViewCanEditRow,
                                 public virtual ui::TableViewCommitEditingStyle,
                                 public virtual ui::TableViewDidSelectRow,
                                 public virtual ui::TableViewHeightForRow,
                                 public BentharApplicationProtocol::ReloadData,
                                 public BentharApplicationProtocol::PrepareToReloadData,
                                 public BentharApplicationProtocol::MovingToTheMoreNavigationController,
                                 public BNDetailViewControllerDelegate::StepBackFromItem,
                                 public BNDetailViewControllerDelegate::StepForwardFromItem,
                                 public BNDetailViewControllerDelegate::DeleteItem,
                                 public virtual ui::AlertViewClickedButton,
                                 public DiveDetailsStepping {
public:
  using DiveList = std::vector<std::shared_ptr<DiveItem>>;

  static constexpr int kRowsPerSection = 100;
  // Lists from this many rows show their section index.
  static constexpr int kIndexMinimumRowCount = 200;
  static constexpr int kDeleteAlertTag = 1;
  static constexpr double kLoadDelay = 0.01;
  static constexpr double kSelectionDelay = 0.1;
  static constexpr double kEditingDelay = 0.1;
  static constexpr double kReloadAfterEditingDelay = 0.3;

  ~DivesForSubSetController() override;

  // --- State ---
  const std::optional<DiveList>& dives() const { return dives_; }
  int currentDisplayedDive() const { return currentDisplayedDive_; }
  int originalDisplayedDive() const { return originalDisplayedDive_; }
  bool forceDeleteEnabledFlag() const { return forceDeleteEnabledFlag_; }
  bool hasViewAlreadyBeenVisible() const { return hasViewAlreadyBeenVisible_; }
  const std::shared_ptr<DiveDetailsController>& diveDetailsController() const { return diveDetailsController_; }
  const std::shared_ptr<DiveDetailsDetailViewController>& existingDiveDetailsDetailViewController() const { return pane_; }
  // The pane, made on first use.
  const std::shared_ptr<DiveDetailsDetailViewController>& diveDetailsDetailViewController();
  const std::shared_ptr<ui::View>& loadingView() const { return loadingView_; }
  const std::shared_ptr<BarTitleItem>& titleView() const { return titleView_; }
  const std::shared_ptr<DiveItem>& pendingDeleteItem() const { return pendingDeleteItem_; }

  const std::optional<std::string>& subsetTitle() const { return subsetTitle_; }
  void setSubsetTitle(std::optional<std::string> title) { subsetTitle_ = std::move(title); }
  const std::optional<std::string>& subsetSubTitle() const { return subsetSubTitle_; }
  // A different subtitle goes on the title view and the back button the next screen shows.
  void setSubsetSubTitle(std::optional<std::string> subTitle);

  void setRootViewController(BNRootViewControllerProtocol* root) { rootViewController_ = root; }
  BNRootViewControllerProtocol* rootViewController() const { return rootViewController_; }
  void setLogbook(DivesData* logbook) { logbook_ = logbook; }

  // --- What the kinds decide ---
  // The subset, read from the logbook, in display order.
  virtual DiveList diveList() { return {}; }
  virtual void diveItemChanged(const std::shared_ptr<DiveItem>& dive) { (void)dive; }
  virtual void diveSortOrderChanged(const std::shared_ptr<DiveItem>& dive);
  void diveItemRemoved(const std::shared_ptr<DiveItem>& dive);

  // --- Operations ---
  void showDiveAtIndex(int index, bool editing, bool animated);
  void showPreviousDive() override;
  void showNextDive() override;
  void stepBackFromItem(ui::ViewController& pane, const BNDetailItem& item) override;
  void stepForwardFromItem(ui::ViewController& pane, const BNDetailItem& item) override;
  void deleteItem(ui::ViewController& pane, const BNDetailItem& item, ui::BarButtonItem& fromBarButton) override;
  bool deleteDiveItem(const std::shared_ptr<DiveItem>& dive, uint32_t index);
  void scrollToBottom();
  void selectDiveAndScrollToShow(const ui::IndexPath& indexPath);
  void reloadTableViewDataAndSelectCurrentRow();
  void doAnimatedSuperSetEditing(bool editing);
  void reduceMemoryUsage();
  void localeChanged();
  void clickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) override;

  // Where dive `index` stands in the table, and the dive of a row.
  static ui::IndexPath indexPathForDiveIndex(int index) { return ui::IndexPath::forRow(index % kRowsPerSection, index / kRowsPerSection); }
  static int diveIndexForIndexPath(const ui::IndexPath& p) { return p.section * kRowsPerSection + p.row; }
  // The position of `dive` in the list by identity, or -1.
  int indexOfDive(const DiveItem* dive) const;

  // --- BentharApplicationProtocol ---
  void reloadData() override;
  void prepareToReloadData() override;
  void movingToTheMoreNavigationController() override;

  // --- View ---
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void setEditing(bool editing, bool animated) override;
  void didReceiveMemoryWarning() override;
  void willAnimateRotationToInterfaceOrientation(ui::InterfaceOrientation to, double duration) override;
  bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation) const override { return true; }

  // --- Table ---
  int numberOfSectionsInTableView(ui::TableView& tableView) override;
  int numberOfRowsInSection(ui::TableView& tableView, int section) override;
  std::optional<std::string> titleForHeaderInSection(ui::TableView& tableView, int section) override;
  std::vector<std::string> sectionIndexTitlesForTableView(ui::TableView& tableView) override;
  int sectionForSectionIndexTitle(ui::TableView&, const std::string&, int index) override { return index; }
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
  double heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
  double rowHeight() const { return rowHeight_; }
  bool canEditRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
  void commitEditingStyle(ui::TableView& tableView, ui::TableViewCellEditingStyle style, const ui::IndexPath& indexPath) override;
  void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

protected:
  explicit DivesForSubSetController(std::string nibName = "DivesForSubset");

  DivesData& logbook();
  std::vector<std::shared_ptr<DiveItem>>& mutableDives();
  bool isDisplayedIndex(int index) const;
  // The dive at a valid currentDisplayedDive, else nullptr.
  std::shared_ptr<DiveItem> displayedDive() const;
  void setCurrentDisplayedDive(int index) { currentDisplayedDive_ = index; }
  void loadBasicDataWhenNeeded(DiveItem& dive);
  // The pane shows the dive at `index` (or none for -1), editing off, and reloads.
  void showInPane(int index);
  // Selects the row of `index` without animation or scrolling.
  void selectRowOfDive(int index);
  // Gives each visible row its dive again (with `onlyOtherDives`, only rows showing another).
  void refreshVisibleRows(bool onlyOtherDives = false);
  void reloadTable();
  // Sort by dive number, date and entry time (all ascending).
  static void sortByNumberDateAndTime(DiveList& dives);
  static void sortByNumber(DiveList& dives);
  // A new back button titled with the subtitle.
  void makeBackButton();
  static bool isPad();

private:
  void deferredLoadOfItems();
  // Shows the rows just read: the table, the last row, on the pad the last dive.
  void showLoadedItems();
  void scheduleSelection(int index);
  ui::Size titleViewSize() const;
  // After one removal at `index`, given the sections before it: animate when the layout
  // allows, else reload.
  void updateTableAfterRemoval(int index, int sectionsBefore, bool leaveEditingWhenEmpty);
  void showDeletionFailedAlert();

  std::optional<DiveList> dives_;
  DivesData* logbook_ = nullptr;
  int currentDisplayedDive_ = -1;
  int originalDisplayedDive_ = -1;
  bool forceDeleteEnabledFlag_ = false;
  bool hasViewAlreadyBeenVisible_ = false;
  std::shared_ptr<DiveDetailsController> diveDetailsController_;
  std::shared_ptr<ui::View> loadingView_;
  std::optional<std::string> subsetTitle_;
  std::optional<std::string> subsetSubTitle_;
  BNRootViewControllerProtocol* rootViewController_ = nullptr;
  std::shared_ptr<DiveDetailsDetailViewController> pane_;
  std::shared_ptr<DiveItem> pendingDeleteItem_;
  std::shared_ptr<BarTitleItem> titleView_;
  std::vector<foundation::ScopedObserver> observers_;
  foundation::ScopedObserver removalObserver_;
  double rowHeight_ = 44;
};
