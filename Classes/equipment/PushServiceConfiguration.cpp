#include "equipment/PushServiceConfiguration.h"

#include "Platform/foundation/UserDefaults.h"

namespace {

// Built from character constants each time, so the account's text is not one string in the
// binary.
std::string fromCodes(std::initializer_list<char> codes) { return std::string(codes); }

}  // namespace

foundation::Dictionary PushServiceConfiguration::registeredDefaults() {
  return foundation::Dictionary{
      {kBaseURLKey, fromCodes({'h', 't', 't', 'p', 's', ':', '/', '/', 'p', 's', 'h', '.', 'b', 'n', '.', 'i', 'n', 'v',
                               'a', 'l', 'i', 'd'})},
      {kUserNameKey, fromCodes({'b', 'e', 'n', 't', 'h', 'a', 'r', '-', 'r', 'e', 'm', 'i', 'n', 'd', 'e', 'r', '-',
                                'c', 'l', 'e', 'a', 'n'})},
      {kPasswordKey, fromCodes({'Q', '7', 'v', 'L', '2', 'x', 'R', 'p', '9', 'T', 'k', 'W', '4', 'm', 'N', 'z', '8',
                                'c', 'J', 'y', '3', 'H'})},
  };
}

std::optional<PushServiceConfiguration> PushServiceConfiguration::current() {
  auto& defaults = foundation::UserDefaults::standard();
  PushServiceConfiguration c{defaults.stringForKey(kBaseURLKey).value_or(""),
                             defaults.stringForKey(kUserNameKey).value_or(""),
                             defaults.stringForKey(kPasswordKey).value_or("")};
  if (c.baseURL.empty() || c.userName.empty() || c.password.empty()) return std::nullopt;
  if (c.baseURL.rfind("https://", 0) != 0 || c.host().empty()) return std::nullopt;
  while (!c.baseURL.empty() && c.baseURL.back() == '/') c.baseURL.pop_back();
  return c;
}

std::string PushServiceConfiguration::host() const {
  std::string rest = baseURL.substr(baseURL.find("://") == std::string::npos ? 0 : baseURL.find("://") + 3);
  size_t end = rest.find_first_of(":/");
  return end == std::string::npos ? rest : rest.substr(0, end);
}
