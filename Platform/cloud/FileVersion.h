// FileVersion: earlier states of a cloud item. A save over an item that changed since the
// saver opened it keeps the bytes it replaces as an unresolved conflict version; the item's
// writes are counted (its generation) so that every device can tell.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "Platform/foundation/Error.h"

namespace cloud {

class FileVersion {
public:
  std::filesystem::path url;   // the version's own copy of the item
  bool resolved = false;

  // Marks the version resolved (or not); false when its record cannot be written.
  bool setResolved(bool value, foundation::Error* error = nullptr);

  static std::vector<FileVersion> unresolvedConflictVersionsOfItemAtURL(const std::filesystem::path& item);
  // Removes every version of the item, resolved or not.
  static bool removeOtherVersionsOfItemAtURL(const std::filesystem::path& item, foundation::Error* error = nullptr);

  // How often the item was saved through a document; 0 for an item of no record.
  static uint64_t generationOfItemAtURL(const std::filesystem::path& item);
  // Saved once more; answers the new generation.
  static uint64_t bumpGenerationOfItemAtURL(const std::filesystem::path& item);
  // Keeps the item as it is now as a new unresolved conflict version (moved, not copied).
  static bool keepAsConflictVersion(const std::filesystem::path& item, foundation::Error* error = nullptr);

  // The folder of the item's records, or nothing outside a container.
  static std::optional<std::filesystem::path> recordFolder(const std::filesystem::path& item);
};

}  // namespace cloud
