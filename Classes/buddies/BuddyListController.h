// BuddyListController: what a dive's and a trip's buddy lists share — one section of buddies
// sorted by name, an add row while editing that opens the buddy picker, deletion, contact cards
// and the unlinked editor for a tapped buddy, and the return from an edited contact. The two
// lists differ in where the buddies come from and where the result goes (BuddiesController,
// BNTripBuddiesController).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/contacts/ContactViewControllers.h"
#include "Platform/foundation/NotificationCenter.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/TableView.h"
#include "database/BuddyData.h"
#include "shell/BentharApplicationProtocol.h"

class BuddyEditorController;
class ExistingBuddyPicker;

class BuddyListController : public ui::TableViewController,
                            public virtual ui::TableViewTitleForHeader,
                            public virtual ui::TableViewCanEditRow,
                            public virtual ui::TableViewCommitEditingStyle,
                            public virtual ui::TableViewEditingStyleForRow,
                            public virtual ui::TableViewTitleForDeleteConfirmation,
                            public virtual ui::TableViewDidSelectRow,
                            public virtual ui::TableViewHeightForRow,
                            public ui::NavigationControllerWillShow,
                            public contacts::PersonViewControllerDelegate,
                            public contacts::UnknownPersonViewControllerShouldPerformDefaultAction,
                            public BentharApplicationEditorProtocol::WillBeRemovedFromNavigationController {
public:
  static constexpr const char* kBuddyCellIdentifier = "BuddyCell";
  static constexpr const char* kAddCellIdentifier = "AddBuddyCell";
  static constexpr double kFontSize = 17;
  static constexpr int kUnlinkedSheetTag = 2;

  ~BuddyListController() override;

  // The resolved, sorted list (resolved on first use).
  const BuddyItemList& buddies();
  bool hasResolvedList() const { return buddies_.has_value(); }
  // Drops the resolved list, so the next use resolves it again.
  void dropList();
  const std::shared_ptr<BuddyItem>& selectedBuddy() const { return selectedBuddy_; }

  // The name a buddy contributes to a dive's text: given names, then family names, by blanks.
  static std::string buddyDBStringForBuddy(const contacts::Person* person);

  // --- Table ---
  int numberOfRowsInSection(ui::TableView&, int) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
  double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
  std::optional<std::string> titleForHeaderInSection(ui::TableView&, int) override;
  bool canEditRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return isEditing(); }
  ui::TableViewCellEditingStyle editingStyleForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
  std::string titleForDeleteConfirmationButtonForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
  void commitEditingStyle(ui::TableView&, ui::TableViewCellEditingStyle style, const ui::IndexPath&) override;
  void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;

  void viewDidLoad() override;
  void viewDidAppear(bool animated) override;
  void viewDidLayoutSubviews() override;
  bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation) const override { return true; }
  // In a popover the list shows the contacts explanation over itself the first time: until it is
  // closed the list asks for the room the explanation's whole text needs (under the popover's
  // navigation bar), else for what was set.
  ui::Size preferredContentSize() const override;

  // --- Callbacks of the screens it opens ---
  void buddyPickerSelectedBuddy(ExistingBuddyPicker& picker);
  void buddyPickerCancel(ExistingBuddyPicker& picker);
  void updateUnlinkedBuddy(BuddyEditorController& editor);
  void cancelEditUnlinkedBuddy(BuddyEditorController& editor);
  void dismissUnknownPersonViewController(const std::shared_ptr<BuddyItem>& buddy);
  void willShowViewController(ui::NavigationController& nav, ui::ViewController& vc, bool animated) override;
  bool shouldPerformDefaultActionForPerson(contacts::PersonViewController&, contacts::Person&, contacts::PersonField,
                                           int32_t) override {
    return !isEditing();
  }
  bool shouldPerformDefaultActionForPerson(contacts::UnknownPersonViewController&, contacts::Person&, contacts::PersonField,
                                           int32_t) override {
    return !isEditing();
  }
  void didResolveToPerson(contacts::UnknownPersonViewController&, const std::shared_ptr<contacts::Person>& person) override;

  // The add row and its green button open the picker.
  void openBuddyPicker();
  // Removes the buddy at `index` from the list.
  virtual void removeBuddyItemAtIndex(size_t index);

protected:
  explicit BuddyListController(ui::TableViewStyle style);

  // Where the list comes from; observing the address book as the kind says.
  virtual BuddyItemList resolve() = 0;
  // A change of the list: a dive's list notes it, a trip's has nothing to note.
  virtual void noteEdited() {}
  // Writes the list where it goes (the dive, or the trip's keys); each kind decides when.
  virtual void writeList() = 0;
  // Adds a picked buddy; false when it is listed already.
  virtual bool addPickedBuddy(const std::shared_ptr<BuddyItem>& buddy) = 0;

  void sortBuddies();
  BuddyItemList& mutableBuddies();
  void setSelectedBuddy(std::shared_ptr<BuddyItem> buddy) { selectedBuddy_ = std::move(buddy); }
  void observeAddressBook();
  // The keys of the list in order, storing any buddy without a row first. Answers false when a
  // buddy could not be stored: its key is left out (no negative key is ever handed on).
  bool storedKeys(std::vector<int64_t>& keys, std::string* names);
  static void showWriteFailure();
  static bool isPad();

private:
  void showUnlinkedSheet();
  void unlinkedSheetChose(int index);
  void pushContactCard(const std::shared_ptr<contacts::Person>& person, bool editing);
  void closePicker(ExistingBuddyPicker& picker);

  std::optional<BuddyItemList> buddies_;
  std::shared_ptr<BuddyItem> selectedBuddy_;
  foundation::ScopedObserver addressBookObserver_;
  // The list's own view, which may host the explanation; none before it is loaded.
  const ui::View* ownView_ = nullptr;
};
