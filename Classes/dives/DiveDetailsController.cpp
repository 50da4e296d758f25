#include "dives/DiveDetailsController.h"

#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/StringFormat.h"
#include "Platform/ui/Control.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/TableViewCell.h"
#include "database/DiveItem.h"
#include "database/DivesData.h"
#include "dives/DiveByNumberController.h"
#include "shell/BentharDateFormatter.h"
#include "shell/BentharNumberFormatter.h"
#include "shell/ControllerActions.h"

namespace {

constexpr const char* kTable = "DiveDetailsController";
constexpr int kSectionCount = 6;

std::string localized(const char* key) { return foundation::localized(key, kTable); }

}  // namespace

DiveDetailsController::DiveDetailsController(ui::TableViewStyle style) : ui::TableViewController(style) {
  logbook_ = &DivesData::sharedLogbook();
}

DiveDetailsController::~DiveDetailsController() {
  if (dive_) dive_->okayToPurge();
}

void DiveDetailsController::setDive(std::shared_ptr<DiveItem> dive) {
  if (dive == dive_) return;
  if (dive_) dive_->okayToPurge();
  dive_ = std::move(dive);
  if (dive_) dive_->doNotPurge();
}

void DiveDetailsController::setIsFirstDive(bool first) {
  isFirstDive_ = first;
  if (forwardBackControl_) forwardBackControl_->setEnabled(!first, 0);
}

void DiveDetailsController::setIsLastDive(bool last) {
  isLastDive_ = last;
  if (forwardBackControl_) forwardBackControl_->setEnabled(!last, 1);
}

void DiveDetailsController::updateSegments() {
  if (!forwardBackControl_) return;
  forwardBackControl_->setEnabled(!isFirstDive_, 0);
  forwardBackControl_->setEnabled(!isLastDive_, 1);
}

void DiveDetailsController::titleWithDiveNumber(std::optional<int64_t> number) {
  std::string text = number ? BentharNumberFormatter::decimalStyleFormatter().stringFromNumber(static_cast<double>(*number)) : "";
  setTitle(foundation::formatWithObjects(localized("Title Format"), {text}));
}

void DiveDetailsController::reloadDiveDetails() {
  if (auto* nav = navigationController(); nav && nav->viewControllers().size() > 1) updateSegments();
  titleWithDiveNumber(dive_ ? dive_->diveNumber() : std::nullopt);
  if (isViewLoaded()) tableView()->reloadData();
}

void DiveDetailsController::toggleSelector() {
  auto* nav = navigationController();
  if (!nav || nav->viewControllers().size() < 2 || !forwardBackControl_) return;
  const auto& stack = nav->viewControllers();
  auto* below = dynamic_cast<DiveByNumberController*>(stack[stack.size() - 2].get());
  if (!below) return;
  if (forwardBackControl_->selectedSegmentIndex() == 0) below->showPreviousDive();
  else below->showNextDive();
}

void DiveDetailsController::viewDidLoad() {
  ui::TableViewController::viewDidLoad();
  tableView()->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
  if (auto* nav = navigationController(); nav && nav->viewControllers().size() > 1) {
    forwardBackControl_ = std::make_shared<ui::SegmentedControl>(std::vector<std::string>{"up", "down"});
    forwardBackControl_->setMomentary(true);
    forwardBackControl_->setFrame({0, 0, 90, 30});
    updateSegments();
    forwardBackControl_->addTarget(controlAction(sharedSelf<DiveDetailsController>(this), &DiveDetailsController::toggleSelector),
                                   ui::ControlEvent::ValueChanged);
    navigationItem()->setRightBarButtonItem(ui::BarButtonItem::withCustomView(forwardBackControl_));
  }
}

void DiveDetailsController::viewWillAppear(bool animated) {
  updateSegments();
  titleWithDiveNumber(dive_ ? dive_->diveNumber() : std::nullopt);
  ui::TableViewController::viewWillAppear(animated);
  tableView()->reloadData();
}

int DiveDetailsController::numberOfSectionsInTableView(ui::TableView&) { return kSectionCount; }

int DiveDetailsController::numberOfRowsInSection(ui::TableView&, int section) {
  switch (section) {
    case 0: return 3;
    case 1: return dive_ && dive_->hasProfile() ? 2 : 1;
    case 2: return 1;
    case 3: return 4;
    default: return 1;
  }
}

double DiveDetailsController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) { return 44; }

std::shared_ptr<ui::TableViewCell> DiveDetailsController::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                                const ui::IndexPath&) {
  auto cell = tableView.dequeueReusableCellWithIdentifier("stdCell");
  if (!cell) cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "stdCell");
  return cell;
}

void DiveDetailsController::didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) {
  tableView.deselectRowAtIndexPath(indexPath, true);
}
