#include "browsing/DiveSiteDetailViewController.h"

#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/StringFormat.h"
#include "Platform/ui/Pasteboard.h"
#include "Platform/ui/TableViewMenu.h"
#include "Platform/ui/TapGestureRecognizer.h"
#include "locations/LocationFieldTexts.h"
#include "database/DiveItem.h"
#include "database/DivesData.h"
#include "editors/DepthEditorController.h"
#include "editors/RatingEditorController.h"
#include "editors/WaterTypeEditorController.h"
#include "locations/DiveSiteMapViewController.h"
#include "locations/DiveSiteValueEditorOrPickerControllers.h"
#include "locations/GPSLocationEditorController.h"
#include "shell/BNVerticalScrollView.h"
#include "shell/DropShadowLabel.h"
#include "shell/SettingsNotifications.h"
#include "shell/TranslucentMessageOverlay.h"

using namespace location_texts;

namespace {

constexpr double kMapWidth = 480;
constexpr double kMapHeight = 260;

LocationDetailViewController::Texts siteTexts() {
  return {.noItemText = "No Dive Site",
          .photoTitle = "Dive Site Photo",
          .editCrossFade = "EditCrossFadeDiveSiteNameField",
          .endEditCrossFade = "EndEditCrossFadeDiveSiteNameField",
          .changedNotification = "DiveSiteItemChangedNotification",
          .storeFailedTitle = "Failed to save dive site."};
}

std::string throughFormat(const std::optional<std::string>& text) {
  return text ? foundation::formatWithObjects("%@", {*text}) : std::string();
}

}  // namespace

DiveSiteDetailViewController::DiveSiteDetailViewController(std::string nibName)
    : LocationRecordPane<DiveSiteItem>(siteTexts(), std::move(nibName), {&DivesData::loadDataForDiveSiteItem, &DivesData::loadImageDataForDiveSiteItem, &DivesData::updateDiveSiteItem}) {}

std::vector<LocationDetailViewController::Field> DiveSiteDetailViewController::makeFields() {
  auto make = [] {
    auto label = std::make_shared<DropShadowLabel>();
    label->setNumberOfLines(0);
    return label;
  };
  rating_ = make();
  maxDepth_ = make();
  coordinates_ = make();
  difficulty_ = make();
  waterName_ = make();
  waterType_ = make();
  altitude_ = make();
  auto post = [this](void (DiveSiteDetailViewController::*f)()) { return [this, f] { (this->*f)(); }; };
  return {{"rating", rating_, post(&DiveSiteDetailViewController::postRatingEditor)},
          {"max. depth", maxDepth_, post(&DiveSiteDetailViewController::postMaxDepthEditor)},
          {"coordinates", coordinates_, post(&DiveSiteDetailViewController::postCoordinatesEditor)},
          {"difficulty", difficulty_, post(&DiveSiteDetailViewController::postDifficultyEditor)},
          {"body of water", waterName_, post(&DiveSiteDetailViewController::postWaterNameEditor)},
          {"water type", waterType_, post(&DiveSiteDetailViewController::postWaterTypeEditor)},
          {"altitude", altitude_, post(&DiveSiteDetailViewController::postAltitudeEditor)}};
}

void DiveSiteDetailViewController::addViewsBelowFields(ui::View& content, double& y) {
  y += 10;
  mapViewController_ = std::make_shared<DiveSiteMapViewController>("DiveSiteMapView");
  auto mapView = mapViewController_->view();
  mapView->setAutoresizingMask(ui::Autoresizing::None);
  mapView->setFrame(ui::Rect{20, y, kMapWidth, kMapHeight});
  mapView->setBackgroundColor(ui::Color::fromRGB255(170, 200, 225));
  content.addSubview(mapView);
  messageOverlay_ = std::make_shared<TranslucentMessageOverlay>(ui::Rect{20, y, kMapWidth, kMapHeight});
  content.addSubview(messageOverlay_);
  y += kMapHeight + 10;
}

