// RememberedItem: the record a list remembers in the defaults between launches.
#pragma once

#include <cstdint>
#include <string>

#include "Platform/foundation/UserDefaults.h"

// The 64-bit key stored under `defaultsKey`, or -1 (no record) when nothing is stored there.
inline int64_t rememberedItemKey(const std::string& defaultsKey) {
  auto value = foundation::UserDefaults::standard().objectForKey(defaultsKey);
  if (!value || !value->isNumber()) return -1;
  return value->integerValue(-1);
}
