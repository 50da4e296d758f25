// WaterTypeEditorController: the water type code on one wheel, named as the dive names it; code 0
// is the empty row.
#pragma once

#include "editors/CodeWheelController.h"
#include "editors/EditorTargetActions.h"

class WaterTypeEditorController : public CodeWheelController, public EditorTargetActions<WaterTypeEditorController> {
public:
  static constexpr int kNumberOfCodes = 4;

  explicit WaterTypeEditorController(std::string nibName = "PickerView");

  int32_t waterType() const { return static_cast<int32_t>(givenCode().value_or(0)); }
  void setWaterType(int32_t code) { setGivenCode(code); }
  // The given code, exactly, until the wheel is turned.
  int32_t newWaterType() const { return static_cast<int32_t>(resultCode().value_or(0)); }

  void saveClicked() override { sendAction(); }
  void cancelClicked() override { sendCancelAction(); }

protected:
  std::string textForCode(int64_t code) const override;
};
