#include "locations/LocationsOverviewMap.h"

#include <algorithm>

#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/UserDefaults.h"
#include "Platform/location/LocationManager.h"
#include "database/DiveSiteItem.h"
#include "database/DivesData.h"
#include "locations/DiveSiteMapViewController.h"

namespace {

constexpr double kLocateMetresPerAccuracyMetre = 1000;
constexpr double kLocateMostMetres = 1000000;

bool locationUseAllowed() {
  return location::LocationManager::isAuthorized(location::LocationManager::authorizationStatus());
}

}  // namespace

LocationsOverviewMap::LocationsOverviewMap(std::string regionKey, bool watchesAddedViews)
    : regionKey_(std::move(regionKey)), watchesAddedViews_(watchesAddedViews), self_(std::make_shared<LocationsOverviewMap*>(this)) {}

LocationsOverviewMap::~LocationsOverviewMap() {
  *self_ = nullptr;
  if (mapView_) {
    mapView_->setShowsUserLocation(false);
    mapView_->setDelegate(nullptr);
  }
}

void LocationsOverviewMap::build(ui::View& container, ui::Rect frame, std::function<void()> beforeControlAction) {
  mapView_ = std::make_shared<maps::MapView>(frame);
  mapView_->setAutoresizingMask(ui::Autoresizing::FlexibleSize);
  mapView_->setDelegate(this);
  // The region the interface file opens on: most of the world.
  mapView_->setRegion({{30.15, -40.1}, {127.9, 256.9}}, false);
  container.addSubview(mapView_);
  messageOverlay_ = std::make_shared<TranslucentMessageOverlay>(ui::Rect{frame.x() + frame.width() / 2 - 140, frame.y() + 40, 280, 80});
  messageOverlay_->setAutoresizingMask(ui::Autoresizing::FlexibleLeftMargin | ui::Autoresizing::FlexibleRightMargin);
  messageOverlay_->awakeFromNib();
  messageOverlay_->setMessage(foundation::localized("Add GPS Coordinates to Dive Sites to see them displayed on the map.", "Localizable-iPad"));
  messageOverlay_->setHidden(true);
  container.addSubview(messageOverlay_);

  std::weak_ptr<LocationsOverviewMap*> weak = self_;
  mapTypeControl_ = std::make_shared<ui::SegmentedControl>(std::vector<std::string>{
      foundation::localized("Map", "Maps"), foundation::localized("Satellite", "Maps"), foundation::localized("Hybrid", "Maps")});
  mapTypeControl_->setFrame({0, 0, 210, 30});
  mapTypeControl_->addTarget(ui::Control::Action([weak, beforeControlAction](ui::Control&) {
                               auto self = weak.lock();
                               if (!self || !*self) return;
                               if (beforeControlAction) beforeControlAction();
                               (*self)->changeMapType();
                             }),
                             ui::ControlEvent::ValueChanged);
  locateMeButton_ = ui::BarButtonItem::withTitle(foundation::localized("Locate Me"), ui::BarButtonItemStyle::Bordered,
                                                 ui::BarButtonItem::Action([weak, beforeControlAction](ui::BarButtonItem&) {
                                                   auto self = weak.lock();
                                                   if (!self || !*self) return;
                                                   if (beforeControlAction) beforeControlAction();
                                                   (*self)->locateMe();
                                                 }));
  locateMeButton_->setEnabled(false);
  showingUserLocation_ = false;
}

void LocationsOverviewMap::dropViews() {
  if (mapView_) {
    mapView_->setShowsUserLocation(false);
    mapView_->setDelegate(nullptr);
  }
  mapView_.reset();
  mapTypeControl_.reset();
  locateMeButton_.reset();
  messageOverlay_.reset();
  showingUserLocation_ = false;
}

const std::vector<std::shared_ptr<DiveSiteItem>>& LocationsOverviewMap::diveSiteList() {
  if (!diveSiteList_) {
    // Without a logbook the list is empty and the message says why the map is.
    auto sites = DivesData::sharedLogbook().diveSiteItemsWithCoordinates();
    diveSiteList_ = sites ? std::move(*sites) : std::vector<std::shared_ptr<DiveSiteItem>>{};
  }
  return *diveSiteList_;
}

void LocationsOverviewMap::applyMapType() {
  if (!mapView_) return;
  const int64_t stored = foundation::UserDefaults::standard().integerForKey("MapDisplayMode");
  const maps::MapType type = stored == 1 ? maps::MapType::Satellite : stored == 0 ? maps::MapType::Standard : maps::MapType::Hybrid;
  mapView_->setMapType(type);
  mapTypeControl_->setSelectedSegmentIndex(static_cast<int>(type));
  locateMeButton_->setEnabled(false);
}

