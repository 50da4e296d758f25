#include "editors/EntryTypeEditorController.h"

#include "database/DiveItem.h"

EntryTypeEditorController::EntryTypeEditorController(std::string nibName) : CodeWheelController(std::move(nibName), kNumberOfCodes) {
  setPreferredContentSize(ui::Size{320, 460});
  setGivenCode(0);
}

std::string EntryTypeEditorController::textForCode(int64_t code) const {
  return DiveItem::stringForEntryType(static_cast<int32_t>(code));
}
