#include "browsing/DiveSiteViewer.h"

#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/StringFormat.h"
#include "Platform/ui/Application.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/Pasteboard.h"
#include "browsing/DiveSitesController.h"
#include "locations/LocationFieldTexts.h"
#include "database/DiveItem.h"
#include "database/DivesData.h"
#include "editors/DepthEditorController.h"
#include "editors/DiveDetailsCommentsController.h"
#include "editors/NameEditorController.h"
#include "editors/RatingEditorController.h"
#include "editors/WaterTypeEditorController.h"
#include "locations/DiveSiteMapViewController.h"
#include "locations/DiveSiteValueEditorOrPickerControllers.h"
#include "locations/GPSLocationEditorController.h"
#include "shell/BentharApplicationServices.h"
#include "shell/SettingsNotifications.h"

using namespace location_texts;

namespace {

LocationItemViewer::Texts siteTexts() {
  return {.title = "Dive Site Info",
          .deleteButtonTitle = "Delete Dive Site",
          .photoTitle = "Dive Site Photo",
          .fieldCellIdentifier = "DiveSiteViewerCell",
          .imageCellIdentifier = "DiveSiteViewerImageCell",
          .titleWidth = 122,
          .changedNotification = "DiveSiteItemChangedNotification",
          .storeFailedTitle = "Failed to save dive site."};
}

constexpr const char* kTitles[] = {"name", "coordinates", "rating", "max. depth", "altitude", "body of water", "water type", "difficulty", "comments"};

}  // namespace

DiveSiteViewer::DiveSiteViewer(ui::TableViewStyle style)
    : LocationRecordViewer<DiveSiteItem>(siteTexts(), style, {&DivesData::updateDiveSiteItem, &DivesData::loadImageDataForDiveSiteItem}) {
  settingsNotifications_ = {CoordinateFormatChangedNotification, MeasurementSystemChangedNotification};
}

std::string DiveSiteViewer::titleForRow(int row) const {
  if (row < 0 || row >= kRowCount) return "";
  return foundation::localized(kTitles[row]);
}

std::string DiveSiteViewer::contentsForRow(int row) const {
  if (!item_) return "";
  const DiveSiteItem& site = *item_;
  auto through = [](const std::optional<std::string>& text) { return hasText(text) ? foundation::formatWithObjects("%@", {*text}) : std::string(); };
  switch (row) {
    case kName: return site.name().value_or("");
    case kCoordinates: return site.degreeStringForGpsLocation();
    case kRating: return ratingText(site.rating());
    case kMaxDepth: return depthText(site.maxDepth());
    case kAltitude: return through(site.altitude());
    case kWaterName: return through(site.waterName());
    case kWaterType: return site.waterType() != 0 ? foundation::formatWithObjects("%@", {DiveItem::stringForWaterType(site.waterType())}) : "";
    case kDifficulty: return through(site.difficulty());
    case kComments: return site.comments().value_or("");
    default: return "";
  }
}

bool DiveSiteViewer::rowIsFilled(int row) const {
  if (!item_) return false;
  const DiveSiteItem& site = *item_;
  switch (row) {
    case kCoordinates: return site.gpsLocation().has_value();
    case kRating: return site.rating().has_value();
    case kMaxDepth: return site.maxDepth().has_value();
    case kAltitude: return hasText(site.altitude());
    case kWaterName: return hasText(site.waterName());
    case kWaterType: return site.waterType() != 0;
    case kDifficulty: return hasText(site.difficulty());
    case kComments: return hasText(site.comments());
    default: return true;
  }
}

bool DiveSiteViewer::rowOpensWhileViewing(int row) const {
  return row == kComments || (row == kCoordinates && item_ && item_->gpsLocation());
}

void DiveSiteViewer::openEditorForRow(int row) {
  if (!item_) return;
  DiveSiteItem& site = *item_;
  switch (row) {
    case kName: {
      auto editor = std::make_shared<NameEditorController>("NameEditor");
      editor->setName(site.name());
      editor->setAllowEmptyName(false);
      editor->setPlaceholder(foundation::localized("Enter a name for the dive site"));
      editor->setTitle(foundation::localized("Edit Site Name"));
      presentEditor(editor, this, &DiveSiteViewer::updateDiveSiteName);
      return;
    }
    case kCoordinates: {
      auto editor = std::make_shared<GPSLocationEditorController>("GPSLocationEditor");
      editor->setGpsLocation(site.gpsLocation());
      presentEditor(editor, this, &DiveSiteViewer::updateDiveSiteCoordinates);
      return;
    }
    case kRating: {
      auto editor = std::make_shared<RatingEditorController>("PickerView");
      editor->setRating(site.rating());
      presentEditor(editor, this, &DiveSiteViewer::updateDiveSiteRating);
      return;
    }
    case kMaxDepth: {
      auto editor = std::make_shared<DepthEditorController>("PickerView");
      editor->setDepth(site.maxDepth());
      editor->setTitle(foundation::localized("Max Depth", "AdditionalStrings"));
      presentEditor(editor, this, &DiveSiteViewer::updateDiveSiteMaxDepth);
      return;
    }
    case kAltitude: {
      auto editor = std::make_shared<DiveSiteAltitudeEditorOrPickerController>("NameEditorOrPicker");
      editor->setAltitude(site.altitude());
      editor->setTitle(foundation::localized("Altitude", "AdditionalStrings"));
      presentEditor(editor, this, &DiveSiteViewer::updateDiveSiteAltitude);
      return;
    }
    case kWaterName: {
      auto editor = std::make_shared<DiveSiteWaterNameEditorOrPickerController>("NameEditorOrPicker");
      editor->setWaterName(site.waterName());
      editor->setTitle(foundation::localized("Body of Water"));
      presentEditor(editor, this, &DiveSiteViewer::updateDiveSiteWaterName);
      return;
    }
    case kWaterType: {
      auto editor = std::make_shared<WaterTypeEditorController>("PickerView");
      editor->setWaterType(site.waterType());
      presentEditor(editor, this, &DiveSiteViewer::updateDiveSiteWaterType);
      return;
    }
    case kDifficulty: {
      auto editor = std::make_shared<DiveSiteDifficultyEditorOrPickerController>("NameEditorOrPicker");
      editor->setDifficulty(site.difficulty());
      editor->setTitle(foundation::localized("Difficulty"));
      presentEditor(editor, this, &DiveSiteViewer::updateDiveSiteDifficulty);
      return;
    }
    case kComments:
      presentCommentsEditor();
      return;
    default: return;
  }
}

