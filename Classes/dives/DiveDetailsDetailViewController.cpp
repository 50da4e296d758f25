#include "dives/DiveDetailsDetailViewController.h"

#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/StringFormat.h"
#include "database/DiveItem.h"
#include "shell/BentharNumberFormatter.h"
#include "shell/ControllerActions.h"

DiveDetailsDetailViewController::DiveDetailsDetailViewController(std::string nibName)
    : BNDetailViewController(std::move(nibName)) {}

DiveDetailsDetailViewController::~DiveDetailsDetailViewController() {
  if (dive_) dive_->okayToPurge();
}

void DiveDetailsDetailViewController::setDive(std::shared_ptr<DiveItem> dive) {
  if (isEditing()) setEditing(false, false);
  if (dive == dive_) return;
  if (dive_) dive_->okayToPurge();
  dive_ = std::move(dive);
  if (dive_) dive_->doNotPurge();
}

void DiveDetailsDetailViewController::reloadDiveDetails() {
  ++reloadCount_;
  setDetailItem(dive_);
  configureView();
  if (startEditing_ && !isEditing()) setEditing(true, false);
}

void DiveDetailsDetailViewController::previousNextSegmentTapped(int segment) {
  if (segment == 0) {
    if (!isFirstItem_) stepBackFromItem();
  } else if (!isLastItem_) {
    stepForwardFromItem();
  }
}

void DiveDetailsDetailViewController::deleteButtonTapped() {
  view();
  if (deleteButton_) deleteItem(*deleteButton_);
}

void DiveDetailsDetailViewController::viewDidLoad() {
  BNDetailViewController::viewDidLoad();
  deleteButton_ = ui::BarButtonItem::withSystemItem(
      ui::BarButtonSystemItem::Trash, barAction(sharedSelf<DiveDetailsDetailViewController>(this),
                                                &DiveDetailsDetailViewController::deleteButtonTapped));
  auto items = toolbar()->items();
  items.push_back(ui::BarButtonItem::flexibleSpace());
  items.push_back(deleteButton_);
  toolbar()->setItems(std::move(items));
}

std::string DiveDetailsDetailViewController::detailItemDescription() const {
  if (!dive_ || !dive_->diveNumber()) return {};
  return foundation::formatWithObjects(foundation::localized("Title Format", "DiveDetailsController"),
                                       {BentharNumberFormatter::decimalStyleFormatter().stringFromNumber(
                                           static_cast<double>(*dive_->diveNumber()))});
}
