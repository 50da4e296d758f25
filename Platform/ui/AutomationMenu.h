// The commands of a table row's edit menu: a long press on a row, and a tap on one of the
// actions the menu offers.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Platform/ui/Automation.h"

namespace ui {

// Runs `verb` with `args` when it is one of these commands; nullopt when it is none of them.
std::optional<Automation::Result> runMenuCommand(Window& window, const std::string& verb, const std::vector<std::string>& args);
std::string menuCommandsHelp();

}  // namespace ui
