// Error: what failed and why, as the platform's error objects carry it.
#pragma once

#include <string>

namespace foundation {

struct Error {
  std::string domain;       // "POSIX", "SQLite", "PropertyList", ...
  int code = 0;             // errno, SQLite result code, ...
  std::string description;  // what was attempted and why it failed, for the user
  std::string failureReason = {};  // why alone, when the error knows it; else empty
};

// Fills *out when out is not null; returns false so callers can `return fail(...)`.
bool fail(Error* out, std::string domain, int code, std::string description);

}  // namespace foundation
