// AutomationSharing: the commands that answer the share sheet and the print panel, and what the
// screen text shows of the edit menu (the sheets are views, which it reads as any other).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Platform/ui/Automation.h"

namespace ui {

// "share ACTIVITY", "cancel share", "print FILE.pdf", "cancel print"; nothing for other commands.
std::optional<Automation::Result> runSharingCommand(const std::string& verb, const std::vector<std::string>& args);
std::string sharingCommandsHelp();
// Lines for the screen text: the edit menu while it is up.
std::string sharingScreenLines();

}  // namespace ui
