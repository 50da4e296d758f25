#include "shell/RowBusyIndicator.h"

void RowBusyIndicator::showInCell(ui::TableViewCell& cell) {
  if (!indicator_)
    indicator_ = std::make_shared<ui::ActivityIndicatorView>(ui::ActivityIndicatorViewStyle::WhiteLarge);
  else
    indicator_->removeFromSuperview();
  cell.addSubview(indicator_);
  ui::Rect bounds = cell.bounds();
  indicator_->setCenter(ui::Point{bounds.size.width * 4 / 5, bounds.size.height / 2});
  indicator_->startAnimating();
}

void RowBusyIndicator::dispose() {
  if (!indicator_) return;
  indicator_->stopAnimating();
  indicator_->removeFromSuperview();
  indicator_.reset();
}
