// BNSynchronizeTabController: the choice between Wi-Fi and cloud synchronisation; it reopens
// the screen that was open when the state was last saved.
#pragma once

#include <optional>

#include "Platform/foundation/NotificationCenter.h"
#include "Platform/ui/IndexPath.h"
#include "Platform/ui/TableView.h"
#include "shell/BentharApplicationProtocol.h"
#include "sync/BNSynchronizeTabControllerProtocol.h"

class BNSynchronizeTabController : public ui::TableViewController,
                                   public BNSynchronizeTabControllerState,
                                   public ui::TableViewNumberOfSections,
                                   public ui::TableViewTitleForFooter,
                                   public ui::TableViewDidSelectRow,
                                   public BentharApplicationProtocol::PrepareToReloadData,
                                   public BentharApplicationProtocol::ReloadData,
                                   public BentharApplicationProtocol::SaveCurrentState,
                                   public BentharApplicationProtocol::MovingToTheMoreNavigationController,
                                   public BentharApplicationProtocol::PrepareForBackgroundByReducingMemoryUsage {
public:
  static constexpr const char* InitialItemKey = "SynchronizeTabInitialItem";
  static constexpr const char* kCellIdentifier = "SynchronizeTabCell";

  explicit BNSynchronizeTabController(std::string nibName = "SynchronizeTab");

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation) const override { return true; }

  int numberOfSectionsInTableView(ui::TableView& tableView) override;
  int numberOfRowsInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
  std::optional<std::string> titleForFooterInSection(ui::TableView& tableView, int section) override;
  void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

  void prepareToReloadData() override;
  void reloadData() override;
  void saveCurrentState() override;
  void movingToTheMoreNavigationController() override;
  void prepareForBackgroundByReducingMemoryUsage() override;

  void donePressed();
  void iCloudStorageAvailabilityChanged();

  const std::optional<ui::IndexPath>& currentlyDisplayedItem() const { return currentlyDisplayedItem_; }
  // How often the cloud's availability was announced since the view loaded.
  int availabilityChangeCount() const { return availabilityChanges_; }

private:
  static bool iCloudUsable();
  static bool iCloudCurrentlyAvailable();
  void pushWiFiScreen(bool animated);
  void pushiCloudScreen(bool animated);
  // The controller directly above the tab in its navigation stack.
  ui::ViewController* screenAbove() const;
  void popToTabAndForget();
  void applyNavigationItem();

  std::optional<ui::IndexPath> currentlyDisplayedItem_;
  foundation::ScopedObserver availabilityObserver_;
  int availabilityChanges_ = 0;
};