void DiveSiteDetailViewController::viewDidLoad() {
  LocationDetailViewController::viewDidLoad();
  messageOverlay_->setMessage(foundation::localized("Edit Coordinates to see the Dive Site displayed on the map.", "Localizable-iPad"));
  std::weak_ptr<ui::ViewController> weak = weak_from_this();
  auto clear = [weak](void (DiveSiteDetailViewController::*f)()) {
    return [weak, f](ui::Control&) {
      if (auto self = std::dynamic_pointer_cast<DiveSiteDetailViewController>(weak.lock())) ((*self).*f)();
    };
  };
  coordinates_->setClearButtonTarget(weak);
  coordinates_->setClearButtonAction(clear(&DiveSiteDetailViewController::clearCoordinatesButtonPressed));
  coordinates_->setAccessibilityIdentifier("coordinates");
  ui::LongPressGestureRecognizer::addToView(
      *coordinates_, std::make_shared<ui::LongPressGestureRecognizer>(ui::LongPressGestureRecognizer::Action::bind(
                         std::static_pointer_cast<DiveSiteDetailViewController>(shared_from_this()),
                         &DiveSiteDetailViewController::coordinatesMenuRequested)));
  maxDepth_->setClearButtonTarget(weak);
  maxDepth_->setClearButtonAction(clear(&DiveSiteDetailViewController::clearMaxDepthButtonPressed));
  settingsObservers_.emplace_back(CoordinateFormatChangedNotification, nullptr, [this](const foundation::Notification&) {
    showCoordinates();
    fitFieldsToTexts();
  });
  settingsObservers_.emplace_back(MeasurementSystemChangedNotification, nullptr, [this](const foundation::Notification&) { reloadDetails(); });
  mapViewController_->viewWillAppear(true);
}

void DiveSiteDetailViewController::viewWillAppear(bool animated) {
  if (mapViewController_) mapViewController_->viewWillAppear(animated);
  LocationDetailViewController::viewWillAppear(animated);
}

void DiveSiteDetailViewController::viewWillDisappear(bool animated) {
  LocationDetailViewController::viewWillDisappear(animated);
  if (mapViewController_) mapViewController_->viewWillDisappear(animated);
}

void DiveSiteDetailViewController::showCoordinates() {
  if (!isViewLoaded() || !item_) return;
  if (const auto& position = item_->gpsLocation()) {
    coordinates_->setText(foundation::formatWithObjects("%@, %@", {DiveSiteItem::latitudeDegreeStringForGpsLocation(position),
                                                                    DiveSiteItem::longitudeDegreeStringForGpsLocation(position)}));
    mapViewController_->setDiveSite(item_);
    messageOverlay_->setHidden(true);
  } else {
    coordinates_->setText("");
    mapViewController_->setDiveSite(nullptr);
    messageOverlay_->setHidden(false);
  }
}

void DiveSiteDetailViewController::reloadFields() {
  if (!item_) return;
  const DiveSiteItem& site = *item_;
  showCoordinates();
  rating_->setText(ratingText(site.rating()));
  maxDepth_->setText(depthText(site.maxDepth()));
  altitude_->setText(throughFormat(site.altitude()));
  difficulty_->setText(throughFormat(site.difficulty()));
  waterName_->setText(throughFormat(site.waterName()));
  waterType_->setText(site.waterType() != 0 ? foundation::formatWithObjects("%@", {DiveItem::stringForWaterType(site.waterType())}) : "");
}

// --- Editors ---

void DiveSiteDetailViewController::postRatingEditor() {
  auto editor = std::make_shared<RatingEditorController>("PickerView");
  editor->setRating(item_->rating());
  editor->setAction(editorAction(this, &DiveSiteDetailViewController::updateRating));
  editor->setCancelAction(cancelAction<RatingEditorController>());
  presentViewControllerInPopover(editor, rating_->frame());
}

void DiveSiteDetailViewController::postCoordinatesEditor() {
  auto editor = std::make_shared<GPSLocationEditorController>("GPSLocationEditor");
  editor->setGpsLocation(item_->gpsLocation());
  editor->setAction(editorAction(this, &DiveSiteDetailViewController::updateCoordinates));
  editor->setCancelAction(cancelAction<GPSLocationEditorController>());
  presentViewControllerInPopover(editor, coordinates_->frame());
}

void DiveSiteDetailViewController::postMaxDepthEditor() {
  auto editor = std::make_shared<DepthEditorController>("PickerView");
  editor->setDepth(item_->maxDepth());
  editor->setTitle(foundation::localized("Max Depth", "AdditionalStrings"));
  editor->setAction(editorAction(this, &DiveSiteDetailViewController::updateMaxDepth));
  editor->setCancelAction(cancelAction<DepthEditorController>());
  presentViewControllerInPopover(editor, maxDepth_->frame());
}

void DiveSiteDetailViewController::postAltitudeEditor() {
  auto editor = std::make_shared<DiveSiteAltitudeEditorOrPickerController>("NameEditorOrPicker");
  editor->setAltitude(item_->altitude());
  editor->setTitle(foundation::localized("Altitude", "AdditionalStrings"));
  editor->setAction(editorAction(this, &DiveSiteDetailViewController::updateDiveSiteAltitude));
  editor->setCancelAction(cancelAction<DiveSiteAltitudeEditorOrPickerController>());
  presentViewControllerInPopover(editor, altitude_->frame());
}

