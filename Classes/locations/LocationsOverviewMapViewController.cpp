#include "locations/LocationsOverviewMapViewController.h"

#include "Platform/dispatch/RunLoop.h"
#include "Platform/ui/Application.h"

namespace {
// The request for leave to use the position is made once in a process.
bool& authorizationRequested() {
  static bool requested = false;
  return requested;
}
}  // namespace

void LocationsOverviewMapViewController::resetProcessStateForTesting() { authorizationRequested() = false; }

LocationsOverviewMapViewController::LocationsOverviewMapViewController(std::string nibName) : ui::ViewController(std::move(nibName)) {}

LocationsOverviewMapViewController::~LocationsOverviewMapViewController() {
  activationObserver_.reset();
  if (locationManager_) locationManager_->setDelegate(nullptr);
}

void LocationsOverviewMapViewController::loadView() {
  auto root = std::make_shared<ui::View>(ui::Rect{0, 0, 320, 416});
  root->setAutoresizingMask(ui::Autoresizing::FlexibleSize);
  setView(root);
  map_.build(*root, root->bounds(), {});
}

void LocationsOverviewMapViewController::placeNavigationItems() {
  auto item = navigationItem();
  if (item->rightBarButtonItem() != map_.locateMeButton()) item->setRightBarButtonItem(map_.locateMeButton());
  if (item->titleView() != map_.mapTypeControl()) item->setTitleView(map_.mapTypeControl());
}

void LocationsOverviewMapViewController::viewDidLoad() { placeNavigationItems(); }

void LocationsOverviewMapViewController::viewWillAppear(bool) {
  placeNavigationItems();
  map_.applyMapType();
}

void LocationsOverviewMapViewController::viewDidAppear(bool) {
  locationManager_ = std::make_unique<location::LocationManager>();
  locationManager_->setDelegate(this);
  if (!authorizationRequested()) {
    authorizationRequested() = true;
    locationManager_->requestWhenInUseAuthorization();
  }
  map_.reloadLocationOverviewDetails();
  map_.showUserLocationIfAvailable();
}

void LocationsOverviewMapViewController::viewWillDisappear(bool) {
  if (locationManager_) locationManager_->setDelegate(nullptr);
  locationManager_.reset();
  map_.hideUserLocation();
  map_.saveRegion();
}

void LocationsOverviewMapViewController::didChangeAuthorizationStatus(location::LocationManager&, location::AuthorizationStatus) {
  map_.showUserLocationIfAvailable();
}

void LocationsOverviewMapViewController::didReceiveMemoryWarning() { map_.dropDiveSiteList(); }

void LocationsOverviewMapViewController::reloadData() { map_.reloadForNewLogbook(isViewLoaded()); }

void LocationsOverviewMapViewController::prepareForBackgroundByReducingMemoryUsage() {
  map_.releaseForBackground(isViewLoaded());
  std::weak_ptr<ui::ViewController> weak = weak_from_this();
  activationObserver_.emplace(ui::ApplicationDidBecomeActiveNotification, nullptr, [weak](const foundation::Notification&) {
    auto me = std::static_pointer_cast<LocationsOverviewMapViewController>(weak.lock());
    if (!me || !me->activationObserver_) return;
    // Stop waiting after the call: the observer is being run.
    dispatch::RunLoop::main().perform([weak] {
      if (auto again = std::static_pointer_cast<LocationsOverviewMapViewController>(weak.lock())) again->activationObserver_.reset();
    });
    me->map_.showUserLocationIfAvailable();
    me->map_.reloadLocationOverviewDetails();
  });
}
