#include "dives/DivePickerController.h"

#include <algorithm>

#include "Platform/dispatch/RunLoop.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/ui/Bars.h"
#include "Platform/ui/ImageView.h"
#include "database/DiveItem.h"
#include "database/DivesData.h"
#include "shell/BNDiveOverviewTableViewCell.h"
#include "shell/BNTabBarController.h"
#include "shell/BentharNumberFormatter.h"
#include "shell/ControllerActions.h"

namespace {
constexpr int kRows = DivePickerController::kSectionSize;
constexpr double kActionDelay = 0.01;
constexpr int kIndexMinimumRows = 200;
}  // namespace

DivePickerController::DivePickerController(ui::TableViewStyle style) : ui::TableViewController(style) {
  setTitle(foundation::localized("Available Dives", "NewDive"));
}

DivePickerController::~DivePickerController() {
  dispatch::RunLoop::main().cancelPreviousPerformRequests(this);
  dropBusyIndicator();
}

void DivePickerController::viewDidLoad() {
  ui::TableViewController::viewDidLoad();
  auto& table = *tableView();
  table.registerCellFactory(BNDiveOverviewTableViewCell::kReuseIdentifier, [](const std::string& identifier) {
    return std::make_shared<BNDiveOverviewTableViewCell>(ui::TableViewCellStyle::Default, identifier);
  });
  {
    BNDiveOverviewTableViewCell sample;
    if (sample.frame().size.height > 0) table.setRowHeight(sample.frame().size.height);
  }
  busyIndicator_.reset();
  table.setSectionIndexMinimumDisplayRowCount(kIndexMinimumRows);
  navigationItem()->setPrompt(foundation::localized("Select a template Dive for the new Dive.", "NewDive"));
  navigationItem()->setTitle(foundation::localized("Available Dives", "NewDive"));
  navigationItem()->setLeftBarButtonItem(
      ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::Cancel, barAction(sharedSelf<DivePickerController>(this), &DivePickerController::cancelClicked)));
}

void DivePickerController::viewWillAppear(bool animated) {
  ui::TableViewController::viewWillAppear(animated);
  tableView()->reloadData();
  int n = count();
  if (n == 0) return;
  int position = startingPosition_ >= 0 && startingPosition_ < n - 1 ? startingPosition_ : n - 1;
  tableView()->scrollToRowAtIndexPath({position / kRows, position % kRows}, ui::TableViewScrollPosition::Top, false);
}

void DivePickerController::viewWillDisappear(bool animated) {
  ui::TableViewController::viewWillDisappear(animated);
  dropBusyIndicator();
}

bool DivePickerController::shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation) const {
  return BNTabBarController::autorotationFlag();
}

void DivePickerController::dropBusyIndicator() {
  if (!busyIndicator_) return;
  busyIndicator_->stopAnimating();
  busyIndicator_->removeFromSuperview();
  busyIndicator_.reset();
}

void DivePickerController::cancelClicked() {
  if (cancelAction_) cancelAction_(*this);
}

std::optional<int64_t> DivePickerController::diveNumberAt(int position) const {
  if (position < 0 || position >= count()) return std::nullopt;
  const auto& dive = (*dives_)[static_cast<size_t>(position)];
  if (!dive) return std::nullopt;
  return dive->diveNumber();
}

int DivePickerController::numberOfSectionsInTableView(ui::TableView&) { return count() == 0 ? 1 : (count() + kRows - 1) / kRows; }

int DivePickerController::numberOfRowsInSection(ui::TableView&, int section) {
  int n = count();
  if (n < kRows) return n;
  // The last section is the partial one; a full list ends on a full section.
  return std::max(0, std::min(kRows, n - section * kRows));
}

std::optional<std::string> DivePickerController::titleForHeaderInSection(ui::TableView&, int section) {
  if (count() < kRows + 1) return std::nullopt;
  auto number = diveNumberAt(section * kRows);
  return BentharNumberFormatter::decimalStyleFormatter().stringFromNumber(static_cast<double>(number.value_or(0)));
}

std::vector<std::string> DivePickerController::sectionIndexTitlesForTableView(ui::TableView& tableView) {
  std::vector<std::string> titles;
  int sections = count() == 0 ? 0 : numberOfSectionsInTableView(tableView);
  for (int s = 0; s < sections; ++s) {
    if (s == 0) {
      titles.emplace_back("100's");
      continue;
    }
    titles.push_back(std::to_string(diveNumberAt(s * kRows).value_or(0) / 100));
  }
  return titles;
}

std::shared_ptr<ui::TableViewCell> DivePickerController::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                               const ui::IndexPath& indexPath) {
  auto cell = tableView.dequeueReusableCellWithIdentifier(BNDiveOverviewTableViewCell::kReuseIdentifier, indexPath);
  int index = indexPath.section * kRows + indexPath.row;
  if (index < count()) {
    const auto& dive = (*dives_)[static_cast<size_t>(index)];
    if (dive && !dive->baseDataLoaded()) DivesData::sharedLogbook().loadBasicDataForDiveItem(*dive);
    if (auto* overview = dynamic_cast<BNDiveOverviewTableViewCell*>(cell.get())) overview->setDive(dive);
    if (dive) BNDiveOverviewTableViewCell::fitRowHeight(tableView, indexPath, *dive);
  }
  return cell;
}

double DivePickerController::heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) {
  int index = indexPath.section * kRows + indexPath.row;
  if (index < 0 || index >= count() || !(*dives_)[static_cast<size_t>(index)]) return tableView.rowHeight();
  return BNDiveOverviewTableViewCell::heightForDiveInTable(*(*dives_)[static_cast<size_t>(index)], tableView);
}

void DivePickerController::didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) {
  tableView.deselectRowAtIndexPath(indexPath, false);
  if (auto cell = tableView.cellForRowAtIndexPath(indexPath)) {
    if (!busyIndicator_) {
      busyIndicator_ = std::make_shared<ui::ActivityIndicatorView>(ui::ActivityIndicatorViewStyle::WhiteLarge);
    } else {
      busyIndicator_->removeFromSuperview();
    }
    cell->addSubview(busyIndicator_);
    auto size = cell->bounds().size;
    busyIndicator_->setCenter({size.width * 4 / 5, size.height / 2});
    busyIndicator_->startAnimating();
  }
  int index = indexPath.section * kRows + indexPath.row;
  std::weak_ptr<DivePickerController> weak = sharedSelf<DivePickerController>(this);
  dispatch::RunLoop::main().performAfterDelay(this, "chooseDive", kActionDelay, [weak, index] {
    if (auto picker = weak.lock(); picker && picker->action_) picker->action_(index);
  });
}
