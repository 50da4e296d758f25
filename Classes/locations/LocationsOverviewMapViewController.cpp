#include "locations/LocationsOverviewMapViewController.h"

LocationsOverviewMapViewController::LocationsOverviewMapViewController(std::string nibName) : ui::ViewController(std::move(nibName)) {}
