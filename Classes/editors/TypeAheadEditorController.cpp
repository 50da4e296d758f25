#include "editors/TypeAheadEditorController.h"

#include "Platform/ui/TableViewCell.h"
#include "database/DivesData.h"

namespace {

std::string trimmed(const std::string& s) {
  const char* blanks = " \t\n\r\f\v";
  size_t first = s.find_first_not_of(blanks);
  if (first == std::string::npos) return "";
  return s.substr(first, s.find_last_not_of(blanks) - first + 1);
}

}  // namespace

TextValueEditorOrPickerController::TextValueEditorOrPickerController(std::string nibName)
    : NameEditorOrPickerController(std::move(nibName)) {}

void TextValueEditorOrPickerController::offer(const std::string& text) {
  matchingItems() = completions(text).value_or(std::vector<std::string>{});
}

void TextValueEditorOrPickerController::viewDidLoad() {
  NameEditorOrPickerController::viewDidLoad();
  offer(value_.value_or(""));
  namesTableView()->reloadData();
}

void TextValueEditorOrPickerController::viewDidAppear(bool animated) {
  NameEditorOrPickerController::viewDidAppear(animated);
  nameField()->setText(value_.value_or(""));
  if (matchingItems().size() == 1 && matchingItems().front() == nameField()->text()) {
    updatedValue_ = matchingItems().front();
    auto visible = namesTableView()->visibleCells();
    if (!visible.empty()) markOnly(visible.front().get());
  }
}

std::shared_ptr<ui::TableViewCell> TextValueEditorOrPickerController::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                                            const ui::IndexPath& indexPath) {
  auto cell = NameEditorOrPickerController::cellForRowAtIndexPath(tableView, indexPath);
  if (indexPath.row == 0 && !matchingItems().empty() && nameField()->text() == matchingItems().front()) {
    updatedValue_ = matchingItems().front();
    cell->setAccessoryType(ui::TableViewCellAccessoryType::Checkmark);
  }
  return cell;
}

void TextValueEditorOrPickerController::markOnly(ui::TableViewCell* picked) {
  for (auto& cell : namesTableView()->visibleCells())
    cell->setAccessoryType(cell.get() == picked ? ui::TableViewCellAccessoryType::Checkmark
                                                : ui::TableViewCellAccessoryType::None);
}

void TextValueEditorOrPickerController::didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) {
  tableView.deselectRowAtIndexPath(indexPath, true);
  if (indexPath.row < 0 || static_cast<size_t>(indexPath.row) >= matchingItems().size()) return;
  updatedValue_ = matchingItems()[static_cast<size_t>(indexPath.row)];
  markOnly(tableView.cellForRowAtIndexPath(indexPath).get());
  nameField()->setText(*updatedValue_);
}

bool TextValueEditorOrPickerController::shouldChangeCharactersInRange(ui::TextField& field, ui::TextRange range,
                                                                      const std::string& replacement) {
  updatedValue_.reset();
  std::string text = field.text();
  if (range.location <= text.size()) text.replace(range.location, range.length, replacement);
  offer(text);
  namesTableView()->reloadData();
  return true;
}

bool TextValueEditorOrPickerController::textFieldShouldClear(ui::TextField&) {
  updatedValue_.reset();
  offer("");
  namesTableView()->reloadData();
  return true;
}

bool TextValueEditorOrPickerController::textFieldShouldReturn(ui::TextField&) {
  saveClicked();
  return false;
}

void TextValueEditorOrPickerController::saveClicked() {
  if (!updatedValue_) updatedValue_ = trimmed(nameField()->text());
  sendAction();
}

std::optional<std::vector<std::string>> DiveComputerEditorOrPickerController::completions(const std::string& text) {
  return logbook().diveComputersStartingWithString(text);
}
std::optional<std::vector<std::string>> AltitudeEditorOrPickerController::completions(const std::string& text) {
  return logbook().altitudesStartingWithString(text);
}
std::optional<std::vector<std::string>> WeatherEditorController::completions(const std::string& text) {
  return logbook().weatherStartingWithString(text);
}
std::optional<std::vector<std::string>> SurfaceConditionsEditorController::completions(const std::string& text) {
  return logbook().surfaceConditionsStartingWithString(text);
}
std::optional<std::vector<std::string>> UwCurrentEditorController::completions(const std::string& text) {
  return logbook().uwCurrentStartingWithString(text);
}
std::optional<std::vector<std::string>> DiveSuitEditorController::completions(const std::string& text) {
  return logbook().diveSuitStartingWithString(text);
}
