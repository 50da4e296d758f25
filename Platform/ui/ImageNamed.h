// ImageNamed: images of the bundle's resources by name, loaded once and shared, and the names
// they were loaded under (the screen text names image-only controls by them).
#pragma once

#include <memory>
#include <string>

#include "Platform/graphics/Image.h"

namespace ui {

// "disclosureIndicator.png", or without extension for a PNG. A "@2x" file beside it is taken
// first, at scale 2. nullptr when the bundle has neither.
std::shared_ptr<graphics::Image> imageNamed(const std::string& name);
// The name imageNamed loaded `image` under, without extension; "" for any other image.
std::string nameOfImage(const graphics::Image& image);

}  // namespace ui
