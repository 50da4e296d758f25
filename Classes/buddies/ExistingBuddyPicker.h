// ExistingBuddyPicker: the buddy list — the Buddies tab's root, the iPad master list's Buddies
// entry, and, with a target, the picker a dive's or trip's buddy list presents.
#pragma once

#include <memory>
#include <string>

#include "buddies/BuddyEditorController.h"
#include "buddies/BuddySectionItemList.h"
#include "buddies/ContactRecordPicker.h"
#include "buddies/InUseAlertText.h"
#include "database/BuddyData.h"

class ExistingBuddyPicker;

struct BuddyPickerTraits {
  using Item = BuddyItem;
  using SectionList = BuddySectionItemList;
  using Editor = BuddyEditorController;

  static constexpr const char* kInitialItemKey = "ExistingBuddyPickerInitialItem";
  static constexpr const char* kLastVisibleIndexPathKey = "ExistingBuddyPickerLastVisibleIndexPath";
  static constexpr const char* kCellIdentifier = "ExistingBuddyPickerCell";
  static constexpr const char* kPlaceholderNibName = "BNNoBuddiesView";
  static constexpr const char* kListLoadedNotification = BuddyDataBuddyListLoadedNotification;
  static constexpr const char* kAddedNotification = BuddyItemAddedNotification;
  static constexpr const char* kChangedNotification = BuddyItemChangedNotification;
  static constexpr const char* kRemovedNotification = BuddyItemRemovedNotification;
  static constexpr bool kOrganizationFirst = false;
  // The buddy list sets no popover size.
  static constexpr double kPopoverWidth = 0;
  static constexpr double kPopoverHeight = 0;

  static std::string title(bool pickerMode) { return foundation::localized(pickerMode ? "Existing Buddies" : "Buddies"); }
  static std::string addSheetTitle() { return foundation::localized("How would you like to add a new buddy?"); }
  static std::string withoutContactTitle() { return foundation::localized("Buddy without Contact", "BuddyEditor"); }
  static std::string newContactTitle() { return foundation::localized("Contact & Buddy"); }
  static std::string unlinkedSheetTitle() { return foundation::localized("Edit Buddy not currently linked to Contacts", "BuddyEditor"); }
  static std::string storeFailedMessage() { return foundation::localized("The buddy could not be stored in the logbook."); }
  static const InUseTexts& inUseTexts() { return kBuddyInUseTexts; }

  static std::shared_ptr<BuddyItemList> list() { return BuddyData::sharedBuddyData().buddyList(); }
  static std::shared_ptr<BuddyItemList> listNoWait() { return BuddyData::sharedBuddyData().buddyListNoWait(); }
  static std::shared_ptr<BuddyItem> itemFor(const std::shared_ptr<contacts::Person>& p) { return BuddyData::sharedBuddyData().buddyItemFor(p); }
  static bool add(const std::shared_ptr<BuddyItem>& item) { return BuddyData::sharedBuddyData().addBuddyItem(item); }
  static bool update(const std::shared_ptr<BuddyItem>& item) { return BuddyData::sharedBuddyData().updateBuddyItem(item); }
  static bool remove(const std::shared_ptr<BuddyItem>& item, std::vector<int64_t>* dives, std::vector<std::string>* trips) {
    return BuddyData::sharedBuddyData().removeBuddyItem(item, dives, trips);
  }
  static const std::shared_ptr<contacts::Person>& record(const BuddyItem& item) { return item.buddy(); }
  static void setRecord(BuddyItem& item, std::shared_ptr<contacts::Person> p) { item.setBuddy(std::move(p)); }
  static int compare(const std::shared_ptr<BuddyItem>& a, const std::shared_ptr<BuddyItem>& b) { return compareBuddiesByName(a, b); }
  static std::shared_ptr<BuddyItem> editorItem(BuddyEditorController& editor) { return editor.buddy(); }
  static void setEditorItem(BuddyEditorController& editor, std::shared_ptr<BuddyItem> item) { editor.setBuddy(std::move(item)); }
  static std::shared_ptr<contacts::UnknownPersonViewController> makePadSaveAsContactViewer(ExistingBuddyPicker&) {
    return std::make_shared<contacts::UnknownPersonViewController>();
  }
};

class ExistingBuddyPicker : public ContactRecordPicker<ExistingBuddyPicker, BuddyPickerTraits> {
public:
  explicit ExistingBuddyPicker(std::string nibName = "ExistingBuddyPickerView");

  // The buddy picked (picker mode), shown in the iPad pane, or being edited.
  const std::shared_ptr<BuddyItem>& selectedBuddy() const { return selectedItem(); }
  void setSelectedBuddy(std::shared_ptr<BuddyItem> buddy) { setSelectedItem(std::move(buddy)); }
  std::shared_ptr<BuddyItemList> buddies() { return items(); }
  void setBuddies(std::shared_ptr<BuddyItemList> list) { setItems(std::move(list)); }
  bool deferredBuddyListLoadInProgress() const { return deferredListLoadInProgress(); }
  void addNewBuddy() { addNewItem(); }
  void displayBuddy(const std::shared_ptr<BuddyItem>& buddy, bool edit, bool dismissPopover) { displayItem(buddy, edit, dismissPopover); }
};
