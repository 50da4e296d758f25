// The commands of maps: "tap pin TITLE" selects a pin (its callout opens), "tap callout TITLE"
// taps the button in the open callout of that pin, and "pan map LAT LON" drags the front map
// until the position is its centre.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Platform/ui/Automation.h"

namespace maps {

std::optional<ui::Automation::Result> runMapCommand(ui::Window& window, const std::string& verb, const std::vector<std::string>& args);
std::string mapCommandsHelp();

}  // namespace maps
