// KeyedArchive: the platform's keyed-archive form (a binary property list of an object table
// with references) of one dictionary of strings, dates and the null object.
#pragma once

#include <optional>

#include "Platform/foundation/Error.h"
#include "Platform/foundation/Value.h"

namespace foundation {

// Encodes a dictionary whose keys are strings and whose values are strings, dates or null
// (written as the archive's null object). Nothing for any other value.
std::optional<Data> archivedDataWithDictionary(const Dictionary& dictionary, Error* error = nullptr);

// Decodes an archive whose root object is such a dictionary. Anything else (not a keyed
// archive, a broken reference, a root of another class, another kind of value, more than
// `maxBytes` bytes) is refused.
std::optional<Dictionary> unarchivedDictionary(const Data& bytes, size_t maxBytes = 64 * 1024, Error* error = nullptr);

}  // namespace foundation
