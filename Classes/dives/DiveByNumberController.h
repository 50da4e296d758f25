// DiveByNumberController: the list of every dive of the logbook in its own order, 100 rows to a
// section, the dives tab's root on iPhone and the first list of the iPad root list. It opens,
// steps through, deletes and (with its new-dive road) adds dives.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/foundation/NotificationCenter.h"
#include "Platform/ui/AlertView.h"
#include "Platform/ui/PopoverController.h"
#include "Platform/ui/TableView.h"
#include "dives/DiveDetailsController.h"
#include "shell/BNDetailViewControllerProtocol.h"
#include "shell/BentharApplicationProtocol.h"

class BNRootViewControllerProtocol;
class BarTitleItem;
class DiveItem;
class DivesData;
class DiveDetailsController;
class DiveDetailsDetailViewController;
class DepthTimeController;
class NumberDateTimeController;

class DiveByNumberController : public ui::TableViewController,
                               public DiveDetailsStepping,
                               public virtual ui::TableViewNumberOfSections,
                               public virtual ui::TableViewTitleForHeader,
                               public virtual ui::TableViewSectionIndexTitles,
                               public virtual ui::TableViewDidSelectRow,
                               public virtual ui::TableViewHeightForRow,
                               public virtual ui::TableViewCanEditRow,
                               public virtual ui::TableViewCommitEditingStyle,
                               public BentharApplicationProtocol::PrepareToReloadData,
                               public BentharApplicationProtocol::ReloadData,
                               public BentharApplicationProtocol::SaveCurrentState,
                               public BentharApplicationProtocol::MovingToTheMoreNavigationController,
                               public BentharApplicationProtocol::PrepareForBackgroundByReducingMemoryUsage,
                               public BNDetailViewControllerDelegate::StartEditingItem,
                               public BNDetailViewControllerDelegate::StepBackFromItem,
                               public BNDetailViewControllerDelegate::StepForwardFromItem,
                               public BNDetailViewControllerDelegate::DeleteItem,
                               public BNDetailViewControllerDelegate::AddItem,
                               public BNDetailViewControllerDelegate::DismissActionSheet,
                               public ui::AlertViewClickedButton,
                               public ui::ActionSheetClickedButton,
                               public ui::ActionSheetWillDismiss,
                               public ui::PopoverControllerDidDismiss {
public:
  using DiveList = std::vector<std::shared_ptr<DiveItem>>;

  static constexpr const char* kInitialDiveKey = "DiveByNumberInitialDive";
  static constexpr const char* kLastVisibleDiveKey = "DiveByNumberLastVisibleDive";
  static constexpr int kRowsPerSection = 100;
  static constexpr int kIndexMinimumRowCount = 200;
  // Tag of the iPad delete question.
  static constexpr int kDeleteAlertTag = 1;

  explicit DiveByNumberController(std::string nibName = "DivesByNumber");
  ~DiveByNumberController() override;

  // The iPad root list, not owned.
  void setRootViewController(BNRootViewControllerProtocol* root) { rootViewController_ = root; }
  BNRootViewControllerProtocol* rootViewController() const { return rootViewController_; }

  // Forgets the remembered dive and scroll position.
  static void resetInitialDefaults();

  // --- State ---
  // The logbook's own sorted list once loaded (an empty list of its own before).
  const DiveList& dives() const;
  int numberOfDives() const { return static_cast<int>(dives().size()); }
  int currentDisplayedDive() const { return currentDisplayedDive_; }
  int originalDisplayedDive() const { return originalDisplayedDive_; }
  int lastVisibleDiveInTable() const { return lastVisibleDiveInTable_; }
  bool diveListLoaded() const { return diveListLoaded_; }
  bool hasViewAlreadyBeenVisible() const { return hasViewAlreadyBeenVisible_; }
  const std::shared_ptr<ui::View>& loadingView() const { return loadingView_; }
  const std::shared_ptr<BarTitleItem>& titleItem() const { return titleItem_; }
  const std::shared_ptr<ui::ActionSheet>& activeActionSheet() const { return activeActionSheet_; }
  const std::shared_ptr<ui::PopoverController>& popoverController() const { return popoverController_; }
  // The details made on first use.
  const std::shared_ptr<DiveDetailsController>& diveDetailsController();
  void setDiveDetailsController(std::shared_ptr<DiveDetailsController> details);
  bool hasDiveDetailsController() const { return static_cast<bool>(diveDetailsController_); }
  const std::shared_ptr<DiveDetailsDetailViewController>& diveDetailsDetailViewController();

  static ui::IndexPath indexPathForIndex(int index) { return {index / kRowsPerSection, index % kRowsPerSection}; }
  static int indexForIndexPath(const ui::IndexPath& p) { return p.section * kRowsPerSection + p.row; }

  // --- Loading ---
  void deferredLoadOfItems();

  // --- Showing and stepping ---
  void showDiveAtIndex(int index, bool editing, bool animated);
  void showPreviousDive() override;
  void showNextDive() override;
  void selectDiveAndScrollToShow(const ui::IndexPath& indexPath);
  void scrollToBottom();

  // --- Editing and deletion ---
  void setEditing(bool editing, bool animated) override;
  void doAnimatedSuperSetEditing(bool editing);
  void reloadTableViewDataAndSelectCurrentRow();
  bool deleteDiveItem(const std::shared_ptr<DiveItem>& dive, int index);
  const std::shared_ptr<DiveItem>& pendingDeleteItem() const { return pendingDeleteItem_; }

  // --- The new-dive road ---
  void addNewDiveFromBarButtonItem(ui::BarButtonItem* item);
  void addDiveFromTemplate(int index);
  void cancelDivePicker();
  void getDepthTimeForNewDive(NumberDateTimeController& editor);
  void addNewDiveToDatabase(DepthTimeController& editor);
  void cancelAddNewDive(ui::ViewController& editor);

  // --- Hooks ---
  void prepareToReloadData() override;
  void reloadData() override;
  void saveCurrentState() override;
  void movingToTheMoreNavigationController() override;
  void prepareForBackgroundByReducingMemoryUsage() override { reduceMemoryUsage(); }
  void reduceMemoryUsage();

  // --- Notifications ---
  void diveSortOrderChanged(const std::shared_ptr<DiveItem>& dive);
  void diveItemRemoved(const std::shared_ptr<DiveItem>& dive);
  void diveItemChanged(const std::shared_ptr<DiveItem>& dive);
  // A dive reached the logbook: a list that could not be read before is read now.
  void diveItemStored(const std::shared_ptr<DiveItem>& dive);
  void localeChanged();

  // --- Pane requests ---
  void startEditingItem(ui::ViewController& pane, const BNDetailItem& item) override;
  void stepBackFromItem(ui::ViewController& pane, const BNDetailItem& item) override;
  void stepForwardFromItem(ui::ViewController& pane, const BNDetailItem& item) override;
  void deleteItem(ui::ViewController& pane, const BNDetailItem& item, ui::BarButtonItem& fromBarButton) override;
  void addItemFromBarButton(ui::ViewController& pane, ui::BarButtonItem& barButton) override;
  bool dismissActionSheetAnimated(ui::ViewController& pane, bool animated) override;

  void clickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) override;
  void clickedButtonAtIndex(ui::ActionSheet& sheet, int buttonIndex) override;
  void willDismissWithButtonIndex(ui::ActionSheet& sheet, int buttonIndex) override;
  void popoverControllerDidDismissPopover(ui::PopoverController& popover) override;

  // --- View life ---
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void didReceiveMemoryWarning() override;
  bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation) const override { return true; }

  // --- Table ---
  int numberOfSectionsInTableView(ui::TableView& tableView) override;
  int numberOfRowsInSection(ui::TableView& tableView, int section) override;
  std::optional<std::string> titleForHeaderInSection(ui::TableView& tableView, int section) override;
  std::vector<std::string> sectionIndexTitlesForTableView(ui::TableView& tableView) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
  double heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
  void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
  bool canEditRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
  void commitEditingStyle(ui::TableView& tableView, ui::TableViewCellEditingStyle style,
                          const ui::IndexPath& indexPath) override;

  // The subtitle: first and last dive numbers, one number, or nothing.
  std::string subtitleText() const;

