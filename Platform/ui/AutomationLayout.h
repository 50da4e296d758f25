// The command "check layout": the layout check's findings on the screen shown, once, or after
// every later command ("check layout on", until "check layout off").
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Platform/ui/Automation.h"

namespace ui {

// Runs "check layout [on|off]"; nullopt for any other command.
std::optional<Automation::Result> runLayoutCommand(Window& window, const std::string& verb,
                                                   const std::vector<std::string>& args);
// While checking after every command: the findings on the screen the command left, one line
// each after "Layout: "; empty when there are none or checking is off.
std::string layoutReportAfterCommand(Window* window);
std::string layoutCommandsHelp();

}  // namespace ui
