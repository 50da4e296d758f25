// The commands of the cloud account and of a row's copy menu.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Platform/ui/Automation.h"
#include "Platform/ui/IndexPath.h"

namespace ui {

class TableView;

// Runs `verb` with `args` when it is one of these commands; nullopt when it is none of them.
std::optional<Automation::Result> runCloudCommand(Window& window, const std::string& verb, const std::vector<std::string>& args);
std::string cloudCommandsHelp();

// The table a person would use and the row `args` names in it (Automation.cpp), or why not.
std::string rowOnScreen(Window& win, const std::vector<std::string>& args, TableView*& table, IndexPath& path);

}  // namespace ui
