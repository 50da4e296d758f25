#include "Platform/maps/MapView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Platform/dispatch/RunLoop.h"
#include "Platform/graphics/Context.h"
#include "Platform/ui/Label.h"

namespace maps {

namespace {

std::string coordinateText(location::Coordinate2D c) {
  char text[64];
  std::snprintf(text, sizeof text, "%.6f, %.6f", c.latitude, c.longitude);
  return text;
}

const char* typeName(MapType t) {
  switch (t) {
    case MapType::Standard: return "Standard";
    case MapType::Satellite: return "Satellite";
    case MapType::Hybrid: return "Hybrid";
  }
  return "Standard";
}

// The user's dot, the map's own view of the user's position.
class UserLocationView : public AnnotationView {
public:
  explicit UserLocationView(std::shared_ptr<Annotation> a) : AnnotationView(std::move(a), "UserLocation") {
    setFrame({0, 0, 22, 22});
    setOpaque(false);
    setCanShowCallout(true);
  }
  void draw(graphics::Context& c) override {
    c.saveGState();
    c.setFillColor(graphics::Color::withWhite(1));
    c.beginPath();
    c.addArc({11, 11}, 10, 0, 2 * 3.14159265358979323846, true);
    c.fillPath();
    c.setFillColor(graphics::Color::fromRGB255(0, 122, 255));
    c.beginPath();
    c.addArc({11, 11}, 7, 0, 2 * 3.14159265358979323846, true);
    c.fillPath();
    c.restoreGState();
  }
};

// The bubble over a selected pin: its title, its subtitle and the accessory control. It widens
// for a long title up to `widest` and then wraps the title onto more lines.
class CalloutView : public ui::View {
public:
  static constexpr double kTextX = 10, kLeastTextWidth = 180, kAccessorySpace = 36, kTitleY = 4, kSubtitleHeight = 16;

