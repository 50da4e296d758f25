#include "statistics/DiveDetailsController.h"

#include "Platform/foundation/Bundle.h"
#include "Platform/ui/NavigationController.h"
#include "database/DiveItem.h"
#include "shell/BentharNumberFormatter.h"

DiveDetailsController::DiveDetailsController(ui::TableViewStyle style) : ui::TableViewController(style) {}

void DiveDetailsController::setDive(std::shared_ptr<DiveItem> dive) {
  if (dive == dive_) return;
  dive_ = std::move(dive);
  if (isViewLoaded()) tableView()->reloadData();
}

void DiveDetailsController::reloadDiveDetails() {
  ++reloadCount_;
  if (isViewLoaded()) tableView()->reloadData();
}

void DiveDetailsController::previousNextSegmentTapped(int segment) {
  auto* nav = navigationController();
  if (!nav) return;
  const auto& stack = nav->viewControllers();
  for (size_t i = 1; i < stack.size(); ++i) {
    if (stack[i].get() != this) continue;
    auto* below = dynamic_cast<DiveDetailsStepping*>(stack[i - 1].get());
    if (!below) return;
    if (segment == 0) below->showPreviousDive();
    else below->showNextDive();
    return;
  }
}

void DiveDetailsController::viewDidLoad() {
  ui::TableViewController::viewDidLoad();
  setTitle(foundation::localized("Dive Details"));
}

std::shared_ptr<ui::TableViewCell> DiveDetailsController::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                                const ui::IndexPath&) {
  auto cell = tableView.dequeueReusableCellWithIdentifier("DiveDetailsCell");
  if (!cell) cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Value1, "DiveDetailsCell");
  cell->textLabel()->setText(foundation::localized("Dive Number"));
  auto number = dive_ ? dive_->diveNumber() : std::nullopt;
  cell->detailTextLabel()->setText(
      number ? BentharNumberFormatter::decimalStyleFormatter().stringFromNumber(static_cast<double>(*number)) : "");
  return cell;
}
