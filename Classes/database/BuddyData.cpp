#include "database/BuddyData.h"

#include <cmath>
#include <cstdlib>
#include <set>
#include <string_view>

#include "Platform/dispatch/Queue.h"
#include "Platform/dispatch/RunLoop.h"
#include "Platform/foundation/NotificationCenter.h"
#include "database/BNDateFormatter.h"
#include "database/NameKey.h"
#include "database/RecordImage.h"
#include "database/RowContactFields.h"
#include "database/SQLStatement.h"
#include "database/SharedAddressBook.h"

using contacts::AddressBook;
using contacts::Person;
using contacts::Property;
using benthar::database::RowContactColumns;
using benthar::database::setRowContactFields;

namespace {

// Exactly the columns a list load reads, in this order.
constexpr const char* kSelectBuddyRows =
    "SELECT ID, FirstName, LastName, Street, Address2, Zip, City, State, Country, Phone, Mobile, Fax, Email, "
    "Birthdate, Comments, URL, LinkID, Photo, PhotoPath FROM Buddy";
constexpr const char* kSelectShopRows =
    "SELECT ID, ShopName, ShopType, Street, Address2, Zip, City, State, Country, Phone, Mobile, Fax, Email, URL, "
    "Comments, Rating, Photo, PhotoPath FROM Shop";

std::string textOf(const Person& person, Property property) { return person.value(property).value_or(""); }

// The record ids of a set of cards.
std::set<contacts::RecordID> recordIDsOf(const std::vector<std::shared_ptr<Person>>& people) {
  std::set<contacts::RecordID> ids;
  for (const auto& p : people) ids.insert(p->recordID());
  return ids;
}

// Several candidates are one match only when they are exactly the linked cards of one contact:
// then `first` stands for them all.
std::shared_ptr<Person> matchWhenOneUnifiedContact(AddressBook& book, const std::shared_ptr<Person>& linkedFrom,
                                                   const std::vector<std::shared_ptr<Person>>& candidates) {
  const std::vector<std::shared_ptr<Person>> linked = book.linkedPeople(*linkedFrom);
  if (linked.empty() || recordIDsOf(linked) != recordIDsOf(candidates)) return nullptr;
  return candidates.front();
}

std::string shopNameOf(const Person& person) {
  std::string organization = textOf(person, Property::Organization);
  return organization.empty() ? person.compositeName() : organization;
}

// A birthday kept as a day: noon GMT of that calendar day, so every time zone shows that day.
std::optional<foundation::Date> birthdayFromColumn(const std::string& text) {
  if (text.empty()) return std::nullopt;
  std::optional<foundation::Date> date = LogbookDB::gmtDateIOFormatter().dateFromString(text);
  if (!date) return std::nullopt;
  constexpr double kDay = 86400, kNoon = 43200;
  return foundation::Date{std::floor(date->secondsSince1970 / kDay) * kDay + kNoon};
}

// The address book a load matches its rows against, made for this load on its thread.
std::shared_ptr<AddressBook> addressBookForMatching() {
  switch (AddressBook::authorizationStatus()) {
    case contacts::AuthorizationStatus::Authorized:
      return AddressBook::create();
    case contacts::AuthorizationStatus::NotDetermined:
      // Asking for the shared book is what asks the user; a grant reloads the data. The load
      // itself never waits for the main thread.
      dispatch::Queue::mainQueue()->async([] { SharedAddressBook::shared().addressBook(); });
      return nullptr;
    case contacts::AuthorizationStatus::Restricted:
    case contacts::AuthorizationStatus::Denied:
      return nullptr;
  }
  return nullptr;
}

void postNotification(const char* name) { foundation::NotificationCenter::defaultCenter().post(name); }

}  // namespace

BuddyData::BuddyData() : LogbookDB("Buddy") {}

BuddyData::~BuddyData() {
  // The loads run on `this`; their queues go first, each waiting for its operation.
  buddies_.queue.reset();
  shops_.queue.reset();
}

BuddyData& BuddyData::sharedBuddyData() {
  static BuddyData* instance = new BuddyData();
  return *instance;
}

StatementCache& BuddyData::statementCache() {
  static StatementCache* cache = new StatementCache();
  return *cache;
}

void BuddyData::finalizeStatements() { statementCache().finalizeStatements(); }

