#include "Platform/foundation/Error.h"

namespace foundation {

bool fail(Error* out, std::string domain, int code, std::string description) {
  if (out) *out = Error{std::move(domain), code, std::move(description)};
  return false;
}

}  // namespace foundation