void DiveSiteViewer::rowTappedWhileViewing(int row) {
  if (row == kComments) pushReadOnlyComments();
  else if (row == kCoordinates && item_ && item_->gpsLocation()) showOnMap();
}

void DiveSiteViewer::showOnMap() {
  auto* app = BentharApplicationServices::shared();
  if (app && app->inAppMapViewAvailable()) {
    auto map = std::make_shared<DiveSiteMapViewController>("DiveSiteMapView");
    if (auto* nav = navigationController()) nav->pushViewController(map, true);
    map->setDiveSite(item_);
    return;
  }
  ui::Application::sharedApplication().openURL(webMapAddress(*item_->gpsLocation(), item_->name().value_or("")));
}

void DiveSiteViewer::clearRow(int row) {
  DiveSiteItem& site = *item_;
  switch (row) {
    case kCoordinates: site.setGpsLocation(std::nullopt); break;
    case kRating: site.setRating(std::nullopt); break;
    case kMaxDepth: site.setMaxDepth(std::nullopt); break;
    case kAltitude: site.setAltitude(std::nullopt); break;
    case kWaterName: site.setWaterName(std::nullopt); break;
    case kWaterType: site.setWaterType(0); break;
    case kDifficulty: site.setDifficulty(std::nullopt); break;
    case kComments: site.setComments(std::string()); break;
    default: break;
  }
}

void DiveSiteViewer::removeRecord() {
  std::optional<DivesData::DiveNumbers> inUse;
  if (DivesData::sharedLogbook().removeDiveSiteItem(item_, &inUse)) return;
  auto [title, message] = RecordListController<DiveSiteItem>::inUseTexts(DiveSitesController::diveSiteParameters(), inUse);
  showInUseAlert(title, message);
}

// --- Editor results ---

void DiveSiteViewer::updateDiveSiteName(NameEditorController& editor) {
  item_->setName(editor.updatedName());
  afterResult();
}
void DiveSiteViewer::updateDiveSiteCoordinates(GPSLocationEditorController& editor) {
  item_->setGpsLocation(editor.updatedGpsLocation());
  afterResult();
}
void DiveSiteViewer::updateDiveSiteRating(RatingEditorController& editor) {
  item_->setRating(editor.updatedRating());
  afterResult();
}
void DiveSiteViewer::updateDiveSiteMaxDepth(DepthEditorController& editor) {
  item_->setMaxDepth(editor.updatedDepth());
  afterResult();
}
void DiveSiteViewer::updateDiveSiteAltitude(DiveSiteAltitudeEditorOrPickerController& editor) {
  item_->setAltitude(editor.updatedAltitude());
  afterResult();
}
void DiveSiteViewer::updateDiveSiteWaterName(DiveSiteWaterNameEditorOrPickerController& editor) {
  item_->setWaterName(editor.updatedWaterName());
  afterResult();
}
void DiveSiteViewer::updateDiveSiteWaterType(WaterTypeEditorController& editor) {
  item_->setWaterType(editor.newWaterType());
  afterResult();
}
void DiveSiteViewer::updateDiveSiteDifficulty(DiveSiteDifficultyEditorOrPickerController& editor) {
  item_->setDifficulty(editor.updatedDifficulty());
  afterResult();
}

// --- Copy ---

bool DiveSiteViewer::shouldShowMenuForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) {
  return path.section == kFieldsSection && path.row == kCoordinates;
}

bool DiveSiteViewer::canPerformAction(ui::TableView& table, const std::string& action, const ui::IndexPath& path) {
  return action == ui::kMenuActionCopy && shouldShowMenuForRowAtIndexPath(table, path) && item_ && item_->gpsLocation();
}

void DiveSiteViewer::performAction(ui::TableView& table, const std::string& action, const ui::IndexPath& path) {
  if (!canPerformAction(table, action, path)) return;
  ui::Pasteboard::generalPasteboard().setString(pasteboardText(*item_->gpsLocation()));
}
