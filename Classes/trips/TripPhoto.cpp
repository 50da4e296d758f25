#include "trips/TripPhoto.h"

#include "Platform/graphics/Image.h"
#include "database/ImageEditingExtras.h"

namespace tripphoto {

std::shared_ptr<graphics::Image> photoFromPick(const ui::ImagePickerMediaInfo& info) {
  const graphics::Size maxSize{430, 320};
  if (info.originalImage) {
    const graphics::Image& original = *info.originalImage;
    const bool whole = !info.cropRect || (info.cropRect->x() == 0 && info.cropRect->y() == 0 &&
                                          info.cropRect->width() == original.size().width &&
                                          info.cropRect->height() == original.size().height);
    std::shared_ptr<graphics::Image> photo;
    if (whole) {
      photo = ImageEditingExtras::imageByScalingProportionallyToMaxSize(original, maxSize);
    } else if (auto crop = ImageEditingExtras::newImageByCroppingToRect(original, *info.cropRect)) {
      photo = ImageEditingExtras::imageByScalingProportionallyToMaxSize(*crop, maxSize);
    }
    if (photo) return photo;
  }
  return info.editedImage;
}

}  // namespace tripphoto
