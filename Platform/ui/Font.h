// Font: the UI model sets text in the drawing layer's fonts, so what it measures is what is drawn.
#pragma once

#include "Platform/graphics/Font.h"

namespace ui {

using Font = graphics::Font;

}  // namespace ui
