// EquipmentDetailViewController: the iPad pane of one equipment item beside the equipment list.
// Its toolbar steps to the previous and next item, adds and deletes through the list, which
// owns the order and the dialogs; the item's values show in a table under it.
#pragma once

#include <memory>

#include "Platform/ui/TableView.h"
#include "database/EquipmentItem.h"
#include "shell/BNDetailViewController.h"
#include "shell/RecordListController.h"

class EquipmentDetailViewController : public BNDetailViewController,
                                      public RecordListPane<EquipmentItem>,
                                      public virtual ui::TableViewNumberOfSections {
public:
  explicit EquipmentDetailViewController(std::string nibName = "EquipmentDetailView");
  ~EquipmentDetailViewController() override;

  const std::shared_ptr<EquipmentItem>& equipmentItem() const { return equipmentItem_; }
  void setRecord(std::shared_ptr<EquipmentItem> record) override;
  std::shared_ptr<EquipmentItem> record() const override { return equipmentItem_; }
  bool isFirstItem() const { return isFirstItem_; }
  bool isLastItem() const { return isLastItem_; }
  void setIsFirstItem(bool first) override;
  void setIsLastItem(bool last) override;
  bool startEditing() const { return startEditing_; }
  void setStartEditing(bool start) override { startEditing_ = start; }
  void refreshRecordDetails() override { reloadEquipmentItemDetails(); }
  void reloadEquipmentItemDetails();

  const std::shared_ptr<ui::TableView>& detailsTable() { view(); return table_; }
  const std::shared_ptr<ui::BarButtonItem>& previousButton() { view(); return previous_; }
  const std::shared_ptr<ui::BarButtonItem>& nextButton() { view(); return next_; }

  void loadView() override;
  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;
  void configureView() override {}

  int numberOfSectionsInTableView(ui::TableView&) override { return 2; }
  int numberOfRowsInSection(ui::TableView&, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;

private:
  void updateStepButtons();

  std::shared_ptr<EquipmentItem> equipmentItem_;
  std::shared_ptr<ui::TableView> table_;
  std::shared_ptr<ui::BarButtonItem> previous_, next_, add_, delete_;
  bool isFirstItem_ = true;
  bool isLastItem_ = true;
  bool startEditing_ = false;
};
