#include "locations/LocationsOverviewDetailViewController.h"

#include "Platform/dispatch/RunLoop.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/ui/Application.h"
#include "shell/BNRootViewControllerProtocol.h"

LocationsOverviewDetailViewController::LocationsOverviewDetailViewController(std::string nibName)
    : BNDetailViewController(std::move(nibName)) {
  setTitle(foundation::localized("Locations"));
}

LocationsOverviewDetailViewController::~LocationsOverviewDetailViewController() {
  activationObserver_.reset();
  if (locationManager_) locationManager_->setDelegate(nullptr);
  rootViewController_ = nullptr;
}

void LocationsOverviewDetailViewController::dismissRootPopover() {
  if (rootViewController_) rootViewController_->dismissPopoverIfVisible();
}

void LocationsOverviewDetailViewController::loadView() {
  BNDetailViewController::loadView();
  ui::View& root = *view();
  const ui::Rect b = root.bounds();
  const double top = toolbar()->frame().maxY();
  std::weak_ptr<ui::ViewController> weak = weak_from_this();
  map_.build(root, {0, top, b.width(), b.height() - top}, [weak] {
    if (auto me = std::static_pointer_cast<LocationsOverviewDetailViewController>(weak.lock())) me->dismissRootPopover();
  });
  detailDescriptionLabel()->setHidden(true);
  // The toolbar stays over the map.
  root.bringSubviewToFront(toolbar().get());
}

void LocationsOverviewDetailViewController::viewDidLoad() {
  BNDetailViewController::viewDidLoad();
  toolbar()->setItems({map_.locateMeButton()});
  // The map-type control floats over the map's foot, as the interface file places it.
  view()->addSubview(map_.mapTypeControl());
}

void LocationsOverviewDetailViewController::viewDidLayoutSubviews() {
  BNDetailViewController::viewDidLayoutSubviews();
  const ui::Rect b = view()->bounds();
  map_.mapTypeControl()->setFrame({b.midX() - 130, b.height() - 50, 260, 30});
}

void LocationsOverviewDetailViewController::viewWillAppear(bool) { map_.applyMapType(); }

void LocationsOverviewDetailViewController::viewDidAppear(bool) {
  // Nothing else in the pane asks for leave to use the position: it is asked for here.
  locationManager();
  map_.reloadLocationOverviewDetails();
  map_.showUserLocationIfAvailable();
}

void LocationsOverviewDetailViewController::viewWillDisappear(bool) {
  map_.hideUserLocation();
  map_.saveRegion();
}

location::LocationManager& LocationsOverviewDetailViewController::locationManager() {
  if (!locationManager_) {
    locationManager_ = std::make_unique<location::LocationManager>();
    locationManager_->setDelegate(this);
    locationManager_->requestWhenInUseAuthorization();
  }
  return *locationManager_;
}

void LocationsOverviewDetailViewController::didChangeAuthorizationStatus(location::LocationManager&, location::AuthorizationStatus) {
  map_.showUserLocationIfAvailable();
}

void LocationsOverviewDetailViewController::reloadLocationOverviewDetails() {
  ++reloads_;
  view();
  map_.reloadLocationOverviewDetails();
}

void LocationsOverviewDetailViewController::changeMapType() {
  dismissRootPopover();
  map_.changeMapType();
}

void LocationsOverviewDetailViewController::locateMe() {
  dismissRootPopover();
  map_.locateMe();
}

void LocationsOverviewDetailViewController::didReceiveMemoryWarning() { map_.dropDiveSiteList(); }

void LocationsOverviewDetailViewController::reloadData() { map_.reloadForNewLogbook(isViewLoaded()); }

void LocationsOverviewDetailViewController::prepareForBackgroundByReducingMemoryUsage() {
  map_.releaseForBackground(isViewLoaded());
  std::weak_ptr<ui::ViewController> weak = weak_from_this();
  activationObserver_.emplace(ui::ApplicationDidBecomeActiveNotification, nullptr, [weak](const foundation::Notification&) {
    auto me = std::static_pointer_cast<LocationsOverviewDetailViewController>(weak.lock());
    if (!me || !me->activationObserver_) return;
    dispatch::RunLoop::main().perform([weak] {
      if (auto again = std::static_pointer_cast<LocationsOverviewDetailViewController>(weak.lock())) again->activationObserver_.reset();
    });
    me->map_.showUserLocationIfAvailable();
    me->map_.reloadLocationOverviewDetails();
  });
}
