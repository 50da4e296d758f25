#include "locations/GPSLocationEditorController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Platform/capabilities/Capabilities.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Date.h"
#include "Platform/foundation/Locale.h"
#include "Platform/foundation/NumberScanner.h"
#include "Platform/foundation/StringFormat.h"
#include "Platform/foundation/UserDefaults.h"
#include "Platform/graphics/Context.h"
#include "Platform/ui/Application.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/Pasteboard.h"
#include "Platform/ui/Responder.h"
#include "database/DiveSiteItem.h"
#include "locations/CoordinateStringParser.h"
#include "shell/BentharApplicationServices.h"
#include "shell/BentharNumberFormatter.h"

namespace {

constexpr double kGpsRunSeconds = 60;
constexpr double kStaleFixSeconds = 60;
// The platform's nearest-ten-metres accuracy, asked for and taken as good enough.
constexpr double kAccuracyNearestTenMeters = 10;
constexpr double kDefaultRegionMetres = 10000;
constexpr double kFlipSeconds = 0.75;

std::string text(const char* key) { return foundation::localized(key); }
std::string maps_(const char* key) { return foundation::localized(key, "Maps"); }

bool isPad() { return ui::Device::currentDevice().userInterfaceIdiom() == ui::UserInterfaceIdiom::Pad; }

int coordinateFormat() { return static_cast<int>(foundation::UserDefaults::standard().integerForKey("CoordinateFormat")); }

bool locationUseAuthorized() { return location::LocationManager::isAuthorized(location::LocationManager::authorizationStatus()); }

maps::MapType mapTypeFromSetting() {
  switch (foundation::UserDefaults::standard().integerForKey("MapDisplayMode")) {
    case 0: return maps::MapType::Standard;
    case 1: return maps::MapType::Satellite;
    default: return maps::MapType::Hybrid;
  }
}

ui::Color gpsBackground() {
  return isPad() ? ui::Color::fromRGB255(208, 210, 216) : ui::Color::fromRGB255(239, 239, 244);
}

std::shared_ptr<ui::Label> makeLabel(ui::Rect frame, std::string t, double size = 17) {
  auto l = std::make_shared<ui::Label>(frame);
  l->setText(std::move(t));
  l->setFont(ui::Font::systemFontOfSize(size));
  return l;
}

}  // namespace

// --- Overlay ---

GPSLocationMapEditorOverlay::GPSLocationMapEditorOverlay(ui::Rect frame) : ui::View(frame) {
  setOpaque(false);
  setUserInteractionEnabled(false);
}

void GPSLocationMapEditorOverlay::draw(graphics::Context& c) {
  const ui::Rect b = bounds();
  c.saveGState();
  c.setStrokeColor(ui::Color{1.0, 0.2, 0.2, 1.0});
  c.setLineWidth(1);
  c.beginPath();
  c.moveTo({b.midX(), b.y()});
  c.lineTo({b.midX(), b.y() + b.size.height});
  c.moveTo({b.x(), b.midY()});
  c.lineTo({b.x() + b.size.width, b.midY()});
  c.strokePath();
  c.restoreGState();
}

// --- Editor ---

GPSLocationEditorController::GPSLocationEditorController(std::string nibName) : ui::ViewController(std::move(nibName)) {
  auto* app = BentharApplicationServices::shared();
  inAppMapsAvailable_ = app ? app->inAppMapViewAvailable() : capabilities::Capabilities::current().mapViews;
  backgroundSupported_ = ui::Device::currentDevice().isMultitaskingSupported();
  setPreferredContentSize({780, 720});
}

GPSLocationEditorController::~GPSLocationEditorController() {
  // No callback may reach a screen that is gone: updates, the timer, the map and the fields
  // all let go of it here.
  reachabilityObserver_.reset();
  backgroundObserver_.reset();
  localeObserver_.reset();
  if (internetReach_) internetReach_->stopNotifier();
  if (gpsTimer_) gpsTimer_->invalidate();
  if (locationManager_) {
    locationManager_->stopUpdatingLocation();
    locationManager_->setDelegate(nullptr);
  }
  if (mapView_) {
    mapView_->setShowsUserLocation(false);
    mapView_->setDelegate(nullptr);
  }
  for (bool latitude : {true, false})
    for (int tag : {kDegreesField, kMinutesField, kSecondsField})
      if (auto* f = manualField(latitude, tag)) f->setDelegate(nullptr);
  dispatch::RunLoop::main().cancelPreviousPerformRequests(this);
}

int GPSLocationEditorController::currentMode() const {
  if (!currentView_) return -1;
  if (currentView_ == gpsView_) return kGPSMode;
  if (currentView_ == mapEditorView_) return kMapMode;
  return kManualMode;
}

