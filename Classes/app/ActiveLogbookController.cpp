#include "app/ActiveLogbookController.h"

#include "Platform/dispatch/RunLoop.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Locale.h"
#include "Platform/ui/Application.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/NavigationController.h"
#include "database/LogbookDB.h"
#include "editors/BuddyNameEditorController.h"
#include "shell/BNNavigationController.h"
#include "shell/BNTableViewCell.h"
#include "shell/BentharApplicationServices.h"
#include "shell/BentharDateFormatter.h"
#include "shell/ControllerActions.h"

namespace {

constexpr const char* kTable = "MultipleLogbooks";
// Slow work a tap starts waits this long, so the busy indicator shows first.
constexpr double kTapWorkDelay = 0.01;

std::string localized(const char* key) { return foundation::localized(key, kTable); }

bool isPad() { return ui::Device::currentDevice().userInterfaceIdiom() == ui::UserInterfaceIdiom::Pad; }

void showAlert(const std::string& title, const std::string& message) {
  ui::AlertView::make(title, message, nullptr, foundation::localized("Okay"))->show();
}

}  // namespace

ActiveLogbookController::ActiveLogbookController(std::string nibName) : ListPickerController(std::move(nibName)) {}

ActiveLogbookController::~ActiveLogbookController() {
  if (deleteConfirmation_) deleteConfirmation_->setDelegate(nullptr);
}

LogbookFileList& ActiveLogbookController::logbookList() {
  if (!logbookList_) logbookList_ = LogbookFiles::newLogbookList();
  return *logbookList_;
}

const ui::BarButtonItems& ActiveLogbookController::toolBarNotEditingItems() {
  if (toolBarNotEditingItems_.empty()) {
    toolBarNotEditingItems_ = {ui::BarButtonItem::withSystemItem(
        ui::BarButtonSystemItem::Edit, barAction(sharedSelf<ListPickerController>(this), &ListPickerController::editAction))};
  }
  return toolBarNotEditingItems_;
}

void ActiveLogbookController::viewDidLoad() {
  ListPickerController::viewDidLoad();
  auto self = sharedSelf<ActiveLogbookController>(this);
  navigationItem()->setTitle(localized("Logbooks"));
  navigationItem()->setPrompt(localized("Switch Logbook or edit available Logbooks"));
  navigationItem()->setRightBarButtonItem(
      ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::Add, barAction(self, &ActiveLogbookController::addNewLogbook)));
  navigationItem()->setLeftBarButtonItem(ui::BarButtonItem::withSystemItem(
      ui::BarButtonSystemItem::Done, barAction(sharedSelf<ListPickerController>(this), &ListPickerController::cancelClicked)));
}

void ActiveLogbookController::viewWillAppear(bool animated) {
  ListPickerController::viewWillAppear(animated);
  auto refresh = [this](const foundation::Notification&) { localeChangedOrSignificantTimeChange(); };
  localeObserver_ = foundation::ScopedObserver(foundation::CurrentLocaleDidChangeNotification, nullptr, refresh);
  timeObserver_ = foundation::ScopedObserver(ui::ApplicationSignificantTimeChangeNotification, nullptr, refresh);
}

void ActiveLogbookController::viewWillDisappear(bool animated) {
  localeObserver_.reset();
  timeObserver_.reset();
  busyIndicator_.dispose();
  ListPickerController::viewWillDisappear(animated);
}

void ActiveLogbookController::didReceiveMemoryWarning() {
  ListPickerController::didReceiveMemoryWarning();
  logbookList_.reset();
}

// --- Rows ---

int ActiveLogbookController::numberOfRowsInSection(ui::TableView&, int) {
  return static_cast<int>(logbookList().size());
}

std::string ActiveLogbookController::detailTextForRow(size_t row) {
  if (row == 0) return localized("Logbook currently in use");
  if (row >= logbookList().size()) return "";
  return BentharDateFormatter::longDateAndTimeStringFormatter().stringFromDate(logbookList()[row]->lastModificationDate());
}

std::shared_ptr<ui::TableViewCell> ActiveLogbookController::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                                  const ui::IndexPath& indexPath) {
  auto cell = std::dynamic_pointer_cast<BNTableViewCell>(tableView.dequeueReusableCellWithIdentifier(kCellIdentifier));
  if (!cell) cell = newLogbookCell();
  size_t row = static_cast<size_t>(indexPath.row);
  // A list read again from the folder may be shorter than the table still thinks.
  if (row >= logbookList().size()) return cell;
  configureLogbookCell(*cell, row);
  return cell;
}

