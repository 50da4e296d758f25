#include "Platform/ui/AutomationCloud.h"

#include <algorithm>

#include "Platform/cloud/UbiquityIdentity.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TableViewMenu.h"

namespace ui {

std::string cloudCommandsHelp() {
  return "  cloud signin TOKEN         sign in to the cloud account TOKEN\n"
         "  cloud signout              sign out of the cloud account\n"
         "  copy row S R | copy row \"text\"  copy from the long-press menu of a table row\n";
}

std::optional<Automation::Result> runCloudCommand(Window& window, const std::string& verb, const std::vector<std::string>& args) {
  Automation::Result result;
  auto failure = [](std::string why) {
    Automation::Result r;
    r.ok = false;
    r.error = std::move(why);
    return r;
  };
  if (verb == "cloud") {
    if (args.size() == 2 && args[0] == "signin") {
      if (args[1].empty()) return failure("the token is empty");
      cloud::UbiquityIdentity::simulateAccountChange(args[1]);
      return result;
    }
    if (args.size() == 1 && args[0] == "signout") {
      cloud::UbiquityIdentity::simulateAccountChange(std::nullopt);
      return result;
    }
    return failure("cloud signin TOKEN | cloud signout");
  }
  if (verb == "copy" && !args.empty() && args[0] == "row") {
    TableView* table = nullptr;
    IndexPath path;
    std::vector<std::string> rowArgs(args.begin() + 1, args.end());
    if (std::string error = rowOnScreen(window, rowArgs, table, path); !error.empty()) return failure(error);
    if (auto* menu = dynamic_cast<TableViewCopyMenu*>(table->delegate())) {
      if (!menu->shouldShowMenuForRowAtIndexPath(*table, path) || !menu->canPerformCopyForRowAtIndexPath(*table, path))
        return failure("row " + path.toString() + " offers no copy menu");
      menu->performCopyForRowAtIndexPath(*table, path);
      return result;
    }
    // Else the row's edit menu, held up and answered with Copy.
    const bool shown = TableRowMenu::longPressRow(*table, path);
    const auto actions = TableRowMenu::visibleActions();
    if (!shown || std::find(actions.begin(), actions.end(), kMenuActionCopy) == actions.end()) {
      TableRowMenu::dismiss();
      return failure("row " + path.toString() + " offers no copy menu");
    }
    TableRowMenu::tapAction(kMenuActionCopy);
    return result;
  }
  return std::nullopt;
}

}  // namespace ui