ui::TextField* GPSLocationEditorController::manualField(bool latitude, int tag) {
  const auto& box = latitude ? latitudeManualView_ : longitudeManualView_;
  if (!box) return nullptr;
  for (auto& sub : box->subviews())
    if (sub->tag() == tag)
      if (auto* f = dynamic_cast<ui::TextField*>(sub.get())) return f;
  return nullptr;
}

// --- Building the views (what the interface files hold) ---

void GPSLocationEditorController::loadView() {
  auto root = std::make_shared<ui::View>(ui::Rect{0, 0, 320, 416});
  root->setAutoresizingMask(ui::Autoresizing::FlexibleSize);
  root->setBackgroundColor(gpsBackground());
  setView(root);
}

void GPSLocationEditorController::buildGPSView() {
  gpsView_ = std::make_shared<ui::View>(view()->bounds());
  gpsView_->setAutoresizingMask(ui::Autoresizing::FlexibleSize);
  auto self = weak_from_this();
  gpsView_->addSubview(makeLabel({20, 20, 100, 31}, text("Latitude")));
  latitudeField_ = std::make_shared<ui::TextField>(ui::Rect{120, 20, 180, 31});
  latitudeField_->setEnabled(false);
  latitudeField_->setBorderStyle(ui::TextBorderStyle::RoundedRect);
  gpsView_->addSubview(latitudeField_);
  gpsView_->addSubview(makeLabel({20, 60, 100, 31}, text("Longitude")));
  longitudeField_ = std::make_shared<ui::TextField>(ui::Rect{120, 60, 180, 31});
  longitudeField_->setEnabled(false);
  longitudeField_->setBorderStyle(ui::TextBorderStyle::RoundedRect);
  gpsView_->addSubview(longitudeField_);
  accuracyField_ = makeLabel({20, 100, 280, 44}, "", 15);
  accuracyField_->setNumberOfLines(0);
  gpsView_->addSubview(accuracyField_);
  activityIndicator_ = std::make_shared<ui::ActivityIndicatorView>(ui::ActivityIndicatorViewStyle::Gray);
  activityIndicator_->setFrame({150, 150, 20, 20});
  activityIndicator_->setHidesWhenStopped(true);
  gpsView_->addSubview(activityIndicator_);
  startStopButton_ = std::make_shared<ui::Button>(ui::ButtonType::System, ui::Rect{60, 180, 200, 44});
  startStopButton_->setTitle(text("Start GPS Updating"));
  startStopButton_->addTarget(ui::Control::Action([self](ui::Control&) {
                                if (auto me = std::static_pointer_cast<GPSLocationEditorController>(self.lock())) me->updateLocation();
                              }),
                              ui::ControlEvent::TouchUpInside);
  gpsView_->addSubview(startStopButton_);
}

void GPSLocationEditorController::buildManualView() {
  manualView_ = std::make_shared<ui::View>(view()->bounds());
  manualView_->setAutoresizingMask(ui::Autoresizing::FlexibleSize);
  auto self = weak_from_this();
  auto heading = [&](double y, std::vector<std::string> titles) {
    auto s = std::make_shared<ui::SegmentedControl>(std::move(titles));
    s->setFrame({20, y, 80, 31});
    s->setSelectedSegmentIndex(0);
    s->addTarget(ui::Control::Action([self](ui::Control& c) {
                   if (auto me = std::static_pointer_cast<GPSLocationEditorController>(self.lock()))
                     me->toggleHeading(static_cast<ui::SegmentedControl&>(c));
                 }),
                 ui::ControlEvent::ValueChanged);
    manualView_->addSubview(s);
    return s;
  };
  auto axis = [&](double y) {
    auto box = std::make_shared<ui::View>(ui::Rect{110, y, 190, 31});
    const char* units[] = {"°", "'", "\""};
    const double fieldX[] = {0, 36, 70};
    for (int i = 0; i < 3; ++i) {
      auto f = std::make_shared<ui::TextField>(ui::Rect{fieldX[i], 0, 27, 31});
      f->setTag(kDegreesField + i);
      // The fields are only two or three digits wide: a rounded field's text inset would leave
      // no room for them, so each draws its own outline and sets its digits edge to edge,
      // shrinking them when a longer value must fit.
      f->setBorderStyle(ui::TextBorderStyle::None);
      f->setBackgroundColor(ui::Color::whiteColor());
      f->layer().cornerRadius = 5;
      f->layer().borderWidth = 1;
      f->layer().borderColor = ui::Color::fromRGB255(200, 199, 204);
      f->setTextAlignment(ui::TextAlignment::Center);
      f->setFont(ui::Font::systemFontOfSize(13));
      f->setAdjustsFontSizeToFitWidth(true);
      f->setMinimumFontSize(8);
      f->setReturnKeyType(ui::ReturnKeyType::Next);
      f->setDelegate(this);
      box->addSubview(f);
      auto l = makeLabel({fieldX[i] + 28, 0, 10, 31}, units[i]);
      l->setTag(kDegreesLabel + i);
      box->addSubview(l);
    }
    manualView_->addSubview(box);
    return box;
  };
  latitudeHeading_ = heading(20, {text("N"), text("S")});
  latitudeManualView_ = axis(20);
  longitudeHeading_ = heading(60, {text("E"), text("W")});
  longitudeManualView_ = axis(60);
  copyButton_ = std::make_shared<ui::Button>(ui::ButtonType::System, ui::Rect{20, 110, 130, 44});
  copyButton_->setTitle(text("Copy"));
  copyButton_->addTarget(ui::Control::Action([self](ui::Control&) {
                           if (auto me = std::static_pointer_cast<GPSLocationEditorController>(self.lock())) me->copyButtonPressed();
                         }),
                         ui::ControlEvent::TouchUpInside);
  manualView_->addSubview(copyButton_);
  pasteButton_ = std::make_shared<ui::Button>(ui::ButtonType::System, ui::Rect{170, 110, 130, 44});
  pasteButton_->setTitle(text("Paste"));
  pasteButton_->addTarget(ui::Control::Action([self](ui::Control&) {
                            if (auto me = std::static_pointer_cast<GPSLocationEditorController>(self.lock())) me->pasteButtonPressed();
                          }),
                          ui::ControlEvent::TouchUpInside);
  manualView_->addSubview(pasteButton_);
}