std::unique_ptr<BNMergeUpdatedList> BuddyData::newBuddyListByKey() { return newChangeListForTableType(TableType::Buddy); }
std::unique_ptr<BNMergeUpdatedList> BuddyData::newShopListByKey() { return newChangeListForTableType(TableType::Shop); }

// --- Loading -------------------------------------------------------------------------------

template <class Item>
void BuddyData::startLoad(ListState<Item>& state, bool wait) {
  if (!state.queue) {
    uint64_t generation = 0;
    {
      std::lock_guard<std::recursive_mutex> l(lock_);
      state.list.reset();
      generation = ++state.generation;
    }
    const bool buddies = std::is_same_v<Item, BuddyItem>;
    state.queue = std::make_unique<dispatch::OperationQueue>(buddies ? "BuddyData buddy list" : "BuddyData shop list");
    state.queue->setMaxConcurrentOperationCount(1);
    state.database = newLogbookDatabaseHandle();
    sqlite3* db = state.database.get();
    state.queue->addOperationWithBlock([this, db, generation](dispatch::Operation&) {
      if constexpr (std::is_same_v<Item, BuddyItem>)
        operationLoadBuddyList(db, generation);
      else
        operationLoadShopList(db, generation);
    });
  }
  if (wait) state.queue->waitUntilAllOperationsAreFinished();
}

void BuddyData::loadBuddyListAndWait(bool wait) { startLoad(buddies_, wait); }
void BuddyData::loadShopListAndWait(bool wait) { startLoad(shops_, wait); }

template <class Item>
void BuddyData::publish(ListState<Item>& state, uint64_t generation,
                        std::shared_ptr<std::vector<std::shared_ptr<Item>>> list) {
  std::lock_guard<std::recursive_mutex> l(lock_);
  // A reload since this load began wants nothing of the file it read.
  if (generation != state.generation) return;
  state.list = std::move(list);
  state.processed = !state.list;
}

void BuddyData::operationLoadBuddyList(sqlite3* db, uint64_t generation) {
  std::shared_ptr<BuddyItemList> list;
  if (db) {
    SQLStatement stmt(db, kSelectBuddyRows);
    if (stmt) {
      std::shared_ptr<AddressBook> book = addressBookForMatching();
      list = std::make_shared<BuddyItemList>();
      while (stmt.stepRow()) {
        auto item = std::make_shared<BuddyItem>(stmt.columnInt64(0));
        item->setLinkID(static_cast<int32_t>(stmt.columnInt64(16)));
        item->setPhoto(RecordImage::displayImageFromData(stmt.columnBlob(17)));
        item->setPhotoURL(stmt.columnText(18));

        // The contact the row itself describes: the record's contact when no card matches, and
        // what it keeps should its matched card be gone by the time the list is resolved.
        const std::string firstName = stmt.columnString(1), lastName = stmt.columnString(2);
        std::shared_ptr<Person> own = Person::create();
        if (!firstName.empty()) own->setValue(Property::FirstName, firstName);
        if (!lastName.empty()) own->setValue(Property::LastName, lastName);
        setRowContactFields(*own,
                            {stmt.columnString(3), stmt.columnString(4), stmt.columnString(5), stmt.columnString(6),
                             stmt.columnString(7), stmt.columnString(8), stmt.columnString(9), stmt.columnString(10),
                             stmt.columnString(11), stmt.columnString(12), stmt.columnString(15),
                             stmt.columnString(14)},
                            false);
        if (auto birthday = birthdayFromColumn(stmt.columnString(13))) own->setBirthday(birthday);
        item->setBuddy(own);
        if (book)
          if (std::shared_ptr<Person> match = personMatchingFirstName(firstName, lastName, book.get()))
            item->setAddressBookRecordID(match->recordID());

        item->setDirty(false);
        item->setPhotoChanged(false);
        list->push_back(std::move(item));
      }
    }
  }
  publish(buddies_, generation, std::move(list));
  dispatch::RunLoop::main().perform([this, generation] { buddyListHasBeenLoaded(generation); });
}