private:
  static bool isPad();
  bool validIndex(int index) const { return index >= 0 && index < numberOfDives(); }
  DiveList& mutableDives();
  void loadBaseDataForIndex(int index);
  // Reads the dive list again when the last reading gave none (the logbook was locked or could
  // not be read then); `stored`, a dive just stored, takes its row's place. True when read now.
  bool readMissingDiveList(const std::shared_ptr<DiveItem>& stored);
  void refreshVisibleRows();
  void setSubtitle();
  bool rootListCanBeSeen() const;
  void showInPane(int index, bool editing, bool animated);
  void movePaneAfterDeletion(int index);
  void scrollBackToShownDive();
  void observeRemovals();
  void presentEditor(const std::shared_ptr<ui::ViewController>& editor, bool afterDelay);
  ui::NavigationController* listNavigationController() const;
  void startFirstEditor(const std::shared_ptr<DiveItem>& dive, bool fromPicker);
  std::shared_ptr<DiveItem> newDive(const std::shared_ptr<DiveItem>& templateDive);

  BNRootViewControllerProtocol* rootViewController_ = nullptr;
  DivesData* logbook_ = nullptr;
  DiveList* dives_ = nullptr;
  DiveList ownDives_;
  int currentDisplayedDive_ = -1;
  int originalDisplayedDive_ = -1;
  int lastVisibleDiveInTable_ = -1;
  bool diveListLoaded_ = false;
  bool forceDeleteEnabledFlag_ = false;
  bool hasViewAlreadyBeenVisible_ = false;
  std::shared_ptr<DiveDetailsController> diveDetailsController_;
  std::shared_ptr<DiveDetailsDetailViewController> diveDetailsDetailViewController_;
  std::shared_ptr<ui::View> loadingView_;
  std::shared_ptr<BarTitleItem> titleItem_;
  std::shared_ptr<ui::PopoverController> popoverController_;
  std::shared_ptr<DiveItem> pendingDeleteItem_;
  std::shared_ptr<ui::AlertView> deleteAlert_;
  std::shared_ptr<ui::ActionSheet> activeActionSheet_;
  std::vector<foundation::ScopedObserver> observers_;
  foundation::ScopedObserver removedObserver_;
};
