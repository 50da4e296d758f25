#include "browsing/CitiesViewer.h"

#include "Platform/foundation/Bundle.h"
#include "locations/LocationFieldTexts.h"
#include "browsing/LocationListController.h"
#include "database/DivesData.h"
#include "editors/DiveDetailsCommentsController.h"
#include "editors/NameEditorController.h"
#include "locations/CityTypeEditorController.h"

namespace {

LocationItemViewer::Texts cityTexts() {
  LocationItemViewer::Texts t;
  t.title = "City/Island Info";
  t.deleteButtonTitle = "Delete City/Island";
  t.photoTitle = "City Photo";
  t.fieldCellIdentifier = "CityViewerCell";
  t.imageCellIdentifier = "CityViewerImageCell";
  t.titleWidth = 95;
  t.changedNotification = "CityItemChangedNotification";
  t.storeFailedTitle = "Failed to save city/island.";
  return t;
}

}  // namespace

CitiesViewer::CitiesViewer(ui::TableViewStyle style) : LocationItemViewer(cityTexts(), style) { followsLocale_ = false; }

std::string CitiesViewer::titleForRow(int row) const {
  switch (row) {
    case kName: return foundation::localized("name");
    case kType: return foundation::localized("type");
    case kComments: return foundation::localized("comments");
    default: return "";
  }
}

std::string CitiesViewer::contentsForRow(int row) const {
  if (!cityItem_) return "";
  switch (row) {
    case kName: return cityItem_->name().value_or("");
    case kType: return cityItem_->stringForCityType();
    case kComments: return cityItem_->comments().value_or("");
    default: return "";
  }
}

bool CitiesViewer::rowIsFilled(int row) const {
  if (!cityItem_) return false;
  if (row == kType) return cityItem_->cityType() != CityTypeNone;
  if (row == kComments) return location_texts::hasText(cityItem_->comments());
  return true;
}

void CitiesViewer::openEditorForRow(int row) {
  if (!cityItem_) return;
  switch (row) {
    case kName: {
      auto editor = std::make_shared<NameEditorController>("NameEditor");
      editor->setName(cityItem_->name());
      editor->setAllowEmptyName(false);
      editor->setPlaceholder(foundation::localized("Enter a name for the City/Island"));
      editor->setTitle(foundation::localized("Edit City Name"));
      editor->setAction(editorAction(this, &CitiesViewer::updateCityName));
      editor->setCancelAction(cancelAction<NameEditorController>());
      presentEditor(editor);
      return;
    }
    case kType: {
      auto editor = std::make_shared<CityTypeEditorController>("PickerView");
      editor->setCityType(cityItem_->cityType());
      editor->setAction(editorAction(this, &CitiesViewer::updateCityType));
      editor->setCancelAction(cancelAction<CityTypeEditorController>());
      presentEditor(editor);
      return;
    }
    case kComments:
      presentEditor(makeCommentsEditor([this](DiveDetailsCommentsController& e) { updateCityComments(e); }));
      return;
    default: return;
  }
}

void CitiesViewer::rowTappedWhileViewing(int row) {
  if (row == kComments) pushReadOnlyComments();
}

void CitiesViewer::clearRow(int row) {
  if (row == kType) cityItem_->setCityType(CityTypeNone);
  else if (row == kComments) cityItem_->setComments(std::string());
}

bool CitiesViewer::storeRecord() { return DivesData::sharedLogbook().updateCityItem(cityItem_); }

void CitiesViewer::removeRecord() {
  std::optional<DivesData::DiveNumbers> dives;
  std::optional<DivesData::TripNames> trips;
  if (DivesData::sharedLogbook().removeCityItem(cityItem_, &dives, &trips)) return;
  auto [title, message] = locationInUseTexts("City/Island", dives, trips);
  auto alert = ui::AlertView::make(title, message, nullptr, foundation::localized("Okay"));
  alert->show();
  keepAlert(alert);
}

void CitiesViewer::loadImage() {
  if (cityItem_) DivesData::sharedLogbook().loadImageDataForCityItem(*cityItem_);
}

bool CitiesViewer::isShownRecord(const foundation::Notification& n) const {
  auto city = n.objectAs<CityItem>();
  return city && cityItem_ && city->primaryKey() == cityItem_->primaryKey();
}

void CitiesViewer::updateCityName(NameEditorController& editor) {
  cityItem_->setName(editor.updatedName());
  afterResult();
}
void CitiesViewer::updateCityType(CityTypeEditorController& editor) {
  cityItem_->setCityType(editor.newCityType());
  afterResult();
}
void CitiesViewer::updateCityComments(DiveDetailsCommentsController& editor) {
  cityItem_->setComments(editor.comments());
  afterResult();
}