void GPSLocationEditorController::buildMapEditorView() {
  const ui::Rect b = view()->bounds();
  mapEditorView_ = std::make_shared<ui::View>(b);
  mapEditorView_->setAutoresizingMask(ui::Autoresizing::FlexibleSize);
  auto self = weak_from_this();
  mapEditorLatLongLabel_ = makeLabel({0, 0, b.size.width, 24}, "", 15);
  mapEditorLatLongLabel_->setTextAlignment(ui::TextAlignment::Center);
  mapEditorLatLongLabel_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
  mapEditorView_->addSubview(mapEditorLatLongLabel_);
  mapView_ = std::make_shared<maps::MapView>(ui::Rect{0, 24, b.size.width, b.size.height - 68});
  mapView_->setAutoresizingMask(ui::Autoresizing::FlexibleSize);
  mapEditorView_->addSubview(mapView_);
  overlay_ = std::make_shared<GPSLocationMapEditorOverlay>(mapView_->frame());
  overlay_->setAutoresizingMask(ui::Autoresizing::FlexibleSize);
  mapEditorView_->addSubview(overlay_);
  mapTypeControl_ = std::make_shared<ui::SegmentedControl>(std::vector<std::string>{"", "", ""});
  mapTypeControl_->setFrame({0, 0, 210, 30});
  mapTypeControl_->addTarget(ui::Control::Action([self](ui::Control&) {
                               if (auto me = std::static_pointer_cast<GPSLocationEditorController>(self.lock())) me->changeMapType();
                             }),
                             ui::ControlEvent::ValueChanged);
  locateMeButton_ = ui::BarButtonItem::withTitle(text("Locate Me"), ui::BarButtonItemStyle::Bordered,
                                                 ui::BarButtonItem::Action([self](ui::BarButtonItem&) {
                                                   if (auto me = std::static_pointer_cast<GPSLocationEditorController>(self.lock())) me->locateMe();
                                                 }));
  mapToolbar_ = std::make_shared<ui::Toolbar>(ui::Rect{0, b.size.height - 44, b.size.width, 44});
  mapToolbar_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleTopMargin);
  mapToolbar_->setItems({locateMeButton_, ui::BarButtonItem::flexibleSpace(), ui::BarButtonItem::withCustomView(mapTypeControl_),
                         ui::BarButtonItem::flexibleSpace()});
  mapEditorView_->addSubview(mapToolbar_);
}