void BuddyData::operationLoadShopList(sqlite3* db, uint64_t generation) {
  std::shared_ptr<ShopItemList> list;
  if (db) {
    SQLStatement stmt(db, kSelectShopRows);
    if (stmt) {
      std::shared_ptr<AddressBook> book = addressBookForMatching();
      list = std::make_shared<ShopItemList>();
      while (stmt.stepRow()) {
        auto item = std::make_shared<ShopItem>(stmt.columnInt64(0));
        item->setShopType(stmt.columnText(2));
        item->setShopRating(stmt.columnOptionalInt64(15));
        item->setPhoto(RecordImage::displayImageFromData(stmt.columnBlob(16)));
        item->setPhotoURL(stmt.columnText(17));

        const std::string shopName = stmt.columnString(1);
        std::shared_ptr<Person> own = Person::create();
        if (!shopName.empty()) {
          own->setValue(Property::Organization, shopName);
          own->setKind(contacts::PersonKind::Organization);
        }
        setRowContactFields(*own,
                            {stmt.columnString(3), stmt.columnString(4), stmt.columnString(5), stmt.columnString(6),
                             stmt.columnString(7), stmt.columnString(8), stmt.columnString(9), stmt.columnString(10),
                             stmt.columnString(11), stmt.columnString(12), stmt.columnString(13),
                             stmt.columnString(14)},
                            true);
        item->setShop(own);
        if (book)
          if (std::shared_ptr<Person> match = shopMatchingShopName(shopName, book.get()))
            item->setAddressBookRecordID(match->recordID());

        item->setDirty(false);
        item->setPhotoChanged(false);
        list->push_back(std::move(item));
      }
    }
  }
  publish(shops_, generation, std::move(list));
  dispatch::RunLoop::main().perform([this, generation] { shopListHasBeenLoaded(generation); });
}

template <class Item>
void BuddyData::finishLoad(ListState<Item>& state, uint64_t generation) {
  bool current = false;
  {
    std::lock_guard<std::recursive_mutex> l(lock_);
    current = generation == state.generation;
  }
  // A completion that arrives after a reload or a newer load leaves their queue alone.
  if (!current || !state.queue) return;
  state.queue->waitUntilAllOperationsAreFinished();
  state.queue.reset();
  state.database.reset();
}

void BuddyData::buddyListHasBeenLoaded(uint64_t generation) {
  finishLoad(buddies_, generation);
  processBuddyList();
  postNotification(BuddyDataBuddyListLoadedNotification);
}

void BuddyData::shopListHasBeenLoaded(uint64_t generation) {
  finishLoad(shops_, generation);
  processShopList();
  postNotification(BuddyDataShopListLoadedNotification);
}

// --- Resolving -----------------------------------------------------------------------------

void BuddyData::processBuddyList() {
  std::lock_guard<std::recursive_mutex> l(lock_);
  if (buddies_.processed || !buddies_.list) return;
  std::shared_ptr<AddressBook> book = SharedAddressBook::shared().addressBook();
  for (const auto& item : *buddies_.list) {
    if (item->addressBookRecordID() == contacts::kInvalidRecordID) continue;
    // A card gone since the match leaves the record with the contact its row describes.
    if (std::shared_ptr<Person> person = book ? book->personWithRecordID(item->addressBookRecordID()) : nullptr)
      item->setBuddy(person);
    item->setAddressBookRecordID(contacts::kInvalidRecordID);
  }
  buddies_.processed = true;
}

void BuddyData::processShopList() {
  std::lock_guard<std::recursive_mutex> l(lock_);
  if (shops_.processed || !shops_.list) return;
  std::shared_ptr<AddressBook> book = SharedAddressBook::shared().addressBook();
  for (const auto& item : *shops_.list) {
    if (item->addressBookRecordID() == contacts::kInvalidRecordID) continue;
    if (std::shared_ptr<Person> person = book ? book->personWithRecordID(item->addressBookRecordID()) : nullptr)
      item->setShop(person);
    item->setAddressBookRecordID(contacts::kInvalidRecordID);
  }
  shops_.processed = true;
}

// --- Getters and setters -------------------------------------------------------------------

std::shared_ptr<BuddyItemList> BuddyData::buddyList() {
  if (!currentList(buddies_)) loadBuddyListAndWait(true);
  processBuddyList();
  return currentList(buddies_);
}

std::shared_ptr<ShopItemList> BuddyData::shopList() {
  if (!currentList(shops_)) loadShopListAndWait(true);
  processShopList();
  return currentList(shops_);
}

std::shared_ptr<BuddyItemList> BuddyData::buddyListNoWait() {
  if (!currentList(buddies_)) {
    loadBuddyListAndWait(false);
    return nullptr;
  }
  processBuddyList();
  return currentList(buddies_);
}

