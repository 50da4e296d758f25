// LocationsOverviewMapViewController: the phone's map of every dive site with a position.
#pragma once

#include <string>

#include "Platform/ui/ViewController.h"

class LocationsOverviewMapViewController : public ui::ViewController {
public:
  explicit LocationsOverviewMapViewController(std::string nibName = "LocationsOverviewMapView");
};
