// EditorHost: a small screen that opens the wheel and date editors the way the dive, trip and
// equipment screens do (on a phone modally in a navigation controller, on a pad in a popover
// from the tapped row) and shows each result in its row. The command-driver scripts use it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/ui/PopoverController.h"
#include "Platform/ui/TableView.h"

namespace benthar::test {

class EditorHost : public ui::TableViewController, public virtual ui::TableViewDidSelectRow {
public:
  struct Row {
    std::string name;
    std::string value;
    // Makes the editor for the row, its action wired to `done` with the result as text.
    std::function<std::shared_ptr<ui::ViewController>(std::function<void(std::string)> done)> make;
  };

  EditorHost();
  ~EditorHost() override;

  std::vector<Row> rows;
  // The result text of the row called `name`.
  std::string value(const std::string& name) const;

  int numberOfRowsInSection(ui::TableView& tableView, int section) override { return static_cast<int>(rows.size()); }
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
  void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

  // The editors' cancel action.
  void close();

private:
  std::shared_ptr<ui::PopoverController> popover_;
};

// The host with a row for every wheel and date editor.
std::shared_ptr<EditorHost> makeEditorHost();

}  // namespace benthar::test