void GPSLocationEditorController::viewDidLoad() {
  auto self = std::static_pointer_cast<GPSLocationEditorController>(shared_from_this());
  auto item = navigationItem();
  std::weak_ptr<GPSLocationEditorController> weak = self;
  item->setLeftBarButtonItem(ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::Cancel, ui::BarButtonItem::Action(weak, [weak](ui::BarButtonItem&) {
    if (auto me = weak.lock()) me->cancelClicked();
  })));
  item->setRightBarButtonItem(ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::Save, ui::BarButtonItem::Action(weak, [weak](ui::BarButtonItem&) {
    if (auto me = weak.lock()) me->saveClicked();
  })));
  buildGPSView();
  buildManualView();
  if (inAppMapsAvailable_) {
    buildMapEditorView();
    locateMeButton_->setEnabled(false);
    mapTypeControl_->setTitle(maps_("Map"), 0);
    mapTypeControl_->setTitle(maps_("Satellite"), 1);
    mapTypeControl_->setTitle(maps_("Hybrid"), 2);
    mapView_->setDelegate(this);
  }
  std::vector<std::string> modes{text("Use GPS"), text("Manual")};
  if (inAppMapsAvailable_) modes.push_back(maps_("Map"));
  titleView_ = std::make_shared<ui::SegmentedControl>(modes);
  // On the phone the control shares the bar with Cancel and Save: it asks for no more than the
  // room between them.
  titleView_->setFrame({0, 0, inAppMapsAvailable_ ? (isPad() ? 240.0 : 174.0) : 160.0, 30});
  titleView_->addTarget(ui::Control::Action([weak = weak_from_this()](ui::Control&) {
                          if (auto me = std::static_pointer_cast<GPSLocationEditorController>(weak.lock())) me->toggleModeSelector();
                        }),
                        ui::ControlEvent::ValueChanged);
  if (inAppMapsAvailable_) titleView_->setEnabled(false, kMapMode);
  item->setTitleView(titleView_);

  const int64_t mode = foundation::UserDefaults::standard().integerForKey("CoordinateEntryMode");
  std::shared_ptr<ui::View> first;
  if (mode == kGPSMode) {
    titleView_->setSelectedSegmentIndex(kGPSMode);
    first = gpsView_;
  } else if (mode == kMapMode && inAppMapsAvailable_) {
    titleView_->setSelectedSegmentIndex(kMapMode);
    first = mapEditorView_;
  } else {
    titleView_->setSelectedSegmentIndex(kManualMode);
    first = manualView_;
  }
  first->setFrame(view()->bounds());
  view()->addSubview(first);
  currentView_ = first;
}

// --- Appearance ---

void GPSLocationEditorController::viewWillAppear(bool) {
  if (inAppMapsAvailable_) {
    internetReach_ = net::Reachability::reachabilityForInternetConnection();
    internetReach_->startNotifier();
    reachabilityObserver_ = foundation::ScopedObserver(net::Reachability::ReachabilityChangedNotification, internetReach_.get(),
                                                       [this](const foundation::Notification&) { updateMapSegment(); });
    updateMapSegment();
    applyMapType();
    locateMeButton_->setEnabled(false);
    mapView_->setShowsUserLocation(false);
  }
  refillCurrentView();
  if (backgroundSupported_) {
    backgroundObserver_ = foundation::ScopedObserver(ui::ApplicationDidEnterBackgroundNotification, nullptr, [this](const foundation::Notification&) {
      if (currentView_ == gpsView_) stopUpdating();
      else if (currentView_ == manualView_) setLocationFromManualView();
    });
  }
  localeObserver_ = foundation::ScopedObserver(foundation::CurrentLocaleDidChangeNotification, nullptr,
                                               [this](const foundation::Notification&) { refillCurrentView(); });
}

void GPSLocationEditorController::viewDidAppear(bool) {
  if (mapView_ && currentView_ == mapEditorView_) showUserLocationIfAuthorized();
}

void GPSLocationEditorController::viewWillDisappear(bool) {
  localeObserver_.reset();
  backgroundObserver_.reset();
  reachabilityObserver_.reset();
  if (internetReach_) internetReach_->stopNotifier();
  internetReach_.reset();
  if (mapView_) {
    mapView_->setShowsUserLocation(false);
    locateMeButton_->setEnabled(false);
  }
}

void GPSLocationEditorController::updateMapSegment() {
  if (!internetReach_ || !titleView_) return;
  const bool reachable = internetReach_->currentReachabilityStatus() != net::NetworkStatus::NotReachable;
  titleView_->setEnabled(reachable, kMapMode);
  if (!reachable && currentView_ && currentView_ == mapEditorView_) {
    manualView_->setFrame(mapEditorView_->frame());
    mapView_->setShowsUserLocation(false);
    mapEditorView_->removeFromSuperview();
    view()->addSubview(manualView_);
    currentView_ = manualView_;
    titleView_->setSelectedSegmentIndex(kManualMode);
    reloadManualView();
  }
}

void GPSLocationEditorController::applyMapType() {
  if (!mapView_) return;
  maps::MapType type = mapTypeFromSetting();
  mapView_->setMapType(type);
  mapTypeControl_->setSelectedSegmentIndex(static_cast<int>(type));
}

void GPSLocationEditorController::showUserLocationIfAuthorized() {
  if (mapView_) mapView_->setShowsUserLocation(locationUseAuthorized());
}

void GPSLocationEditorController::refillCurrentView() {
  if (!currentView_) return;
  if (currentView_ == gpsView_) reloadGPSView();
  else if (currentView_ == mapEditorView_) reloadMapEditorView();
  else reloadManualView();
}

// --- Modes ---

