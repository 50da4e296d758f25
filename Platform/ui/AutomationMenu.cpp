#include "Platform/ui/AutomationMenu.h"

#include <cstdlib>

#include "Platform/ui/AutomationCloud.h"
#include "Platform/ui/AutomationNumbers.h"
#include "Platform/ui/MenuController.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TableViewMenu.h"
#include "Platform/ui/Visibility.h"
#include "Platform/ui/Window.h"

namespace ui {
namespace {

Automation::Result failed(std::string why) {
  Automation::Result r;
  r.ok = false;
  r.error = std::move(why);
  return r;
}

}  // namespace

std::optional<Automation::Result> runMenuCommand(Window& window, const std::string& verb, const std::vector<std::string>& args) {
  if (verb == "long" && args.size() >= 3 && args[0] == "press" && args[1] == "row") {
    // The row as tap row finds it: S R in the front table (a popover's first), or by its text.
    TableView* table = nullptr;
    IndexPath path;
    if (std::string error = rowOnScreen(window, std::vector<std::string>(args.begin() + 2, args.end()), table, path); !error.empty())
      return failed(error);
    if (!TableRowMenu::longPressRow(*table, path)) return failed("the row shows no menu");
    Automation::Result shown;
    shown.output = "Menu:";
    for (const auto& action : TableRowMenu::visibleActions()) shown.output += " [" + action + "]";
    shown.output += "\n";
    return shown;
  }
  if ((verb == "tap" && args.size() == 2 && args[0] == "menu") || (verb == "menu" && args.size() == 1)) {
    const std::string& action = args.back();
    if (!TableRowMenu::visibleActions().empty()) {
      if (!TableRowMenu::tapAction(action)) return failed("the menu offers no \"" + action + "\"");
      return Automation::Result{};
    }
    auto& menu = MenuController::sharedMenuController();
    if (!menu.isMenuVisible()) return failed("no menu is shown");
    if (!menu.tapAction(action)) return failed("the menu offers no \"" + action + "\"");
    return Automation::Result{};
  }
  return std::nullopt;
}

std::string menuCommandsHelp() {
  return "  long press row S R | long press row \"text\"  show the row's edit menu\n"
         "  tap menu \"Copy\" | menu Copy    choose an action of the edit menu shown\n";
}

}  // namespace ui
