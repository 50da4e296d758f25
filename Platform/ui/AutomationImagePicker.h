// The image picker's commands: "choose photo FILE [X Y W H]" and "cancel picker".
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Platform/ui/Automation.h"

namespace ui {

// Runs the command when `verb` is "choose" or "cancel" with its words; nullopt for anything else.
std::optional<Automation::Result> runImagePickerCommand(Window& window, const std::string& verb,
                                                        const std::vector<std::string>& args);
std::string imagePickerCommandsHelp();

}  // namespace ui
