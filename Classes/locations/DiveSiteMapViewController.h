// DiveSiteMapViewController: one dive site as a pin on a map with the user's position. The
// locate button brings both into view and labels the user's position with the distance to the
// site; the map-type control switches the map for every map of the application; the callout
// button of either pin offers a route to the site in the applications that can plan one.
//
// The controller's view is the map itself. Inside a navigation controller the map-type control
// is the title view and the locate button the right button; a pane that holds the controller
// places both in its own bars.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Platform/foundation/NotificationCenter.h"
#include "Platform/location/LocationManager.h"
#include "Platform/maps/MapView.h"
#include "Platform/ui/AlertView.h"
#include "Platform/ui/Bars.h"
#include "Platform/ui/Control.h"
#include "Platform/ui/ViewController.h"

class DiveSiteItem;

// The pin of a dive site on every map: the bundle's "diveSitePin.png", its point 14 right and 14
// up of the picture's centre, with a callout.
class DiveSitePinAnnotationView : public maps::AnnotationView {
public:
  DiveSitePinAnnotationView(std::shared_ptr<maps::Annotation> annotation, std::string reuseIdentifier);
  static constexpr const char* kReuseIdentifier = "DiveSitePin";
};

class DiveSiteMapViewController : public ui::ViewController,
                                  public maps::MapViewDelegate,
                                  public location::LocationManagerDelegate,
                                  public virtual ui::ActionSheetClickedButton {
public:
  // The applications a route can be planned in.
  enum ExternalApp { kMapsApp = 0, kNavigonApp = 1, kTomTomApp = 2 };
  static constexpr int kRouteSheetTag = 1;
  static constexpr int kCalloutButtonTag = 1;

  explicit DiveSiteMapViewController(std::string nibName = "DiveSiteMapView");
  ~DiveSiteMapViewController() override;

  // --- Outlets ---
  const std::shared_ptr<maps::MapView>& mapView() { view(); return mapView_; }
  const std::shared_ptr<ui::BarButtonItem>& locateMeButton() { view(); return locateMeButton_; }
  const std::shared_ptr<ui::SegmentedControl>& mapTypeControl() { view(); return mapTypeControl_; }

  const std::shared_ptr<DiveSiteItem>& diveSite() const { return diveSite_; }
  // Replaces the shown site (nil: the world).
  void setDiveSite(std::shared_ptr<DiveSiteItem> site);
  bool userLocationAnnotationSelected() const { return userLocationAnnotationSelected_; }

  // --- Actions ---
  void distanceToDiveSite();
  void changeMapType();
  void measurementSystemChanged();
  void selectUserLocationAnnotation();
  void selectWithAnimationDiveSiteAnnotation();
  // The codes of the applications offered, made on first use.
  const std::vector<int>& externalAppAvailable();
  // The route sheet shown last (nullptr before).
  const std::shared_ptr<ui::ActionSheet>& routeSheet() const { return routeSheet_; }
  // The address a route in the application `code` opens for the site.
  static std::string routeURL(int code, const DiveSiteItem& site);

  location::LocationManager& locationManager();

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation) const override { return true; }

  // Map.
  std::shared_ptr<maps::AnnotationView> viewForAnnotation(maps::MapView& map, const std::shared_ptr<maps::Annotation>& annotation) override;
  void didAddAnnotationViews(maps::MapView& map, const std::vector<std::shared_ptr<maps::AnnotationView>>& views) override;
  void didUpdateUserLocation(maps::MapView& map, maps::UserLocation& user) override;
  void didStopLocatingUser(maps::MapView& map) override;
  void calloutAccessoryControlTapped(maps::MapView& map, maps::AnnotationView& view, ui::Control& control) override;
  // Location manager.
  void didChangeAuthorizationStatus(location::LocationManager&, location::AuthorizationStatus status) override;
  // Route sheet.
  void clickedButtonAtIndex(ui::ActionSheet& sheet, int buttonIndex) override;

private:
  void applyMapType();
  void showWorld(bool animated);
  void showSite(bool animated);
  void observeUserLocation();
  void stopObservingUserLocation();
  void updateDistanceTitle();
  void placeNavigationItems();

  std::shared_ptr<maps::MapView> mapView_;
  std::shared_ptr<ui::BarButtonItem> locateMeButton_;
  std::shared_ptr<ui::SegmentedControl> mapTypeControl_;
  std::shared_ptr<DiveSiteItem> diveSite_;
  std::shared_ptr<maps::UserLocation> userLocationAnnotation_;
  maps::UserLocation::ObserverId userLocationObserver_ = 0;
  bool userLocationAnnotationSelected_ = false;
  std::vector<int> externalApps_;
  bool externalAppsMade_ = false;
  std::unique_ptr<location::LocationManager> locationManager_;
  std::vector<foundation::ScopedObserver> measurementObservers_;
  std::shared_ptr<ui::ActionSheet> routeSheet_;
};
