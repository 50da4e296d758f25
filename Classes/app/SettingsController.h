// SettingsController: the settings screen. The owner of the active logbook (opening the
// logbook chooser), the measurement system, the coordinate and total-dive-time formats, the
// equipment service reminder window, the free-dive mode and the about screen. Every choice is
// stored at once in the user defaults and announced by a notification (SettingsNotifications.h).
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Platform/foundation/NotificationCenter.h"
#include "Platform/ui/Control.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TargetAction.h"
#include "Platform/ui/ViewController.h"
#include "shell/BentharApplicationProtocol.h"
#include "shell/RowBusyIndicator.h"
#include "shell/SettingsNotifications.h"

class BNTableViewCell;
class EquipmentServiceReminderEditorViewController;
class ListPickerController;

class SettingsController : public ui::ViewController,
                           public virtual ui::TableViewNumberOfSections,
                           public virtual ui::TableViewTitleForHeader,
                           public virtual ui::TableViewDidSelectRow,
                           public virtual ui::TableViewHeightForRow,
                           public BentharApplicationProtocol::PrepareToReloadData,
                           public BentharApplicationProtocol::ReloadData,
                           public BentharApplicationProtocol::MovingToTheMoreNavigationController {
public:
  using Action = ui::TargetAction<SettingsController&>;

  enum Section {
    kLogbookSection = 0,
    kMeasurementSystemSection = 1,
    kCoordinateFormatSection = 2,
    kTotalDiveTimeFormatSection = 3,
    kEquipmentServiceSection = 4,
    kFreeDiveModeSection = 5,
    kAboutSection = 6,
    kSectionCount = 7,
  };
  static constexpr const char* kDefaultCellIdentifier = "SettingsDefaultTableViewCell";
  static constexpr const char* kValue1CellIdentifier = "SettingsValue1TableViewCell";

  explicit SettingsController(std::string nibName = "Settings");
  ~SettingsController() override;

  const std::shared_ptr<ui::TableView>& theTableView() { view(); return theTableView_; }

  // The chosen rows of the three choice sections.
  const std::optional<ui::IndexPath>& selectedMeasurementSystem() const { return selectedMeasurementSystem_; }
  // Writes "MetricSystem?" when the row changed.
  void setSelectedMeasurementSystem(const ui::IndexPath& indexPath);
  const std::optional<ui::IndexPath>& selectedCoordinateFormat() const { return selectedCoordinateFormat_; }
  // Writes "CoordinateFormat" when the row changed.
  void setSelectedCoordinateFormat(const ui::IndexPath& indexPath);
  const std::optional<ui::IndexPath>& selectedTotalDiveTimeFormat() const { return selectedTotalDiveTimeFormat_; }
  void setSelectedTotalDiveTimeFormat(const ui::IndexPath& indexPath) { selectedTotalDiveTimeFormat_ = indexPath; }

  // On iPad: the Done button sends this to its target with the screen.
  const Action& doneAction() const { return doneAction_; }
  void setDoneAction(Action action) { doneAction_ = std::move(action); }
  void donePressed();

  // The busy indicator of the logbook row, once there was one.
  const std::shared_ptr<ui::ActivityIndicatorView>& busyIndicator() const { return busyIndicator_.indicator(); }

  // The logbook chooser: opened 0.01 s after the tap, closed by its action or cancel action.
  void loadActiveLogbookController(const ui::IndexPath& indexPath);
  void doneManagingLogbooks(ListPickerController& chooser);
  // The reminder editor's save and cancel actions.
  void updatedEquipmentAlertNotification(EquipmentServiceReminderEditorViewController& editor);
  void commonCancelAction(EquipmentServiceReminderEditorViewController& editor);
  void configureDetailTextLabelForEquipmentServiceCell(ui::TableViewCell& cell);
  // The logbook row: the active owner's name, wrapping when too long for one line.
  static void configureLogbookCell(BNTableViewCell& cell, std::string ownerName);
  void freeDiveModeChanged(ui::Switch& control);
  void totalDiveTimeFormatChanged();
  void logbookOwnerNameChanged(const foundation::Notification& notification);

  // The reminder row's text for a stored window of `daysBefore` days.
  static std::string reminderWindowText(int64_t daysBefore);

  void loadView() override;
  void viewDidLoad() override;
  void viewWillDisappear(bool animated) override;

  int numberOfSectionsInTableView(ui::TableView& tableView) override;
  int numberOfRowsInSection(ui::TableView& tableView, int section) override;
  std::optional<std::string> titleForHeaderInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
  void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
  double heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

  void prepareToReloadData() override;
  void reloadData() override;
  void movingToTheMoreNavigationController() override;

private:
  [[noreturn]] void invalidSection() const;
  std::string activeOwnerNameText() const;
  // The controller pushed directly above this screen, if any.
  ui::ViewController* controllerAbove() const;

  std::shared_ptr<ui::TableView> theTableView_;
  std::optional<ui::IndexPath> selectedMeasurementSystem_;
  std::optional<ui::IndexPath> selectedCoordinateFormat_;
  std::optional<ui::IndexPath> selectedTotalDiveTimeFormat_;
  Action doneAction_;
  RowBusyIndicator busyIndicator_;
  foundation::ScopedObserver totalDiveTimeFormatObserver_;
  foundation::ScopedObserver ownerNameObserver_;
};
