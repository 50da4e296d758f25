// The commands of touches and text input beyond typing: dragging a finger across the screen,
// tapping a text view, and filling the pasteboard.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Platform/ui/Automation.h"

namespace ui {

// Runs `verb` with `args` when it is one of these commands; nullopt when it is none of them.
std::optional<Automation::Result> runEditingCommand(Window& window, const std::string& verb,
                                                    const std::vector<std::string>& args);
// Their lines of the command list.
std::string editingCommandsHelp();

}  // namespace ui
