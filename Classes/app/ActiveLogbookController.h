// ActiveLogbookController: the logbook chooser. It lists the logbooks on the device (the active
// one first), creates a logbook for a new owner, makes another logbook the active one and
// deletes logbooks that are not active. Its action (and cancel action) closes it.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "Platform/foundation/NotificationCenter.h"
#include "Platform/ui/AlertView.h"
#include "editors/ListPickerController.h"
#include "shell/LogbookFiles.h"
#include "shell/RowBusyIndicator.h"

class BNTableViewCell;
class BuddyNameEditorController;

class ActiveLogbookController : public ListPickerController,
                                public virtual ui::TableViewCanEditRow,
                                public virtual ui::TableViewCommitEditingStyle,
                                public virtual ui::TableViewDidSelectRow,
                                public virtual ui::TableViewHeightForRow,
                                public ui::AlertViewClickedButton {
public:
  static constexpr const char* kCellIdentifier = "LogbookItemCell";

  explicit ActiveLogbookController(std::string nibName = "ListPicker");
  ~ActiveLogbookController() override;

  // The rows: built from the folder on first use, dropped on a memory warning.
  LogbookFileList& logbookList();
  // The row whose deletion awaits the user's answer.
  const std::optional<ui::IndexPath>& pendingDeleteIndexPath() const { return pendingDeleteIndexPath_; }
  // The busy indicator of the tapped row, once there was one.
  const std::shared_ptr<ui::ActivityIndicatorView>& busyIndicator() const { return busyIndicator_.indicator(); }

  // Creating: the name editor, then its action or cancel action.
  void addNewLogbook();
  void createNewLogbook(BuddyNameEditorController& editor);
  void cancelCreateNewLogbook(BuddyNameEditorController& editor);
  // Switching to the logbook of the row, inside the database hand-over.
  void changeDatabases(const ui::IndexPath& indexPath);
  void localeChangedOrSignificantTimeChange();

  const ui::BarButtonItems& toolBarNotEditingItems() override;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void didReceiveMemoryWarning() override;

  int numberOfRowsInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
  double heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
  bool canEditRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
  void commitEditingStyle(ui::TableView& tableView, ui::TableViewCellEditingStyle style,
                          const ui::IndexPath& indexPath) override;
  void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
  void clickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) override;

private:
  void showSwitchFailure(const LogbookFiles::SwitchOutcome& outcome);
  void deleteConfirmedLogbook();
  // Whether the row stands for the active logbook file.
  bool isActiveRow(size_t row);
  std::string detailTextForRow(size_t row);
  std::shared_ptr<BNTableViewCell> newLogbookCell();
  void configureLogbookCell(BNTableViewCell& cell, size_t row);

  std::optional<LogbookFileList> logbookList_;
  std::optional<ui::IndexPath> pendingDeleteIndexPath_;
  // The file the user confirmed to delete: the row may have moved by the time the answer comes.
  std::optional<std::filesystem::path> pendingDeletePath_;
  std::shared_ptr<ui::AlertView> deleteConfirmation_;
  RowBusyIndicator busyIndicator_;
  // From the tap that starts a switch until the switch is done.
  bool switchPending_ = false;
  foundation::ScopedObserver localeObserver_;
  foundation::ScopedObserver timeObserver_;
};
