// BuddiesController: the buddy list of one dive. It resolves the dive's buddy keys (or, when
// none are stored, its names text), and at each change writes the keys and the names text
// back and stores the dive.
#pragma once

#include <memory>

#include "buddies/BuddyListController.h"
#include "database/DiveItem.h"
#include "editors/EditorTargetActions.h"

class BuddiesController : public BuddyListController, public EditorTargetActions<BuddiesController> {
public:
  explicit BuddiesController(ui::TableViewStyle style = ui::TableViewStyle::Grouped);
  ~BuddiesController() override;

  const std::shared_ptr<DiveItem>& dive() const { return dive_; }
  void setDive(std::shared_ptr<DiveItem> dive);
  // The list opens in editing mode, and leaving editing closes it.
  bool startEditing() const { return startEditing_; }
  void setStartEditing(bool start) { startEditing_ = start; }
  bool haveEditedBuddyList() const { return haveEditedBuddyList_; }

  // Writes the list into the dive when it was changed.
  void updateBuddiesForDive();
  // Appends a picked buddy unless it is listed; writes the list.
  bool addBuddyItemForDive(const std::shared_ptr<BuddyItem>& buddy);
  void removeBuddyItemAtIndex(size_t index) override;

  void doneClicked() { sendAction(); }
  void cancelClicked() { sendCancelAction(); }

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void setEditing(bool editing, bool animated) override;
  void willBeRemovedFromNavigationController() override { updateBuddiesForDive(); }

  // The missing-buddy alert's Restore: the names text's buddies not listed yet join the list.
  void restoreMissingBuddies();

protected:
  BuddyItemList resolve() override;
  void noteEdited() override { haveEditedBuddyList_ = true; }
  void writeList() override { updateBuddiesForDive(); }
  bool addPickedBuddy(const std::shared_ptr<BuddyItem>& buddy) override { return addBuddyItemForDive(buddy); }

private:
  void showMissingBuddyAlert();
  void viewDidLoadObservers();
  void offerBuddiesToSharedList();
  bool hasTarget() const { return action().isSet(); }

  std::shared_ptr<DiveItem> dive_;
  bool startEditing_ = false;
  bool haveEditedBuddyList_ = false;
  foundation::ScopedObserver diveObserver_;
};