void LocationsOverviewMap::removeSites() {
  if (!mapView_) return;
  std::vector<std::shared_ptr<maps::Annotation>> all = mapView_->annotations();
  mapView_->removeAnnotations(all);
}

void LocationsOverviewMap::reloadLocationOverviewDetails() {
  if (!mapView_) return;
  const auto& sites = diveSiteList();
  messageOverlay_->setHidden(!sites.empty());
  removeSites();
  std::vector<std::shared_ptr<maps::Annotation>> pins(sites.begin(), sites.end());
  mapView_->addAnnotations(pins);
  if (auto kept = foundation::UserDefaults::standard().dictionaryForKey(regionKey_)) {
    auto number = [&](const char* key) {
      auto it = kept->find(key);
      return it == kept->end() ? 0.0 : it->second.doubleValue();
    };
    mapView_->setRegion({{number("Latitude"), number("Longitude")}, {number("LatitudeDelta"), number("LongitudeDelta")}}, false);
  }
}

void LocationsOverviewMap::showUserLocationIfAvailable() {
  if (!mapView_) return;
  if (locationUseAllowed()) {
    mapView_->setShowsUserLocation(true);
    return;
  }
  locateMeButton_->setEnabled(false);
  if (showingUserLocation_) {
    mapView_->setShowsUserLocation(false);
    showingUserLocation_ = false;
  }
}

void LocationsOverviewMap::hideUserLocation() {
  if (!mapView_) return;
  if (showingUserLocation_) {
    mapView_->setShowsUserLocation(false);
    showingUserLocation_ = false;
  }
  locateMeButton_->setEnabled(false);
}

void LocationsOverviewMap::saveRegion() {
  if (!mapView_) return;
  const maps::CoordinateRegion r = mapView_->region();
  foundation::Dictionary kept{{"Latitude", foundation::Value(r.center.latitude)},
                              {"Longitude", foundation::Value(r.center.longitude)},
                              {"LatitudeDelta", foundation::Value(r.span.latitudeDelta)},
                              {"LongitudeDelta", foundation::Value(r.span.longitudeDelta)}};
  foundation::UserDefaults::standard().setObject(regionKey_, foundation::Value(std::move(kept)));
}

void LocationsOverviewMap::changeMapType() {
  const int segment = mapTypeControl_->selectedSegmentIndex();
  if (segment < 0 || segment > 2) return;
  mapView_->setMapType(static_cast<maps::MapType>(segment));
  foundation::UserDefaults::standard().setInteger("MapDisplayMode", segment);
}

void LocationsOverviewMap::locateMe() {
  if (!mapView_) return;
  const auto& fix = mapView_->userLocation()->location();
  if (!fix) return;
  const double metres = std::min(fix->horizontalAccuracy * kLocateMetresPerAccuracyMetre, kLocateMostMetres);
  mapView_->setRegion(maps::regionMakeWithDistance(fix->location.coordinate(), metres, metres), true);
}

std::shared_ptr<maps::AnnotationView> LocationsOverviewMap::viewForAnnotation(maps::MapView& map, const std::shared_ptr<maps::Annotation>& annotation) {
  if (annotation == map.userLocation()) return nullptr;
  if (auto view = map.dequeueReusableAnnotationViewWithIdentifier(DiveSitePinAnnotationView::kReuseIdentifier)) {
    view->setAnnotation(annotation);
    return view;
  }
  return std::make_shared<DiveSitePinAnnotationView>(annotation, DiveSitePinAnnotationView::kReuseIdentifier);
}

void LocationsOverviewMap::didAddAnnotationViews(maps::MapView& map, const std::vector<std::shared_ptr<maps::AnnotationView>>& views) {
  if (!watchesAddedViews_) return;
  for (const auto& v : views)
    if (v->annotation() == map.userLocation()) {
      locateMeButton_->setEnabled(true);
      showingUserLocation_ = true;
    }
}

void LocationsOverviewMap::didUpdateUserLocation(maps::MapView&, maps::UserLocation&) {
  if (!locateMeButton_->isEnabled()) {
    locateMeButton_->setEnabled(true);
    showingUserLocation_ = true;
  }
}

void LocationsOverviewMap::didStopLocatingUser(maps::MapView&) {
  locateMeButton_->setEnabled(false);
  showingUserLocation_ = false;
}

void LocationsOverviewMap::releaseForBackground(bool viewLoaded) {
  hideUserLocation();
  dropDiveSiteList();
  if (viewLoaded) {
    saveRegion();
    removeSites();
  }
}

void LocationsOverviewMap::reloadForNewLogbook(bool viewLoaded) {
  releaseForBackground(viewLoaded);
  reloadLocationOverviewDetails();
  if (viewLoaded) showUserLocationIfAvailable();
}
