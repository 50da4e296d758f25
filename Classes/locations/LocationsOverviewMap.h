// LocationsOverviewMap: what the two overview maps of all dive sites share — the map with one
// pin per site that has coordinates, the message over an empty map, the map-type control, the
// locate-me button, the user's position while location use is allowed, and the region kept in
// the user defaults under the screen's key. The phone's screen and the pad's pane each hold one.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/maps/MapView.h"
#include "Platform/ui/Bars.h"
#include "Platform/ui/Control.h"
#include "shell/TranslucentMessageOverlay.h"

class DiveSiteItem;

class LocationsOverviewMap : public maps::MapViewDelegate {
public:
  // `regionKey`: where the region is kept; `watchesAddedViews`: whether the user's dot being
  // added enables the locate-me button (the pad waits for an update of the position).
  LocationsOverviewMap(std::string regionKey, bool watchesAddedViews);
  ~LocationsOverviewMap() override;

  // Builds the map, the overlay and the controls; the map fills `frame` of `container`.
  void build(ui::View& container, ui::Rect frame, std::function<void()> beforeControlAction);
  // Drops the views (the screen's view went away).
  void dropViews();
  bool isBuilt() const { return mapView_ != nullptr; }

  const std::shared_ptr<maps::MapView>& mapView() const { return mapView_; }
  const std::shared_ptr<ui::SegmentedControl>& mapTypeControl() const { return mapTypeControl_; }
  const std::shared_ptr<ui::BarButtonItem>& locateMeButton() const { return locateMeButton_; }
  const std::shared_ptr<TranslucentMessageOverlay>& messageOverlay() const { return messageOverlay_; }
  bool showingUserLocation() const { return showingUserLocation_; }
  const std::string& regionKey() const { return regionKey_; }

  // The sites with coordinates, read on first use.
  const std::vector<std::shared_ptr<DiveSiteItem>>& diveSiteList();
  void dropDiveSiteList() { diveSiteList_.reset(); }

  void applyMapType();
  void reloadLocationOverviewDetails();
  void showUserLocationIfAvailable();
  void hideUserLocation();
  void removeSites();
  void saveRegion();
  void changeMapType();
  void locateMe();
  // A logbook reload: the sites and the user's dot go (the region is kept while the view is
  // loaded) and the sites are read again.
  void reloadForNewLogbook(bool viewLoaded);
  // Before the background: what can be read again goes; the region is kept while the view is
  // loaded.
  void releaseForBackground(bool viewLoaded);

  std::shared_ptr<maps::AnnotationView> viewForAnnotation(maps::MapView& map, const std::shared_ptr<maps::Annotation>& annotation) override;
  void didAddAnnotationViews(maps::MapView& map, const std::vector<std::shared_ptr<maps::AnnotationView>>& views) override;
  void didUpdateUserLocation(maps::MapView& map, maps::UserLocation& user) override;
  void didStopLocatingUser(maps::MapView& map) override;

private:
  std::string regionKey_;
  bool watchesAddedViews_;
  std::shared_ptr<maps::MapView> mapView_;
  std::shared_ptr<ui::SegmentedControl> mapTypeControl_;
  std::shared_ptr<ui::BarButtonItem> locateMeButton_;
  std::shared_ptr<TranslucentMessageOverlay> messageOverlay_;
  std::optional<std::vector<std::shared_ptr<DiveSiteItem>>> diveSiteList_;
  bool showingUserLocation_ = false;
  // Outlives this object in the controls' actions, so that a late tap finds nothing.
  std::shared_ptr<LocationsOverviewMap*> self_;
};
