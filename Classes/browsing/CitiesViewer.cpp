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
  return {.title = "City/Island Info",
          .deleteButtonTitle = "Delete City/Island",
          .photoTitle = "City Photo",
          .fieldCellIdentifier = "CityViewerCell",
          .imageCellIdentifier = "CityViewerImageCell",
          .titleWidth = 95,
          .changedNotification = "CityItemChangedNotification",
          .storeFailedTitle = "Failed to save city/island."};
}

}  // namespace

CitiesViewer::CitiesViewer(ui::TableViewStyle style)
    : LocationRecordViewer<CityItem>(cityTexts(), style, {&DivesData::updateCityItem, &DivesData::loadImageDataForCityItem}) {
  followsLocale_ = false;
}

std::string CitiesViewer::titleForRow(int row) const {
  switch (row) {
    case kName: return foundation::localized("name");
    case kType: return foundation::localized("type");
    case kComments: return foundation::localized("comments");
    default: return "";
  }
}

std::string CitiesViewer::contentsForRow(int row) const {
  if (!item_) return "";
  switch (row) {
    case kName: return item_->name().value_or("");
    case kType: return item_->stringForCityType();
    case kComments: return item_->comments().value_or("");
    default: return "";
  }
}

bool CitiesViewer::rowIsFilled(int row) const {
  if (!item_) return false;
  if (row == kType) return item_->cityType() != CityTypeNone;
  if (row == kComments) return location_texts::hasText(item_->comments());
  return true;
}

void CitiesViewer::openEditorForRow(int row) {
  if (!item_) return;
  switch (row) {
    case kName: {
      auto editor = std::make_shared<NameEditorController>("NameEditor");
      editor->setName(item_->name());
      editor->setAllowEmptyName(false);
      editor->setPlaceholder(foundation::localized("Enter a name for the City/Island"));
      editor->setTitle(foundation::localized("Edit City Name"));
      presentEditor(editor, this, &CitiesViewer::updateCityName);
      return;
    }
    case kType: {
      auto editor = std::make_shared<CityTypeEditorController>("PickerView");
      editor->setCityType(item_->cityType());
      presentEditor(editor, this, &CitiesViewer::updateCityType);
      return;
    }
    case kComments:
      presentCommentsEditor();
      return;
    default: return;
  }
}

void CitiesViewer::rowTappedWhileViewing(int row) {
  if (row == kComments) pushReadOnlyComments();
}

void CitiesViewer::clearRow(int row) {
  if (row == kType) item_->setCityType(CityTypeNone);
  else if (row == kComments) item_->setComments(std::string());
}

void CitiesViewer::removeRecord() {
  removeUnlessUsed([this](auto* dives, auto* trips) { return DivesData::sharedLogbook().removeCityItem(item_, dives, trips); },
                   "City/Island");
}

void CitiesViewer::updateCityName(NameEditorController& editor) {
  item_->setName(editor.updatedName());
  afterResult();
}
void CitiesViewer::updateCityType(CityTypeEditorController& editor) {
  item_->setCityType(editor.newCityType());
  afterResult();
}
