// BNTripBuddiesController: the buddies of one trip, shown for viewing or edited; the result
// goes back to the caller in updatedBuddyIDs. This is the screen's outline.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "Platform/ui/TableView.h"
#include "editors/EditorTargetActions.h"

class BNTripBuddiesController : public ui::TableViewController, public EditorTargetActions<BNTripBuddiesController> {
public:
  explicit BNTripBuddiesController(ui::TableViewStyle style = ui::TableViewStyle::Grouped);

  const std::optional<std::vector<int64_t>>& buddyIDs() const { return buddyIDs_; }
  void setBuddyIDs(std::optional<std::vector<int64_t>> ids) {
    buddyIDs_ = ids;
    updatedBuddyIDs_ = std::move(ids);
  }
  const std::optional<std::vector<int64_t>>& updatedBuddyIDs() const { return updatedBuddyIDs_; }
  void setUpdatedBuddyIDs(std::optional<std::vector<int64_t>> ids) { updatedBuddyIDs_ = std::move(ids); }

  void viewDidLoad() override;
  void saveClicked() { sendAction(); }
  void cancelClicked() { sendCancelAction(); }
  int numberOfRowsInSection(ui::TableView&, int) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;

private:
  std::optional<std::vector<int64_t>> buddyIDs_;
  std::optional<std::vector<int64_t>> updatedBuddyIDs_;
};
