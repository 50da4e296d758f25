// Downloads: whether this home holds the current state of a cloud item. An item another home
// wrote is not current here until startDownloading has brought it over; the download moves
// on in steps on the main run loop. Also the public link of an item.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "Platform/foundation/Error.h"

namespace cloud {

class Downloads {
public:
  static constexpr const char* StatusCurrent = "NSMetadataUbiquitousItemDownloadingStatusCurrent";
  static constexpr const char* StatusNotDownloaded = "NSMetadataUbiquitousItemDownloadingStatusNotDownloaded";

  static bool isCurrent(const std::filesystem::path& item);
  // The percentage of a download under way, or nothing.
  static std::optional<double> percentDownloaded(const std::filesystem::path& item);

  // Refused for an item that is not there or outside a container (and by the seam).
  static bool startDownloading(const std::filesystem::path& item, foundation::Error* error = nullptr);

  // A link to the item for others: its file URL, or nothing when refused.
  static std::optional<std::string> URLForPublishing(const std::filesystem::path& item, foundation::Error* error = nullptr);

  // This home holds `generation` of the item (it read or wrote it).
  static void noteCurrent(const std::filesystem::path& item, uint64_t generation);

  // Test seams: Proceed (the default), Hold (downloads start and never move on), Refuse.
  enum class Seam { Proceed, Hold, Refuse };
  static void setSeamForTesting(Seam seam);
  static void setPublishingRefusedForTesting(bool refused);
  // Steps of a download and the time between them.
  static constexpr int kSteps = 4;
  static constexpr double kStepSeconds = 0.25;
};

}  // namespace cloud
