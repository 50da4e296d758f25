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
  LocationItemViewer::Texts t;
  t.title = "Dive Site Info";
  t.deleteButtonTitle = "Delete Dive Site";
  t.photoTitle = "Dive Site Photo";
  t.fieldCellIdentifier = "DiveSiteViewerCell";
  t.imageCellIdentifier = "DiveSiteViewerImageCell";
  t.titleWidth = 122;
  t.changedNotification = "DiveSiteItemChangedNotification";
  t.storeFailedTitle = "Failed to save dive site.";
  return t;
}

constexpr const char* kTitles[] = {"name", "coordinates", "rating", "max. depth", "altitude", "body of water", "water type", "difficulty", "comments"};

}  // namespace

DiveSiteViewer::DiveSiteViewer(ui::TableViewStyle style) : LocationItemViewer(siteTexts(), style) {
  settingsNotifications_ = {CoordinateFormatChangedNotification, MeasurementSystemChangedNotification};
}

std::string DiveSiteViewer::titleForRow(int row) const {
  if (row < 0 || row >= kRowCount) return "";
  return foundation::localized(kTitles[row]);
}

std::string DiveSiteViewer::contentsForRow(int row) const {
  if (!diveSiteItem_) return "";
  const DiveSiteItem& site = *diveSiteItem_;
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
  if (!diveSiteItem_) return false;
  const DiveSiteItem& site = *diveSiteItem_;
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
  return row == kComments || (row == kCoordinates && diveSiteItem_ && diveSiteItem_->gpsLocation());
}

void DiveSiteViewer::openEditorForRow(int row) {
  if (!diveSiteItem_) return;
  DiveSiteItem& site = *diveSiteItem_;
  switch (row) {
    case kName: {
      auto editor = std::make_shared<NameEditorController>("NameEditor");
      editor->setName(site.name());
      editor->setAllowEmptyName(false);
      editor->setPlaceholder(foundation::localized("Enter a name for the dive site"));
      editor->setTitle(foundation::localized("Edit Site Name"));
      editor->setAction(editorAction(this, &DiveSiteViewer::updateDiveSiteName));
      editor->setCancelAction(cancelAction<NameEditorController>());
      presentEditor(editor);
      return;
    }
    case kCoordinates: {
      auto editor = std::make_shared<GPSLocationEditorController>("GPSLocationEditor");
      editor->setGpsLocation(site.gpsLocation());
      editor->setAction(editorAction(this, &DiveSiteViewer::updateDiveSiteCoordinates));
      editor->setCancelAction(cancelAction<GPSLocationEditorController>());
      presentEditor(editor);
      return;
    }
    case kRating: {
      auto editor = std::make_shared<RatingEditorController>("PickerView");
      editor->setRating(site.rating());
      editor->setAction(editorAction(this, &DiveSiteViewer::updateDiveSiteRating));
      editor->setCancelAction(cancelAction<RatingEditorController>());
      presentEditor(editor);
      return;
    }
    case kMaxDepth: {
      auto editor = std::make_shared<DepthEditorController>("PickerView");
      editor->setDepth(site.maxDepth());
      editor->setTitle(foundation::localized("Max Depth", "AdditionalStrings"));
      editor->setAction(editorAction(this, &DiveSiteViewer::updateDiveSiteMaxDepth));
      editor->setCancelAction(cancelAction<DepthEditorController>());
      presentEditor(editor);
      return;
    }
    case kAltitude: {
      auto editor = std::make_shared<DiveSiteAltitudeEditorOrPickerController>("NameEditorOrPicker");
      editor->setAltitude(site.altitude());
      editor->setTitle(foundation::localized("Altitude", "AdditionalStrings"));
      editor->setAction(editorAction(this, &DiveSiteViewer::updateDiveSiteAltitude));
      editor->setCancelAction(cancelAction<DiveSiteAltitudeEditorOrPickerController>());
      presentEditor(editor);
      return;
    }
    case kWaterName: {
      auto editor = std::make_shared<DiveSiteWaterNameEditorOrPickerController>("NameEditorOrPicker");
      editor->setWaterName(site.waterName());
      editor->setTitle(foundation::localized("Body of Water"));
      editor->setAction(editorAction(this, &DiveSiteViewer::updateDiveSiteWaterName));
      editor->setCancelAction(cancelAction<DiveSiteWaterNameEditorOrPickerController>());
      presentEditor(editor);
      return;
    }
    case kWaterType: {
      auto editor = std::make_shared<WaterTypeEditorController>("PickerView");
      editor->setWaterType(site.waterType());
      editor->setAction(editorAction(this, &DiveSiteViewer::updateDiveSiteWaterType));
      editor->setCancelAction(cancelAction<WaterTypeEditorController>());
      presentEditor(editor);
      return;
    }
    case kDifficulty: {
      auto editor = std::make_shared<DiveSiteDifficultyEditorOrPickerController>("NameEditorOrPicker");
      editor->setDifficulty(site.difficulty());
      editor->setTitle(foundation::localized("Difficulty"));
      editor->setAction(editorAction(this, &DiveSiteViewer::updateDiveSiteDifficulty));
      editor->setCancelAction(cancelAction<DiveSiteDifficultyEditorOrPickerController>());
      presentEditor(editor);
      return;
    }
    case kComments:
      presentEditor(makeCommentsEditor([this](DiveDetailsCommentsController& e) { updateDiveSiteComments(e); }));
      return;
    default: return;
  }
}

