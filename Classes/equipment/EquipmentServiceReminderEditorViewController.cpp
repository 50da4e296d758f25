#include "equipment/EquipmentServiceReminderEditorViewController.h"

#include <array>

#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/NotificationCenter.h"
#include "Platform/foundation/UserDefaults.h"
#include "Platform/ui/Label.h"
#include "shell/BNTableViewCell.h"

namespace {

constexpr const char* kWindowKey = "EquipmentServiceDateAlertDaysBefore";
constexpr const char* kTable = "Equipment";
constexpr const char* kCellIdentifier = "Cell";

struct ReminderRow {
  const char* title;
  int64_t daysBefore;  // what Save stores for the row
};
// In the order shown; "never" stores -1 and the service date itself 0.
constexpr std::array<ReminderRow, EquipmentServiceReminderEditorViewController::kRowCount> kRows{{
    {"never", -1},
    {"1 day before", 1},
    {"1 week before", 7},
    {"2 weeks before", 14},
    {"3 weeks before", 21},
    {"30 days before", 30},
    {"45 days before", 45},
    {"On service due date", 0},
}};

// The chosen row's text: the title blue of the field rows.
ui::Color chosenTextColor() { return ui::Color::fromRGB255(50, 79, 133); }

}  // namespace

EquipmentServiceReminderEditorViewController::EquipmentServiceReminderEditorViewController(std::string nibName)
    : ui::TableViewController(ui::TableViewStyle::Grouped, std::move(nibName)) {}

int EquipmentServiceReminderEditorViewController::rowForDaysBefore(int64_t daysBefore) {
  if (daysBefore < 0) return 0;
  if (daysBefore == 0) return 7;
  if (daysBefore == 1) return 1;
  if (daysBefore <= 7) return 2;
  if (daysBefore <= 14) return 3;
  if (daysBefore <= 21) return 4;
  if (daysBefore <= 30) return 5;
  return 6;
}

int64_t EquipmentServiceReminderEditorViewController::daysBeforeForRow(int row) {
  if (row < 0 || row >= kRowCount) return -1;
  return kRows[static_cast<size_t>(row)].daysBefore;
}

std::string EquipmentServiceReminderEditorViewController::titleForRow(int row) {
  if (row < 0 || row >= kRowCount) return {};
  return foundation::localized(kRows[static_cast<size_t>(row)].title, kTable);
}

void EquipmentServiceReminderEditorViewController::setCurrentSelection(std::optional<ui::IndexPath> selection) {
  currentSelection_ = selection;
  if (isViewLoaded()) tableView()->reloadData();
}

void EquipmentServiceReminderEditorViewController::viewDidLoad() {
  ui::TableViewController::viewDidLoad();
  setTitle(foundation::localized("Service Reminders", kTable));
  navigationItem()->setPrompt(foundation::localized("Configure equipment service reminders", kTable));

  std::weak_ptr<ui::ViewController> weak = weak_from_this();
  auto send = [weak](void (EquipmentServiceReminderEditorViewController::*method)()) {
    return ui::BarButtonItem::Action([weak, method](ui::BarButtonItem&) {
      if (auto self = std::dynamic_pointer_cast<EquipmentServiceReminderEditorViewController>(weak.lock()))
        ((*self).*method)();
    });
  };
  navigationItem()->setLeftBarButtonItem(ui::BarButtonItem::withSystemItem(
      ui::BarButtonSystemItem::Cancel, send(&EquipmentServiceReminderEditorViewController::cancelClicked)));
  navigationItem()->setRightBarButtonItem(ui::BarButtonItem::withSystemItem(
      ui::BarButtonSystemItem::Save, send(&EquipmentServiceReminderEditorViewController::saveClicked)));

  int64_t days = foundation::UserDefaults::standard().integerForKey(kWindowKey);
  currentSelection_ = ui::IndexPath::forRow(rowForDaysBefore(days), 0);
}

int EquipmentServiceReminderEditorViewController::numberOfRowsInSection(ui::TableView&, int section) {
  return section == 0 ? kRowCount : 0;
}

std::shared_ptr<ui::TableViewCell> EquipmentServiceReminderEditorViewController::cellForRowAtIndexPath(
    ui::TableView& tableView, const ui::IndexPath& indexPath) {
  auto cell = std::dynamic_pointer_cast<BNTableViewCell>(tableView.dequeueReusableCellWithIdentifier(kCellIdentifier));
  if (!cell) cell = std::make_shared<BNTableViewCell>(ui::TableViewCellStyle::Default, kCellIdentifier);
  bool chosen = currentSelection_ && currentSelection_->row == indexPath.row;
  cell->setMainText(titleForRow(indexPath.row));
  cell->setMainTextColor(chosen ? chosenTextColor() : ui::Color::blackColor());
  cell->setAccessoryType(chosen ? ui::TableViewCellAccessoryType::Checkmark : ui::TableViewCellAccessoryType::None);
  return cell;
}

void EquipmentServiceReminderEditorViewController::didSelectRowAtIndexPath(ui::TableView& tableView,
                                                                           const ui::IndexPath& indexPath) {
  tableView.deselectRowAtIndexPath(indexPath, true);
  setCurrentSelection(ui::IndexPath::forRow(indexPath.row, 0));
}

void EquipmentServiceReminderEditorViewController::saveClicked() {
  int row = currentSelection_ ? currentSelection_->row : 0;
  foundation::UserDefaults::standard().setInteger(kWindowKey, daysBeforeForRow(row));
  foundation::NotificationCenter::defaultCenter().post(EquipmentServiceReminderWindowChangedNotification);
  action_.send(*this);
}

void EquipmentServiceReminderEditorViewController::cancelClicked() { cancelAction_.send(*this); }
