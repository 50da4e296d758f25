// TripPhoto: the photo a pick of the image picker gives the trip screens.
#pragma once

#include <memory>

#include "Platform/ui/ImagePickerController.h"

namespace graphics {
class Image;
}

namespace tripphoto {

// The original picture (cropped when the crop is only a part of it) fitted to 430 x 320, else
// the edited picture; nothing when the pick gives neither.
std::shared_ptr<graphics::Image> photoFromPick(const ui::ImagePickerMediaInfo& info);

}  // namespace tripphoto