void DiveSiteDetailViewController::postDifficultyEditor() {
  auto editor = std::make_shared<DiveSiteDifficultyEditorOrPickerController>("NameEditorOrPicker");
  editor->setDifficulty(item_->difficulty());
  editor->setTitle(foundation::localized("Difficulty"));
  editor->setAction(editorAction(this, &DiveSiteDetailViewController::updateDiveSiteDifficulty));
  editor->setCancelAction(cancelAction<DiveSiteDifficultyEditorOrPickerController>());
  presentViewControllerInPopover(editor, difficulty_->frame());
}

void DiveSiteDetailViewController::postWaterNameEditor() {
  auto editor = std::make_shared<DiveSiteWaterNameEditorOrPickerController>("NameEditorOrPicker");
  editor->setWaterName(item_->waterName());
  editor->setTitle(foundation::localized("Body of Water"));
  editor->setAction(editorAction(this, &DiveSiteDetailViewController::updateDiveSiteWaterName));
  editor->setCancelAction(cancelAction<DiveSiteWaterNameEditorOrPickerController>());
  presentViewControllerInPopover(editor, waterName_->frame());
}

void DiveSiteDetailViewController::postWaterTypeEditor() {
  auto editor = std::make_shared<WaterTypeEditorController>("PickerView");
  editor->setWaterType(item_->waterType());
  editor->setAction(editorAction(this, &DiveSiteDetailViewController::updateDiveSiteWaterType));
  editor->setCancelAction(cancelAction<WaterTypeEditorController>());
  presentViewControllerInPopover(editor, waterType_->frame());
}

void DiveSiteDetailViewController::updateRating(RatingEditorController& editor) {
  item_->setRating(editor.updatedRating());
  rating_->setText(ratingText(item_->rating()));
  afterResult();
}

void DiveSiteDetailViewController::updateCoordinates(GPSLocationEditorController& editor) {
  item_->setGpsLocation(editor.updatedGpsLocation());
  showCoordinates();
  afterResult();
}

void DiveSiteDetailViewController::updateMaxDepth(DepthEditorController& editor) {
  item_->setMaxDepth(editor.updatedDepth());
  maxDepth_->setText(depthText(item_->maxDepth()));
  afterResult();
}

void DiveSiteDetailViewController::updateDiveSiteAltitude(DiveSiteAltitudeEditorOrPickerController& editor) {
  item_->setAltitude(editor.updatedAltitude());
  altitude_->setText(throughFormat(item_->altitude()));
  afterResult();
}

void DiveSiteDetailViewController::updateDiveSiteDifficulty(DiveSiteDifficultyEditorOrPickerController& editor) {
  item_->setDifficulty(editor.updatedDifficulty());
  difficulty_->setText(throughFormat(item_->difficulty()));
  afterResult();
}

void DiveSiteDetailViewController::updateDiveSiteWaterName(DiveSiteWaterNameEditorOrPickerController& editor) {
  item_->setWaterName(editor.updatedWaterName());
  waterName_->setText(throughFormat(item_->waterName()));
  afterResult();
}

void DiveSiteDetailViewController::updateDiveSiteWaterType(WaterTypeEditorController& editor) {
  item_->setWaterType(editor.newWaterType());
  reloadFields();
  afterResult();
}

void DiveSiteDetailViewController::clearCoordinatesButtonPressed() {
  if (!item_) return;
  item_->setGpsLocation(std::nullopt);
  showCoordinates();
  fitFieldsToTexts();
}

void DiveSiteDetailViewController::clearMaxDepthButtonPressed() {
  if (!item_) return;
  item_->setMaxDepth(std::nullopt);
  maxDepth_->setText("");
  fitFieldsToTexts();
}

// --- Copy ---

bool DiveSiteDetailViewController::coordinatesMenuRequested(ui::LongPressGestureRecognizer& recognizer) {
  if (recognizer.view() != coordinates_ || !item_ || !item_->gpsLocation()) return false;
  if (!becomeFirstResponder()) return false;
  const auto& content = contentView();
  const ui::Rect label = rectInContent(*coordinates_);
  const double x = recognizer.locationInView(content.get()).x;
  auto& menu = ui::MenuController::sharedMenuController();
  menu.setTargetRect(ui::Rect{x, label.y(), 1, label.height()}, content);
  menu.setMenuVisible(true, true);
  return true;
}

bool DiveSiteDetailViewController::canPerformAction(const std::string& action) {
  return action == ui::kMenuActionCopy && item_ && item_->gpsLocation().has_value();
}

void DiveSiteDetailViewController::performAction(const std::string& action) {
  if (action == ui::kMenuActionCopy) copy();
}

void DiveSiteDetailViewController::copy() {
  if (!item_ || !item_->gpsLocation()) return;
  ui::Pasteboard::generalPasteboard().setString(pasteboardText(*item_->gpsLocation()));
}
