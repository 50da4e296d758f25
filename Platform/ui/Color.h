// Color: the UI model draws in the drawing layer's colours.
#pragma once

#include "Platform/graphics/Color.h"

namespace ui {

using Color = graphics::Color;

}  // namespace ui
