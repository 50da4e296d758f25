// DiveSiteDetailViewController: the iPad pane of one dive site — its fields, photo, notes and
// the site on an embedded map, with an overlay while the site has no position; the position can
// be copied from its label.
#pragma once

#include <memory>

#include "Platform/ui/MenuController.h"
#include "Platform/ui/Responder.h"
#include "browsing/LocationDetailViewController.h"
#include "database/DiveSiteItem.h"
#include "shell/RecordListController.h"

class DiveSiteMapViewController;
class TranslucentMessageOverlay;
class RatingEditorController;
class GPSLocationEditorController;
class DepthEditorController;
class DiveSiteAltitudeEditorOrPickerController;
class DiveSiteDifficultyEditorOrPickerController;
class DiveSiteWaterNameEditorOrPickerController;
class WaterTypeEditorController;

namespace ui {
class LongPressGestureRecognizer;
}

class DiveSiteDetailViewController : public LocationRecordPane<DiveSiteItem>,
                                     public ui::Responder,
                                     public ui::EditMenuActions {
public:
  explicit DiveSiteDetailViewController(std::string nibName = "DiveSiteDetailView");

  const std::shared_ptr<DiveSiteItem>& diveSite() const { return item_; }
  void setDiveSite(std::shared_ptr<DiveSiteItem> site) { setItem(std::move(site)); }
  void reloadDiveSiteDetails() { reloadDetails(); }

  // --- Outlets ---
  const std::shared_ptr<DropShadowLabel>& rating() { view(); return rating_; }
  const std::shared_ptr<DropShadowLabel>& maxDepth() { view(); return maxDepth_; }
  const std::shared_ptr<DropShadowLabel>& coordinates() { view(); return coordinates_; }
  const std::shared_ptr<DropShadowLabel>& difficulty() { view(); return difficulty_; }
  const std::shared_ptr<DropShadowLabel>& waterName() { view(); return waterName_; }
  const std::shared_ptr<DropShadowLabel>& waterType() { view(); return waterType_; }
  const std::shared_ptr<DropShadowLabel>& altitude() { view(); return altitude_; }
  const std::shared_ptr<DiveSiteMapViewController>& mapViewController() { view(); return mapViewController_; }
  const std::shared_ptr<TranslucentMessageOverlay>& messageOverlay() { view(); return messageOverlay_; }

  // Field editors (post methods) and their results.
  void postRatingEditor();
  void postCoordinatesEditor();
  void postMaxDepthEditor();
  void postAltitudeEditor();
  void postDifficultyEditor();
  void postWaterNameEditor();
  void postWaterTypeEditor();
  void updateRating(RatingEditorController& editor);
  void updateCoordinates(GPSLocationEditorController& editor);
  void updateMaxDepth(DepthEditorController& editor);
  void updateDiveSiteAltitude(DiveSiteAltitudeEditorOrPickerController& editor);
  void updateDiveSiteDifficulty(DiveSiteDifficultyEditorOrPickerController& editor);
  void updateDiveSiteWaterName(DiveSiteWaterNameEditorOrPickerController& editor);
  void updateDiveSiteWaterType(WaterTypeEditorController& editor);
  void clearCoordinatesButtonPressed();
  void clearMaxDepthButtonPressed();

  // Copy of the position: a long press on the coordinates (the label's identifier is
  // "coordinates") shows the edit menu at the touch, which offers Copy while the site has a
  // position. Answers whether the menu was shown.
  bool coordinatesMenuRequested(ui::LongPressGestureRecognizer& recognizer);
  bool canBecomeFirstResponder() const override { return true; }
  bool canPerformAction(const std::string& action) override;
  void performAction(const std::string& action) override;
  void copy();

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;

protected:
  std::vector<Field> makeFields() override;
  void reloadFields() override;
  void addViewsBelowFields(ui::View& content, double& y) override;

private:
  // The coordinates label, the map and its overlay from the position.
  void showCoordinates();

  std::shared_ptr<DropShadowLabel> rating_, maxDepth_, coordinates_, difficulty_, waterName_, waterType_, altitude_;
  std::shared_ptr<DiveSiteMapViewController> mapViewController_;
  std::shared_ptr<TranslucentMessageOverlay> messageOverlay_;
};
