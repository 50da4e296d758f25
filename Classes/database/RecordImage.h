// RecordImage: the image rules of the buddy, shop, owner and certification records — read
// reduced for display (through StoredImage), compared when set, PNG or NULL when written.
#pragma once

#include <memory>
#include <optional>

#include "Platform/foundation/Value.h"
#include "Platform/graphics/Image.h"

class RecordImage {
public:
  // The image in a column's bytes, reduced to fit StoredImage::kPhotoMaxSize at the main
  // screen's scale when it is larger; nothing when there are no bytes or they form no image.
  // Safe on worker threads.
  static std::shared_ptr<graphics::Image> displayImageFromData(const std::optional<foundation::Data>& data);

  // True when both images are present and show the same thing: the same object, or bitmaps of
  // the same size, scale, orientation and pixels.
  static bool sameImage(const std::shared_ptr<graphics::Image>& a, const std::shared_ptr<graphics::Image>& b);

  // The bytes to store for an image: its PNG form, or nothing (NULL) for no image.
  static std::optional<foundation::Data> pngDataForImage(const std::shared_ptr<graphics::Image>& image);
};
