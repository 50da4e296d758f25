// UUID: new random identities as upper-case 36-character strings.
#pragma once

#include <string>

namespace foundation {

// A new random (version 4) UUID, e.g. "1B4E28BA-2FA1-41D2-883F-0016D3CCA427".
std::string newUUIDString();

// True when `s` has the 8-4-4-4-12 upper-case hexadecimal shape.
bool isUUIDString(const std::string& s);

}  // namespace foundation
