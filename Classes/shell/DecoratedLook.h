// DecoratedLook: the editing and selected looks that the field label and the photo field of
// the iPad detail panes share: a thin dark frame while editing, a blue frame with a drop shadow
// on the selected field.
#pragma once

#include "Platform/graphics/Layer.h"

namespace DecoratedLook {

inline void applyEditing(graphics::Layer& layer, bool editing) {
  layer.cornerRadius = editing ? 5 : 0;
  layer.borderColor = editing ? graphics::Color::darkGrayColor() : graphics::Color::whiteColor();
  layer.borderWidth = editing ? 1 : 0;
}

inline void applySelection(graphics::Layer& layer, bool selected) {
  layer.borderColor = selected ? graphics::Color::blueColor() : graphics::Color::darkGrayColor();
  layer.shadowOffset = selected ? graphics::Size{0, 3} : graphics::Size{0, 0};
  layer.shadowOpacity = selected ? 0.7 : 0;
}

}  // namespace DecoratedLook
