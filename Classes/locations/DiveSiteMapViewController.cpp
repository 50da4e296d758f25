#include "locations/DiveSiteMapViewController.h"

#include "database/DiveSiteItem.h"

DiveSiteMapViewController::DiveSiteMapViewController(std::string nibName) : ui::ViewController(std::move(nibName)) {}
