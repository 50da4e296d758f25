#include "dives/DivePickerController.h"

#include "Platform/dispatch/RunLoop.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/ui/Bars.h"
#include "database/DiveItem.h"
#include "database/DivesData.h"
#include "shell/BNDiveOverviewTableViewCell.h"
#include "shell/ControllerActions.h"

namespace {
constexpr int kRows = 100;
constexpr double kActionDelay = 0.01;
}  // namespace

DivePickerController::DivePickerController(ui::TableViewStyle style) : ui::TableViewController(style) {
  setTitle(foundation::localized("Available Dives", "NewDive"));
}

void DivePickerController::viewDidLoad() {
  ui::TableViewController::viewDidLoad();
  navigationItem()->setPrompt(foundation::localized("Select a template Dive for the new Dive.", "NewDive"));
  navigationItem()->setLeftBarButtonItem(
      ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::Cancel, barAction(sharedSelf<DivePickerController>(this), &DivePickerController::cancelClicked)));
}

void DivePickerController::viewWillAppear(bool animated) {
  ui::TableViewController::viewWillAppear(animated);
  tableView()->reloadData();
  if (count() == 0) return;
  int position = startingPosition_ >= 0 && startingPosition_ < count() ? startingPosition_ : count() - 1;
  tableView()->scrollToRowAtIndexPath({position / kRows, position % kRows},
                                      startingPosition_ == position ? ui::TableViewScrollPosition::Top : ui::TableViewScrollPosition::Bottom,
                                      false);
}

void DivePickerController::cancelClicked() {
  if (cancelAction_) cancelAction_(*this);
}

int DivePickerController::numberOfSectionsInTableView(ui::TableView&) { return count() == 0 ? 1 : (count() + kRows - 1) / kRows; }

int DivePickerController::numberOfRowsInSection(ui::TableView&, int section) {
  return std::max(0, std::min(kRows, count() - section * kRows));
}

std::shared_ptr<ui::TableViewCell> DivePickerController::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                               const ui::IndexPath& indexPath) {
  auto cell = std::dynamic_pointer_cast<BNDiveOverviewTableViewCell>(
      tableView.dequeueReusableCellWithIdentifier(BNDiveOverviewTableViewCell::kReuseIdentifier));
  if (!cell) cell = std::make_shared<BNDiveOverviewTableViewCell>();
  int index = indexPath.section * kRows + indexPath.row;
  if (index < count()) {
    const auto& dive = (*dives_)[static_cast<size_t>(index)];
    if (!dive->baseDataLoaded()) DivesData::sharedLogbook().loadBasicDataForDiveItem(*dive);
    cell->setDive(dive);
  }
  return cell;
}

void DivePickerController::didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
  int index = indexPath.section * kRows + indexPath.row;
  std::weak_ptr<DivePickerController> weak = sharedSelf<DivePickerController>(this);
  dispatch::RunLoop::main().performAfterDelay(this, "chooseDive", kActionDelay, [weak, index] {
    if (auto picker = weak.lock(); picker && picker->action_) picker->action_(index);
  });
}