void GPSLocationEditorController::toggleModeSelector() {
  if (!currentView_ || !titleView_) return;
  const int mode = titleView_->selectedSegmentIndex();
  if (mode < kGPSMode || mode > kMapMode || (mode == kMapMode && !mapEditorView_)) return;
  char stored[8];
  std::snprintf(stored, sizeof stored, "%i", mode);
  foundation::UserDefaults::standard().setString("CoordinateEntryMode", stored);
  const int from = currentMode();
  if (from == mode) return;
  if (from == kManualMode) {
    if (auto* responder = ui::Responder::currentFirstResponder()) responder->resignFirstResponder();
    setLocationFromManualView();
  }
  if (mode == kGPSMode) {
    showView(gpsView_, currentView_, -1);
  } else if (mode == kManualMode) {
    showView(manualView_, currentView_, from == kGPSMode ? 1 : -1);
  } else {
    mapEditorHasBeenInitialized_ = false;
    showView(mapEditorView_, currentView_, 1);
  }
  refillCurrentView();
  if (mode == kMapMode) showUserLocationIfAuthorized();
}

void GPSLocationEditorController::showView(const std::shared_ptr<ui::View>& next, const std::shared_ptr<ui::View>& from, int direction) {
  next->setFrame(from->frame());
  ui::View::recordAnimation(direction > 0 ? "flipFromRight" : "flipFromLeft", kFlipSeconds);
  from->removeFromSuperview();
  view()->addSubview(next);
  currentView_ = next;
}

// --- GPS mode ---

location::LocationManager& GPSLocationEditorController::locationManager() {
  if (!locationManager_) {
    locationManager_ = std::make_unique<location::LocationManager>();
    locationManager_->setDelegate(this);
    locationManager_->requestWhenInUseAuthorization();
    locationManager_->setDesiredAccuracy(kAccuracyNearestTenMeters);
  }
  return *locationManager_;
}

void GPSLocationEditorController::reloadGPSView() {
  if (mapView_) mapView_->setShowsUserLocation(false);
  gpsView_->setBackgroundColor(gpsBackground());
  // The manager tells the status as it is made, as the system's does.
  locationManager();
  if (!updatingGpsLocation_)
    updateLocationServicesAvailability(location::LocationManager::locationServicesEnabled() && locationUseAuthorized());
  const auto& shown = shownPosition();
  latitudeField_->setText(DiveSiteItem::latitudeDegreeStringForGpsLocation(shown));
  longitudeField_->setText(DiveSiteItem::longitudeDegreeStringForGpsLocation(shown));
}

const std::optional<location::Location>& GPSLocationEditorController::shownPosition() const {
  return updatedGpsLocationAvailable_ && updatedGpsLocation_ ? updatedGpsLocation_ : gpsLocation_;
}

void GPSLocationEditorController::updateLocation() {
  if (updatingGpsLocation_) {
    stopUpdating();
    return;
  }
  startUpdating();
}

void GPSLocationEditorController::startUpdating() {
  view();
  activityIndicator_->startAnimating();
  startStopButton_->setTitle(text("Stop GPS Updating"));
  accuracyField_->setText(text("Acquiring..."));
  std::weak_ptr<ui::ViewController> weak = weak_from_this();
  gpsTimer_ = dispatch::Timer::scheduled(kGpsRunSeconds, false, [weak] {
    if (auto me = std::static_pointer_cast<GPSLocationEditorController>(weak.lock())) me->stopUpdating();
  });
  locationManager().startUpdatingLocation();
  updatingGpsLocation_ = true;
}

void GPSLocationEditorController::stopUpdating() {
  if (gpsTimer_) gpsTimer_->invalidate();
  gpsTimer_.reset();
  if (!isViewLoaded()) return;
  activityIndicator_->stopAnimating();
  startStopButton_->setTitle(text("Start GPS Updating"));
  if (locationManager_) locationManager_->stopUpdatingLocation();
  updatingGpsLocation_ = false;
}

void GPSLocationEditorController::setNewPosition(const location::Location& position) {
  updatedGpsLocation_.emplace(position);
  updatedGpsLocationAvailable_ = true;
}

void GPSLocationEditorController::didUpdateLocations(location::LocationManager&, const std::vector<location::Fix>& fixes) {
  const foundation::Date now = foundation::Date::now();
  for (const auto& fix : fixes) {
    if (now.timeIntervalSince(fix.timestamp) >= kStaleFixSeconds) continue;
    setNewPosition(fix.location);
    latitudeField_->setText(DiveSiteItem::latitudeDegreeStringForGpsLocation(updatedGpsLocation_));
    longitudeField_->setText(DiveSiteItem::longitudeDegreeStringForGpsLocation(updatedGpsLocation_));
    if (fix.horizontalAccuracy < 0) {
      accuracyField_->setText(text("Unavailable"));
      continue;
    }
    const auto& formatter = BentharNumberFormatter::zeroDecimalFormatter();
    if (foundation::UserDefaults::standard().boolForKey("MetricSystem?")) {
      accuracyField_->setText(foundation::formatWithObjects("%@%@", {formatter.stringFromNumber(fix.horizontalAccuracy), text("m")}));
    } else {
      const float feet = static_cast<float>(fix.horizontalAccuracy) * 3.28084f;
      accuracyField_->setText(foundation::formatWithObjects("%@ %@", {formatter.stringFromNumber(feet), text("ft")}));
    }
    if (fix.horizontalAccuracy <= kAccuracyNearestTenMeters) {
      stopUpdating();
      break;
    }
  }
}

