#include "locations/DiveSiteMapViewController.h"

#include <cmath>

#include "Platform/dispatch/Queue.h"
#include "Platform/dispatch/RunLoop.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/StringFormat.h"
#include "Platform/foundation/UserDefaults.h"
#include "Platform/graphics/Context.h"
#include "Platform/ui/Application.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/ImageNamed.h"
#include "Platform/ui/TabBarController.h"
#include "database/DiveSiteItem.h"
#include "locations/MapHandOffURLs.h"
#include "shell/BentharNumberFormatter.h"
#include "shell/SettingsNotifications.h"

namespace {

constexpr double kSiteRegionMetres = 10000;
constexpr double kSelectDelay = 0.1;
constexpr double kRouteSheetDelay = 0.1;
const maps::CoordinateRegion kWorldRegion{{30.15, -40.1}, {127.9, 256.9}};

std::string mapsText(const char* key) { return foundation::localized(key, "Maps"); }
bool isPad() { return ui::Device::currentDevice().userInterfaceIdiom() == ui::UserInterfaceIdiom::Pad; }

}  // namespace

// --- Pin ---

DiveSitePinAnnotationView::DiveSitePinAnnotationView(std::shared_ptr<maps::Annotation> annotation, std::string reuseIdentifier)
    : maps::AnnotationView(std::move(annotation), std::move(reuseIdentifier)) {
  setFrame({0, 0, 32, 32});
  if (auto image = ui::imageNamed("diveSitePin.png")) setImage(image);
  setCenterOffset({14, -14});
  setCanShowCallout(true);
}

// --- Controller ---

DiveSiteMapViewController::DiveSiteMapViewController(std::string nibName) : ui::ViewController(std::move(nibName)) {
  setPreferredContentSize({780, 720});
}

DiveSiteMapViewController::~DiveSiteMapViewController() {
  // Nothing the map, the location service or the settings send may reach a gone screen.
  measurementObservers_.clear();
  stopObservingUserLocation();
  dispatch::RunLoop::main().cancelPreviousPerformRequests(this);
  if (mapView_) {
    mapView_->setShowsUserLocation(false);
    if (diveSite_) mapView_->removeAnnotation(diveSite_);
    mapView_->setDelegate(nullptr);
  }
  if (locationManager_) {
    locationManager_->stopUpdatingLocation();
    locationManager_->setDelegate(nullptr);
  }
}

void DiveSiteMapViewController::loadView() {
  mapView_ = std::make_shared<maps::MapView>(ui::Rect{0, 0, 320, 416});
  mapView_->setAutoresizingMask(ui::Autoresizing::FlexibleSize);
  mapView_->setDelegate(this);
  setView(mapView_);
  std::weak_ptr<ui::ViewController> weak = weak_from_this();
  auto me = [weak] { return std::static_pointer_cast<DiveSiteMapViewController>(weak.lock()); };
  locateMeButton_ = ui::BarButtonItem::withTitle(mapsText("Locate"), ui::BarButtonItemStyle::Bordered,
                                                 ui::BarButtonItem::Action([me](ui::BarButtonItem&) {
                                                   if (auto self = me()) self->distanceToDiveSite();
                                                 }));
  mapTypeControl_ = std::make_shared<ui::SegmentedControl>(std::vector<std::string>{"", "", ""});
  mapTypeControl_->setFrame({0, 0, 210, 30});
  mapTypeControl_->addTarget(ui::Control::Action([me](ui::Control&) {
                               if (auto self = me()) self->changeMapType();
                             }),
                             ui::ControlEvent::ValueChanged);
}

void DiveSiteMapViewController::placeNavigationItems() {
  auto item = navigationItem();
  if (item->rightBarButtonItem() != locateMeButton_) item->setRightBarButtonItem(locateMeButton_);
  if (item->titleView() != mapTypeControl_) item->setTitleView(mapTypeControl_);
}

void DiveSiteMapViewController::viewDidLoad() {
  locateMeButton_->setEnabled(false);
  mapTypeControl_->setTitle(mapsText("Map"), 0);
  mapTypeControl_->setTitle(mapsText("Satellite"), 1);
  mapTypeControl_->setTitle(mapsText("Hybrid"), 2);
  userLocationAnnotation_.reset();
  userLocationAnnotationSelected_ = false;
  placeNavigationItems();
  if (diveSite_) {
    mapView_->addAnnotation(diveSite_);
    showSite(true);
  } else {
    showWorld(true);
  }
}

void DiveSiteMapViewController::showWorld(bool animated) { mapView_->setRegion(kWorldRegion, animated); }