std::shared_ptr<ShopItemList> BuddyData::shopListNoWait() {
  if (!currentList(shops_)) {
    loadShopListAndWait(false);
    return nullptr;
  }
  processShopList();
  return currentList(shops_);
}

template <class Item>
void BuddyData::waitForLoad(ListState<Item>& state) {
  if (state.queue) state.queue->waitUntilAllOperationsAreFinished();
}

template <class Item>
void BuddyData::setList(ListState<Item>& state, std::shared_ptr<std::vector<std::shared_ptr<Item>>> list) {
  waitForLoad(state);
  std::lock_guard<std::recursive_mutex> l(lock_);
  const bool same = state.list == list || (state.list && list && *state.list == *list);
  if (same) return;
  state.list = std::move(list);
  if (state.list) state.processed = false;
}

void BuddyData::setBuddyList(std::shared_ptr<BuddyItemList> list) { setList(buddies_, std::move(list)); }
void BuddyData::setShopList(std::shared_ptr<ShopItemList> list) { setList(shops_, std::move(list)); }

template <class Item>
void BuddyData::dropList(ListState<Item>& state) {
  waitForLoad(state);
  state.queue.reset();
  state.database.reset();
  std::lock_guard<std::recursive_mutex> l(lock_);
  ++state.generation;
  state.list.reset();
  state.processed = true;
}

void BuddyData::reloadData() {
  dropList(buddies_);
  dropList(shops_);
}

// --- Matching ------------------------------------------------------------------------------

std::shared_ptr<Person> BuddyData::personMatchingFirstName(const std::string& firstName, const std::string& lastName,
                                                           AddressBook* book) {
  if (!book) return nullptr;
  const std::vector<std::shared_ptr<Person>> found = book->peopleWithName(firstName + " " + lastName);
  if (found.empty()) return nullptr;
  const std::string firstKey = NameKey::keyForName(firstName), lastKey = NameKey::keyForName(lastName);
  std::vector<std::shared_ptr<Person>> candidates;
  for (const auto& p : found)
    if (NameKey::keyForName(textOf(*p, Property::FirstName)) == firstKey &&
        NameKey::keyForName(textOf(*p, Property::LastName)) == lastKey)
      candidates.push_back(p);
  if (candidates.size() <= 1) return candidates.empty() ? nullptr : candidates.front();
  return matchWhenOneUnifiedContact(*book, candidates.front(), candidates);
}

std::shared_ptr<Person> BuddyData::shopMatchingShopName(const std::string& shopName, AddressBook* book) {
  if (!book) return nullptr;
  const std::vector<std::shared_ptr<Person>> found = book->peopleWithName(shopName);
  if (found.empty()) return nullptr;
  const std::string key = NameKey::keyForName(shopName);
  std::vector<std::shared_ptr<Person>> candidates, organizations;
  for (const auto& p : found) {
    if (NameKey::keyForName(shopNameOf(*p)) != key) continue;
    candidates.push_back(p);
    if (p->kind() == contacts::PersonKind::Organization) organizations.push_back(p);
  }
  if (candidates.size() <= 1) return candidates.empty() ? nullptr : candidates.front();
  if (organizations.size() == 1) return organizations.front();
  const std::shared_ptr<Person>& linkedFrom = organizations.size() >= 2 ? organizations.front() : candidates.front();
  return matchWhenOneUnifiedContact(*book, linkedFrom, candidates);
}

// --- Lookups -------------------------------------------------------------------------------

namespace {

// The separators between the buddies of a free-text buddy string.
constexpr std::string_view kBuddySeparators = ",:;/\\|&+";

std::vector<std::string> entriesOf(const std::string& text) {
  std::vector<std::string> entries;
  size_t start = 0;
  while (true) {
    const size_t end = text.find_first_of(kBuddySeparators, start);
    entries.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) return entries;
    start = end + 1;
  }
}

bool hasNameKeys(const Person* person, const std::string& firstKey, const std::string& lastKey) {
  return person && NameKey::keyForName(textOf(*person, Property::FirstName)) == firstKey &&
         NameKey::keyForName(textOf(*person, Property::LastName)) == lastKey;
}

