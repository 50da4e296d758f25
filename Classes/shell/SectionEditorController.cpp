#include "shell/SectionEditorController.h"

#include <algorithm>

#include "Platform/ui/NavigationController.h"
#include "shell/BNNavigationController.h"

SectionEditorController::SectionEditorController(ui::TableViewStyle style, std::string footerText, bool footerWithShadow)
    : ui::TableViewController(style), footerText_(std::move(footerText)), footerWithShadow_(footerWithShadow) {}

BNInsetLabel& SectionEditorController::footerLabel() {
  if (!footerLabel_) {
    footerLabel_ = BNInsetLabel::editHintFooter(footerText_, footerWithShadow_);
    footerLabel_->setHidden(isViewLoaded() && tableView()->isEditing());
  }
  return *footerLabel_;
}

void SectionEditorController::didReceiveMemoryWarning() {
  ui::TableViewController::didReceiveMemoryWarning();
  if (!isViewLoaded()) footerLabel_.reset();
}

void SectionEditorController::willBeRemovedFromNavigationController() {
  if (isEditing()) updateDatabase();
}

std::shared_ptr<ui::View> SectionEditorController::viewForFooterInSection(ui::TableView&, int) {
  footerLabel();
  return footerLabel_;
}

double SectionEditorController::heightForFooterInSection(ui::TableView& tableView, int) {
  return footerLabel().footerHeightForWidth(tableView.bounds().width());
}

bool SectionEditorController::canEditRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath&) { return tableView.isEditing(); }

void SectionEditorController::changeRowsForMode(bool editing, bool animated, bool skipEmptyChange) {
  const auto viewing = currentRows(false), full = currentRows(true);
  const auto& old = editing ? viewing : full;
  currentRowList_ = old;
  ui::TableViewController::setEditing(editing, animated);
  currentRowList_ = editing ? full : viewing;
  auto& table = *tableView();
  table.beginUpdates();
  for (const auto& path : table.indexPathsForVisibleRows()) {
    if (path.row < 0 || static_cast<size_t>(path.row) >= old.size()) continue;
    if (auto cell = table.cellForRowAtIndexPath(path)) restyleRowForMode(*cell, old[static_cast<size_t>(path.row)], editing);
  }
  // The full list holds every id in order, so an id is its row there.
  std::vector<ui::IndexPath> changed;
  for (int id : full)
    if (std::find(viewing.begin(), viewing.end(), id) == viewing.end()) changed.push_back(ui::IndexPath::forRow(id, 0));
  if (!changed.empty() || !skipEmptyChange) {
    if (editing) table.insertRowsAtIndexPaths(changed, ui::TableViewRowAnimation::Top);
    else table.deleteRowsAtIndexPaths(changed, ui::TableViewRowAnimation::Top);
  }
  table.endUpdates();
}

void SectionEditorController::restyleRowForMode(ui::TableViewCell& cell, int, bool editing) {
  cell.setSelectionStyle(editing ? ui::TableViewCellSelectionStyle::Blue : ui::TableViewCellSelectionStyle::None);
}

void SectionEditorController::loadSectionTable(const std::string& title) {
  ui::TableViewController::viewDidLoad();
  setTitle(title);
  navigationItem()->setRightBarButtonItem(editButtonItem());
  tableView()->setAllowsSelectionDuringEditing(true);
  currentRowList_ = currentRows(isEditing());
}

bool SectionEditorController::storeOrLeaveForMode(bool editing) {
  footerLabel().setHidden(editing);
  if (editing) return false;
  updateDatabase();
  if (!startEditing_) return false;
  if (auto* nav = navigationController()) nav->popViewControllerAnimated(true);
  return true;
}

void SectionEditorController::rebuildAndReload() {
  currentRowList_ = currentRows(isViewLoaded() && tableView()->isEditing());
  if (isViewLoaded()) tableView()->reloadData();
}

void SectionEditorController::reloadAfterEditor() {
  currentRowList_ = currentRows(tableView()->isEditing());
  tableView()->reloadData();
  dismissEditor();
}

bool SectionEditorController::beginStartEditing(bool animated) {
  if (!startEditing_ || tableView()->isEditing()) return false;
  currentRowList_ = currentRows(true);
  ui::TableViewController::setEditing(true, animated);
  return true;
}

void SectionEditorController::presentEditor(std::shared_ptr<ui::ViewController> editor, bool currentContext) {
  presentedEditor_ = editor;
  auto wrapper = std::make_shared<BNNavigationController>(std::move(editor));
  if (currentContext) wrapper->setModalPresentationStyle(ui::ModalPresentationStyle::CurrentContext);
  if (auto* nav = navigationController()) nav->presentViewController(wrapper, true);
}

void SectionEditorController::dismissEditor() {
  presentedEditor_.reset();
  if (auto* nav = navigationController()) nav->dismissViewControllerAnimated(true);
}
