#include "dives/VisibilityViewerController.h"

#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/StringFormat.h"
#include "database/DiveItem.h"
#include "database/DivesData.h"
#include "shell/BNTabBarController.h"
#include "shell/ControllerActions.h"
#include "shell/InfoTableViewCell.h"
#include "shell/SettingsNotifications.h"

namespace {
constexpr double kTitleWidth = 110;
constexpr double kPopoverWidth = 320;
constexpr double kPopoverMargin = 120;
bool filled(const std::optional<std::string>& s) { return s && !foundation::trimmingBlanks(*s).empty(); }
}  // namespace

VisibilityViewerController::VisibilityViewerController(ui::TableViewStyle style) : ui::TableViewController(style) {}

void VisibilityViewerController::setDive(std::shared_ptr<DiveItem> dive) {
  dive_ = std::move(dive);
  computedContentSize();
}

std::vector<int> VisibilityViewerController::currentRows(bool allRows) const {
  if (allRows) return {kHorizontal, kVertical};
  std::vector<int> rows;
  if (!dive_) return rows;
  if (dive_->visibility() != 0 || filled(dive_->horizontalVisibility())) rows.push_back(kHorizontal);
  if (filled(dive_->verticalVisibility())) rows.push_back(kVertical);
  return rows;
}

ui::Size VisibilityViewerController::computedContentSize() {
  currentRowList_ = currentRows(false);
  double rowHeight = isViewLoaded() ? tableView()->rowHeight() : ui::TableViewCell::kDefaultRowHeight;
  ui::Size size{kPopoverWidth, static_cast<double>(currentRowList_.size()) * rowHeight + kPopoverMargin};
  setPreferredContentSize(size);
  return size;
}

bool VisibilityViewerController::shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation) const {
  return BNTabBarController::autorotationFlag();
}

void VisibilityViewerController::viewDidLoad() {
  ui::TableViewController::viewDidLoad();
  setTitle(foundation::localized("Visibility"));
  computedContentSize();
  std::weak_ptr<VisibilityViewerController> weak = sharedSelf<VisibilityViewerController>(this);
  // The texts do not depend on the units; a unit change only redraws.
  measurementObserver_ = foundation::ScopedObserver(MeasurementSystemChangedNotification, nullptr, [weak](const foundation::Notification&) {
    if (auto viewer = weak.lock(); viewer && viewer->isViewLoaded()) viewer->tableView()->reloadData();
  });
  diveChangeObserver_ = foundation::ScopedObserver(DiveItemChangedNotification, nullptr, [weak](const foundation::Notification& n) {
    auto viewer = weak.lock();
    auto changed = n.objectAs<DiveItem>();
    if (!viewer || !changed || !viewer->dive_ || changed->primaryKey() != viewer->dive_->primaryKey()) return;
    viewer->computedContentSize();
    if (viewer->isViewLoaded()) viewer->tableView()->reloadData();
  });
}

int VisibilityViewerController::numberOfRowsInSection(ui::TableView&, int section) {
  return section == 0 ? static_cast<int>(currentRowList_.size()) : 0;
}

std::shared_ptr<ui::TableViewCell> VisibilityViewerController::cellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) {
  auto cell = std::dynamic_pointer_cast<InfoTableViewCell>(tableView.dequeueReusableCellWithIdentifier("VisibilityViewer"));
  if (!cell) {
    cell = std::make_shared<InfoTableViewCell>(ui::TableViewCellStyle::Default, "VisibilityViewer");
    cell->setTitleWidth(kTitleWidth);
  }
  cell->setAccessoryView(nullptr);
  cell->setEditingAccessoryView(nullptr);
  cell->setAccessoryType(ui::TableViewCellAccessoryType::None);
  cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
  int code = indexPath.row >= 0 && static_cast<size_t>(indexPath.row) < currentRowList_.size() ? currentRowList_[static_cast<size_t>(indexPath.row)] : -1;
  if (code == kHorizontal && dive_) {
    cell->setTitle(foundation::localized("visibility"));
    bool horizontal = filled(dive_->horizontalVisibility());
    int32_t visibility = dive_->visibility();
    std::string contents;
    if (horizontal && visibility != 0)
      contents = foundation::formatWithObjects("%@ (%@)", {*dive_->horizontalVisibility(), DiveItem::stringForVisibilityType(visibility)});
    else if (horizontal) contents = *dive_->horizontalVisibility();
    else if (visibility != 0) contents = DiveItem::stringForVisibilityType(visibility);
    cell->setContents(contents);
  } else if (code == kVertical && dive_) {
    cell->setTitle(foundation::localized("(vertical)", "AdditionalStrings"));
    cell->setContents(dive_->verticalVisibility().value_or(""));
  } else {
    cell->setTitle(std::string());
    cell->setContents(std::string());
  }
  return cell;
}

void VisibilityViewerController::didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) {
  tableView.deselectRowAtIndexPath(indexPath, true);
}
