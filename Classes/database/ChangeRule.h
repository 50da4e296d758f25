// ChangeRule: the setter rule of stored record fields — a value equal to the current one
// (two missing values included) changes nothing; anything else is stored and reported.
#pragma once

#include <utility>

namespace benthar::database {

// Stores `value` into `field` when they differ; answers whether it did. Optionals compare as
// the records need: two missing values are equal, a missing and a present value differ.
template <class T, class U>
bool assignIfChanged(T& field, U&& value) {
  if (field == value) return false;
  field = std::forward<U>(value);
  return true;
}

}  // namespace benthar::database
