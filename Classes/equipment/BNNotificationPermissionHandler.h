// BNNotificationPermissionHandler: asks for and answers the user's notification permissions.
#pragma once

class BNNotificationPermissionHandler {
public:
  // Where permissions are asked per user and badge and alert are not both allowed, asks for
  // badge and alert.
  static void checkPermissions();
  // Whether notifications of every type in `types` (badge 1, sound 2, alert 4) may be shown.
  static bool canSendNotificationTypes(unsigned types);
};
