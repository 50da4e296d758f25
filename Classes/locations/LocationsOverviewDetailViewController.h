// LocationsOverviewDetailViewController: the pad's pane with the map of every dive site that
// has coordinates, shown by the root list. The locate-me button and the map-type control sit in
// the pane's toolbar; its region is kept under "LocationsOverviewDetailViewInitialRegion".
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Platform/foundation/NotificationCenter.h"
#include "Platform/location/LocationManager.h"
#include "locations/LocationsOverviewMap.h"
#include "shell/BNDetailViewController.h"

class BNRootViewControllerProtocol;

class LocationsOverviewDetailViewController : public BNDetailViewController,
                                              public location::LocationManagerDelegate,
                                              public BentharApplicationProtocol::ReloadData,
                                              public BentharApplicationProtocol::PrepareForBackgroundByReducingMemoryUsage {
public:
  static constexpr const char* kRegionKey = "LocationsOverviewDetailViewInitialRegion";

  explicit LocationsOverviewDetailViewController(std::string nibName = "LocationsOverviewDetailView");
  ~LocationsOverviewDetailViewController() override;

  // The iPad root list, not owned.
  void setRootViewController(BNRootViewControllerProtocol* root) { rootViewController_ = root; }
  BNRootViewControllerProtocol* rootViewController() const { return rootViewController_; }

  // --- Outlets ---
  const std::shared_ptr<maps::MapView>& mapView() { view(); return map_.mapView(); }
  const std::shared_ptr<ui::SegmentedControl>& mapTypeControl() { view(); return map_.mapTypeControl(); }
  const std::shared_ptr<ui::BarButtonItem>& locateMeButton() { view(); return map_.locateMeButton(); }
  const std::shared_ptr<TranslucentMessageOverlay>& messageOverlay() { view(); return map_.messageOverlay(); }
  LocationsOverviewMap& overviewMap() { return map_; }
  bool waitingForActivation() const { return activationObserver_.has_value(); }

  // Rebuilds the pins and restores the kept region.
  void reloadLocationOverviewDetails();
  int reloadCount() const { return reloads_; }
  void showUserLocationIfAvailable() { map_.showUserLocationIfAvailable(); }
  void changeMapType();
  void locateMe();
  // The pane's own location manager, made on first request with leave asked for at once.
  location::LocationManager& locationManager();
  void localeChanged() {}
  void measurementSystemChanged() {}

  void configureView() override {}
  void reloadData() override;
  void prepareForBackgroundByReducingMemoryUsage() override;
  void didChangeAuthorizationStatus(location::LocationManager&, location::AuthorizationStatus) override;

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void viewDidLayoutSubviews() override;
  void didReceiveMemoryWarning() override;

private:
  void dismissRootPopover();
  BNRootViewControllerProtocol* rootViewController_ = nullptr;
  int reloads_ = 0;
  LocationsOverviewMap map_{kRegionKey, false};
  std::unique_ptr<location::LocationManager> locationManager_;
  std::optional<foundation::ScopedObserver> activationObserver_;
};
