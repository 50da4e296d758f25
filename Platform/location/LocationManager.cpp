#include "Platform/location/LocationManager.h"

#include <cstddef>
#include <cstdint>
#include <functional>

#include "Platform/dispatch/RunLoop.h"

namespace location {
namespace {

struct Device {
  AuthorizationStatus status = AuthorizationStatus::NotDetermined;
  bool servicesEnabled = true;
  bool requestPending = false;
  std::vector<LocationManager*> managers;
  std::vector<uint64_t> serials;  // beside managers: an address reused later is another manager
  uint64_t nextSerial = 1;
};

Device& device() {
  static Device d;
  return d;
}

uint64_t serialOf(const LocationManager* manager) {
  const auto& d = device();
  for (size_t i = 0; i < d.managers.size(); ++i)
    if (d.managers[i] == manager) return d.serials[i];
  return 0;
}

// Runs `task` on the main run loop if the same manager still exists then.
void later(LocationManager* manager, std::function<void(LocationManager&)> task) {
  uint64_t serial = serialOf(manager);
  dispatch::RunLoop::main().perform([manager, serial, task = std::move(task)] {
    if (serial != 0 && serialOf(manager) == serial) task(*manager);
  });
}

}  // namespace

LocationManager::LocationManager() {
  device().managers.push_back(this);
  device().serials.push_back(device().nextSerial++);
}

LocationManager::~LocationManager() {
  auto& d = device();
  for (size_t i = 0; i < d.managers.size(); ++i)
    if (d.managers[i] == this) {
      d.managers.erase(d.managers.begin() + static_cast<std::ptrdiff_t>(i));
      d.serials.erase(d.serials.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
}

AuthorizationStatus LocationManager::authorizationStatus() { return device().status; }
bool LocationManager::locationServicesEnabled() { return device().servicesEnabled; }

void LocationManager::requestWhenInUseAuthorization() {
  if (device().status == AuthorizationStatus::NotDetermined) device().requestPending = true;
}

void LocationManager::startUpdatingLocation() {
  updating_ = true;
  if (device().servicesEnabled && isAuthorized(device().status)) return;
  later(this, [](LocationManager& m) {
    if (m.updating_ && m.delegate_) m.delegate_->didFailWithError(m, LocationError::Denied);
  });
}

void LocationManager::stopUpdatingLocation() { updating_ = false; }

void LocationManager::resetForTesting() {
  device().status = AuthorizationStatus::NotDetermined;
  device().servicesEnabled = true;
  device().requestPending = false;
}

bool LocationManager::authorizationRequestPending() { return device().requestPending; }

void LocationManager::notifyAll(AuthorizationStatus status) {
  for (LocationManager* manager : device().managers)
    later(manager, [status](LocationManager& m) {
      if (m.delegate_) m.delegate_->didChangeAuthorizationStatus(m, status);
    });
}

void LocationManager::answerAuthorization(bool allow) {
  device().requestPending = false;
  setAuthorizationStatusForTesting(allow ? AuthorizationStatus::AuthorizedWhenInUse : AuthorizationStatus::Denied);
}

void LocationManager::setAuthorizationStatusForTesting(AuthorizationStatus status) {
  if (device().status == status) return;
  device().status = status;
  notifyAll(status);
}

void LocationManager::setLocationServicesEnabled(bool enabled) { device().servicesEnabled = enabled; }

void LocationManager::deliverFix(double latitude, double longitude, double accuracy, double age) {
  // Fixes come only to those the user lets have them.
  if (!device().servicesEnabled || !isAuthorized(device().status)) return;
  Fix fix{Location(latitude, longitude), accuracy, foundation::Date::now().addingTimeInterval(-age)};
  for (LocationManager* manager : device().managers)
    later(manager, [fix](LocationManager& m) {
      if (!m.updating_) return;
      m.location_ = fix;
      if (m.delegate_) m.delegate_->didUpdateLocations(m, {fix});
    });
}

void LocationManager::deliverError(LocationError error) {
  for (LocationManager* manager : device().managers)
    later(manager, [error](LocationManager& m) {
      if (m.updating_ && m.delegate_) m.delegate_->didFailWithError(m, error);
    });
}

}  // namespace location
