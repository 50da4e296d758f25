#include "shell/PickedPicture.h"

#include "database/ImageEditingExtras.h"

namespace {
constexpr graphics::Size kPictureSize{430, 320};
}

std::shared_ptr<graphics::Image> pickedPicture(const ui::ImagePickerMediaInfo& result) {
  if (const auto& original = result.originalImage) {
    graphics::Size size = original->size();
    std::shared_ptr<graphics::Image> picture;
    if (result.cropRect && !(*result.cropRect == graphics::Rect(0, 0, size.width, size.height))) {
      if (auto crop = ImageEditingExtras::newImageByCroppingToRect(*original, *result.cropRect))
        picture = ImageEditingExtras::imageByScalingProportionallyToMaxSize(*crop, kPictureSize);
    } else {
      picture = ImageEditingExtras::imageByScalingProportionallyToMaxSize(*original, kPictureSize);
    }
    if (picture) return picture;
  }
  return result.editedImage;
}
