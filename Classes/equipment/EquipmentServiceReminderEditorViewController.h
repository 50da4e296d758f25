// EquipmentServiceReminderEditorViewController: the choice of how long before a service date
// the reminders come, kept in the defaults.
#pragma once

#include <cstdint>
#include <optional>

#include "Platform/ui/TableView.h"
#include "Platform/ui/TargetAction.h"
#include "shell/BentharApplicationProtocol.h"

class EquipmentServiceReminderEditorViewController : public ui::TableViewController,
                                                     public virtual ui::TableViewDidSelectRow {
public:
  using Action = ui::TargetAction<EquipmentServiceReminderEditorViewController&>;

  // Posted (object nil) after Save stored a new window.
  static constexpr const char* EquipmentServiceReminderWindowChangedNotification =
      "EquipmentServiceReminderWindowChangedNotification";
  static constexpr int kRowCount = 8;

  explicit EquipmentServiceReminderEditorViewController(std::string nibName = "EquipmentServiceReminderEditorView");

  // Save sends `action`, Cancel `cancelAction`, each with the editor; the presenter dismisses it.
  void setAction(Action action) { action_ = std::move(action); }
  void setCancelAction(Action action) { cancelAction_ = std::move(action); }
  const Action& action() const { return action_; }
  const Action& cancelAction() const { return cancelAction_; }

  // The chosen row (section 0).
  const std::optional<ui::IndexPath>& currentSelection() const { return currentSelection_; }
  void setCurrentSelection(std::optional<ui::IndexPath> selection);

  // The row that shows a window of `daysBefore` days, and the days each row stores.
  static int rowForDaysBefore(int64_t daysBefore);
  static int64_t daysBeforeForRow(int row);
  // The row's text in the table "Equipment".
  static std::string titleForRow(int row);

  void viewDidLoad() override;
  int numberOfRowsInSection(ui::TableView&, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
  void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

  void saveClicked();
  void cancelClicked();

private:
  Action action_;
  Action cancelAction_;
  std::optional<ui::IndexPath> currentSelection_;
};
