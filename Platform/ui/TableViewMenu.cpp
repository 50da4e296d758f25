#include "Platform/ui/TableViewMenu.h"

#include <algorithm>

namespace ui {
namespace {

struct ShownMenu {
  std::weak_ptr<View> table;
  IndexPath indexPath;
  std::vector<std::string> actions;
};

std::optional<ShownMenu>& shown() {
  static std::optional<ShownMenu> menu;
  return menu;
}

}  // namespace

bool TableRowMenu::longPressRow(TableView& tableView, const IndexPath& indexPath) {
  dismiss();
  auto* should = dynamic_cast<TableViewShouldShowMenu*>(tableView.delegate());
  auto* can = dynamic_cast<TableViewCanPerformAction*>(tableView.delegate());
  if (!should || !can || !should->shouldShowMenuForRowAtIndexPath(tableView, indexPath)) return false;
  std::vector<std::string> actions;
  for (const char* action : {kMenuActionCut, kMenuActionCopy, kMenuActionPaste})
    if (can->canPerformAction(tableView, action, indexPath)) actions.emplace_back(action);
  if (actions.empty()) return false;
  shown() = ShownMenu{std::static_pointer_cast<View>(tableView.shared_from_this()), indexPath, std::move(actions)};
  return true;
}

std::vector<std::string> TableRowMenu::visibleActions() { return shown() ? shown()->actions : std::vector<std::string>{}; }

bool TableRowMenu::tapAction(const std::string& action) {
  if (!shown()) return false;
  ShownMenu menu = *shown();
  dismiss();
  if (std::find(menu.actions.begin(), menu.actions.end(), action) == menu.actions.end()) return false;
  auto view = menu.table.lock();
  auto* table = dynamic_cast<TableView*>(view.get());
  if (!table) return false;
  auto* perform = dynamic_cast<TableViewPerformAction*>(table->delegate());
  if (!perform) return false;
  perform->performAction(*table, action, menu.indexPath);
  return true;
}

void TableRowMenu::dismiss() { shown().reset(); }

}  // namespace ui