void DiveSiteMapViewController::showSite(bool animated) {
  mapView_->setRegion(maps::regionMakeWithDistance(diveSite_->coordinate(), kSiteRegionMetres, kSiteRegionMetres), animated);
}

void DiveSiteMapViewController::setDiveSite(std::shared_ptr<DiveSiteItem> site) {
  if (!site && !diveSite_) return;
  if (diveSite_ && mapView_) mapView_->removeAnnotation(diveSite_);
  diveSite_ = std::move(site);
  if (!isViewLoaded()) return;
  if (isPad()) applyMapType();
  if (diveSite_) {
    mapView_->addAnnotation(diveSite_);
    showSite(false);
  } else {
    showWorld(false);
  }
}

void DiveSiteMapViewController::applyMapType() {
  const int64_t stored = foundation::UserDefaults::standard().integerForKey("MapDisplayMode");
  const maps::MapType type = stored == 1 ? maps::MapType::Satellite : stored == 0 ? maps::MapType::Standard : maps::MapType::Hybrid;
  mapView_->setMapType(type);
  mapTypeControl_->setSelectedSegmentIndex(static_cast<int>(type));
}

location::LocationManager& DiveSiteMapViewController::locationManager() {
  if (!locationManager_) {
    locationManager_ = std::make_unique<location::LocationManager>();
    locationManager_->setDelegate(this);
    locationManager_->requestWhenInUseAuthorization();
  }
  return *locationManager_;
}

void DiveSiteMapViewController::viewWillAppear(bool) {
  placeNavigationItems();
  applyMapType();
  locationManager();
  mapView_->setShowsUserLocation(location::LocationManager::isAuthorized(location::LocationManager::authorizationStatus()));
}

void DiveSiteMapViewController::didChangeAuthorizationStatus(location::LocationManager&, location::AuthorizationStatus status) {
  if (!mapView_) return;
  if (location::LocationManager::isAuthorized(status)) {
    mapView_->setShowsUserLocation(true);
  } else {
    mapView_->setShowsUserLocation(false);
    locateMeButton_->setEnabled(false);
  }
}

void DiveSiteMapViewController::viewWillDisappear(bool) {
  bool selectedOther = false;
  for (const auto& a : mapView_->selectedAnnotations())
    if (a != diveSite_) selectedOther = true;
  bool siteSelected = false;
  for (const auto& a : mapView_->selectedAnnotations())
    if (a == diveSite_) siteSelected = true;
  userLocationAnnotationSelected_ = selectedOther && !siteSelected;
  stopObservingUserLocation();
  mapView_->setShowsUserLocation(false);
}

// --- Pins ---

std::shared_ptr<maps::AnnotationView> DiveSiteMapViewController::viewForAnnotation(maps::MapView& map, const std::shared_ptr<maps::Annotation>& annotation) {
  if (annotation == map.userLocation()) return nullptr;
  auto view = map.dequeueReusableAnnotationViewWithIdentifier(DiveSitePinAnnotationView::kReuseIdentifier);
  if (view) {
    view->setAnnotation(annotation);
    return view;
  }
  auto pin = std::make_shared<DiveSitePinAnnotationView>(annotation, DiveSitePinAnnotationView::kReuseIdentifier);
  auto button = ui::Button::buttonWithType(ui::ButtonType::DetailDisclosure);
  button->setTag(kCalloutButtonTag);
  pin->setRightCalloutAccessoryView(button);
  return pin;
}

void DiveSiteMapViewController::observeUserLocation() {
  stopObservingUserLocation();
  userLocationAnnotation_ = mapView_->userLocation();
  userLocationObserver_ = userLocationAnnotation_->addLocationObserver([this] { updateDistanceTitle(); }, true);
}

void DiveSiteMapViewController::stopObservingUserLocation() {
  if (userLocationAnnotation_) userLocationAnnotation_->removeLocationObserver(userLocationObserver_);
  userLocationAnnotation_.reset();
  userLocationObserver_ = 0;
}

