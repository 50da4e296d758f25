// GPSLocationEditorController: the position editor of a dive site. Save sends the action while
// the editor holds a position and the cancel action when it holds none.
#pragma once

#include <optional>
#include <string>

#include "Platform/location/Location.h"
#include "Platform/ui/ViewController.h"
#include "editors/EditorTargetActions.h"

class GPSLocationEditorController : public ui::ViewController, public EditorTargetActions<GPSLocationEditorController> {
public:
  explicit GPSLocationEditorController(std::string nibName = "GPSLocationEditor");

  const std::optional<location::Location>& gpsLocation() const { return gpsLocation_; }
  void setGpsLocation(std::optional<location::Location> location) {
    gpsLocation_ = location;
    updatedGpsLocation_ = std::move(location);
  }
  const std::optional<location::Location>& updatedGpsLocation() const { return updatedGpsLocation_; }
  void setUpdatedGpsLocation(std::optional<location::Location> location) { updatedGpsLocation_ = std::move(location); }

  void viewDidLoad() override;
  void saveClicked();
  void cancelClicked() { sendCancelAction(); }

private:
  std::optional<location::Location> gpsLocation_;
  std::optional<location::Location> updatedGpsLocation_;
};
