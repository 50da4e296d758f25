// The delegate's clean-up of the reminders earlier versions scheduled on the push service.
#include "shell/BentharAppDelegate.h"

void BentharAppDelegate::removeEquipmentPushNotificationSupport() {}