  CalloutView(const Annotation& a, const std::shared_ptr<ui::Control>& accessory, double widest) {
    setOpaque(false);
    setBackgroundColor(graphics::Color::withWhite(1, 0.95));
    layer().cornerRadius = 8;
    const double spare = 2 * kTextX + (accessory ? kAccessorySpace : 0);
    const ui::Font titleFont = graphics::Font::boldSystemFontOfSize(15);
    const ui::Font subtitleFont = graphics::Font::systemFontOfSize(12);
    const double natural = std::max(ui::sizeOfText(a.title(), titleFont, ui::Size{}, ui::LineBreakMode::Clip, 1).width,
                                    ui::sizeOfText(a.subtitle(), subtitleFont, ui::Size{}, ui::LineBreakMode::Clip, 1).width);
    const double textWidth = std::max(kLeastTextWidth, std::min(std::ceil(natural), widest - spare));
    const double titleHeight =
        std::max(20.0, std::ceil(ui::sizeOfText(a.title(), titleFont, ui::Size{textWidth, 0}, ui::LineBreakMode::WordWrap, 0).height));
    title_ = std::make_shared<ui::Label>(ui::Rect{kTextX, kTitleY, textWidth, titleHeight});
    title_->setFont(titleFont);
    title_->setNumberOfLines(0);
    title_->setLineBreakMode(ui::LineBreakMode::WordWrap);
    title_->setText(a.title());
    addSubview(title_);
    subtitle_ = std::make_shared<ui::Label>(ui::Rect{kTextX, kTitleY + titleHeight, textWidth, kSubtitleHeight});
    subtitle_->setFont(subtitleFont);
    subtitle_->setText(a.subtitle());
    addSubview(subtitle_);
    const double height = 2 * kTitleY + titleHeight + kSubtitleHeight;
    setFrame({0, 0, textWidth + spare, height});
    if (accessory) {
      accessory->setFrame({textWidth + 2 * kTextX, (height - 30) / 2, 30, 30});
      addSubview(accessory);
    }
  }

private:
  std::shared_ptr<ui::Label> title_;
  std::shared_ptr<ui::Label> subtitle_;
};

}  // namespace

// --- UserLocation ---

location::Coordinate2D UserLocation::coordinate() const { return location_ ? location_->location.coordinate() : location::Coordinate2D{}; }

UserLocation::ObserverId UserLocation::addLocationObserver(std::function<void()> observer, bool initial) {
  ObserverId id = nextId_++;
  observers_[id] = observer;
  if (initial && observer) observer();
  return id;
}

void UserLocation::removeLocationObserver(ObserverId id) { observers_.erase(id); }

void UserLocation::setLocation(std::optional<location::Fix> fix) {
  location_ = std::move(fix);
  // An observer may remove itself (or others) while it runs.
  std::vector<ObserverId> ids;
  for (auto& [id, _] : observers_) ids.push_back(id);
  for (ObserverId id : ids) {
    auto it = observers_.find(id);
    if (it == observers_.end() || !it->second) continue;
    auto observer = it->second;
    observer();
  }
}

// --- AnnotationView ---

AnnotationView::AnnotationView(std::shared_ptr<Annotation> annotation, std::string reuseIdentifier)
    : ui::View({0, 0, 20, 30}), annotation_(std::move(annotation)), reuseIdentifier_(std::move(reuseIdentifier)) {
  setOpaque(false);
}

void AnnotationView::setImage(std::shared_ptr<graphics::Image> image) {
  image_ = std::move(image);
  if (image_) {
    ui::Rect f = frame();
    setFrame({f.x(), f.y(), image_->size().width, image_->size().height});
  }
  setNeedsDisplay();
}

void AnnotationView::draw(graphics::Context& c) {
  if (image_) {
    c.drawImage(*image_, bounds());
    return;
  }
  // A plain pin: a head over a needle whose tip is the annotation's point.
  const double w = bounds().size.width;
  const double h = bounds().size.height;
  c.saveGState();
  c.setStrokeColor(graphics::Color::withWhite(0.2));
  c.setLineWidth(2);
  c.beginPath();
  c.moveTo({w / 2, w / 2});
  c.lineTo({w / 2, h});
  c.strokePath();
  c.setFillColor(selected_ ? graphics::Color::fromRGB255(240, 120, 20) : graphics::Color::fromRGB255(220, 30, 30));
  c.beginPath();
  c.addArc({w / 2, w / 2}, w / 2 - 1, 0, 2 * 3.14159265358979323846, true);
  c.fillPath();
  c.restoreGState();
}

// --- The map's own location manager ---

class MapView::Locator : public location::LocationManagerDelegate {
public:
  explicit Locator(MapView& map) : map_(map) { manager_.setDelegate(this); }
  ~Locator() override {
    manager_.stopUpdatingLocation();
    manager_.setDelegate(nullptr);
  }
  void didUpdateLocations(location::LocationManager&, const std::vector<location::Fix>& fixes) override {
    if (!fixes.empty()) map_.userFix(fixes.back());
  }
  void didChangeAuthorizationStatus(location::LocationManager&, location::AuthorizationStatus status) override {
    map_.authorizationChanged(status);
  }
  location::LocationManager manager_;

private:
  MapView& map_;
};

// --- MapView ---

MapView::MapView(ui::Rect frame) : ui::View(frame) {
  setClipsToBounds(true);
  userLocation_->setTitle("Current Location");
}

MapView::~MapView() {
  locator_.reset();
  delegate_ = nullptr;
}

CoordinateRegion MapView::regionThatFits(const CoordinateRegion& region) const {
  return maps::regionThatFits(region, bounds().size.width, bounds().size.height);
}

void MapView::setRegion(const CoordinateRegion& region, bool animated) {
  if (!isValidRegion(region)) return;
  const CoordinateRegion fitted = regionThatFits(region);
  // Asking for the region already shown moves nothing, and nothing is reported.
  if (fitted == region_) return;
  region_ = fitted;
  setNeedsLayout();
  setNeedsDisplay();
  scheduleRegionReport(animated);
}

void MapView::setCenterCoordinate(location::Coordinate2D c, bool animated) { setRegion({c, region_.span}, animated); }

void MapView::panTo(location::Coordinate2D c) { setCenterCoordinate(c, false); }

void MapView::scheduleRegionReport(bool animated) {
  lastAnimated_ = animated;
  if (reportPending_) return;
  reportPending_ = true;
  std::weak_ptr<ui::View> weak = weak_from_this();
  auto report = [weak, this] {
    auto keep = weak.lock();
    if (!keep) return;
    reportPending_ = false;
    ++regionChanges_;
    if (delegate_) delegate_->regionDidChangeAnimated(*this, lastAnimated_);
  };
  // A map that is not held by anyone yet reports at once on the next turn through a plain task.
  dispatch::RunLoop::main().perform(report);
}

ui::Point MapView::pointForCoordinate(location::Coordinate2D c) const {
  const double w = bounds().size.width;
  const double h = bounds().size.height;
  const double west = region_.center.longitude - region_.span.longitudeDelta / 2;
  const double north = region_.center.latitude + region_.span.latitudeDelta / 2;
  double x = region_.span.longitudeDelta > 0 ? (c.longitude - west) / region_.span.longitudeDelta * w : w / 2;
  double y = region_.span.latitudeDelta > 0 ? (north - c.latitude) / region_.span.latitudeDelta * h : h / 2;
  return {x, y};
}

// --- The user's position ---

void MapView::setShowsUserLocation(bool shows) {
  if (shows == showsUserLocation_) return;
  showsUserLocation_ = shows;
  if (shows) {
    locator_ = std::make_unique<Locator>(*this);
    if (location::LocationManager::isAuthorized(location::LocationManager::authorizationStatus())) startLocating();
  } else {
    stopLocating();
    locator_.reset();
  }
}

void MapView::startLocating() {
  if (!locator_ || userLocation_->updating_) return;
  userLocation_->updating_ = true;
  locator_->manager_.startUpdatingLocation();
}

void MapView::stopLocating() {
  const bool wasLocating = userLocation_->updating_;
  userLocation_->updating_ = false;
  if (locator_) locator_->manager_.stopUpdatingLocation();
  if (userView_) {
    if (selected_ == userLocation_.get()) deselectAnnotation(selected_, false);
    userView_->removeFromSuperview();
    userView_.reset();
  }
  if (userLocation_->location_) userLocation_->setLocation(std::nullopt);
  if (wasLocating && delegate_) delegate_->didStopLocatingUser(*this);
}

void MapView::authorizationChanged(location::AuthorizationStatus status) {
  if (!showsUserLocation_) return;
  if (location::LocationManager::isAuthorized(status)) startLocating();
  else stopLocating();
}

void MapView::userFix(const location::Fix& fix) {
  if (!showsUserLocation_ || fix.horizontalAccuracy < 0) return;
  userLocation_->setLocation(fix);
  if (!userView_) {
    userView_ = makeView(userLocation_);
    addSubview(userView_);
    setNeedsLayout();
    if (delegate_) delegate_->didAddAnnotationViews(*this, {userView_});
  }
  setNeedsLayout();
  setNeedsDisplay();
  if (delegate_) delegate_->didUpdateUserLocation(*this, *userLocation_);
}

bool MapView::isUserLocationVisible() const {
  if (!userLocation_->location_) return false;
  ui::Point p = pointForCoordinate(userLocation_->coordinate());
  return bounds().contains(p);
}

// --- Annotations ---

std::shared_ptr<AnnotationView> MapView::makeView(const std::shared_ptr<Annotation>& a) {
  std::shared_ptr<AnnotationView> view = delegate_ ? delegate_->viewForAnnotation(*this, a) : nullptr;
  if (!view) {
    if (a == userLocation_) view = std::make_shared<UserLocationView>(a);
    else view = std::make_shared<AnnotationView>(a, "Pin");
  }
  view->setAnnotation(a);
  view->selected_ = false;
  return view;
}

void MapView::addAnnotations(const std::vector<std::shared_ptr<Annotation>>& list) {
  std::vector<std::shared_ptr<AnnotationView>> added;
  for (const auto& a : list) {
    if (!a || std::find(annotations_.begin(), annotations_.end(), a) != annotations_.end()) continue;
    annotations_.push_back(a);
    auto view = makeView(a);
    views_.push_back(view);
    addSubview(view);
    added.push_back(view);
  }
  if (added.empty()) return;
  // The user's dot stays over the pins.
  if (userView_) bringSubviewToFront(userView_.get());
  setNeedsLayout();
  if (delegate_) delegate_->didAddAnnotationViews(*this, added);
}

void MapView::removeAnnotations(const std::vector<std::shared_ptr<Annotation>>& list) {
  for (const auto& a : list) {
    auto it = std::find(annotations_.begin(), annotations_.end(), a);
    if (it == annotations_.end()) continue;
    if (selected_ == a.get()) deselectAnnotation(selected_, false);
    const size_t index = static_cast<size_t>(it - annotations_.begin());
    auto view = views_[index];
    annotations_.erase(it);
    views_.erase(views_.begin() + static_cast<std::ptrdiff_t>(index));
    view->removeFromSuperview();
    view->setAnnotation(nullptr);
    reuseQueue_[view->reuseIdentifier()].push_back(view);
  }
  setNeedsLayout();
}

std::shared_ptr<AnnotationView> MapView::dequeueReusableAnnotationViewWithIdentifier(const std::string& identifier) {
  auto it = reuseQueue_.find(identifier);
  if (it == reuseQueue_.end() || it->second.empty()) return nullptr;
  auto view = it->second.back();
  it->second.pop_back();
  return view;
}

std::shared_ptr<AnnotationView> MapView::viewForAnnotation(const Annotation* a) const {
  if (a && a == userLocation_.get()) return userView_;
  for (size_t i = 0; i < annotations_.size(); ++i)
    if (annotations_[i].get() == a) return views_[i];
  return nullptr;
}

// --- Selection ---

std::vector<std::shared_ptr<Annotation>> MapView::selectedAnnotations() const {
  if (!selected_) return {};
  if (selected_ == userLocation_.get()) return {userLocation_};
  for (const auto& a : annotations_)
    if (a.get() == selected_) return {a};
  return {};
}

void MapView::selectAnnotation(const std::shared_ptr<Annotation>& a, bool) {
  auto view = viewForAnnotation(a.get());
  if (!view) return;
  if (selected_ && selected_ != a.get()) deselectAnnotation(selected_, false);
  selected_ = a.get();
  view->selected_ = true;
  view->setNeedsDisplay();
  setNeedsLayout();
  if (delegate_) delegate_->didSelectAnnotationView(*this, *view);
}

void MapView::deselectAnnotation(const Annotation* a, bool) {
  if (!a || a != selected_) return;
  if (auto view = viewForAnnotation(a)) {
    view->selected_ = false;
    view->setNeedsDisplay();
  }
  selected_ = nullptr;
  setNeedsLayout();
}

bool MapView::tapCalloutAccessory(const Annotation* a) {
  if (!a || a != selected_) return false;
  auto view = viewForAnnotation(a);
  if (!view || !view->canShowCallout() || !view->rightCalloutAccessoryView()) return false;
  if (delegate_) delegate_->calloutAccessoryControlTapped(*this, *view, *view->rightCalloutAccessoryView());
  return true;
}

// --- Layout, drawing and text ---

void MapView::layoutSubviews() {
  // The callout is rebuilt for the selected pin each time.
  std::vector<ui::View*> callouts;
  for (auto& sub : subviews())
    if (dynamic_cast<CalloutView*>(sub.get())) callouts.push_back(sub.get());
  for (ui::View* c : callouts) c->removeFromSuperview();
  auto place = [&](AnnotationView& view) {
    if (!view.annotation()) return;
    ui::Point p = pointForCoordinate(view.annotation()->coordinate());
    ui::Size s = view.frame().size;
    view.setFrame({p.x - s.width / 2 + view.centerOffset().x, p.y - s.height / 2 + view.centerOffset().y, s.width, s.height});
  };
  for (auto& view : views_) place(*view);
  if (userView_) place(*userView_);
  if (!selected_) return;
  auto view = viewForAnnotation(selected_);
  if (!view || !view->canShowCallout()) return;
  // The bubble stays inside the map, beside its edges where the pin is near them.
  constexpr double kEdge = 8;
  const double mapWidth = bounds().width();
  auto callout = std::make_shared<CalloutView>(*selected_, view->rightCalloutAccessoryView(), mapWidth - 2 * kEdge);
  ui::Rect f = view->frame();
  ui::Size s = callout->frame().size;
  const double x = std::max(kEdge, std::min(f.midX() - s.width / 2, mapWidth - kEdge - s.width));
  callout->setFrame({x, f.y() - s.height - 4, s.width, s.height});
  if (auto accessory = view->rightCalloutAccessoryView()) {
    accessory->removeTarget(this);
    std::weak_ptr<ui::View> weak = weak_from_this();
    const Annotation* a = selected_;
    accessory->addTarget(ui::Control::Action([weak, this, a](ui::Control&) {
                           if (weak.lock()) tapCalloutAccessory(a);
                         }),
                         ui::ControlEvent::TouchUpInside);
  }
  addSubview(callout);
}

void MapView::draw(graphics::Context& c) {
  const double w = bounds().size.width;
  const double h = bounds().size.height;
  graphics::Color land = graphics::Color::fromRGB255(236, 232, 220);
  graphics::Color line = graphics::Color::fromRGB255(190, 200, 215);
  if (mapType_ == MapType::Satellite) {
    land = graphics::Color::fromRGB255(34, 52, 60);
    line = graphics::Color::fromRGB255(60, 84, 96);
  } else if (mapType_ == MapType::Hybrid) {
    land = graphics::Color::fromRGB255(34, 52, 60);
    line = graphics::Color::fromRGB255(230, 200, 90);
  }
  c.saveGState();
  c.setFillColor(land);
  c.fillRect(bounds());
  // Graticule lines at a round step that gives a handful of lines across the view.
  auto step = [](double span) {
    const double steps[] = {0.001, 0.002, 0.005, 0.01, 0.02, 0.05, 0.1, 0.2, 0.5, 1, 2, 5, 10, 15, 30, 45, 90};
    for (double s : steps)
      if (span / s <= 8) return s;
    return 90.0;
  };
  c.setStrokeColor(line);
  c.setLineWidth(1);
  const double latStep = step(region_.span.latitudeDelta);
  const double lonStep = step(region_.span.longitudeDelta);
  const double south = region_.center.latitude - region_.span.latitudeDelta / 2;
  const double west = region_.center.longitude - region_.span.longitudeDelta / 2;
  for (double lat = std::ceil(south / latStep) * latStep; lat <= south + region_.span.latitudeDelta; lat += latStep) {
    double y = pointForCoordinate({lat, 0}).y;
    c.setLineWidth(std::fabs(lat) < latStep / 2 ? 2 : 1);
    c.beginPath();
    c.moveTo({0, y});
    c.lineTo({w, y});
    c.strokePath();
  }
  for (double lon = std::ceil(west / lonStep) * lonStep; lon <= west + region_.span.longitudeDelta; lon += lonStep) {
    double x = pointForCoordinate({0, lon}).x;
    c.setLineWidth(std::fabs(lon) < lonStep / 2 ? 2 : 1);
    c.beginPath();
    c.moveTo({x, 0});
    c.lineTo({x, h});
    c.strokePath();
  }
  c.restoreGState();
}

std::vector<std::string> MapView::screenLines() const {
  std::vector<std::string> lines;
  char text[160];
  std::snprintf(text, sizeof text, "Map (%s): centre %s, span %.4f x %.4f", typeName(mapType_), coordinateText(region_.center).c_str(),
                region_.span.latitudeDelta, region_.span.longitudeDelta);
  lines.push_back(text);
  auto pinLine = [&](const char* kind, const Annotation& a) {
    std::string t = std::string(kind) + " " + a.title();
    if (!a.subtitle().empty()) t += " — " + a.subtitle();
    t += " at " + coordinateText(a.coordinate());
    if (selected_ == &a) {
      t += " (selected)";
      auto view = viewForAnnotation(&a);
      if (view && view->canShowCallout() && view->rightCalloutAccessoryView()) t += " [(i)]";
    }
    lines.push_back(t);
  };
  // A pin beyond the region shown is not seen until the map is panned to it: counted, not listed.
  size_t outside = 0;
  for (const auto& a : annotations_) {
    if (!ui::Rect(ui::Point{}, bounds().size).contains(pointForCoordinate(a->coordinate()))) ++outside;
    else pinLine("Pin:", *a);
  }
  if (outside > 0) lines.push_back("(" + std::to_string(outside) + (outside > 1 ? " pins" : " pin") + " outside the region shown)");
  if (userView_) pinLine("You:", *userLocation_);
  if (annotations_.empty()) lines.push_back("(no pins)");
  return lines;
}

}  // namespace maps
