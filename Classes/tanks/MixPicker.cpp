#include "tanks/MixPicker.h"

#include <cmath>

#include "Platform/cloud/KeyValueStore.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/FileManager.h"
#include "Platform/foundation/Log.h"
#include "Platform/foundation/Paths.h"
#include "Platform/foundation/PropertyList.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/NavigationController.h"
#include "shell/BNNavigationController.h"
#include "shell/BNTableViewCell.h"
#include "shell/ControllerActions.h"
#include "tanks/MixEditorController.h"
#include "tanks/TankArithmetic.h"

namespace {

bool isPercentage(const foundation::Value* v) {
  if (!v || !(v->isInteger() || v->isReal())) return false;
  double d = v->doubleValue();
  return std::isfinite(d) && d >= 0 && d <= 100;
}

foundation::Value mix(double o2, double he) { return foundation::Value(foundation::Dictionary{{"O2", o2}, {"He", he}}); }

std::optional<double> percentage(const foundation::Value& entry, const char* key) {
  const foundation::Value* v = entry.find(key);
  if (!v || !(v->isInteger() || v->isReal())) return std::nullopt;
  return v->doubleValue();
}

bool sameMix(const foundation::Value& a, const foundation::Value& b) {
  return percentage(a, "O2") == percentage(b, "O2") && percentage(a, "He") == percentage(b, "He");
}

bool isPad() { return ui::Device::currentDevice().userInterfaceIdiom() == ui::UserInterfaceIdiom::Pad; }

}  // namespace

MixPicker::MixPicker(std::string nibName) : ListPickerController(std::move(nibName)) {
  setTitle(foundation::localized("Choose Mix", "AdditionalStrings"));
  setPreferredContentSize(ui::Size{320, 460});
}

std::filesystem::path MixPicker::mixItemsFilePath() {
  return foundation::Paths::library() / "com.orvanite.MixItems.plist";
}

bool MixPicker::isValidMixItems(const foundation::Value& items) {
  const foundation::Array* array = items.arrayPtr();
  if (!array) return false;
  // A missing value counts as 0 (an entry without either shows an empty row); one that is there
  // must be a percentage.
  auto fits = [](const foundation::Value* v) { return !v || isPercentage(v); };
  for (const auto& mix : *array) {
    if (!mix.isDictionary()) return false;
    if (!fits(mix.find("O2")) || !fits(mix.find("He"))) return false;
  }
  return true;
}

bool MixPicker::writeMixItemsFile(const foundation::Value& items, foundation::Error* error) {
  auto& files = foundation::FileManager::defaultManager();
  const std::filesystem::path path = mixItemsFilePath();
  // A file that holds no saved mixes may still be the user's: it is kept, never written over.
  if (files.fileExists(path)) {
    std::optional<foundation::Value> stored = foundation::readPropertyListFile(path);
    if (!stored || !isValidMixItems(*stored)) {
      std::optional<std::filesystem::path> kept = files.moveItemAside(path, "unreadable", error);
      if (!kept) return false;
      BN_LOG_ERROR("The unreadable saved mixes were set aside as %s.", kept->c_str());
    }
  }
  std::optional<foundation::Data> data = foundation::dataFromPropertyList(items, foundation::PropertyListFormat::XML, error);
  return data && files.writeAtomically(path, *data, error);
}

const foundation::Array& MixPicker::mixItems() { return items(); }

foundation::Array& MixPicker::items() {
  if (mixItems_) return *mixItems_;
  std::optional<std::filesystem::path> path = mixItemsFilePath();
  // The shipped mixes stand in only until the user's own file exists.
  if (!std::filesystem::exists(*path)) path = foundation::Bundle::main().pathForResource("com.orvanite.DefaultMixItems", "plist");
  if (path) {
    std::optional<foundation::Value> read = foundation::readPropertyListFile(*path);
    if (read && isValidMixItems(*read)) mixItems_ = *read->arrayPtr();
  }
  // Air, two common nitrox mixes and two trimix mixes.
  if (!mixItems_) mixItems_ = foundation::Array{mix(21, 0), mix(32, 0), mix(36, 0), mix(10.5, 50), mix(18, 40)};
  return *mixItems_;
}

bool MixPicker::updateMixItems() {
  if (!mixItems_) return false;
  const foundation::Value list(*mixItems_);
  foundation::Error error;
  const bool written = writeMixItemsFile(list, &error);
  // No alert is named for this; the list on screen stays, and the store still gets it.
  if (!written) BN_LOG_ERROR("The saved mixes could not be written to %s: %s", mixItemsFilePath().string().c_str(), error.description.c_str());
  cloud::KeyValueStore::defaultStore().setObject("MixItems", list);
  return written;
}

void MixPicker::viewDidLoad() {
  ListPickerController::viewDidLoad();
  navigationItem()->setPrompt(foundation::localized("Select mix or edit available mixes", "AdditionalStrings"));
  theTableView()->setAllowsSelectionDuringEditing(true);
}

int MixPicker::numberOfRowsInSection(ui::TableView&, int) { return static_cast<int>(items().size()); }

