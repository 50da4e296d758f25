// SupplyTypeEditorController: how the tank's gas is breathed (open circuit, SCR, CCR) on one
// wheel whose rows show each supply type's picture and name.
#pragma once

#include "database/DiveCodes.h"
#include "editors/EditorTargetActions.h"
#include "editors/PickerViewController.h"

class SupplyTypeEditorController : public PickerViewController,
                                   public virtual ui::PickerViewViewForRow,
                                   public virtual ui::PickerViewRowHeightForComponent,
                                   public EditorTargetActions<SupplyTypeEditorController> {
public:
  static constexpr int kSupplyTypes = 3;
  static constexpr int kImageTag = 1;
  static constexpr int kLabelTag = 2;

  explicit SupplyTypeEditorController(std::string nibName = "PickerView");

  int32_t supplyType() const { return supplyType_; }
  void setSupplyType(int32_t code);
  int32_t updatedSupplyType() const { return updatedSupplyType_; }

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void saveClicked() override { sendAction(); }
  void cancelClicked() override { sendCancelAction(); }

  int numberOfRowsInComponent(ui::PickerView&, int) override { return kSupplyTypes; }
  std::shared_ptr<ui::View> viewForRow(ui::PickerView& picker, int row, int component, std::shared_ptr<ui::View> reusing) override;
  double rowHeightForComponent(ui::PickerView& picker, int component) override;
  // The row's name, as its label shows it.
  std::string titleForRow(ui::PickerView& picker, int row, int component) override;
  void didSelectRow(ui::PickerView& picker, int row, int component) override;

private:
  void showSupplyType();
  int32_t supplyType_ = 0;
  int32_t updatedSupplyType_ = 0;
};