std::shared_ptr<BNTableViewCell> ActiveLogbookController::newLogbookCell() {
  auto cell = std::make_shared<BNTableViewCell>(ui::TableViewCellStyle::Subtitle, kCellIdentifier);
  cell->setMainTextFont(ui::Font::boldSystemFontOfSize(16));
  cell->detailTextLabel()->setFont(ui::Font::systemFontOfSize(14));
  // A long owner's name wraps onto further lines; the row grows for them.
  cell->setWrapsTexts(true);
  return cell;
}

void ActiveLogbookController::configureLogbookCell(BNTableViewCell& cell, size_t row) {
  cell.setMainText(logbookList()[row]->ownerDisplayName());
  cell.detailTextLabel()->setText(detailTextForRow(row));
  bool active = row == 0;
  cell.setAccessoryType(active ? ui::TableViewCellAccessoryType::Checkmark : ui::TableViewCellAccessoryType::None);
  cell.setSelectionStyle(active ? ui::TableViewCellSelectionStyle::None : ui::TableViewCellSelectionStyle::Blue);
}

double ActiveLogbookController::heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) {
  const size_t row = static_cast<size_t>(indexPath.row);
  if (indexPath.row < 0 || row >= logbookList().size()) return tableView.rowHeight();
  auto sizing = newLogbookCell();
  configureLogbookCell(*sizing, row);
  if (tableView.isEditing()) {
    sizing->setEditingStyle(tableView.editingStyleForRow(indexPath));
    sizing->setEditing(true);
  }
  return sizing->heightForWidth(tableView.bounds().width(), tableView.rowHeight());
}

void ActiveLogbookController::localeChangedOrSignificantTimeChange() {
  for (const auto& indexPath : theTableView()->indexPathsForVisibleRows()) {
    if (indexPath.row <= 0) continue;
    if (auto cell = theTableView()->cellForRowAtIndexPath(indexPath))
      cell->detailTextLabel()->setText(detailTextForRow(static_cast<size_t>(indexPath.row)));
  }
}

// --- Creating ---

void ActiveLogbookController::addNewLogbook() {
  auto editor = std::make_shared<BuddyNameEditorController>("BuddyNameEditor");
  editor->setTitle(localized("Logbook User"));
  editor->setTarget(sharedSelf<ActiveLogbookController>(this), &ActiveLogbookController::createNewLogbook,
                    &ActiveLogbookController::cancelCreateNewLogbook);
  editor->setFirstName(std::nullopt);
  editor->setLastName(std::nullopt);
  auto navigation = std::make_shared<BNNavigationController>(editor);
  if (isPad()) navigation->setModalPresentationStyle(ui::ModalPresentationStyle::CurrentContext);
  if (auto* presenter = navigationController()) presenter->presentViewController(navigation, true);
}

void ActiveLogbookController::cancelCreateNewLogbook(BuddyNameEditorController&) {
  if (auto* presenter = navigationController()) presenter->dismissViewControllerAnimated(true);
}

void ActiveLogbookController::createNewLogbook(BuddyNameEditorController& editor) {
  auto item = LogbookFiles::newLogbook(editor.updatedFirstName(), editor.updatedLastName());
  if (auto* presenter = navigationController()) presenter->dismissViewControllerAnimated(true);
  if (!item) {
    showAlert(localized("Could not create new logbook."), localized("Check that your device has space available (connect to iTunes)."));
    return;
  }
  LogbookFileList& list = logbookList();
  list.push_back(item);
  LogbookFiles::sortNewestFirst(list);
  theTableView()->reloadData();
}

// --- Switching ---

bool ActiveLogbookController::isActiveRow(size_t row) {
  if (row == 0) return true;
  // After a switch the chosen row's item stands for the active file until the list is read again.
  LogbookFileList& list = logbookList();
  auto documents = LogbookFiles::documentsFolder();
  return row < list.size() && documents && list[row]->filePath() == *documents / LogbookDB::kLogbookFileName;
}