std::shared_ptr<ui::TableViewCell> MixPicker::cellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) {
  auto cell = std::dynamic_pointer_cast<BNTableViewCell>(tableView.dequeueReusableCellWithIdentifier(kCellIdentifier));
  if (!cell) {
    cell = std::make_shared<BNTableViewCell>(ui::TableViewCellStyle::Default, kCellIdentifier);
    cell->setShowsReorderControl(true);
    cell->setAccessoryType(ui::TableViewCellAccessoryType::None);
    cell->setEditingAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::Blue);
  }
  const auto& entry = items()[static_cast<size_t>(indexPath.row)];
  const auto o2 = percentage(entry, "O2"), he = percentage(entry, "He");
  cell->setMainText(TankArithmetic::mixName(o2, he, TankArithmetic::AirWindow::SavedMixes));
  cell->setAccessibilityLabel(TankArithmetic::spokenMixName(o2, he, TankArithmetic::AirWindow::SavedMixes));
  return cell;
}

void MixPicker::didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) {
  const foundation::Value entry = items().at(static_cast<size_t>(indexPath.row));
  if (isEditing()) {
    editingMixItem_ = entry;
    auto editor = makeEditor(foundation::localized("Edit Saved Mix", "AdditionalStrings"), percentage(entry, "O2"), percentage(entry, "He"));
    editor->setTarget(sharedSelf<MixPicker>(this), &MixPicker::updateSavedMix, &MixPicker::commonCancelAction);
    showEditor(editor, true);
  } else if (action().isSet()) {
    updatedPercentO2_ = percentage(entry, "O2");
    updatedPercentHe_ = percentage(entry, "He");
    action().send(*this);
  }
  tableView.deselectRowAtIndexPath(indexPath, true);
}

std::shared_ptr<MixEditorController> MixPicker::makeEditor(const std::string& title, std::optional<double> o2, std::optional<double> he) {
  auto editor = std::make_shared<MixEditorController>("MixEditorView");
  editor->setTitle(title);
  editor->setMixPickerAvailable(false);
  editor->setPercentO2(o2);
  editor->setPercentHe(he);
  return editor;
}

void MixPicker::showEditor(const std::shared_ptr<MixEditorController>& editor, bool plainNavigation) {
  if (isPad()) {
    editor->setModalInPopover(true);
    if (auto* nav = navigationController()) nav->pushViewController(editor, true);
    return;
  }
  std::shared_ptr<ui::NavigationController> nav = plainNavigation ? std::make_shared<ui::NavigationController>(editor)
                                                                   : std::make_shared<BNNavigationController>(editor);
  presentViewController(nav, true);
}

void MixPicker::closeEditor(MixEditorController&) {
  if (isPad()) {
    if (auto* nav = navigationController()) nav->popViewControllerAnimated(true);
    return;
  }
  dismissViewControllerAnimated(true);
}

void MixPicker::addAction() {
  auto editor = makeEditor(foundation::localized("New Saved Mix", "AdditionalStrings"), percentO2_, percentHe_);
  editor->setTarget(sharedSelf<MixPicker>(this), &MixPicker::addNewMix, &MixPicker::commonCancelAction);
  showEditor(editor, false);
}

void MixPicker::addNewMix(MixEditorController& editor) {
  items().push_back(mix(editor.updatedPercentO2().value_or(0), editor.updatedPercentHe().value_or(0)));
  updateMixItems();
  auto& table = *theTableView();
  table.reloadData();
  if (!items().empty())
    table.scrollToRowAtIndexPath(ui::IndexPath{0, static_cast<int>(items().size()) - 1}, ui::TableViewScrollPosition::Bottom, false);
  closeEditor(editor);
}

void MixPicker::updateSavedMix(MixEditorController& editor) {
  if (editingMixItem_) {
    const foundation::Value changed = mix(editor.updatedPercentO2().value_or(0), editor.updatedPercentHe().value_or(0));
    auto& list = items();
    for (auto& entry : list) {
      if (!sameMix(entry, *editingMixItem_)) continue;
      entry = changed;
      updateMixItems();
      theTableView()->reloadData();
      break;
    }
    editingMixItem_.reset();
  }
  closeEditor(editor);
}

void MixPicker::commonCancelAction(MixEditorController& editor) {
  editingMixItem_.reset();
  closeEditor(editor);
}

void MixPicker::commitEditingStyle(ui::TableView& tableView, ui::TableViewCellEditingStyle style, const ui::IndexPath& indexPath) {
  if (style != ui::TableViewCellEditingStyle::Delete) return;
  auto& list = items();
  if (indexPath.row < 0 || indexPath.row >= static_cast<int>(list.size())) return;
  list.erase(list.begin() + indexPath.row);
  tableView.deleteRowsAtIndexPaths({indexPath}, ui::TableViewRowAnimation::Top);
  updateMixItems();
}

void MixPicker::moveRowAtIndexPath(ui::TableView&, const ui::IndexPath& from, const ui::IndexPath& to) {
  auto& list = items();
  const auto size = static_cast<int>(list.size());
  if (from.row < 0 || from.row >= size || to.row < 0 || to.row >= size) return;
  foundation::Value entry = list[static_cast<size_t>(from.row)];
  list.erase(list.begin() + from.row);
  list.insert(list.begin() + to.row, std::move(entry));
  updateMixItems();
}
