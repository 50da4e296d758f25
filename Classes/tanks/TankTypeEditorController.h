// TankTypeEditorController: the tank's material on one wheel; the first row is no material.
#pragma once

#include "database/DiveCodes.h"
#include "editors/EditorTargetActions.h"
#include "editors/PickerViewController.h"

class TankTypeEditorController : public PickerViewController, public EditorTargetActions<TankTypeEditorController> {
public:
  static constexpr int kTypes = 4;

  explicit TankTypeEditorController(std::string nibName = "PickerView");

  int32_t tankType() const { return tankType_; }
  void setTankType(int32_t code);
  int32_t newTankType() const { return newTankType_; }
  void setNewTankType(int32_t code) { newTankType_ = code; }

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void saveClicked() override { sendAction(); }
  void cancelClicked() override { sendCancelAction(); }

  int numberOfRowsInComponent(ui::PickerView&, int) override { return kTypes; }
  std::string titleForRow(ui::PickerView& picker, int row, int component) override;
  void didSelectRow(ui::PickerView& picker, int row, int component) override;

private:
  void showType();
  int32_t tankType_ = 0;
  int32_t newTankType_ = 0;
};
