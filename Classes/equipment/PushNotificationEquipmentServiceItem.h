// PushNotificationEquipmentServiceItem: one reminder an earlier version scheduled on the push
// service, as read back from the push schedule store. Any value may be absent.
#pragma once

#include <optional>
#include <string>

#include "Platform/foundation/Date.h"

class PushNotificationEquipmentServiceItem {
public:
  const std::optional<std::string>& deviceToken() const { return deviceToken_; }
  void setDeviceToken(std::optional<std::string> v) { deviceToken_ = std::move(v); }
  const std::optional<foundation::Date>& serviceDate() const { return serviceDate_; }
  void setServiceDate(std::optional<foundation::Date> v) { serviceDate_ = v; }
  const std::optional<std::string>& badge() const { return badge_; }
  void setBadge(std::optional<std::string> v) { badge_ = std::move(v); }
  const std::optional<std::string>& alert() const { return alert_; }
  void setAlert(std::optional<std::string> v) { alert_ = std::move(v); }
  const std::optional<std::string>& sound() const { return sound_; }
  void setSound(std::optional<std::string> v) { sound_ = std::move(v); }

private:
  std::optional<std::string> deviceToken_;
  std::optional<foundation::Date> serviceDate_;
  std::optional<std::string> badge_;
  std::optional<std::string> alert_;
  std::optional<std::string> sound_;
};
