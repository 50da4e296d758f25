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
  return (capabilities::NotificationPermissions::shared().allowedTypes() & types) == types;
}
