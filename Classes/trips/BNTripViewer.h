// BNTripViewer: the table viewer of one trip. This is the screen's outline: it holds the trip
// and whether it offers editing.
#pragma once

#include <memory>

#include "Platform/ui/TableView.h"
#include "database/TripItem.h"

class BNTripViewer : public ui::TableViewController {
public:
  explicit BNTripViewer(ui::TableViewStyle style = ui::TableViewStyle::Grouped) : ui::TableViewController(style) {}

  const std::shared_ptr<TripItem>& tripItem() const { return tripItem_; }
  void setTripItem(std::shared_ptr<TripItem> trip) {
    tripItem_ = std::move(trip);
    if (tripItem_) setTitle(tripItem_->name().value_or(""));
  }
  bool allowsEditing() const { return allowsEditing_; }
  void setAllowsEditing(bool allows) { allowsEditing_ = allows; }

private:
  std::shared_ptr<TripItem> tripItem_;
  bool allowsEditing_ = true;
};