void GPSLocationEditorController::didFailWithError(location::LocationManager&, location::LocationError error) {
  if (!updatingGpsLocation_) return;
  switch (error) {
    case location::LocationError::LocationUnknown:
      accuracyField_->setText(text("Can not determine location "));
      return;
    case location::LocationError::Denied: {
      stopUpdating();
      startStopButton_->setTitle(text("GPS Unavailable"));
      startStopButton_->setEnabled(false);
      accuracyField_->setText(text("Service Unavailable"));
      // The manager is inside this call; it goes once the call has returned.
      std::shared_ptr<location::LocationManager> gone(std::move(locationManager_));
      gone->setDelegate(nullptr);
      dispatch::RunLoop::main().perform([gone] {});
      return;
    }
  }
  accuracyField_->setText(text("Can not get location information "));
}

void GPSLocationEditorController::didFailWithForeignError(const std::string& domain, long code, const std::string& description) {
  if (!isViewLoaded()) return;
  accuracyField_->setText(text("Error domain") + ": \"" + domain + "\"  " + text("Error code") + ": " + std::to_string(code) + "\n" +
                          text("Description") + ": \"" + description + "\"\n");
}

void GPSLocationEditorController::didChangeAuthorizationStatus(location::LocationManager&, location::AuthorizationStatus status) {
  updateLocationServicesAvailability(location::LocationManager::isAuthorized(status));
}

void GPSLocationEditorController::updateLocationServicesAvailability(bool available) {
  view();
  if (available) {
    startStopButton_->setTitle(text("Start GPS Updating"));
    startStopButton_->setEnabled(true);
    accuracyField_->setText(text("Start GPS for a new location "));
  } else {
    startStopButton_->setTitle(text("GPS Unavailable"), ui::ControlStates::Disabled);
    startStopButton_->setEnabled(false);
    accuracyField_->setText(text("Service Unavailable"));
  }
  if (mapView_ && currentView_ == mapEditorView_) mapView_->setShowsUserLocation(available && locationUseAuthorized());
}

// --- Manual mode ---

void GPSLocationEditorController::layoutManualFields() {
  const int format = coordinateFormat();
  for (const auto& box : {latitudeManualView_, longitudeManualView_}) {
    auto field = [&](int tag) -> ui::View* { return box->viewWithTag(tag); };
    auto place = [&](int tag, double x, double width) {
      ui::View* v = field(tag);
      ui::Rect f = v->frame();
      v->setFrame({x < 0 ? f.x() : x, f.y(), width < 0 ? f.size.width : width, f.size.height});
    };
    if (format == 0) {
      place(kDegreesField, -1, 27);
      place(kMinutesField, -1, 24);
      place(kDegreesLabel, 28, -1);
      place(kMinutesLabel, 61, -1);
    } else if (format == 1) {
      place(kDegreesField, -1, 27);
      place(kMinutesField, -1, 70);
      place(kDegreesLabel, 28, -1);
      place(kMinutesLabel, 108, -1);
    } else {
      place(kDegreesField, -1, 106);
      place(kDegreesLabel, 108, -1);
    }
    field(kMinutesField)->setHidden(format != 0 && format != 1);
    field(kMinutesLabel)->setHidden(format != 0 && format != 1);
    field(kSecondsField)->setHidden(format != 0);
    field(kSecondsLabel)->setHidden(format != 0);
    // Whole degrees and minutes take the digits alone; the last field of a form may carry a
    // fraction and gets the decimal separator too.
    auto pad = [&](int tag, bool fraction) {
      if (auto* f = dynamic_cast<ui::TextField*>(field(tag)))
        f->setKeyboardType(fraction ? ui::KeyboardType::DecimalPad : ui::KeyboardType::NumberPad);
    };
    pad(kDegreesField, format != 0 && format != 1);
    pad(kMinutesField, format == 1);
    pad(kSecondsField, true);
  }
}

void GPSLocationEditorController::reloadManualView() {
  if (mapView_) mapView_->setShowsUserLocation(false);
  manualView_->setBackgroundColor(gpsBackground());
  layoutManualFields();
  if (updatingGpsLocation_) stopUpdating();
  const auto& shown = shownPosition();
  auto fill = [&](bool latitude) {
    auto parts = latitude ? DiveSiteItem::latitudeDegreeStringPartsForGpsLocation(shown)
                          : DiveSiteItem::longitudeDegreeStringPartsForGpsLocation(shown);
    auto& heading = latitude ? latitudeHeading_ : longitudeHeading_;
    int& sign = latitude ? updatedLatitudeSign_ : updatedLongitudeSign_;
    if (parts.empty() || !shown) {
      heading->setSelectedSegmentIndex(0);
      sign = 1;
      return;
    }
    for (size_t i = 1; i < parts.size() && i <= 3; ++i)
      if (auto* f = manualField(latitude, static_cast<int>(i))) f->setText(parts[i]);
    const double value = latitude ? shown->coordinate().latitude : shown->coordinate().longitude;
    heading->setSelectedSegmentIndex(value < 0 ? 1 : 0);
    sign = value < 0 ? -1 : 1;
  };
  fill(true);
  fill(false);
  updateCopyPasteButtonState();
}

