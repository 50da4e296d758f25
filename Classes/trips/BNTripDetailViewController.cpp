#include "trips/BNTripDetailViewController.h"

BNTripDetailViewController::BNTripDetailViewController(std::string nibName) : BNDetailViewController(std::move(nibName)) {}

void BNTripDetailViewController::setTripItem(std::shared_ptr<TripItem> trip) { tripItem_ = std::move(trip); }

void BNTripDetailViewController::reloadTripDetails() {}
