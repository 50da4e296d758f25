#include "browsing/LocationItemViewer.h"

#include <algorithm>

#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Locale.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/TabBarController.h"
#include "browsing/LocationListController.h"
#include "database/LocationItem.h"
#include "editors/DiveDetailsCommentsController.h"
#include "shell/InfoTableViewCell.h"

namespace {

RecordViewerController<LocationItem>::Look lookOf(const LocationItemViewer::Texts& texts) {
  return {foundation::localized(texts.title), foundation::localized(texts.deleteButtonTitle),
          foundation::localized(texts.photoTitle), texts.changedNotification, LocationItemViewer::kPhotoSection,
          /*fadesDeleteButton=*/true};
}

}  // namespace

LocationItemViewer::LocationItemViewer(Texts texts, ui::TableViewStyle style)
    : RecordViewerController<LocationItem>(style, lookOf(texts)), texts_(std::move(texts)) {
  followsLocale_ = true;
}

LocationItemViewer::~LocationItemViewer() = default;

void LocationItemViewer::viewDidLoad() {
  RecordViewerController<LocationItem>::viewDidLoad();
  for (const auto& name : settingsNotifications_)
    settingsObservers_.emplace_back(name, nullptr, [this](const foundation::Notification&) { reloadTable(); });
}

std::shared_ptr<ui::AlertView> LocationItemViewer::showStoreFailure() { return showLocationStoreFailure(texts_.storeFailedTitle); }

void LocationItemViewer::restyleVisibleCells() {
  auto table = tableView();
  for (const auto& path : table->indexPathsForVisibleRows())
    if (auto cell = table->cellForRowAtIndexPath(path)) applyCellStyles(*cell, path);
}

bool LocationItemViewer::photoSheetFromTabBar(ui::TabBarController& tabs) const {
  auto selected = tabs.selectedViewController();
  return selected && !selected->presentedViewController();
}

// --- Table ---

int LocationItemViewer::numberOfRowsInSection(ui::TableView&, int section) {
  if (section == kFieldsSection) return fieldRowCount();
  return photoRowCount();
}

double LocationItemViewer::heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  if (path.section == kPhotoSection) return kPhotoRowHeight;
  // Each value shows whole, also where the editing controls narrow its column.
  if (rowKeepsLinesWhole(path.row)) return std::max(kFieldRowHeight, InfoTableViewCell::cellHeightForWholeLines(contentsForRow(path.row)));
  auto cell = std::make_shared<InfoTableViewCell>();
  fillFieldCell(*cell, path);
  return InfoTableViewCell::rowHeightInTable(*cell, table, kFieldRowHeight);
}

void LocationItemViewer::applyCellStyles(ui::TableViewCell& cell, const ui::IndexPath& path) const {
  const auto blue = ui::TableViewCellSelectionStyle::Blue;
  const auto none = ui::TableViewCellSelectionStyle::None;
  if (path.section == kPhotoSection) {
    stylePhotoCell(cell);
    return;
  }
  if (rowOpensWhileViewing(path.row)) {
    cell.setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
    cell.setSelectionStyle(blue);
    return;
  }
  cell.setSelectionStyle(isEditing() ? blue : none);
}

void LocationItemViewer::fillFieldCell(InfoTableViewCell& cell, const ui::IndexPath& path) const {
  cell.setTitleWidth(texts_.titleWidth);
  cell.setTitle(titleForRow(path.row));
  cell.setContents(contentsForRow(path.row));
  cell.setKeepsLinesWhole(rowKeepsLinesWhole(path.row));
  cell.setAccessoryType(ui::TableViewCellAccessoryType::None);
  cell.setEditingAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
  applyCellStyles(cell, path);
}

std::shared_ptr<ui::TableViewCell> LocationItemViewer::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  if (path.section == kFieldsSection) {
    auto cell = std::dynamic_pointer_cast<InfoTableViewCell>(table.dequeueReusableCellWithIdentifier(texts_.fieldCellIdentifier));
    if (!cell) cell = std::make_shared<InfoTableViewCell>(ui::TableViewCellStyle::Default, texts_.fieldCellIdentifier);
    fillFieldCell(*cell, path);
    return cell;
  }
  return photoCell(table, texts_.imageCellIdentifier);
}

ui::TableViewCellEditingStyle LocationItemViewer::editingStyleForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) {
  if (!location()) return ui::TableViewCellEditingStyle::None;
  if (path.section == kPhotoSection) return photoEditingStyle();
  if (path.row == 0) return ui::TableViewCellEditingStyle::None;
  return rowIsFilled(path.row) ? ui::TableViewCellEditingStyle::Delete : ui::TableViewCellEditingStyle::Insert;
}

void LocationItemViewer::commitEditingStyle(ui::TableView&, ui::TableViewCellEditingStyle style, const ui::IndexPath& path) {
  LocationItem* item = location();
  if (!item) return;
  if (style == ui::TableViewCellEditingStyle::Insert) {
    if (path.section == kPhotoSection) choosePhotoSource();
    else openEditorForRow(path.row);
    return;
  }
  if (path.section == kPhotoSection) {
    clearPhoto();
  } else {
    clearRow(path.row);
  }
  reloadTable();
}

void LocationItemViewer::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  table.deselectRowAtIndexPath(path, true);
  LocationItem* item = location();
  if (!item) return;
  if (isEditing()) {
    if (path.section == kPhotoSection) choosePhotoSource();
    else openEditorForRow(path.row);
    return;
  }
  if (path.section == kFieldsSection) rowTappedWhileViewing(path.row);
  else photoRowTapped();
}

void LocationItemViewer::presentCommentsEditor() {
  auto editor = std::make_shared<DiveDetailsCommentsController>();
  editor->setComments(location() ? location()->comments().value_or("") : "");
  editor->setEditing(true);
  std::weak_ptr<ui::ViewController> weak = weak_from_this();
  editor->setAction(DiveDetailsCommentsController::Action(weak, [weak, this](DiveDetailsCommentsController& e) {
    if (!weak.lock()) return;
    location()->setComments(e.comments());
    afterResult();
  }));
  editor->setCancelAction(cancelAction<DiveDetailsCommentsController>());
  presentEditor(editor);
}

void LocationItemViewer::pushReadOnlyComments() {
  auto viewer = std::make_shared<DiveDetailsCommentsController>();
  viewer->setComments(location() ? location()->comments().value_or("") : "");
  viewer->setEditing(false);
  if (auto* nav = navigationController()) nav->pushViewController(viewer, true);
}

void LocationItemViewer::showInUseAlert(const std::string& title, const std::string& message) {
  auto alert = ui::AlertView::make(title, message, nullptr, foundation::localized("Okay"));
  alert->show();
  keepAlert(alert);
}

void LocationItemViewer::removeUnlessUsed(const UsedRemoval& remove, const std::string& kind) {
  std::optional<DivesData::DiveNumbers> dives;
  std::optional<DivesData::TripNames> trips;
  if (remove(&dives, &trips)) return;
  auto [title, message] = locationInUseTexts(kind, dives, trips);
  showInUseAlert(title, message);
}
