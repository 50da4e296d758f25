// BNTripDetailViewController: the iPad pane of one trip beside the trips list.
#pragma once

#include <memory>

#include "database/TripItem.h"
#include "shell/BNDetailViewController.h"
#include "shell/RecordListController.h"

class BNTripDetailViewController : public BNDetailViewController, public RecordListPane<TripItem> {
public:
  explicit BNTripDetailViewController(std::string nibName = "TripDetailView");

  const std::shared_ptr<TripItem>& tripItem() const { return tripItem_; }
  void setTripItem(std::shared_ptr<TripItem> trip);
  void setRecord(std::shared_ptr<TripItem> record) override { setTripItem(std::move(record)); }
  std::shared_ptr<TripItem> record() const override { return tripItem_; }
  bool isFirstItem() const { return isFirstItem_; }
  bool isLastItem() const { return isLastItem_; }
  void setIsFirstItem(bool first) override { isFirstItem_ = first; }
  void setIsLastItem(bool last) override { isLastItem_ = last; }
  bool startEditing() const { return startEditing_; }
  void setStartEditing(bool start) override { startEditing_ = start; }
  void refreshRecordDetails() override { reloadTripDetails(); }
  void reloadTripDetails();
  void configureView() override {}

private:
  std::shared_ptr<TripItem> tripItem_;
  bool isFirstItem_ = true;
  bool isLastItem_ = true;
  bool startEditing_ = false;
};
