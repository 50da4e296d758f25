// LocationManager: the device's location services as the screens use them — the user's
// authorisation (asked for while in use), the services switch, the accuracy asked for, and
// fixes with their time stamp and accuracy while updates run. Every callback comes on the main
// run loop, and none reaches a manager that is gone or has stopped updating.
//
// There are no location services on this machine: the person at the command driver, or a
// test, plays the user and the device through the static seams at the end.
#pragma once

#include <optional>
#include <vector>

#include "Platform/foundation/Date.h"
#include "Platform/location/Location.h"

namespace location {

enum class AuthorizationStatus { NotDetermined = 0, Restricted = 1, Denied = 2, AuthorizedAlways = 3, AuthorizedWhenInUse = 4 };

// The error codes a delegate hears.
enum class LocationError { LocationUnknown = 0, Denied = 1 };

inline constexpr double kLocationAccuracyBest = -1;
inline constexpr double kDistanceFilterNone = -1;

struct Fix {
  Location location;
  // Metres; negative when the fix is no position at all.
  double horizontalAccuracy = 0;
  foundation::Date timestamp;
};

class LocationManager;

class LocationManagerDelegate {
public:
  virtual ~LocationManagerDelegate() = default;
  virtual void didUpdateLocations(LocationManager&, const std::vector<Fix>&) {}
  virtual void didFailWithError(LocationManager&, LocationError) {}
  virtual void didChangeAuthorizationStatus(LocationManager&, AuthorizationStatus) {}
};

class LocationManager {
public:
  LocationManager();
  ~LocationManager();
  LocationManager(const LocationManager&) = delete;
  LocationManager& operator=(const LocationManager&) = delete;

  static AuthorizationStatus authorizationStatus();
  static bool locationServicesEnabled();
  static bool isAuthorized(AuthorizationStatus status) {
    return status == AuthorizationStatus::AuthorizedAlways || status == AuthorizationStatus::AuthorizedWhenInUse;
  }

  // Not owned; clear it before the delegate goes away.
  LocationManagerDelegate* delegate() const { return delegate_; }
  void setDelegate(LocationManagerDelegate* delegate) { delegate_ = delegate; }
  double desiredAccuracy() const { return desiredAccuracy_; }
  void setDesiredAccuracy(double metres) { desiredAccuracy_ = metres; }
  double distanceFilter() const { return distanceFilter_; }
  void setDistanceFilter(double metres) { distanceFilter_ = metres; }

  // Asks the user once, while the status is not determined; the answer comes as a status change.
  void requestWhenInUseAuthorization();
  // Without the services or the user's leave, the delegate hears the Denied error instead.
  void startUpdatingLocation();
  void stopUpdatingLocation();
  bool isUpdatingLocation() const { return updating_; }
  // The last fix delivered to this manager.
  const std::optional<Fix>& location() const { return location_; }

  // --- Seams: the user and the device ---
  static void resetForTesting();
  // Whether a manager asked for leave that the user has not answered yet.
  static bool authorizationRequestPending();
  // The user's answer: allowed while in use, or denied. Every manager hears the change.
  static void answerAuthorization(bool allow);
  static void setAuthorizationStatusForTesting(AuthorizationStatus status);
  static void setLocationServicesEnabled(bool enabled);
  // A fix `age` seconds old, sent to every manager that is updating.
  static void deliverFix(double latitude, double longitude, double accuracy, double age = 0);
  static void deliverError(LocationError error);

private:
  static void notifyAll(AuthorizationStatus status);
  LocationManagerDelegate* delegate_ = nullptr;
  double desiredAccuracy_ = kLocationAccuracyBest;
  double distanceFilter_ = kDistanceFilterNone;
  bool updating_ = false;
  std::optional<Fix> location_;
};

}  // namespace location