bool GPSLocationEditorController::acceptsManualText(const std::string& t, int tag, bool latitude, int format) {
  if (t.empty()) return true;
  foundation::NumberScanner scanner;
  auto integer = [&](int64_t most) {
    auto v = scanner.integerFromWholeText(t);
    return v && *v >= 0 && *v <= most && t.find_first_of(" \t") == std::string::npos;
  };
  auto number = [&](size_t longest, double below) {
    if (t.size() > longest || t.find_first_of(" \t") != std::string::npos) return false;
    auto v = scanner.decimalFromWholeText(t);
    return v && *v >= 0 && *v < below;
  };
  if (format == 0) {
    if (tag == kDegreesField) return integer(latitude ? 89 : 179);
    if (tag == kMinutesField) return integer(59);
    if (tag == kSecondsField) return number(6, 60);
    return false;
  }
  if (format == 1) {
    if (tag == kDegreesField) return integer(latitude ? 89 : 179);
    if (tag == kMinutesField) return number(6, 60);
    return false;
  }
  if (tag == kDegreesField) return number(10, latitude ? 90.0 : 180.0);
  return false;
}

bool GPSLocationEditorController::shouldChangeCharactersInRange(ui::TextField& field, ui::TextRange range, const std::string& replacement) {
  const std::string& old = field.text();
  const size_t at = std::min(range.location, old.size());
  const size_t length = std::min(range.length, old.size() - at);
  const std::string after = old.substr(0, at) + replacement + old.substr(at + length);
  const bool latitude = field.superview() == latitudeManualView_.get();
  return acceptsManualText(after, field.tag(), latitude, coordinateFormat());
}

bool GPSLocationEditorController::textFieldShouldReturn(ui::TextField& field) {
  // Latitude degrees, minutes, seconds, then longitude, then round again; hidden fields skipped.
  std::vector<ui::TextField*> order;
  for (bool latitude : {true, false})
    for (int tag : {kDegreesField, kMinutesField, kSecondsField})
      if (auto* f = manualField(latitude, tag); f && !f->isHidden()) order.push_back(f);
  auto it = std::find(order.begin(), order.end(), &field);
  if (it != order.end()) {
    ++it;
    if (it == order.end()) it = order.begin();
    (*it)->becomeFirstResponder();
  }
  return false;
}

void GPSLocationEditorController::textFieldDidEndEditing(ui::TextField&) { updateCopyPasteButtonState(); }

bool GPSLocationEditorController::setLocationFromManualView() {
  view();
  const int format = coordinateFormat();
  foundation::NumberScanner scanner;
  auto axis = [&](bool latitude, double& value) {
    bool anyText = false;
    double degrees = 0, minutes = 0, seconds = 0;
    auto read = [&](int tag, bool integer) -> double {
      ui::TextField* f = manualField(latitude, tag);
      if (!f || f->isHidden() || f->text().empty()) return 0;
      anyText = true;
      if (integer) {
        auto r = scanner.scanInteger(f->text());
        return r ? static_cast<double>(r->value) : 0;
      }
      // Read as the double typed: single precision would move the sixth decimal of a position.
      auto r = scanner.scanDecimal(f->text());
      return r ? r->value : 0;
    };
    if (format == 0) {
      degrees = read(kDegreesField, true);
      minutes = read(kMinutesField, true);
      seconds = read(kSecondsField, false);
    } else if (format == 1) {
      degrees = read(kDegreesField, true);
      minutes = read(kMinutesField, false);
    } else {
      degrees = read(kDegreesField, false);
    }
    if (!anyText) return false;
    const int sign = latitude ? updatedLatitudeSign_ : updatedLongitudeSign_;
    value = sign * (degrees + minutes / 60.0 + seconds / 3600.0);
    return true;
  };
  double latitude = 0, longitude = 0;
  if (!axis(true, latitude) || !axis(false, longitude)) return false;
  setNewPosition(location::Location(latitude, longitude));
  return true;
}

void GPSLocationEditorController::toggleHeading(ui::SegmentedControl& sender) {
  int* sign = &sender == latitudeHeading_.get() ? &updatedLatitudeSign_ : &sender == longitudeHeading_.get() ? &updatedLongitudeSign_ : nullptr;
  if (!sign) return;
  if (sender.selectedSegmentIndex() == 0) *sign = 1;
  else if (sender.selectedSegmentIndex() == 1) *sign = -1;
}