void DiveSiteViewer::rowTappedWhileViewing(int row) {
  if (row == kComments) pushReadOnlyComments();
  else if (row == kCoordinates && diveSiteItem_ && diveSiteItem_->gpsLocation()) showOnMap();
}

void DiveSiteViewer::showOnMap() {
  auto* app = BentharApplicationServices::shared();
  if (app && app->inAppMapViewAvailable()) {
    auto map = std::make_shared<DiveSiteMapViewController>("DiveSiteMapView");
    if (auto* nav = navigationController()) nav->pushViewController(map, true);
    map->setDiveSite(diveSiteItem_);
    return;
  }
  ui::Application::sharedApplication().openURL(webMapAddress(*diveSiteItem_->gpsLocation(), diveSiteItem_->name().value_or("")));
}

void DiveSiteViewer::clearRow(int row) {
  DiveSiteItem& site = *diveSiteItem_;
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

bool DiveSiteViewer::storeRecord() { return DivesData::sharedLogbook().updateDiveSiteItem(diveSiteItem_); }

void DiveSiteViewer::removeRecord() {
  std::optional<DivesData::DiveNumbers> inUse;
  if (DivesData::sharedLogbook().removeDiveSiteItem(diveSiteItem_, &inUse)) return;
  auto [title, message] = RecordListController<DiveSiteItem>::inUseTexts(DiveSitesController::diveSiteParameters(), inUse);
  auto alert = ui::AlertView::make(title, message, nullptr, foundation::localized("Okay"));
  alert->show();
  keepAlert(alert);
}

void DiveSiteViewer::loadImage() {
  if (diveSiteItem_) DivesData::sharedLogbook().loadImageDataForDiveSiteItem(*diveSiteItem_);
}

bool DiveSiteViewer::isShownRecord(const foundation::Notification& n) const {
  auto site = n.objectAs<DiveSiteItem>();
  return site && diveSiteItem_ && site->primaryKey() == diveSiteItem_->primaryKey();
}

void DiveSiteViewer::takeRecord(const foundation::Notification& n) { diveSiteItem_ = n.objectAs<DiveSiteItem>(); }

// --- Editor results ---

void DiveSiteViewer::updateDiveSiteName(NameEditorController& editor) {
  diveSiteItem_->setName(editor.updatedName());
  afterResult();
}
void DiveSiteViewer::updateDiveSiteCoordinates(GPSLocationEditorController& editor) {
  diveSiteItem_->setGpsLocation(editor.updatedGpsLocation());
  afterResult();
}
void DiveSiteViewer::updateDiveSiteRating(RatingEditorController& editor) {
  diveSiteItem_->setRating(editor.updatedRating());
  afterResult();
}
void DiveSiteViewer::updateDiveSiteMaxDepth(DepthEditorController& editor) {
  diveSiteItem_->setMaxDepth(editor.updatedDepth());
  afterResult();
}
void DiveSiteViewer::updateDiveSiteAltitude(DiveSiteAltitudeEditorOrPickerController& editor) {
  diveSiteItem_->setAltitude(editor.updatedAltitude());
  afterResult();
}
void DiveSiteViewer::updateDiveSiteWaterName(DiveSiteWaterNameEditorOrPickerController& editor) {
  diveSiteItem_->setWaterName(editor.updatedWaterName());
  afterResult();
}
void DiveSiteViewer::updateDiveSiteWaterType(WaterTypeEditorController& editor) {
  diveSiteItem_->setWaterType(editor.newWaterType());
  afterResult();
}
void DiveSiteViewer::updateDiveSiteDifficulty(DiveSiteDifficultyEditorOrPickerController& editor) {
  diveSiteItem_->setDifficulty(editor.updatedDifficulty());
  afterResult();
}
void DiveSiteViewer::updateDiveSiteComments(DiveDetailsCommentsController& editor) {
  diveSiteItem_->setComments(editor.comments());
  afterResult();
}

// --- Copy ---

bool DiveSiteViewer::shouldShowMenuForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) {
  return path.section == kFieldsSection && path.row == kCoordinates;
}

bool DiveSiteViewer::canPerformAction(ui::TableView& table, const std::string& action, const ui::IndexPath& path) {
  return action == ui::kMenuActionCopy && shouldShowMenuForRowAtIndexPath(table, path) && diveSiteItem_ && diveSiteItem_->gpsLocation();
}

void DiveSiteViewer::performAction(ui::TableView& table, const std::string& action, const ui::IndexPath& path) {
  if (!canPerformAction(table, action, path)) return;
  ui::Pasteboard::generalPasteboard().setString(pasteboardText(*diveSiteItem_->gpsLocation()));
}
