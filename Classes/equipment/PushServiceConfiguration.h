// PushServiceConfiguration: where the push service is and the account it is called with, read
// from the settings. The credentials are never logged or stored by the application itself.
#pragma once

#include <optional>
#include <string>

#include "Platform/foundation/Value.h"

struct PushServiceConfiguration {
  static constexpr const char* kBaseURLKey = "PushServiceBaseURL";
  static constexpr const char* kUserNameKey = "PushServiceUserName";
  static constexpr const char* kPasswordKey = "PushServicePassword";

  std::string baseURL;  // scheme and host, without a trailing "/"
  std::string userName;
  std::string password;

  // The settings' registered defaults (registered, never stored).
  static foundation::Dictionary registeredDefaults();
  // The current settings; nothing when one is missing or empty, or the address is not https.
  static std::optional<PushServiceConfiguration> current();
  // The host name of the address.
  std::string host() const;
};
