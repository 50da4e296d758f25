// The picture kept from an image picker's answer for the owner's photo or a certification card:
// bounded to 430 x 320 points so that the logbook never holds a full camera picture.
#pragma once

#include <memory>

#include "Platform/graphics/Image.h"
#include "Platform/ui/ImagePickerController.h"

// The original image cut to the crop rectangle (unless the crop is the whole image) and scaled
// to fit 430 x 320, smaller pictures enlarged; else the edited image as it is; else none.
std::shared_ptr<graphics::Image> pickedPicture(const ui::ImagePickerMediaInfo& result);
