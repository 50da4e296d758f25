#include "statistics/DiveDetailsDetailViewController.h"

#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/StringFormat.h"
#include "database/DiveItem.h"
#include "shell/BentharNumberFormatter.h"
#include "shell/ControllerActions.h"

DiveDetailsDetailViewController::DiveDetailsDetailViewController(std::string nibName)
    : BNDetailViewController(std::move(nibName)) {}

void DiveDetailsDetailViewController::setDive(std::shared_ptr<DiveItem> dive) {
  startEditing_ = false;
  if (dive == dive_) return;
  dive_ = std::move(dive);
  setDetailItem(dive_);
}

void DiveDetailsDetailViewController::reloadDiveDetails() {
  ++reloadCount_;
  configureView();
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
  auto number = dive_ ? dive_->diveNumber() : std::nullopt;
  if (!number) return {};
  return foundation::formatWithObjects(
      foundation::localized("Dive #%@"),
      {BentharNumberFormatter::decimalStyleFormatter().stringFromNumber(static_cast<double>(*number))});
}
