// Capabilities: which facilities the simulated platform offers, and the user's notification
// permissions. Both are seams: tests and the executable say what the device is like.
#pragma once

#include <cstdint>
#include <optional>

namespace capabilities {

struct Capabilities {
  bool mapViews = true;                        // in-app maps
  bool mailComposer = true;                    // in-app mail
  bool remoteNotificationRegistration = true;  // the application can register for push
  bool localNotifications = true;
  bool ubiquitousKeyValueStore = true;         // the cloud key-value store
  bool ubiquityIdentityToken = true;           // cloud accounts and documents
  bool userNotificationSettings = true;        // permissions are asked per user
  bool camera = false;                         // an image picker can take photos (the simulated device has none)
  bool photoLibrary = true;                    // an image picker can choose from the library
  bool printing = true;                        // a printer can be reached

  // What this device offers.
  static Capabilities current();
  // Test hook: replaces the answers (nullopt restores the device's).
  static void setForTesting(std::optional<Capabilities> answers);
};

// Notification types as the platform numbers them, combined as a mask.
namespace NotificationType {
inline constexpr unsigned None = 0;
inline constexpr unsigned Badge = 1;
inline constexpr unsigned Sound = 2;
inline constexpr unsigned Alert = 4;
}  // namespace NotificationType

// The user's notification permissions on this device.
class NotificationPermissions {
public:
  static NotificationPermissions& shared();
  // Test hook: nothing allowed, nothing asked, the user grants what is asked.
  static void resetForTesting();

  // The types the user allowed (per-user settings).
  unsigned allowedTypes() const { return allowed_; }
  // Asks the user for `types`; the simulated user answers at once with what `userAnswer`
  // allows of them.
  void registerUserNotificationSettings(unsigned types);
  int registrationCount() const { return registrations_; }
  std::optional<unsigned> lastRegisteredTypes() const { return lastRegistered_; }

  // The types remote notifications were registered for on a device without per-user settings.
  unsigned enabledRemoteNotificationTypes() const { return enabledRemote_; }
  void setEnabledRemoteNotificationTypes(unsigned types) { enabledRemote_ = types; }

  // What the simulated user allows when asked (every type unless set).
  void setUserAnswer(unsigned allowedWhenAsked) { userAnswer_ = allowedWhenAsked; }
  void setAllowedTypes(unsigned types) { allowed_ = types; }

private:
  unsigned allowed_ = NotificationType::None;
  unsigned userAnswer_ = NotificationType::Badge | NotificationType::Sound | NotificationType::Alert;
  unsigned enabledRemote_ = NotificationType::None;
  int registrations_ = 0;
  std::optional<unsigned> lastRegistered_;
};

}  // namespace capabilities
