#include "browsing/CityDetailViewController.h"

#include "database/DivesData.h"
#include "locations/CityTypeEditorController.h"
#include "shell/DropShadowLabel.h"

namespace {

LocationDetailViewController::Texts cityTexts() {
  return {.noItemText = "No City/Island",
          .photoTitle = "City Photo",
          .editCrossFade = "EditCrossFadeCityNameField",
          .endEditCrossFade = "EndEditCrossFadeCityNameField",
          .changedNotification = "CityItemChangedNotification",
          .storeFailedTitle = "Failed to save city/island."};
}

}  // namespace

CityDetailViewController::CityDetailViewController(std::string nibName)
    : LocationRecordPane<CityItem>(cityTexts(), std::move(nibName), {&DivesData::loadDataForCityItem, &DivesData::loadImageDataForCityItem, &DivesData::updateCityItem}) {}

std::vector<LocationDetailViewController::Field> CityDetailViewController::makeFields() {
  cityType_ = std::make_shared<DropShadowLabel>();
  return {{"type", cityType_, [this] { postCityTypeEditor(); }}};
}

void CityDetailViewController::reloadFields() {
  if (item_) cityType_->setText(item_->stringForCityType());
}

void CityDetailViewController::postCityTypeEditor() {
  auto editor = std::make_shared<CityTypeEditorController>("PickerView");
  editor->setCityType(item_->cityType());
  editor->setAction(editorAction(this, &CityDetailViewController::updateCityType));
  editor->setCancelAction(cancelAction<CityTypeEditorController>());
  presentViewControllerInPopover(editor, cityType_->frame());
}

void CityDetailViewController::updateCityType(CityTypeEditorController& editor) {
  item_->setCityType(editor.newCityType());
  cityType_->setText(item_->stringForCityType());
  afterResult();
}
