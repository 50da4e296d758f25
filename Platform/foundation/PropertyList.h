// PropertyList: reading and writing property lists, XML and binary, through libplist.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "Platform/foundation/Error.h"
#include "Platform/foundation/Value.h"

namespace foundation {

enum class PropertyListFormat { XML, Binary };

// Reads either format (detected from the bytes).
std::optional<Value> propertyListFromData(const Data& bytes, Error* error = nullptr);
std::optional<Data> dataFromPropertyList(const Value& value, PropertyListFormat format, Error* error = nullptr);

std::optional<Value> readPropertyListFile(const std::filesystem::path& p, Error* error = nullptr);
// Atomic write.
bool writePropertyListFile(const std::filesystem::path& p, const Value& value,
                           PropertyListFormat format = PropertyListFormat::XML, Error* error = nullptr);

}  // namespace foundation
