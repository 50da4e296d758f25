// GPSLocationEditorController: edits one position (a dive site's coordinates) in three modes,
// switched by a segmented control in the navigation bar: the device's location service until
// it is accurate to ten metres (for at most a minute), degrees typed in the coordinate format
// of the settings with copy and paste, or the centre of a map panned under a cross-hair. Save
// hands `updatedGpsLocation` to the action; without a new position it sends the cancel action.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Platform/dispatch/RunLoop.h"
#include "Platform/foundation/NotificationCenter.h"
#include "Platform/location/Location.h"
#include "Platform/location/LocationManager.h"
#include "Platform/maps/MapView.h"
#include "Platform/net/Reachability.h"
#include "Platform/ui/Bars.h"
#include "Platform/ui/Control.h"
#include "Platform/ui/ImageView.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/ViewController.h"
#include "editors/EditorTargetActions.h"

// Draws a one-point red cross through the middle of its bounds; it lies over the map so that
// the crossing marks the map's centre.
class GPSLocationMapEditorOverlay : public ui::View {
public:
  explicit GPSLocationMapEditorOverlay(ui::Rect frame = {});
  void draw(graphics::Context& context) override;
};

class GPSLocationEditorController : public ui::ViewController,
                                    public EditorTargetActions<GPSLocationEditorController>,
                                    public location::LocationManagerDelegate,
                                    public maps::MapViewDelegate,
                                    public virtual ui::TextFieldShouldChangeCharacters,
                                    public virtual ui::TextFieldShouldReturn,
                                    public virtual ui::TextFieldDidEndEditing {
public:
  enum Mode { kGPSMode = 0, kManualMode = 1, kMapMode = 2 };
  // The tags of the entry fields in each axis container, and of their unit labels.
  enum FieldTag { kDegreesField = 1, kMinutesField = 2, kSecondsField = 3, kDegreesLabel = 11, kMinutesLabel = 12, kSecondsLabel = 13 };

  explicit GPSLocationEditorController(std::string nibName = "GPSLocationEditor");
  ~GPSLocationEditorController() override;

  // The position given by the caller; may be none.
  const std::optional<location::Location>& gpsLocation() const { return gpsLocation_; }
  void setGpsLocation(std::optional<location::Location> location) { gpsLocation_ = std::move(location); }
  // The new position; valid when the action arrives.
  const std::optional<location::Location>& updatedGpsLocation() const { return updatedGpsLocation_; }
  bool updatedGpsLocationAvailable() const { return updatedGpsLocationAvailable_; }
  bool updatingGpsLocation() const { return updatingGpsLocation_; }
  int updatedLatitudeSign() const { return updatedLatitudeSign_; }
  int updatedLongitudeSign() const { return updatedLongitudeSign_; }
  bool inAppMapsAvailable() const { return inAppMapsAvailable_; }
  // The mode whose view is on screen (-1 before the view loads).
  int currentMode() const;

  // --- Outlets (the view is loaded on first use) ---
  const std::shared_ptr<ui::SegmentedControl>& titleView() { view(); return titleView_; }
  const std::shared_ptr<ui::View>& currentView() const { return currentView_; }
  const std::shared_ptr<ui::View>& gpsView() { view(); return gpsView_; }
  const std::shared_ptr<ui::Button>& startStopButton() { view(); return startStopButton_; }
  const std::shared_ptr<ui::TextField>& latitudeField() { view(); return latitudeField_; }
  const std::shared_ptr<ui::TextField>& longitudeField() { view(); return longitudeField_; }
  const std::shared_ptr<ui::Label>& accuracyField() { view(); return accuracyField_; }
  const std::shared_ptr<ui::ActivityIndicatorView>& activityIndicator() { view(); return activityIndicator_; }
  const std::shared_ptr<ui::View>& manualView() { view(); return manualView_; }
  const std::shared_ptr<ui::SegmentedControl>& latitudeHeading() { view(); return latitudeHeading_; }
  const std::shared_ptr<ui::SegmentedControl>& longitudeHeading() { view(); return longitudeHeading_; }
  const std::shared_ptr<ui::View>& latitudeManualView() { view(); return latitudeManualView_; }
  const std::shared_ptr<ui::View>& longitudeManualView() { view(); return longitudeManualView_; }
  const std::shared_ptr<ui::Button>& theCopyButton() { view(); return copyButton_; }
  const std::shared_ptr<ui::Button>& thePasteButton() { view(); return pasteButton_; }
  // Nothing without in-app maps.
  const std::shared_ptr<ui::View>& mapEditorView() { view(); return mapEditorView_; }
  const std::shared_ptr<maps::MapView>& mapView() { view(); return mapView_; }
  const std::shared_ptr<ui::SegmentedControl>& mapTypeControl() { view(); return mapTypeControl_; }
  const std::shared_ptr<ui::Label>& mapEditorLatLongLabel() { view(); return mapEditorLatLongLabel_; }
  const std::shared_ptr<ui::BarButtonItem>& locateMeButton() { view(); return locateMeButton_; }
  const std::shared_ptr<GPSLocationMapEditorOverlay>& overlay() { view(); return overlay_; }
  // The manual entry field of an axis by tag.
  ui::TextField* manualField(bool latitude, int tag);

  // --- Actions ---
  void saveClicked();
  void cancelClicked();
  void toggleModeSelector();
  void updateLocation();
  void toggleHeading(ui::SegmentedControl& sender);
  void copyButtonPressed();
  void pasteButtonPressed();
  void changeMapType();
  void locateMe();

  // --- Internal operations ---
  void reloadGPSView();
  void reloadManualView();
  void reloadMapEditorView();
  bool setLocationFromManualView();
  void updateCopyPasteButtonState();
  void updateLocationServicesAvailability(bool available);

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation) const override { return true; }

  // Location manager.
  void didUpdateLocations(location::LocationManager&, const std::vector<location::Fix>& fixes) override;
  void didFailWithError(location::LocationManager&, location::LocationError error) override;
  void didChangeAuthorizationStatus(location::LocationManager&, location::AuthorizationStatus status) override;
  // An error of another domain than the location service's.
  void didFailWithForeignError(const std::string& domain, long code, const std::string& description);
  // Map.
  void regionDidChangeAnimated(maps::MapView&, bool animated) override;
  void didUpdateUserLocation(maps::MapView&, maps::UserLocation&) override;
  void didAddAnnotationViews(maps::MapView&, const std::vector<std::shared_ptr<maps::AnnotationView>>& views) override;
  void didStopLocatingUser(maps::MapView&) override;
  // Text fields.
  bool shouldChangeCharactersInRange(ui::TextField& field, ui::TextRange range, const std::string& replacement) override;
  bool textFieldShouldReturn(ui::TextField& field) override;
  void textFieldDidEndEditing(ui::TextField& field) override;

  // Whether `text` may stand in the manual field `tag` of an axis in the format (empty always may).
  static bool acceptsManualText(const std::string& text, int tag, bool latitude, int coordinateFormat);

