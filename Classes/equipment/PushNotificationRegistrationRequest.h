// PushNotificationRegistrationRequest: the call that registers a push token with the service,
// carrying the token it registers.
#pragma once

#include <string>

#include "equipment/PushNotificationRequest.h"

class PushNotificationRegistrationRequest : public PushNotificationRequest {
public:
  PushNotificationRegistrationRequest(std::string deviceToken, net::HTTPRequest request,
                                      std::shared_ptr<net::HTTPTransport> transport)
      : PushNotificationRequest(std::move(request), std::move(transport)), deviceToken_(std::move(deviceToken)) {}
  const std::string& deviceToken() const { return deviceToken_; }

private:
  std::string deviceToken_;
};
