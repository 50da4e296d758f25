// BNExistingShopPicker: the dive-shop list — the Shops tab's root, the iPad master list's Shops
// entry, and, with a target, the shop picker of the dive and trip screens (320 x 460 in a
// popover). Shops are sectioned and shown by organisation first.
#pragma once

#include <memory>
#include <string>

#include "buddies/BNUnknownPersonViewController.h"
#include "buddies/BuddyEditorController.h"
#include "buddies/BuddySectionItemList.h"
#include "buddies/ContactRecordPicker.h"
#include "buddies/InUseAlertText.h"
#include "database/BuddyData.h"

class BNExistingShopPicker;

struct ShopPickerTraits {
  using Item = ShopItem;
  using SectionList = ShopSectionItemList;
  using Editor = BNShopEditorController;

  static constexpr const char* kInitialItemKey = "ExistingShopPickerInitialItem";
  static constexpr const char* kLastVisibleIndexPathKey = "ExistingShopPickerLastVisibleIndexPath";
  static constexpr const char* kCellIdentifier = "ExistingShopPickerCell";
  static constexpr const char* kPlaceholderNibName = "BNNoShopsView";
  static constexpr const char* kListLoadedNotification = BuddyDataShopListLoadedNotification;
  static constexpr const char* kAddedNotification = ShopItemAddedNotification;
  static constexpr const char* kChangedNotification = ShopItemChangedNotification;
  static constexpr const char* kRemovedNotification = ShopItemRemovedNotification;
  static constexpr bool kOrganizationFirst = true;
  static constexpr double kPopoverWidth = 320;
  static constexpr double kPopoverHeight = 460;

  static std::string title(bool) { return foundation::localized("Shops", "OperatorAndTrip"); }
  static std::string addSheetTitle() { return foundation::localized("How would you like to add a new shop?", "OperatorAndTrip"); }
  static std::string withoutContactTitle() { return foundation::localized("Shop without Contact", "OperatorAndTrip"); }
  static std::string newContactTitle() { return foundation::localized("Contact & Shop", "OperatorAndTrip"); }
  static std::string unlinkedSheetTitle() { return foundation::localized("Edit Shop not currently linked to Contacts", "OperatorAndTrip"); }
  static std::string storeFailedMessage() { return foundation::localized("The shop could not be stored in the logbook."); }
  static const InUseTexts& inUseTexts() { return kShopInUseTexts; }

  static std::shared_ptr<ShopItemList> list() { return BuddyData::sharedBuddyData().shopList(); }
  static std::shared_ptr<ShopItemList> listNoWait() { return BuddyData::sharedBuddyData().shopListNoWait(); }
  static std::shared_ptr<ShopItem> itemFor(const std::shared_ptr<contacts::Person>& p) { return BuddyData::sharedBuddyData().shopItemFor(p); }
  static bool add(const std::shared_ptr<ShopItem>& item) { return BuddyData::sharedBuddyData().addShopItem(item); }
  static bool update(const std::shared_ptr<ShopItem>& item) { return BuddyData::sharedBuddyData().updateShopItem(item); }
  static bool remove(const std::shared_ptr<ShopItem>& item, std::vector<int64_t>* dives, std::vector<std::string>* trips) {
    return BuddyData::sharedBuddyData().removeShopItem(item, dives, trips);
  }
  static const std::shared_ptr<contacts::Person>& record(const ShopItem& item) { return item.shop(); }
  static void setRecord(ShopItem& item, std::shared_ptr<contacts::Person> p) { item.setShop(std::move(p)); }
  static int compare(const std::shared_ptr<ShopItem>& a, const std::shared_ptr<ShopItem>& b) { return compareShopsByName(a, b); }
  static std::shared_ptr<ShopItem> editorItem(BNShopEditorController& editor) { return editor.shop(); }
  static void setEditorItem(BNShopEditorController& editor, std::shared_ptr<ShopItem> item) { editor.setShop(std::move(item)); }
  // The iPad "save as Contact" card sits in a popover without a back button, so it gets a Cancel
  // button that, like the end of its editing, closes it. Every other shop card is the plain one.
  static std::shared_ptr<contacts::UnknownPersonViewController> makePadSaveAsContactViewer(BNExistingShopPicker& picker);
};

class BNExistingShopPicker : public ContactRecordPicker<BNExistingShopPicker, ShopPickerTraits> {
public:
  explicit BNExistingShopPicker(std::string nibName = "ExistingShopPickerView");

  // The shop picked (picker mode), shown in the iPad pane, or being edited.
  const std::shared_ptr<ShopItem>& selectedShop() const { return selectedItem(); }
  void setSelectedShop(std::shared_ptr<ShopItem> shop) { setSelectedItem(std::move(shop)); }
  std::shared_ptr<ShopItemList> shops() { return items(); }
  void setShops(std::shared_ptr<ShopItemList> list) { setItems(std::move(list)); }
  bool deferredShopListLoadInProgress() const { return deferredListLoadInProgress(); }
  void addNewShop() { addNewItem(); }
  void displayShop(const std::shared_ptr<ShopItem>& shop, bool edit, bool dismissPopover) { displayItem(shop, edit, dismissPopover); }
};
