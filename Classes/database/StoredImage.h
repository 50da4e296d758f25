// StoredImage: the pictures the logbook keeps in its blob columns (PNG data) as the screens
// use them: full photos and list thumbnails, each no larger than its limit in points.
#pragma once

#include <memory>
#include <optional>

#include "Platform/foundation/Value.h"
#include "Platform/graphics/Geometry.h"
#include "Platform/graphics/Image.h"

class StoredImage {
public:
  using Image = std::shared_ptr<graphics::Image>;

  // The largest full photo a record holds, and the thumbnail of a list row, in points.
  static constexpr graphics::Size kPhotoMaxSize{430, 320};
  static constexpr graphics::Size kThumbnailMaxSize{40, 40};

  // The image of a blob column; nothing for NULL or bytes that do not decode.
  static Image imageWithColumnData(const std::optional<foundation::Data>& data);
  // The image itself when it fits `maxSize`, else scaled down to fit it at the main screen's
  // scale, proportions kept. Safe on worker threads.
  static Image imageFittingMaxSize(const Image& image, graphics::Size maxSize);
  // The bytes a blob column stores for an image.
  static foundation::Data columnDataForImage(const graphics::Image& image) { return image.pngData(); }
};
