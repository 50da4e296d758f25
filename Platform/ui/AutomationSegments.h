// The command "tap segment TITLE": a segment of a segmented control on screen, the search
// bar's scopes and a navigation bar's title control included.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Platform/ui/Automation.h"

namespace ui {

// Runs "tap WHAT ARGS" when WHAT is "segment"; nullopt for anything else.
std::optional<Automation::Result> runSegmentTapCommand(Window& window, const std::string& what,
                                                       const std::vector<std::string>& args);

}  // namespace ui