void GPSLocationEditorController::copyButtonPressed() {
  setLocationFromManualView();
  if (updatedGpsLocationAvailable_ && updatedGpsLocation_) {
    const auto c = updatedGpsLocation_->coordinate();
    char t[64];
    std::snprintf(t, sizeof t, "%.6f,%.6f", c.latitude, c.longitude);
    ui::Pasteboard::generalPasteboard().setString(t);
  }
  updateCopyPasteButtonState();
}

namespace {
std::optional<location::Location> pastedPosition() {
  auto t = ui::Pasteboard::generalPasteboard().string();
  if (!t || t->empty()) return std::nullopt;
  return locationFromCoordinateString(*t);
}
}  // namespace

void GPSLocationEditorController::pasteButtonPressed() {
  auto position = pastedPosition();
  if (!position) return;
  setNewPosition(*position);
  reloadManualView();
}

void GPSLocationEditorController::updateCopyPasteButtonState() {
  view();
  pasteButton_->setHidden(!pastedPosition().has_value());
  copyButton_->setHidden(!setLocationFromManualView());
}

// --- Map mode ---

void GPSLocationEditorController::showMapPosition(const location::Location& position) {
  mapEditorLatLongLabel_->setText(foundation::formatWithObjects(
      "%@, %@", {DiveSiteItem::latitudeDegreeStringForGpsLocation(position), DiveSiteItem::longitudeDegreeStringForGpsLocation(position)}));
}

void GPSLocationEditorController::reloadMapEditorView() {
  if (!mapView_) return;
  showUserLocationIfAuthorized();
  const auto& position = shownPosition();
  if (!position) {
    mapEditorLatLongLabel_->setText("");
    return;
  }
  maps::CoordinateRegion region = currentCoordinateSpanHasBeenSet_ ? maps::CoordinateRegion{position->coordinate(), currentCoordinateSpan_}
                                                                   : maps::regionMakeWithDistance(position->coordinate(), kDefaultRegionMetres, kDefaultRegionMetres);
  mapView_->setRegion(mapView_->regionThatFits(region), false);
  mapView_->setCenterCoordinate(position->coordinate(), false);
}

void GPSLocationEditorController::regionDidChangeAnimated(maps::MapView& map, bool) {
  if (currentView_ != mapEditorView_) return;
  if (!mapEditorHasBeenInitialized_) {
    mapEditorHasBeenInitialized_ = true;
    const auto& position = shownPosition();
    if (!position) return;
    showMapPosition(*position);
    maps::CoordinateRegion region = currentCoordinateSpanHasBeenSet_ ? maps::CoordinateRegion{position->coordinate(), currentCoordinateSpan_}
                                                                     : maps::regionMakeWithDistance(position->coordinate(), kDefaultRegionMetres, kDefaultRegionMetres);
    map.setRegion(map.regionThatFits(region), false);
    return;
  }
  setNewPosition(location::Location(map.centerCoordinate()));
  showMapPosition(*updatedGpsLocation_);
  currentCoordinateSpan_ = map.region().span;
  currentCoordinateSpanHasBeenSet_ = true;
}

void GPSLocationEditorController::locateMe() {
  if (!mapView_) return;
  const auto& fix = mapView_->userLocation()->location();
  if (!fix) return;
  const double metres = std::min(fix->horizontalAccuracy * 10, kDefaultRegionMetres);
  mapView_->setRegion(maps::regionMakeWithDistance(fix->location.coordinate(), metres, metres), true);
}

void GPSLocationEditorController::didUpdateUserLocation(maps::MapView&, maps::UserLocation&) {
  if (locateMeButton_) locateMeButton_->setEnabled(true);
}

void GPSLocationEditorController::didAddAnnotationViews(maps::MapView& map, const std::vector<std::shared_ptr<maps::AnnotationView>>& views) {
  for (const auto& v : views)
    if (v->annotation() == map.userLocation() && locateMeButton_) locateMeButton_->setEnabled(true);
}

void GPSLocationEditorController::didStopLocatingUser(maps::MapView&) {
  if (locateMeButton_) locateMeButton_->setEnabled(false);
}

void GPSLocationEditorController::changeMapType() {
  const int segment = mapTypeControl_->selectedSegmentIndex();
  if (segment < 0 || segment > 2) return;
  mapView_->setMapType(static_cast<maps::MapType>(segment));
  foundation::UserDefaults::standard().setInteger("MapDisplayMode", segment);
}

// --- Save and cancel ---

void GPSLocationEditorController::saveClicked() {
  if (currentView_ == manualView_) {
    if (setLocationFromManualView()) sendAction();
    else sendCancelAction();
    return;
  }
  if (updatingGpsLocation_) stopUpdating();
  if (updatedGpsLocationAvailable_) sendAction();
  else sendCancelAction();
}

void GPSLocationEditorController::cancelClicked() {
  if (updatingGpsLocation_) stopUpdating();
  sendCancelAction();
}
