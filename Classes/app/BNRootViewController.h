// BNRootViewController: the iPad root list — the logbook's areas on the master side of the split
// view. A row pushes its area's list onto the master navigation controller or shows a pane on
// the detail side; the chosen row is remembered across launches; the toolbar opens the
// synchronisation and settings screens as form sheets and shows the due-equipment status.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Platform/ui/CountBadgeTableViewCell.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/PopoverController.h"
#include "Platform/ui/SplitViewController.h"
#include "Platform/ui/TableView.h"
#include "shell/BNDetailViewControllerProtocol.h"
#include "shell/BNRootViewControllerProtocol.h"
#include "shell/BentharApplicationProtocol.h"

class BNDownloadTabController;
class SettingsController;

class BNRootViewController : public ui::TableViewController,
                             public BNRootViewControllerProtocol,
                             public virtual ui::TableViewNumberOfSections,
                             public virtual ui::TableViewDidSelectRow,
                             public BentharApplicationProtocol::PrepareToReloadData,
                             public BentharApplicationProtocol::ReloadData,
                             public BentharApplicationProtocol::SaveCurrentState,
                             public BentharApplicationProtocol::PrepareForBackgroundByReducingMemoryUsage,
                             public ui::PopoverControllerDelegate,
                             public ui::SplitViewControllerWillHide,
                             public ui::SplitViewControllerWillShow,
                             public ui::NavigationControllerWillShow {
public:
  static constexpr const char* kInitialItemKey = "BNRootViewControllerInitialItem";
  static constexpr const char* kNoInitialItem = "None";
  static constexpr const char* kCellIdentifier = "BNRootViewControllerCellIdentifier";
  // The downloads section, shown only where Bluetooth LE is supported.
  static constexpr int kDownloadsSection = 8;
  static constexpr int kEquipmentSection = 3;
  // Badge colour of the equipment row.
  static constexpr ui::Color kEquipmentBadgeColor = ui::Color::fromRGB255(231, 58, 39);

  BNRootViewController();
  ~BNRootViewController() override;

  // --- State ---
  const std::shared_ptr<ui::ViewController>& detailViewController() const { return detailViewController_; }
  // Nothing when the pane is already the detail side; else doSetDetailViewController.
  void setDetailViewController(std::shared_ptr<ui::ViewController> pane) override;
  // Moves the split view's bar button from the old pane to the new one.
  void doSetDetailViewController(std::shared_ptr<ui::ViewController> pane);
  const std::optional<ui::IndexPath>& currentlySelectedItem() const { return currentlySelectedItem_; }
  const std::shared_ptr<ui::ViewController>& currentlySelectedViewController() const { return currentlySelectedViewController_; }
  // The split view owns the popover (it holds the master side, which holds this list).
  std::shared_ptr<ui::PopoverController> popoverController() const override { return popoverController_.lock(); }
  const std::shared_ptr<ui::BarButtonItem>& rootBarButtonItem() const { return rootBarButtonItem_; }
  const std::shared_ptr<ui::Label>& statusLabel();
  const std::optional<std::string>& equipmentCellBadgeString() const { return equipmentCellBadgeString_; }
  const std::shared_ptr<BNDownloadTabController>& downloadTabController() const { return downloadTabController_; }
  // The screens presented from the toolbar, while they are.
  std::shared_ptr<SettingsController> settingsController() const { return settingsController_.lock(); }
  std::shared_ptr<ui::ViewController> syncController() const { return syncController_.lock(); }

  // --- Operations ---
  // Makes the pane the detail side; with `dismissPopover` also closes the master popover.
  void displayDetailViewController(std::shared_ptr<ui::ViewController> pane, bool dismissPopover) override;
  void dismissPopoverIfVisible() override;
  ui::ViewController& rootListViewController() override { return *this; }
  // The equipment row's badge and the status text follow the application icon's badge number.
  void updateEquipmentServiceBadges(int64_t count);
  void synchronizationButtonPressed();
  void settingsButtonPressed();
  void dismissSync();
  void dismissSettings();

  // The remembered row: its area's name in the defaults, or "None".
  ui::IndexPath initialItemIndexPathFromDefaults() const;
  void writeDefaultsInitialItem(const std::optional<ui::IndexPath>& indexPath) const;
  // Opens the chosen row's area at launch or after a reload with nothing open.
  void loadInitialViewController();
  // The initial-item name of a row, or nullptr for a row that is no area.
  static const char* initialItemName(const ui::IndexPath& indexPath);

  // One row of the list: its title, image, what it opens and the name it is remembered by.
  struct Area;

  // --- BentharApplicationProtocol ---
  void prepareToReloadData() override;
  void reloadData() override;
  void saveCurrentState() override;
  void prepareForBackgroundByReducingMemoryUsage() override;

  // --- View ---
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation) const override { return true; }

  // --- Table ---
  int numberOfSectionsInTableView(ui::TableView& tableView) override;
  int numberOfRowsInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
  void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

  // --- Split view and master navigation ---
  void willHideViewController(ui::SplitViewController& svc, ui::ViewController& master,
                              const std::shared_ptr<ui::BarButtonItem>& barButtonItem,
                              const std::shared_ptr<ui::PopoverController>& popover) override;
  void willShowViewController(ui::SplitViewController& svc, ui::ViewController& master,
                              const std::shared_ptr<ui::BarButtonItem>& barButtonItem) override;
  void willShowViewController(ui::NavigationController& nav, ui::ViewController& vc, bool animated) override;

private:
  // Nine sections with Bluetooth LE, eight without (no downloads row).
  static int sectionCount();
  static const Area* areaAt(const ui::IndexPath& indexPath);
  // Makes the area's list or pane and gives it this root list.
  std::shared_ptr<ui::ViewController> makeController(const Area& area);
  // Shows a pane row's pane (and asks it to reload its contents).
  void showPane(const Area& area);
  // The bar button's title for the controller on top of the master side.
  std::string barButtonTitleFor(ui::ViewController& shown);
  void selectCurrentRow();
  // Wrapped in a navigation controller of its own.
  void presentAsFormSheet(std::shared_ptr<ui::ViewController> screen);

  std::shared_ptr<ui::ViewController> detailViewController_;
  std::optional<ui::IndexPath> currentlySelectedItem_;
  std::shared_ptr<ui::ViewController> currentlySelectedViewController_;
  std::weak_ptr<ui::PopoverController> popoverController_;
  std::shared_ptr<ui::BarButtonItem> rootBarButtonItem_;
  std::shared_ptr<ui::Label> statusLabel_;
  std::string statusText_;
  std::optional<std::string> equipmentCellBadgeString_;
  std::shared_ptr<BNDownloadTabController> downloadTabController_;
  std::weak_ptr<SettingsController> settingsController_;
  std::weak_ptr<ui::ViewController> syncController_;
};
