#include "editors/WaterTypeEditorController.h"

#include "database/DiveItem.h"

WaterTypeEditorController::WaterTypeEditorController(std::string nibName) : CodeWheelController(std::move(nibName), kNumberOfCodes) {
  setPreferredContentSize(ui::Size{320, 460});
  setGivenCode(0);
}

std::string WaterTypeEditorController::textForCode(int64_t code) const {
  return DiveItem::stringForWaterType(static_cast<int32_t>(code));
}