private:
  void buildGPSView();
  void buildManualView();
  void buildMapEditorView();
  void layoutManualFields();
  void showView(const std::shared_ptr<ui::View>& view, const std::shared_ptr<ui::View>& from, int direction);
  void refillCurrentView();
  void startUpdating();
  void stopUpdating();
  location::LocationManager& locationManager();
  void setNewPosition(const location::Location& position);
  void showMapPosition(const location::Location& position);
  void applyMapType();
  void updateMapSegment();
  void showUserLocationIfAuthorized();
  const std::optional<location::Location>& shownPosition() const;

  std::optional<location::Location> gpsLocation_;
  std::optional<location::Location> updatedGpsLocation_;
  bool updatedGpsLocationAvailable_ = false;
  bool updatingGpsLocation_ = false;
  std::shared_ptr<dispatch::Timer> gpsTimer_;
  int updatedLatitudeSign_ = 1;
  int updatedLongitudeSign_ = 1;
  maps::CoordinateSpan currentCoordinateSpan_;
  bool currentCoordinateSpanHasBeenSet_ = false;
  bool mapEditorHasBeenInitialized_ = false;
  bool inAppMapsAvailable_ = false;
  bool backgroundSupported_ = false;
  std::unique_ptr<location::LocationManager> locationManager_;
  std::shared_ptr<net::Reachability> internetReach_;
  foundation::ScopedObserver reachabilityObserver_;
  foundation::ScopedObserver backgroundObserver_;
  foundation::ScopedObserver localeObserver_;

  std::shared_ptr<ui::SegmentedControl> titleView_;
  std::shared_ptr<ui::View> currentView_;
  std::shared_ptr<ui::View> gpsView_;
  std::shared_ptr<ui::Button> startStopButton_;
  std::shared_ptr<ui::TextField> latitudeField_;
  std::shared_ptr<ui::TextField> longitudeField_;
  std::shared_ptr<ui::Label> accuracyField_;
  std::shared_ptr<ui::ActivityIndicatorView> activityIndicator_;
  std::shared_ptr<ui::View> manualView_;
  std::shared_ptr<ui::SegmentedControl> latitudeHeading_;
  std::shared_ptr<ui::SegmentedControl> longitudeHeading_;
  std::shared_ptr<ui::View> latitudeManualView_;
  std::shared_ptr<ui::View> longitudeManualView_;
  std::shared_ptr<ui::Button> copyButton_;
  std::shared_ptr<ui::Button> pasteButton_;
  std::shared_ptr<ui::View> mapEditorView_;
  std::shared_ptr<maps::MapView> mapView_;
  std::shared_ptr<ui::SegmentedControl> mapTypeControl_;
  std::shared_ptr<ui::Label> mapEditorLatLongLabel_;
  std::shared_ptr<ui::BarButtonItem> locateMeButton_;
  std::shared_ptr<ui::Toolbar> mapToolbar_;
  std::shared_ptr<GPSLocationMapEditorOverlay> overlay_;
};