// The linked record of `items` for a contact of an address book: the first whose contact is
// one of the contact's linked cards (or the contact itself when its cards cannot be had).
template <class Item, class ContactOf>
std::shared_ptr<Item> listedItemForContact(const std::vector<std::shared_ptr<Item>>* items, const Person& contact,
                                           ContactOf contactOf) {
  if (!items) return nullptr;
  std::set<contacts::RecordID> ids = recordIDsOf(contact.linkedPeople());
  if (ids.empty()) ids.insert(contact.recordID());
  for (const auto& item : *items) {
    const Person* c = contactOf(*item).get();
    if (c && c->recordID() != contacts::kInvalidRecordID && ids.count(c->recordID())) return item;
  }
  return nullptr;
}

}  // namespace

BuddyItemList BuddyData::buddyListForBuddyString(const std::string& text) {
  BuddyItemList result;
  if (NameKey::trimmingWhiteSpace(text).empty()) return result;
  for (const std::string& entry : entriesOf(text)) {
    const std::vector<std::string> words = NameKey::wordsOf(entry);
    if (words.empty()) continue;
    const std::string firstName = words.front();
    std::string lastName;
    for (size_t i = 1; i < words.size(); ++i) lastName += (i > 1 ? " " : "") + words[i];
    const std::string firstKey = NameKey::keyForName(firstName), lastKey = NameKey::keyForName(lastName);

    std::vector<std::shared_ptr<BuddyItem>> listed;
    if (std::shared_ptr<BuddyItemList> list = buddyList())
      for (const auto& item : *list)
        if (hasNameKeys(item->buddy().get(), firstKey, lastKey)) listed.push_back(item);
    if (listed.size() == 1) {
      result.push_back(listed.front());
      continue;
    }

    std::vector<std::shared_ptr<Person>> people;
    if (std::shared_ptr<AddressBook> book = SharedAddressBook::shared().addressBook())
      for (const auto& p : book->peopleWithName(NameKey::trimmingWhiteSpace(entry)))
        if (hasNameKeys(p.get(), firstKey, lastKey)) people.push_back(p);
    if (people.size() == 1) {
      result.push_back(buddyItemFor(people.front()));
      continue;
    }

    std::shared_ptr<Person> person = Person::create();
    person->setValue(Property::FirstName, firstName);
    if (!lastName.empty()) person->setValue(Property::LastName, lastName);
    result.push_back(buddyItemFor(person));
  }
  return result;
}

BuddyItemList BuddyData::buddyListForBuddyIDs(const std::vector<int64_t>& ids) {
  BuddyItemList result;
  if (ids.empty()) return result;
  const std::set<int64_t> wanted(ids.begin(), ids.end());
  if (std::shared_ptr<BuddyItemList> list = buddyList())
    for (const auto& item : *list)
      if (wanted.count(item->primaryKey())) result.push_back(item);
  return result;
}

std::shared_ptr<BuddyItem> BuddyData::buddyItemFor(const std::shared_ptr<Person>& contact) {
  if (contact && contact->recordID() != contacts::kInvalidRecordID) {
    std::shared_ptr<BuddyItemList> list = buddyList();
    if (auto item = listedItemForContact(list.get(), *contact, [](const BuddyItem& b) { return b.buddy(); }))
      return item;
  }
  auto item = std::make_shared<BuddyItem>();
  item->setBuddy(contact);
  return item;
}

std::shared_ptr<ShopItem> BuddyData::shopItemFor(const std::shared_ptr<Person>& contact) {
  if (contact && contact->recordID() != contacts::kInvalidRecordID) {
    std::shared_ptr<ShopItemList> list = shopList();
    if (auto item = listedItemForContact(list.get(), *contact, [](const ShopItem& s) { return s.shop(); }))
      return item;
  }
  auto item = std::make_shared<ShopItem>();
  item->setShop(contact);
  return item;
}

std::shared_ptr<ShopItem> BuddyData::shopItemForShopID(int64_t shopID) {
  std::shared_ptr<ShopItemList> list = shopList();
  if (!list) return nullptr;
  for (const auto& item : *list)
    if (item->primaryKey() == shopID) return item;
  return nullptr;
}

std::shared_ptr<ShopItem> BuddyData::shopItemForShopID(const std::string& shopID) {
  // As a number's text is read: leading white space, a sign and digits; anything else is 0.
  return shopItemForShopID(static_cast<int64_t>(std::strtoll(shopID.c_str(), nullptr, 10)));
}