void DiveSiteMapViewController::didAddAnnotationViews(maps::MapView& map, const std::vector<std::shared_ptr<maps::AnnotationView>>& views) {
  std::weak_ptr<ui::ViewController> weak = weak_from_this();
  for (const auto& view : views) {
    if (diveSite_ && view->annotation() == diveSite_) {
      dispatch::RunLoop::main().performAfterDelay(this, "selectWithAnimationDiveSiteAnnotation", kSelectDelay, [weak] {
        if (auto me = std::static_pointer_cast<DiveSiteMapViewController>(weak.lock())) me->selectWithAnimationDiveSiteAnnotation();
      });
    } else if (view->annotation() == map.userLocation()) {
      observeUserLocation();
      auto button = ui::Button::buttonWithType(ui::ButtonType::DetailDisclosure);
      button->setTag(kCalloutButtonTag);
      view->setRightCalloutAccessoryView(button);
      if (userLocationAnnotationSelected_ && map.selectedAnnotations().empty())
        dispatch::RunLoop::main().performAfterDelay(this, "selectUserLocationAnnotation", kSelectDelay, [weak] {
          if (auto me = std::static_pointer_cast<DiveSiteMapViewController>(weak.lock())) me->selectUserLocationAnnotation();
        });
      locateMeButton_->setEnabled(true);
    }
  }
}

void DiveSiteMapViewController::didUpdateUserLocation(maps::MapView& map, maps::UserLocation&) {
  if (locateMeButton_->isEnabled()) return;
  observeUserLocation();
  if (userLocationAnnotationSelected_ && map.selectedAnnotations().empty()) {
    std::weak_ptr<ui::ViewController> weak = weak_from_this();
    dispatch::RunLoop::main().performAfterDelay(this, "selectUserLocationAnnotation", kSelectDelay, [weak] {
      if (auto me = std::static_pointer_cast<DiveSiteMapViewController>(weak.lock())) me->selectUserLocationAnnotation();
    });
  }
  locateMeButton_->setEnabled(true);
}

void DiveSiteMapViewController::didStopLocatingUser(maps::MapView&) {
  stopObservingUserLocation();
  locateMeButton_->setEnabled(false);
}

void DiveSiteMapViewController::selectWithAnimationDiveSiteAnnotation() {
  if (mapView_ && diveSite_) mapView_->selectAnnotation(diveSite_, true);
}

void DiveSiteMapViewController::selectUserLocationAnnotation() {
  if (mapView_ && mapView_->userLocation()->location()) mapView_->selectAnnotation(mapView_->userLocation(), true);
}

// --- Distance ---

void DiveSiteMapViewController::updateDistanceTitle() {
  if (!mapView_ || !diveSite_ || !diveSite_->gpsLocation()) return;
  const auto& fix = mapView_->userLocation()->location();
  if (!fix) return;
  const double d = fix->location.distanceFromLocation(*diveSite_->gpsLocation());
  const bool metric = foundation::UserDefaults::standard().boolForKey("MetricSystem?");
  const double x = metric ? d / 1000.0 : d / 1609.344f;
  mapView_->userLocation()->setTitle(foundation::formatWithObjects(
      mapsText("About %1$@ %2$@"), {BentharNumberFormatter::oneDecimalFormatter().stringFromNumber(x), mapsText(metric ? "Km" : "miles")}));
}

void DiveSiteMapViewController::measurementSystemChanged() { updateDistanceTitle(); }

void DiveSiteMapViewController::distanceToDiveSite() {
  if (!mapView_ || !diveSite_ || !diveSite_->gpsLocation()) return;
  const auto& fix = mapView_->userLocation()->location();
  if (!fix) return;
  updateDistanceTitle();
  mapView_->userLocation()->setSubtitle(foundation::formatWithObjects(mapsText("to %@"), {diveSite_->title()}));
  std::weak_ptr<ui::ViewController> weak = weak_from_this();
  measurementObservers_.emplace_back(MeasurementSystemChangedNotification, nullptr, [weak](const foundation::Notification&) {
    if (auto me = std::static_pointer_cast<DiveSiteMapViewController>(weak.lock())) me->measurementSystemChanged();
  });
  observeUserLocation();

  const auto user = fix->location.coordinate();
  const auto site = diveSite_->coordinate();
  maps::CoordinateRegion region{{(user.latitude + site.latitude) / 2, (user.longitude + site.longitude) / 2},
                                {std::fabs((user.latitude + 90) - (site.latitude + 90)), std::fabs((user.longitude + 180) - (site.longitude + 180))}};
  maps::CoordinateRegion fitted = mapView_->regionThatFits(region);
  double cLat = fitted.center.latitude, cLon = fitted.center.longitude;
  const double hLat = fitted.span.latitudeDelta / 2, hLon = fitted.span.longitudeDelta / 2;
  if (user.latitude < cLat - hLat) cLat -= std::fabs((user.latitude + 90) - (cLat - hLat + 90));
  else if (user.latitude > cLat + hLat) cLat += std::fabs((user.latitude + 90) - (cLat + hLat + 90));
  if (user.longitude < cLon - hLon) cLon -= std::fabs((user.longitude + 180) - (cLon - hLon + 180));
  else if (user.longitude > cLon + hLon) cLon += std::fabs((user.longitude + 180) - (cLon + hLon + 180));
  const auto orientation = interfaceOrientation();
  const bool portrait = orientation == ui::InterfaceOrientation::Portrait || orientation == ui::InterfaceOrientation::PortraitUpsideDown;
  mapView_->setRegion({{cLat, cLon}, fitted.span}, portrait);
  dispatch::RunLoop::main().performAfterDelay(this, "selectUserLocationAnnotation", kSelectDelay, [weak] {
    if (auto me = std::static_pointer_cast<DiveSiteMapViewController>(weak.lock())) me->selectUserLocationAnnotation();
  });
}

