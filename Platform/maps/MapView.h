// MapView: a map of a region with annotations (pins) and the user's position. There is no
// imagery: the view draws a graticule in the map type's colours, the pins and the user's dot.
// Region changes are reported on the main run loop after the change, one report per turn of
// the loop, as a map reports them when it has settled.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/graphics/Image.h"
#include "Platform/location/LocationManager.h"
#include "Platform/maps/Annotation.h"
#include "Platform/maps/MapTypes.h"
#include "Platform/ui/Control.h"
#include "Platform/ui/View.h"

namespace maps {

// The user's position as the map knows it, with a title and subtitle of its own. Observers of
// its location (the "location" key) hear every change.
class UserLocation : public Annotation {
public:
  location::Coordinate2D coordinate() const override;
  std::string title() const override { return title_; }
  std::string subtitle() const override { return subtitle_; }
  void setTitle(std::string t) { title_ = std::move(t); }
  void setSubtitle(std::string s) { subtitle_ = std::move(s); }
  // The last fix; nothing while the map does not know where the user is.
  const std::optional<location::Fix>& location() const { return location_; }
  bool isUpdating() const { return updating_; }

  using ObserverId = int;
  // `initial`: the observer also hears the current location at once.
  ObserverId addLocationObserver(std::function<void()> observer, bool initial);
  void removeLocationObserver(ObserverId id);
  size_t locationObserverCount() const { return observers_.size(); }

private:
  friend class MapView;
  void setLocation(std::optional<location::Fix> fix);
  std::optional<location::Fix> location_;
  bool updating_ = false;
  std::string title_ = "Current Location";
  std::string subtitle_;
  std::map<ObserverId, std::function<void()>> observers_;
  ObserverId nextId_ = 1;
};

// The view of one annotation: an image (or a plain pin) placed with its centre offset from the
// annotation's point, and the callout it opens when selected.
class AnnotationView : public ui::View {
public:
  AnnotationView(std::shared_ptr<Annotation> annotation, std::string reuseIdentifier);

  const std::shared_ptr<Annotation>& annotation() const { return annotation_; }
  void setAnnotation(std::shared_ptr<Annotation> a) { annotation_ = std::move(a); }
  const std::string& reuseIdentifier() const { return reuseIdentifier_; }
  const std::shared_ptr<graphics::Image>& image() const { return image_; }
  void setImage(std::shared_ptr<graphics::Image> image);
  ui::Point centerOffset() const { return centerOffset_; }
  void setCenterOffset(ui::Point p) { centerOffset_ = p; }
  bool canShowCallout() const { return canShowCallout_; }
  void setCanShowCallout(bool c) { canShowCallout_ = c; }
  const std::shared_ptr<ui::Control>& rightCalloutAccessoryView() const { return rightAccessory_; }
  void setRightCalloutAccessoryView(std::shared_ptr<ui::Control> c) { rightAccessory_ = std::move(c); }
  bool isSelected() const { return selected_; }

  void draw(graphics::Context& context) override;

private:
  friend class MapView;
  std::shared_ptr<Annotation> annotation_;
  std::string reuseIdentifier_;
  std::shared_ptr<graphics::Image> image_;
  ui::Point centerOffset_;
  bool canShowCallout_ = false;
  std::shared_ptr<ui::Control> rightAccessory_;
  bool selected_ = false;
};

class MapView;

class MapViewDelegate {
public:
  virtual ~MapViewDelegate() = default;
  // nullptr: the map's own view (the user's dot for the user's position, else a plain pin).
  virtual std::shared_ptr<AnnotationView> viewForAnnotation(MapView&, const std::shared_ptr<Annotation>&) { return nullptr; }
  virtual void didAddAnnotationViews(MapView&, const std::vector<std::shared_ptr<AnnotationView>>&) {}
  virtual void regionDidChangeAnimated(MapView&, bool) {}
  virtual void didUpdateUserLocation(MapView&, UserLocation&) {}
  virtual void didStopLocatingUser(MapView&) {}
  virtual void didSelectAnnotationView(MapView&, AnnotationView&) {}
  virtual void calloutAccessoryControlTapped(MapView&, AnnotationView&, ui::Control&) {}
};

class MapView : public ui::View {
public:
  explicit MapView(ui::Rect frame = {});
  ~MapView() override;

