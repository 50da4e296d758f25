#include "browsing/CityDetailViewController.h"

#include "database/DivesData.h"
#include "locations/CityTypeEditorController.h"
#include "shell/DropShadowLabel.h"

namespace {

LocationDetailViewController::Texts cityTexts() {
  LocationDetailViewController::Texts t;
  t.noItemText = "No City/Island";
  t.photoTitle = "City Photo";
  t.editCrossFade = "EditCrossFadeCityNameField";
  t.endEditCrossFade = "EndEditCrossFadeCityNameField";
  t.changedNotification = "CityItemChangedNotification";
  t.storeFailedTitle = "Failed to save city/island.";
  return t;
}

}  // namespace

CityDetailViewController::CityDetailViewController(std::string nibName) : LocationDetailViewController(cityTexts(), std::move(nibName)) {}

void CityDetailViewController::setCityItem(std::shared_ptr<CityItem> city) {
  const bool same = (!city && !cityItem_) || (city && cityItem_ && city->isEqual(*cityItem_));
  setRecordChecked(same, [&] {
    cityItem_ = std::move(city);
    setDetailItem(cityItem_);
  });
}

std::vector<LocationDetailViewController::Field> CityDetailViewController::makeFields() {
  cityType_ = std::make_shared<DropShadowLabel>();
  return {{"type", cityType_, [this] { postCityTypeEditor(); }}};
}

void CityDetailViewController::reloadFields() {
  if (cityItem_) cityType_->setText(cityItem_->stringForCityType());
}

void CityDetailViewController::loadDetails() { DivesData::sharedLogbook().loadDataForCityItem(*cityItem_); }
void CityDetailViewController::loadImage() { DivesData::sharedLogbook().loadImageDataForCityItem(*cityItem_); }
bool CityDetailViewController::storeRecord() { return DivesData::sharedLogbook().updateCityItem(cityItem_); }

bool CityDetailViewController::isShownRecord(const foundation::Notification& n) const {
  auto city = n.objectAs<CityItem>();
  return city && cityItem_ && city->primaryKey() == cityItem_->primaryKey();
}

void CityDetailViewController::takeRecord(const foundation::Notification& n) {
  setCityItem(nullptr);
  setCityItem(n.objectAs<CityItem>());
}

void CityDetailViewController::postCityTypeEditor() {
  auto editor = std::make_shared<CityTypeEditorController>("PickerView");
  editor->setCityType(cityItem_->cityType());
  editor->setAction(editorAction(this, &CityDetailViewController::updateCityType));
  editor->setCancelAction(cancelAction<CityTypeEditorController>());
  presentViewControllerInPopover(editor, cityType_->frame());
}

void CityDetailViewController::updateCityType(CityTypeEditorController& editor) {
  cityItem_->setCityType(editor.newCityType());
  cityType_->setText(cityItem_->stringForCityType());
  afterResult();
}
