#include "editors/PressureGroupEditorViewController.h"

#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Locale.h"

namespace {

constexpr const char* kCellIdentifier = "PressureGroupCell";
constexpr const char* kRowTitles[2] = {"start pressure group", "end pressure group"};

// The wheel row of a group: 1 to 26 for a letter, 0 for anything else.
int rowForGroup(const std::optional<std::string>& group) {
  if (!group) return 0;
  std::string upper = foundation::uppercase(*group);
  if (upper.size() == 1 && upper[0] >= 'A' && upper[0] <= 'Z') return upper[0] - 'A' + 1;
  return 0;
}

}  // namespace

PressureGroupEditorViewController::PressureGroupEditorViewController(std::string nibName)
    : PickerViewController(std::move(nibName)) {}

void PressureGroupEditorViewController::setGroup(int item, std::optional<std::string> group) {
  given_[item] = group;
  updated_[item] = std::move(group);
  if (isViewLoaded()) {
    tableView()->reloadData();
    if (item == editing_) thePickerView()->selectRow(rowForGroup(updated_[item]), 0, false);
  }
}

void PressureGroupEditorViewController::viewDidLoad() {
  PickerViewController::viewDidLoad();
  edit(initialItemToEdit_);
}

void PressureGroupEditorViewController::viewWillAppear(bool animated) {
  PickerViewController::viewWillAppear(animated);
  tableView()->reloadData();
}

void PressureGroupEditorViewController::edit(int item) {
  editing_ = item;
  thePickerView()->selectRow(rowForGroup(updated_[item]), 0, false);
  tableView()->reloadData();
}

std::string PressureGroupEditorViewController::titleForRow(ui::PickerView&, int row, int) {
  return row <= 0 || row > 26 ? std::string() : std::string(1, static_cast<char>('A' + row - 1));
}

void PressureGroupEditorViewController::didSelectRow(ui::PickerView& picker, int row, int component) {
  std::string letter = titleForRow(picker, row, component);
  updated_[editing_] = letter.empty() ? std::nullopt : std::optional<std::string>(letter);
  tableView()->reloadData();
}

std::shared_ptr<ui::TableViewCell> PressureGroupEditorViewController::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                                           const ui::IndexPath& indexPath) {
  auto cell = tableView.dequeueReusableCellWithIdentifier(kCellIdentifier);
  if (!cell) cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Value1, kCellIdentifier);
  int item = indexPath.row == kEndItem ? kEndItem : kStartItem;
  cell->textLabel()->setText(foundation::localized(kRowTitles[item], "AdditionalStrings"));
  cell->detailTextLabel()->setText(updated_[item].value_or(""));
  cell->setAccessoryType(item == editing_ ? ui::TableViewCellAccessoryType::Checkmark : ui::TableViewCellAccessoryType::None);
  return cell;
}

void PressureGroupEditorViewController::didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) {
  tableView.deselectRowAtIndexPath(indexPath, true);
  edit(indexPath.row == kEndItem ? kEndItem : kStartItem);
}
