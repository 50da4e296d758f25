// The commands that answer a shown image picker: "choose photo FILE [X Y W H]" picks the PNG
// or JPEG file, cropped to the rectangle (pixels) when given; "cancel picker" cancels.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Platform/ui/Automation.h"

namespace ui {

// Runs `verb` with `args` when it is one of these commands; nullopt for anything else.
std::optional<Automation::Result> runImagePickerCommand(const std::string& verb, const std::vector<std::string>& args);

}  // namespace ui