void DiveSiteMapViewController::changeMapType() {
  const int segment = mapTypeControl_->selectedSegmentIndex();
  if (segment < 0 || segment > 2) return;
  mapView_->setMapType(static_cast<maps::MapType>(segment));
  foundation::UserDefaults::standard().setInteger("MapDisplayMode", segment);
}

// --- Routes ---

const std::vector<int>& DiveSiteMapViewController::externalAppAvailable() {
  if (!externalAppsMade_) {
    externalAppsMade_ = true;
    auto& app = ui::Application::sharedApplication();
    externalApps_.push_back(kMapsApp);
    if (app.canOpenURL(MapHandOffURLs::escapedForAddress(MapHandOffURLs::kNavigonBase))) externalApps_.push_back(kNavigonApp);
    if (app.canOpenURL(MapHandOffURLs::escapedForAddress(MapHandOffURLs::kTomTomBase))) externalApps_.push_back(kTomTomApp);
  }
  return externalApps_;
}

std::string DiveSiteMapViewController::routeURL(int code, const DiveSiteItem& site) {
  switch (code) {
    case kTomTomApp: return MapHandOffURLs::tomTomRouteURL(site);
    case kNavigonApp: return MapHandOffURLs::navigonRouteURL(site);
    default: return MapHandOffURLs::platformMapsRouteURL(site);
  }
}

void DiveSiteMapViewController::calloutAccessoryControlTapped(maps::MapView&, maps::AnnotationView&, ui::Control& control) {
  if (control.tag() != kCalloutButtonTag) return;
  auto sheet = ui::ActionSheet::make(mapsText("Plan route using external application"), this, "", "");
  const auto& apps = externalAppAvailable();
  for (int code : apps)
    sheet->addButtonWithTitle(mapsText(code == kNavigonApp ? "Navigon MobileNavigator" : code == kTomTomApp ? "TomTom" : "Maps"));
  sheet->addButtonWithTitle(foundation::localized("Cancel"));
  sheet->setCancelButtonIndex(static_cast<int>(apps.size()));
  sheet->setTag(kRouteSheetTag);
  routeSheet_ = sheet;
  if (isPad()) {
    std::weak_ptr<ui::ViewController> weak = weak_from_this();
    std::weak_ptr<ui::View> from = control.weak_from_this();
    dispatch::Queue::mainQueue()->after(kRouteSheetDelay, [weak, from, sheet] {
      auto me = weak.lock();
      auto control = from.lock();
      if (!me || !me->isViewLoaded()) return;
      ui::View* host = me->view()->superview() ? me->view()->superview() : me->view().get();
      ui::Rect rect = control ? control->convertRect(control->bounds(), host) : ui::Rect{};
      sheet->showFromRect(rect, host, true);
    });
    return;
  }
  auto* tabs = tabBarController();
  auto selected = tabs ? tabs->selectedViewController() : nullptr;
  if (tabs && selected && !selected->presentedViewController()) {
    if (tabs->tabBar()) sheet->showFromTabBar(tabs->tabBar().get());
    else sheet->showFromTabBar(tabs->view().get());
  } else {
    sheet->showInView(view().get());
  }
}

void DiveSiteMapViewController::clickedButtonAtIndex(ui::ActionSheet& sheet, int buttonIndex) {
  if (sheet.tag() != kRouteSheetTag) return;
  const auto& apps = externalAppAvailable();
  if (buttonIndex < 0 || buttonIndex >= static_cast<int>(apps.size())) return;
  DiveSiteItem none;
  const DiveSiteItem& site = diveSite_ ? *diveSite_ : none;
  ui::Application::sharedApplication().openURL(routeURL(apps[static_cast<size_t>(buttonIndex)], site));
}
