// EntryTypeEditorController: the entry type code on one wheel, named as the dive names it; code 0
// is the empty row.
#pragma once

#include "editors/CodeWheelController.h"
#include "editors/EditorTargetActions.h"

class EntryTypeEditorController : public CodeWheelController, public EditorTargetActions<EntryTypeEditorController> {
public:
  static constexpr int kNumberOfCodes = 3;

  explicit EntryTypeEditorController(std::string nibName = "PickerView");

  int32_t entryType() const { return static_cast<int32_t>(givenCode().value_or(0)); }
  void setEntryType(int32_t code) { setGivenCode(code); }
  // The given code, exactly, until the wheel is turned.
  int32_t newEntryType() const { return static_cast<int32_t>(resultCode().value_or(0)); }

  void saveClicked() override { sendAction(); }
  void cancelClicked() override { sendCancelAction(); }

protected:
  std::string textForCode(int64_t code) const override;
};
