// BNTripBuddiesController: the buddy list of one trip. It works on the keys the trip screens
// give it (setBuddyIDs) and hands back the keys of its list (updatedBuddyIDs); it writes
// nothing but buddies picked that were never stored. Pushed without editing it shows the
// buddies for viewing. 320 x 480 in a popover.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "buddies/BuddyListController.h"
#include "editors/EditorTargetActions.h"

class BNTripBuddiesController : public BuddyListController, public EditorTargetActions<BNTripBuddiesController> {
public:
  explicit BNTripBuddiesController(ui::TableViewStyle style = ui::TableViewStyle::Grouped);
  ~BNTripBuddiesController() override;

  // The keys received; they also become the result until the list changes.
  const std::optional<std::vector<int64_t>>& buddyIDs() const { return buddyIDs_; }
  void setBuddyIDs(std::optional<std::vector<int64_t>> ids);
  // The keys of the current list, in name order: the result the caller stores.
  const std::optional<std::vector<int64_t>>& updatedBuddyIDs() const { return updatedBuddyIDs_; }
  // Rebuilds updatedBuddyIDs from the list, storing buddies without a row first.
  void updateBuddyIDs();
  // Appends a picked buddy unless it is listed; rebuilds the keys.
  bool addBuddyItem(const std::shared_ptr<BuddyItem>& buddy);
  void removeBuddyItemAtIndex(size_t index) override;

  void doneClicked() { sendAction(); }
  void cancelClicked() { sendCancelAction(); }

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void setEditing(bool editing, bool animated) override;
  void willBeRemovedFromNavigationController() override { updateBuddyIDs(); }

protected:
  BuddyItemList resolve() override;
  void writeList() override { updateBuddyIDs(); }
  bool addPickedBuddy(const std::shared_ptr<BuddyItem>& buddy) override { return addBuddyItem(buddy); }

private:
  bool hasTarget() const { return action().isSet(); }

  std::optional<std::vector<int64_t>> buddyIDs_;
  std::optional<std::vector<int64_t>> updatedBuddyIDs_;
};
