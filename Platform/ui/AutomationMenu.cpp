#include "Platform/ui/AutomationMenu.h"

#include <cstdlib>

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

// The last shown table in drawing order: the one in front.
void frontTable(View& view, TableView*& found) {
  std::vector<TableView*> tables;
  collectShownViews(view, tables);
  if (!tables.empty()) found = tables.back();
}


}  // namespace

std::optional<Automation::Result> runMenuCommand(Window& window, const std::string& verb, const std::vector<std::string>& args) {
  if (verb == "long" && args.size() == 4 && args[0] == "press" && args[1] == "row") {
    TableView* table = nullptr;
    frontTable(window, table);
    if (!table) return failed("there is no table on screen");
    auto s = wholeNumber(args[2]), r = wholeNumber(args[3]);
    if (!s || !r || *s < 0 || *r < 0 || *s >= table->numberOfSections() || *r >= table->numberOfRowsInSection(*s)) return failed("rows are numbered S R");
    if (!TableRowMenu::longPressRow(*table, IndexPath{*s, *r})) return failed("the row shows no menu");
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
  return "  long press row S R            show the row's edit menu\n"
         "  tap menu \"Copy\" | menu Copy    choose an action of the edit menu shown\n";
}

}  // namespace ui