  // Not owned; clear it before the delegate goes away.
  MapViewDelegate* delegate() const { return delegate_; }
  void setDelegate(MapViewDelegate* d) { delegate_ = d; }

  MapType mapType() const { return mapType_; }
  void setMapType(MapType t) { mapType_ = t; setNeedsDisplay(); }

  // --- Region ---
  const CoordinateRegion& region() const { return region_; }
  // Shows the region fitted to the view's shape; an invalid region changes nothing.
  void setRegion(const CoordinateRegion& region, bool animated);
  CoordinateRegion regionThatFits(const CoordinateRegion& region) const;
  location::Coordinate2D centerCoordinate() const { return region_.center; }
  void setCenterCoordinate(location::Coordinate2D c, bool animated);
  // Whether the last region change was animated, and how many changes were reported.
  bool lastRegionChangeAnimated() const { return lastAnimated_; }
  int regionChangeCount() const { return regionChanges_; }
  // As a person drags the map until `c` is its centre.
  void panTo(location::Coordinate2D c);
  ui::Point pointForCoordinate(location::Coordinate2D c) const;

  // --- The user's position ---
  bool showsUserLocation() const { return showsUserLocation_; }
  // While on and the user allows it, the map follows the device's fixes.
  void setShowsUserLocation(bool shows);
  const std::shared_ptr<UserLocation>& userLocation() const { return userLocation_; }
  bool isUserLocationVisible() const;

  // --- Annotations (the user's position is not among them) ---
  const std::vector<std::shared_ptr<Annotation>>& annotations() const { return annotations_; }
  void addAnnotation(std::shared_ptr<Annotation> a) { addAnnotations({std::move(a)}); }
  void addAnnotations(const std::vector<std::shared_ptr<Annotation>>& list);
  void removeAnnotation(const std::shared_ptr<Annotation>& a) { removeAnnotations({a}); }
  void removeAnnotations(const std::vector<std::shared_ptr<Annotation>>& list);
  std::shared_ptr<AnnotationView> dequeueReusableAnnotationViewWithIdentifier(const std::string& identifier);
  // The view shown for the annotation (or the user's position), or nullptr.
  std::shared_ptr<AnnotationView> viewForAnnotation(const Annotation* a) const;

  // --- Selection and callouts ---
  std::vector<std::shared_ptr<Annotation>> selectedAnnotations() const;
  void selectAnnotation(const std::shared_ptr<Annotation>& a, bool animated);
  void deselectAnnotation(const Annotation* a, bool animated);
  // As a person taps the callout's right accessory of the selected annotation.
  bool tapCalloutAccessory(const Annotation* a);

  // The screen text: type, region, the pins and the user's position.
  std::vector<std::string> screenLines() const;

  void draw(graphics::Context& context) override;
  void layoutSubviews() override;

private:
  class Locator;
  std::shared_ptr<AnnotationView> makeView(const std::shared_ptr<Annotation>& a);
  void scheduleRegionReport(bool animated);
  void userFix(const location::Fix& fix);
  void authorizationChanged(location::AuthorizationStatus status);
  void startLocating();
  void stopLocating();

  MapViewDelegate* delegate_ = nullptr;
  MapType mapType_ = MapType::Standard;
  CoordinateRegion region_{{0, 0}, {180, 360}};
  bool lastAnimated_ = false;
  bool reportPending_ = false;
  int regionChanges_ = 0;
  bool showsUserLocation_ = false;
  std::shared_ptr<UserLocation> userLocation_ = std::make_shared<UserLocation>();
  std::shared_ptr<AnnotationView> userView_;
  std::unique_ptr<Locator> locator_;
  std::vector<std::shared_ptr<Annotation>> annotations_;
  std::vector<std::shared_ptr<AnnotationView>> views_;
  std::map<std::string, std::vector<std::shared_ptr<AnnotationView>>> reuseQueue_;
  const Annotation* selected_ = nullptr;
};

}  // namespace maps
