// LocationsOverviewMapViewController: the phone's map of every dive site with coordinates,
// pushed by the locations tab. Its region is kept under "LocationsOverviewMapViewInitialRegion".
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Platform/foundation/NotificationCenter.h"
#include "Platform/location/LocationManager.h"
#include "Platform/ui/ViewController.h"
#include "locations/LocationsOverviewMap.h"
#include "shell/BentharApplicationProtocol.h"

class LocationsOverviewMapViewController : public ui::ViewController,
                                           public location::LocationManagerDelegate,
                                           public BentharApplicationProtocol::ReloadData,
                                           public BentharApplicationProtocol::PrepareForBackgroundByReducingMemoryUsage {
public:
  static constexpr const char* kRegionKey = "LocationsOverviewMapViewInitialRegion";

  explicit LocationsOverviewMapViewController(std::string nibName = "LocationsOverviewMapView");
  ~LocationsOverviewMapViewController() override;

  // --- Outlets ---
  const std::shared_ptr<maps::MapView>& mapView() { view(); return map_.mapView(); }
  const std::shared_ptr<ui::SegmentedControl>& mapTypeControl() { view(); return map_.mapTypeControl(); }
  const std::shared_ptr<ui::BarButtonItem>& locateMeButton() { view(); return map_.locateMeButton(); }
  const std::shared_ptr<TranslucentMessageOverlay>& messageOverlay() { view(); return map_.messageOverlay(); }
  LocationsOverviewMap& overviewMap() { return map_; }
  bool waitingForActivation() const { return activationObserver_.has_value(); }
  // The manager the screen holds between appearing and disappearing (nullptr otherwise).
  location::LocationManager* locationManager() const { return locationManager_.get(); }

  void reloadLocationOverviewDetails() { map_.reloadLocationOverviewDetails(); }
  void showUserLocationIfAvailable() { map_.showUserLocationIfAvailable(); }
  void changeMapType() { map_.changeMapType(); }
  void locateMe() { map_.locateMe(); }
  void localeChanged() {}
  void measurementSystemChanged() {}

  void reloadData() override;
  void prepareForBackgroundByReducingMemoryUsage() override;
  void didChangeAuthorizationStatus(location::LocationManager&, location::AuthorizationStatus) override;

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void didReceiveMemoryWarning() override;
  bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation) const override { return true; }

  // Test hook: the next appearance counts as the first of the process.
  static void resetProcessStateForTesting();

private:
  void placeNavigationItems();
  LocationsOverviewMap map_{kRegionKey, true};
  std::unique_ptr<location::LocationManager> locationManager_;
  std::optional<foundation::ScopedObserver> activationObserver_;
};
