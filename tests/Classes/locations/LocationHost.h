// LocationHost: a small screen that opens the location field pickers and the time-zone picker
// as the location screens do (on a phone modally in a navigation controller, on a pad in a
// popover from the tapped row) and shows each result in its row; one row reads a position from
// the pasteboard. The command-driver scripts use it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/ui/PopoverController.h"
#include "Platform/ui/TableView.h"

namespace benthar::test {

class LocationHost : public ui::TableViewController, public virtual ui::TableViewDidSelectRow {
public:
  struct Row {
    std::string name;
    std::string value;
    // Makes the picker for the row, its action wired to `done` with the result as text; a row
    // without one reads the pasteboard's position instead.
    std::function<std::shared_ptr<ui::ViewController>(std::function<void(std::string)> done)> make;
  };

  LocationHost();
  ~LocationHost() override;

  std::vector<Row> rows;
  std::string value(const std::string& name) const;

  int numberOfRowsInSection(ui::TableView&, int) override { return static_cast<int>(rows.size()); }
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
  void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
  void close();

private:
  std::shared_ptr<ui::PopoverController> popover_;
};

std::shared_ptr<LocationHost> makeLocationHost();

}  // namespace benthar::test
