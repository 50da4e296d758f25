// TableViewMenu: the edit menu a long press on a table row shows (Copy, Cut, Paste), asked of
// the table's delegate through three optional mix-ins, and the menu while it is up.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/ui/IndexPath.h"
#include "Platform/ui/TableView.h"

namespace ui {

// The menu's actions by the names the menu shows.
inline constexpr const char* kMenuActionCopy = "Copy";
inline constexpr const char* kMenuActionCut = "Cut";
inline constexpr const char* kMenuActionPaste = "Paste";

class TableViewShouldShowMenu : public virtual TableViewDelegate {
public:
  virtual bool shouldShowMenuForRowAtIndexPath(TableView& tableView, const IndexPath& indexPath) = 0;
};
class TableViewCanPerformAction : public virtual TableViewDelegate {
public:
  virtual bool canPerformAction(TableView& tableView, const std::string& action, const IndexPath& indexPath) = 0;
};
class TableViewPerformAction : public virtual TableViewDelegate {
public:
  virtual void performAction(TableView& tableView, const std::string& action, const IndexPath& indexPath) = 0;
};

// The edit menu of one row while it is shown.
class TableRowMenu {
public:
  // As a person long-presses the row: the menu shows when the delegate asks for it and offers
  // at least one action. Answers whether it is up.
  static bool longPressRow(TableView& tableView, const IndexPath& indexPath);
  // The actions the shown menu offers (none when no menu is up).
  static std::vector<std::string> visibleActions();
  // Taps an offered action of the shown menu, which then closes. Answers whether it was sent.
  static bool tapAction(const std::string& action);
  static void dismiss();
  static void resetForTesting() { dismiss(); }
};

}  // namespace ui
