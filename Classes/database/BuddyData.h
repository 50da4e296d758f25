// BuddyData: the data-access singleton for buddies and dive shops. It keeps the two lists,
// each loaded from the logbook on a queue of its own with a connection of its own and linked
// by name with the device's contacts, offers the lookups the screens need, and stores and
// removes rows on the shared connection.
//
// Everything runs on the main thread except the two list loads. The loads publish their lists
// under the instance's lock; the main thread reads and resolves them under the same lock, and
// the blocking getters wait on the load queue, which never waits for the main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Platform/contacts/AddressBook.h"
#include "Platform/contacts/Person.h"
#include "Platform/dispatch/OperationQueue.h"
#include "database/BuddyItem.h"
#include "database/LogbookDB.h"
#include "database/ShopItem.h"
#include "database/StatementCache.h"

// Posted on the main thread (no object) at the end of every list load, also a failed one.
inline constexpr const char* BuddyDataBuddyListLoadedNotification = "buddyDataBuddyListLoadedNotification";
inline constexpr const char* BuddyDataShopListLoadedNotification = "buddyDataShopListLoadedNotification";

using BuddyItemList = std::vector<std::shared_ptr<BuddyItem>>;
using ShopItemList = std::vector<std::shared_ptr<ShopItem>>;

class BuddyData : public LogbookDB {
public:
  // The one instance, made on first call (from any thread).
  static BuddyData& sharedBuddyData();

  // The kept statements of BuddyData (the Buddy and Shop writes).
  static StatementCache& statementCache();
  static void finalizeStatements();

  // --- The lists ---
  // The list in table order, resolved; loads it first when absent, blocking until the load is
  // done. Nothing when the load failed.
  std::shared_ptr<BuddyItemList> buddyList();
  std::shared_ptr<ShopItemList> shopList();
  // The resolved list when it is loaded; otherwise starts a load (unless one runs) and answers
  // nothing at once: the loaded notification follows.
  std::shared_ptr<BuddyItemList> buddyListNoWait();
  std::shared_ptr<ShopItemList> shopListNoWait();
  // Starts a load unless one runs (dropping the list); with `wait`, blocks until it is done.
  void loadBuddyListAndWait(bool wait);
  void loadShopListAndWait(bool wait);
  // Replaces a list after a running load of it has finished; the same list changes nothing.
  void setBuddyList(std::shared_ptr<BuddyItemList> list);
  void setShopList(std::shared_ptr<ShopItemList> list);
  // Attaches the shared address book's records to the rows a load matched with contacts. Such
  // records become dirty, so their next store copies the contact's current fields.
  void processBuddyList();
  void processShopList();
  // Drops both lists, after waiting for any load of either, so no row of a replaced logbook
  // file reaches the lists; the next access loads them again.
  void reloadData();

  // --- Linking with contacts (any thread, on an address book of that thread) ---
  // The one contact of `book` whose first and last names have the keys of the given names (or
  // the first of several that are the linked cards of one contact); nothing otherwise.
  static std::shared_ptr<contacts::Person> personMatchingFirstName(const std::string& firstName,
                                                                   const std::string& lastName,
                                                                   contacts::AddressBook* book);
  // The one record named like the shop (its organisation, else its composite name), preferring
  // a single organisation among several; nothing otherwise.
  static std::shared_ptr<contacts::Person> shopMatchingShopName(const std::string& shopName,
                                                                contacts::AddressBook* book);

  // --- Lookups ---
  // The buddies named in a free text ("Anna Berg; Tom"): listed buddies, then contacts, then
  // new unsaved records, in the order of the text.
  BuddyItemList buddyListForBuddyString(const std::string& text);
  // The listed buddies with any of the row ids, in list order, each once.
  BuddyItemList buddyListForBuddyIDs(const std::vector<int64_t>& ids);
  // The listed record of a contact (or of a card linked with it), else a new unsaved record
  // holding the contact, which is not added to the list.
  std::shared_ptr<BuddyItem> buddyItemFor(const std::shared_ptr<contacts::Person>& contact);
  std::shared_ptr<ShopItem> shopItemFor(const std::shared_ptr<contacts::Person>& contact);
  // The listed shop with that row id; the text form reads a decimal row id.
  std::shared_ptr<ShopItem> shopItemForShopID(int64_t shopID);
  std::shared_ptr<ShopItem> shopItemForShopID(const std::string& shopID);

