#include "equipment/BNNotificationPermissionHandler.h"

#include "Platform/capabilities/Capabilities.h"

namespace {
constexpr unsigned kBadgeAndAlert = capabilities::NotificationType::Badge | capabilities::NotificationType::Alert;
}

void BNNotificationPermissionHandler::checkPermissions() {
  if (!capabilities::Capabilities::current().userNotificationSettings) return;
  auto& permissions = capabilities::NotificationPermissions::shared();
  if ((permissions.allowedTypes() & kBadgeAndAlert) == kBadgeAndAlert) return;
  permissions.registerUserNotificationSettings(kBadgeAndAlert);
}

bool BNNotificationPermissionHandler::canSendNotificationTypes(unsigned types) {
  // Without per-user settings every type may be shown.
  if (!capabilities::Capabilities::current().userNotificationSettings) return true;
  if (types == 0) return false;
  unsigned granted = capabilities::NotificationPermissions::shared().allowedTypes();
  if (granted == 0) return false;
  // Bits the platform does not define are not asked about.
  constexpr unsigned kKnown = capabilities::NotificationType::Badge | capabilities::NotificationType::Sound |
                              capabilities::NotificationType::Alert;
  unsigned asked = types & kKnown;
  return (granted & asked) == asked;
}
