#include "dives/DepthTimeController.h"

#include "Platform/foundation/Bundle.h"
#include "Platform/ui/Bars.h"
#include "Platform/ui/TableViewCell.h"
#include "database/DiveItem.h"
#include "shell/BentharNumberFormatter.h"
#include "shell/ControllerActions.h"

DepthTimeController::DepthTimeController(std::string nibName)
    : ui::TableViewController(ui::TableViewStyle::Grouped, std::move(nibName)) {
  setTitle(foundation::localized("Depth, Time"));
}

void DepthTimeController::clearTarget() {
  setAction({});
  setCancelAction({});
}

void DepthTimeController::viewDidLoad() {
  ui::TableViewController::viewDidLoad();
  navigationItem()->setRightBarButtonItem(editButtonItem());
}

void DepthTimeController::setEditing(bool editing, bool animated) {
  ui::TableViewController::setEditing(editing, animated);
  if (editing) {
    navigationItem()->setHidesBackButton(true, animated);
    navigationItem()->setLeftBarButtonItem(
        ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::Cancel,
                                          barAction(sharedSelf<DepthTimeController>(this), &DepthTimeController::cancelClicked)),
        animated);
    return;
  }
  navigationItem()->setLeftBarButtonItem(nullptr, animated);
  navigationItem()->setHidesBackButton(false, animated);
  sendAction();
}

void DepthTimeController::cancelClicked() { sendCancelAction(); }

int DepthTimeController::numberOfRowsInSection(ui::TableView&, int) { return 2; }

std::shared_ptr<ui::TableViewCell> DepthTimeController::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                              const ui::IndexPath& indexPath) {
  auto cell = tableView.dequeueReusableCellWithIdentifier("DepthTimeCell");
  if (!cell) cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Value2, "DepthTimeCell");
  const auto& fmt = BentharNumberFormatter::oneDecimalFormatter();
  if (indexPath.row == 0) {
    cell->textLabel()->setText(foundation::localized("max depth"));
    cell->detailTextLabel()->setText(dive_ && dive_->diveDepth() ? fmt.stringFromNumber(*dive_->diveDepth()) : "");
  } else {
    cell->textLabel()->setText(foundation::localized("dive time"));
    cell->detailTextLabel()->setText(dive_ && dive_->diveTime() ? fmt.stringFromNumber(*dive_->diveTime()) : "");
  }
  return cell;
}