  // --- Writes (main thread, shared connection) ---
  // Adds the record to the list only; false when the list already holds its contact (or a card
  // linked with it), or there is no list.
  bool addBuddyItem(const std::shared_ptr<BuddyItem>& item);
  bool addShopItem(const std::shared_ptr<ShopItem>& item);
  // Stores a dirty record, copying its contact's fields into the row; true when stored (or
  // nothing to store). Posts the added or changed notification when the write succeeded.
  bool updateBuddyItem(const std::shared_ptr<BuddyItem>& item);
  bool updateShopItem(const std::shared_ptr<ShopItem>& item);
  // Removes the row unless dives or trips use it; then false, with the numbers of those dives
  // and the names of those trips in the arrays asked for.
  bool removeBuddyItem(const std::shared_ptr<BuddyItem>& item, std::vector<int64_t>* inUseDiveNumberArray = nullptr,
                       std::vector<std::string>* inUseTripNameArray = nullptr);
  bool removeShopItem(const std::shared_ptr<ShopItem>& item, std::vector<int64_t>* inUseDiveNumberArray = nullptr,
                      std::vector<std::string>* inUseTripNameArray = nullptr);
  // Deletes the row without asking who uses it, and logs its UUID as deleted. Posts nothing.
  bool forciblyRemoveBuddyItem(const std::shared_ptr<BuddyItem>& item);
  bool forciblyRemoveShopItem(const std::shared_ptr<ShopItem>& item);

  std::unique_ptr<BNMergeUpdatedList> newBuddyListByKey();
  std::unique_ptr<BNMergeUpdatedList> newShopListByKey();
  // The distinct shop types beginning with `prefix` (ignoring ASCII case), sorted; nothing
  // without a connection.
  std::optional<std::vector<std::string>> shopTypesStartingWithString(const std::string& prefix);

  ~BuddyData() override;

protected:
  BuddyData();

private:
  // One list and the load that fills it.
  template <class Item>
  struct ListState {
    // Guarded by lock_.
    std::shared_ptr<std::vector<std::shared_ptr<Item>>> list;
    bool processed = true;         // the list holds no pending contact ids
    uint64_t generation = 0;       // moves with every load and reload; a stale load publishes nothing
    // Main thread only: the queue and connection of the load in progress.
    std::unique_ptr<dispatch::OperationQueue> queue;
    DatabaseHandle database;
  };

  template <class Item>
  std::shared_ptr<std::vector<std::shared_ptr<Item>>> currentList(ListState<Item>& state);
  template <class Item>
  void startLoad(ListState<Item>& state, bool wait);
  template <class Item>
  void publish(ListState<Item>& state, uint64_t generation, std::shared_ptr<std::vector<std::shared_ptr<Item>>> list);
  template <class Item>
  void finishLoad(ListState<Item>& state, uint64_t generation);
  template <class Item>
  void waitForLoad(ListState<Item>& state);
  template <class Item>
  void setList(ListState<Item>& state, std::shared_ptr<std::vector<std::shared_ptr<Item>>> list);
  template <class Item>
  void dropList(ListState<Item>& state);

  // The bodies of the loads, on their queues' threads.
  void operationLoadBuddyList(sqlite3* db, uint64_t generation);
  void operationLoadShopList(sqlite3* db, uint64_t generation);
  // The completions of the loads, on the main thread.
  void buddyListHasBeenLoaded(uint64_t generation);
  void shopListHasBeenLoaded(uint64_t generation);

  template <class Item>
  void removeFromLoadedList(ListState<Item>& state, const std::shared_ptr<Item>& item);

  // The instance's monitor: the loads publish under it, the resolutions hold it throughout.
  std::recursive_mutex lock_;
  ListState<BuddyItem> buddies_;
  ListState<ShopItem> shops_;
};

template <class Item>
std::shared_ptr<std::vector<std::shared_ptr<Item>>> BuddyData::currentList(ListState<Item>& state) {
  std::lock_guard<std::recursive_mutex> l(lock_);
  return state.list;
}
