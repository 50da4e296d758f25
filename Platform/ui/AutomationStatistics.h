// The tap commands of views that recognise taps and of a row's detail button: "tap label" and
// "tap accessory".
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Platform/ui/Automation.h"

namespace ui {

// Runs "tap `what` `args`" when `what` is "label" or "accessory"; nullopt for anything else.
std::optional<Automation::Result> runTapCommand(Window& window, const std::string& what,
                                                const std::vector<std::string>& args);
// "double tap NAME", "long press NAME" and "page NAME N"; nullopt for other verbs.
std::optional<Automation::Result> runGestureCommand(Window& window, const std::string& verb,
                                                    const std::vector<std::string>& args);
// Their lines of the command list.
std::string tapCommandsHelp();

}  // namespace ui
