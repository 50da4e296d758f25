// UbiquityIdentity: the cloud account signed in on the device, as an opaque token, kept in the
// home folder, with sign-in and sign-out announced as the platform does.
#pragma once

#include <optional>
#include <string>

#include "Platform/foundation/Value.h"

namespace cloud {

class UbiquityIdentity {
public:
  // Posted on the main thread with no object after the account changed.
  static constexpr const char* DidChangeNotification = "UbiquityIdentityDidChangeNotification";

  // The token of the signed-in account (read from <home>/Library/Cloud/Account.plist), or
  // nothing when no account is signed in. Two tokens are the same account when equal.
  static std::optional<std::string> currentToken();

  // Test hook and the executable's: the user signed in (a token) or out (nothing). Stores it
  // and posts the notification on the main run loop.
  static void simulateAccountChange(const std::optional<std::string>& token);

  // The token as an archive for storing (a binary property list of it).
  static foundation::Data archivedToken(const std::string& token);
  static std::optional<std::string> unarchivedToken(const foundation::Data& data);

  static std::string storagePath();
};

}  // namespace cloud