void ActiveLogbookController::didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) {
  // The active logbook is already in use, and a second tap while a switch waits to run would
  // move files the first one has moved already.
  if (switchPending_ || indexPath.row < 0 || isActiveRow(static_cast<size_t>(indexPath.row))) {
    tableView.deselectRowAtIndexPath(indexPath, true);
    return;
  }
  if (auto cell = tableView.cellForRowAtIndexPath(indexPath)) busyIndicator_.showInCell(*cell);
  switchPending_ = true;
  auto self = sharedSelf<ActiveLogbookController>(this);
  dispatch::RunLoop::main().performAfterDelay(this, "changeDatabases", kTapWorkDelay,
                                              [self, indexPath] { self->changeDatabases(indexPath); });
  tableView.deselectRowAtIndexPath(indexPath, false);
}

void ActiveLogbookController::changeDatabases(const ui::IndexPath& indexPath) {
  // Keep this chooser alive through the action, which closes it.
  auto self = sharedSelf<ActiveLogbookController>(this);
  switchPending_ = true;
  BentharApplicationServices* delegate = BentharApplicationServices::shared();
  if (delegate) delegate->databaseWillBeSynced();

  LogbookFileList& list = logbookList();
  size_t row = static_cast<size_t>(indexPath.row);
  if (row > 0 && row < list.size() && !isActiveRow(row)) {
    auto outcome = LogbookFiles::switchLogbooks(*list[0], *list[row]);
    showSwitchFailure(outcome);
  }

  action().send(*this);
  if (delegate) delegate->databaseWasSynced();
  switchPending_ = false;
}

void ActiveLogbookController::showSwitchFailure(const LogbookFiles::SwitchOutcome& outcome) {
  using Failure = LogbookFiles::SwitchFailure;
  if (outcome.failure != Failure::ActiveNotMoved && outcome.failure != Failure::ChosenNotMoved) return;
  std::string message;
  if (outcome.error)
    message = LogbookFiles::errorMessage(*outcome.error);
  else if (outcome.failure == Failure::ActiveNotMoved)
    message = localized("The current logbook could not be moved to its new location.");
  else
    message = localized("The logbook you selected could not be opened.");
  showAlert(localized("Could not switch logbooks."), message);
}

// --- Deleting ---

bool ActiveLogbookController::canEditRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
  return indexPath.row != 0;
}

void ActiveLogbookController::commitEditingStyle(ui::TableView&, ui::TableViewCellEditingStyle style,
                                                 const ui::IndexPath& indexPath) {
  if (style != ui::TableViewCellEditingStyle::Delete || indexPath.row <= 0) return;
  size_t row = static_cast<size_t>(indexPath.row);
  if (row >= logbookList().size()) return;
  if (deleteConfirmation_) deleteConfirmation_->setDelegate(nullptr);
  deleteConfirmation_ = ui::AlertView::make(
      localized("Permanently Delete Logbook?"),
      localized("You will loose all the data in the selected Logbook if you do not have a backup of this logbook on your "
                "desktop computer."),
      this, foundation::localized("Cancel"), {localized("Delete")});
  pendingDeleteIndexPath_ = indexPath;
  pendingDeletePath_ = logbookList()[row]->filePath();
  deleteConfirmation_->show();
}

void ActiveLogbookController::clickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) {
  if (&alert != deleteConfirmation_.get()) return;
  if (buttonIndex == alert.cancelButtonIndex()) return;
  deleteConfirmedLogbook();
}

void ActiveLogbookController::deleteConfirmedLogbook() {
  if (!pendingDeletePath_) return;
  std::filesystem::path path = *pendingDeletePath_;
  pendingDeleteIndexPath_.reset();
  pendingDeletePath_.reset();

  foundation::Error error;
  if (!LogbookFiles::removeLogbook(path, &error)) {
    showAlert(localized("Could not delete logbook."), LogbookFiles::errorMessage(error));
    return;
  }
  // The row of the confirmed file now: the list may have been built again meanwhile, or
  // dropped, in which case it is read from the folder again.
  if (!logbookList_) {
    theTableView()->reloadData();
    return;
  }
  auto& list = *logbookList_;
  for (size_t row = 1; row < list.size(); ++row) {
    if (list[row]->filePath() != path) continue;
    bool tableShowsList = theTableView()->numberOfRowsInSection(0) == static_cast<int>(list.size());
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(row));
    if (tableShowsList)
      theTableView()->deleteRowsAtIndexPaths({ui::IndexPath{0, static_cast<int>(row)}}, ui::TableViewRowAnimation::Right);
    else
      theTableView()->reloadData();
    return;
  }
}
