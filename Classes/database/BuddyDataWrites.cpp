// The buddy and shop writes of BuddyData: adding to the lists, storing rows from their
// contacts, removals with and without the in-use test, and the shop-type completion.
#include <algorithm>
#include <cctype>
#include <set>

#include "Platform/foundation/Locale.h"
#include "Platform/foundation/NotificationCenter.h"
#include "Platform/foundation/UUID.h"
#include "database/BuddyData.h"
#include "database/RecordImage.h"
#include "database/RowDeletion.h"
#include "database/SQLStatement.h"

using contacts::Person;
using contacts::Property;

namespace {

StatementCache::Slot kInsertBuddy{
    "INSERT INTO Buddy (FirstName, LastName, Street, Address2, Zip, City, State, Country, Phone, Mobile, Fax, Email, "
    "Birthdate, Comments, URL, LinkID, PhotoPath, Photo, UUID, Updated) "
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"};
StatementCache::Slot kUpdateBuddy{
    "UPDATE Buddy SET FirstName=?, LastName=?, Street=?, Address2=?, Zip=?, City=?, State=?, Country=?, Phone=?, "
    "Mobile=?, Fax=?, Email=?, Birthdate=?, Comments=?, URL=?, LinkID=?, PhotoPath=?, Photo=?, Updated=? "
    "WHERE ROWID=?"};
// The stored photo stays unless the record's photo itself changed: what a load holds is a copy
// reduced for display.
StatementCache::Slot kUpdateBuddyKeepingPhoto{
    "UPDATE Buddy SET FirstName=?, LastName=?, Street=?, Address2=?, Zip=?, City=?, State=?, Country=?, Phone=?, "
    "Mobile=?, Fax=?, Email=?, Birthdate=?, Comments=?, URL=?, LinkID=?, PhotoPath=?, Updated=? WHERE ROWID=?"};
StatementCache::Slot kInsertShop{
    "INSERT INTO Shop (ShopName, Street, Address2, Zip, City, State, Country, Phone, Mobile, Fax, Email, Comments, "
    "URL, ShopType, Rating, PhotoPath, Photo, UUID, Updated) "
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"};
StatementCache::Slot kUpdateShop{
    "UPDATE Shop SET ShopName=?, Street=?, Address2=?, Zip=?, City=?, State=?, Country=?, Phone=?, Mobile=?, Fax=?, "
    "Email=?, Comments=?, URL=?, ShopType=?, Rating=?, PhotoPath=?, Photo=?, Updated=? WHERE ROWID=?"};
StatementCache::Slot kUpdateShopKeepingPhoto{
    "UPDATE Shop SET ShopName=?, Street=?, Address2=?, Zip=?, City=?, State=?, Country=?, Phone=?, Mobile=?, Fax=?, "
    "Email=?, Comments=?, URL=?, ShopType=?, Rating=?, PhotoPath=?, Updated=? WHERE ROWID=?"};

// The statements of removals and of the in-use tests, for one table.
struct RemovalSQL {
  const char* countUsers;
  const char* diveNumbers;
  const char* tripNames;
  const char* deleteRow;
  const char* selectUUID;
  const char* removedNotification;
};

constexpr RemovalSQL kBuddyRemoval{
    "SELECT DiveCount, TripCount FROM (SELECT count(ID) AS DiveCount FROM Logbook WHERE contains(?, BuddyIDs)) "
    "JOIN (SELECT count(ID) AS TripCount FROM Trip WHERE contains(?, BuddyIDs))",
    "SELECT Number FROM Logbook WHERE contains(?, BuddyIDs)",
    "SELECT ifnull(TripName, '') FROM Trip WHERE contains(?, BuddyIDs)",
    "DELETE FROM Buddy WHERE ID=?",
    "SELECT UUID FROM Buddy WHERE ROWID=?",
    BuddyItemRemovedNotification,
};
constexpr RemovalSQL kShopRemoval{
    "SELECT DiveCount, TripCount FROM (SELECT count(ID) AS DiveCount FROM Logbook WHERE ShopID=?) "
    "JOIN (SELECT count(ID) AS TripCount FROM Trip WHERE ShopID=?)",
    "SELECT Number FROM Logbook WHERE ShopID=?",
    "SELECT ifnull(TripName, '') FROM Trip WHERE ShopID=?",
    "DELETE FROM Shop WHERE ID=?",
    "SELECT UUID FROM Shop WHERE ROWID=?",
    ShopItemRemovedNotification,
};

bool sameLabel(const std::string& label, const char* standard) {
  if (label.size() != std::char_traits<char>::length(standard)) return false;
  for (size_t i = 0; i < label.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(label[i])) != static_cast<unsigned char>(standard[i])) return false;
  return true;
}

// The entry to store of a multi-value: with several, the first with the preferred label (then
// the second preferred), else the first; with one, that one.
template <class T>
std::optional<size_t> chosenIndex(const contacts::MultiValue<T>& values, const char* preferred,
                                  const char* secondPreferred = nullptr) {
  if (values.empty()) return std::nullopt;
  if (values.count() == 1) return 0;
  for (const char* label : {preferred, secondPreferred}) {
    if (!label) continue;
    for (size_t i = 0; i < values.count(); ++i)
      if (sameLabel(values.labelAtIndex(i), label)) return i;
  }
  return 0;
}

std::optional<std::string> nonEmpty(const std::string* text) {
  if (!text || text->empty()) return std::nullopt;
  return *text;
}

// The address, phone, e-mail and web columns of a contact, by the rules both tables share.
struct ContactColumns {
  std::optional<std::string> street, address2, zip, city, state, country;
  std::optional<std::string> phone, mobile, fax, email, url;
};

ContactColumns contactColumnsOf(const Person* person) {
  ContactColumns c;
  if (!person) return c;

  if (auto i = chosenIndex(person->addresses(), contacts::kHomeLabel, contacts::kWorkLabel)) {
    const contacts::Address& address = person->addresses().valueAtIndex(*i);
    auto part = [&](const char* key) {
      const auto it = address.find(key);
      return nonEmpty(it == address.end() ? nullptr : &it->second);
    };
    if (std::optional<std::string> street = part(contacts::kAddressStreetKey)) {
      // Two lines fit the two columns; further lines are not stored.
      const size_t firstBreak = street->find('\n');
      c.street = street->substr(0, firstBreak);
      if (firstBreak != std::string::npos) {
        const size_t secondBreak = street->find('\n', firstBreak + 1);
        c.address2 = street->substr(firstBreak + 1, secondBreak == std::string::npos ? std::string::npos
                                                                                    : secondBreak - firstBreak - 1);
      }
    }
    c.zip = part(contacts::kAddressZIPKey);
    c.city = part(contacts::kAddressCityKey);
    c.state = part(contacts::kAddressStateKey);
    c.country = part(contacts::kAddressCountryKey);
  }

  // One pass: home, mobile and home fax take their columns; a work fax, and while no home
  // number is known any other labelled number, stand by for Fax and Phone.
  const contacts::MultiValue<std::string>& phones = person->phones();
  std::optional<size_t> workFax, other;
  for (size_t i = 0; i < phones.count(); ++i) {
    const std::string& label = phones.labelAtIndex(i);
    if (label.empty()) continue;
    if (sameLabel(label, contacts::kHomeLabel)) {
      if (!c.phone) c.phone = phones.valueAtIndex(i);
    } else if (sameLabel(label, contacts::kMobileLabel) && !c.mobile) {
      c.mobile = phones.valueAtIndex(i);
    } else if (sameLabel(label, contacts::kHomeFaxLabel) && !c.fax) {
      c.fax = phones.valueAtIndex(i);
    } else if (sameLabel(label, contacts::kWorkFaxLabel) && !workFax) {
      workFax = i;
    } else if (!c.phone && !other) {
      other = i;
    }
  }
  if (!c.phone && other) c.phone = phones.valueAtIndex(*other);
  if (!c.fax && workFax) c.fax = phones.valueAtIndex(*workFax);

  if (auto i = chosenIndex(person->emails(), contacts::kHomeLabel)) c.email = person->emails().valueAtIndex(*i);
  if (auto i = chosenIndex(person->urls(), contacts::kHomePageLabel)) c.url = person->urls().valueAtIndex(*i);
  return c;
}

std::string textOf(const Person* person, Property property) {
  return person ? person->value(property).value_or("") : std::string();
}

// Binds columns 3 to 8 (address) and 9 to 12 (phones, e-mail) of either table from `start`.
int bindContactColumns(SQLStatement& stmt, int index, const ContactColumns& c) {
  for (const auto* value : {&c.street, &c.address2, &c.zip, &c.city, &c.state, &c.country, &c.phone, &c.mobile,
                            &c.fax, &c.email})
    stmt.bindText(index++, *value);
  return index;
}

// Binds a buddy's row from its contact and record; answers the next free parameter index.
int bindBuddyRecordValues(SQLStatement& stmt, const BuddyItem& item, bool withPhoto) {
  const Person* person = item.buddy().get();
  const ContactColumns columns = contactColumnsOf(person);
  int index = 1;
  stmt.bindText(index++, textOf(person, Property::FirstName));
  stmt.bindText(index++, textOf(person, Property::LastName));
  index = bindContactColumns(stmt, index, columns);
  std::optional<std::string> birthdate;
  if (person && person->birthday()) birthdate = LogbookDB::gmtDateStringForDate(*person->birthday());
  stmt.bindText(index++, birthdate);
  stmt.bindText(index++, textOf(person, Property::Note));
  stmt.bindText(index++, columns.url);
  stmt.bindInt64(index++, int64_t{item.linkID()});
  stmt.bindText(index++, item.photoURL());
  if (withPhoto) stmt.bindBlob(index++, RecordImage::pngDataForImage(item.photo()));
  return index;
}

int bindShopRecordValues(SQLStatement& stmt, const ShopItem& item, bool withPhoto) {
  const Person* person = item.shop().get();
  const ContactColumns columns = contactColumnsOf(person);
  int index = 1;
  std::string name = textOf(person, Property::Organization);
  if (name.empty() && person) name = person->compositeName();
  stmt.bindText(index++, name);
  index = bindContactColumns(stmt, index, columns);
  stmt.bindText(index++, textOf(person, Property::Note));
  stmt.bindText(index++, columns.url);
  stmt.bindText(index++, item.shopType());
  stmt.bindInt64(index++, item.shopRating());
  stmt.bindText(index++, item.photoURL());
  if (withPhoto) stmt.bindBlob(index++, RecordImage::pngDataForImage(item.photo()));
  return index;
}

// The statements and binding of one table's store.
template <class Item>
struct StoreRecipe {
  StatementCache::Slot& insert;
  StatementCache::Slot& update;
  StatementCache::Slot& updateKeepingPhoto;
  int (*bind)(SQLStatement&, const Item&, bool);
  const char* addedNotification;
  const char* changedNotification;
};

// Inserts or updates the record's row; posts the added or changed notification only when the
// row was written, so no observer sees an "added" record that has no row.
template <class Item>
bool storeRecord(const std::shared_ptr<Item>& item, const StoreRecipe<Item>& recipe) {
  if (!item->dirty()) return true;
  sqlite3* db = LogbookDB::commonLogbookDatabaseHandle();
  if (!db) return false;
  StatementCache& cache = BuddyData::statementCache();
  const bool inserting = item->primaryKey() < 0;
  const bool withPhoto = inserting || item->photoChanged();
  {
    // The kept statement goes back (reset, unbound) before any observer hears of the record:
    // an observer may well store another one.
    SQLStatement stmt =
        cache.statement(inserting ? recipe.insert : withPhoto ? recipe.update : recipe.updateKeepingPhoto, db);
    if (!stmt) return false;
    int index = recipe.bind(stmt, *item, withPhoto);
    if (inserting) stmt.bindText(index++, foundation::newUUIDString());
    stmt.bindText(index++, LogbookDB::timeStampString());
    if (!inserting) stmt.bindInt64(index++, item->primaryKey());
    if (!stmt.stepDone()) return false;
  }
  if (inserting) item->setPrimaryKey(sqlite3_last_insert_rowid(db));
  item->setDirty(false);
  item->setPhotoChanged(false);
  foundation::NotificationCenter::defaultCenter().post(
      inserting ? recipe.addedNotification : recipe.changedNotification, item);
  return true;
}

enum class InUse { No, Yes, Unknown };

// Whether dives or trips use the row; fills the arrays asked for when they do.
InUse usersOfRow(int64_t primaryKey, const RemovalSQL& sql, std::vector<int64_t>* diveNumbers,
                 std::vector<std::string>* tripNames) {
  sqlite3* db = LogbookDB::commonLogbookDatabaseHandle();
  if (!db) return InUse::Unknown;
  SQLStatement count(db, sql.countUsers);
  if (!count) return InUse::Unknown;
  count.bindInt64(1, primaryKey);
  count.bindInt64(2, primaryKey);
  if (!count.stepRow()) return InUse::Unknown;
  const int64_t dives = count.columnInt64(0), trips = count.columnInt64(1);
  if (dives == 0 && trips == 0) return InUse::No;
  if (dives != 0 && diveNumbers) {
    SQLStatement numbers(db, sql.diveNumbers);
    numbers.bindInt64(1, primaryKey);
    while (numbers && numbers.stepRow()) diveNumbers->push_back(numbers.columnInt64(0));
  }
  if (trips != 0 && tripNames) {
    SQLStatement names(db, sql.tripNames);
    names.bindInt64(1, primaryKey);
    while (names && names.stepRow()) tripNames->push_back(names.columnString(0));
  }
  return InUse::Yes;
}

// True when `items` already holds the contact: the very same in-memory person, or any card
// linked with a contact of an address book.
template <class Item, class ContactOf>
bool listHoldsContact(const std::vector<std::shared_ptr<Item>>& items, const std::shared_ptr<Person>& contact,
                      ContactOf contactOf) {
  if (!contact) return false;
  if (contact->recordID() == contacts::kInvalidRecordID)
    return std::any_of(items.begin(), items.end(), [&](const auto& i) { return contactOf(*i) == contact; });
  std::set<contacts::RecordID> ids;
  for (const auto& p : contact->linkedPeople()) ids.insert(p->recordID());
  if (ids.empty()) ids.insert(contact->recordID());
  return std::any_of(items.begin(), items.end(), [&](const auto& i) {
    const auto& c = contactOf(*i);
    return c && c->recordID() != contacts::kInvalidRecordID && ids.count(c->recordID());
  });
}

}  // namespace

// --- Adding --------------------------------------------------------------------------------

bool BuddyData::addBuddyItem(const std::shared_ptr<BuddyItem>& item) {
  std::shared_ptr<BuddyItemList> list = buddyList();
  if (!item || !list) return false;
  if (listHoldsContact(*list, item->buddy(), [](const BuddyItem& b) { return b.buddy(); })) return false;
  list->push_back(item);
  return true;
}

bool BuddyData::addShopItem(const std::shared_ptr<ShopItem>& item) {
  std::shared_ptr<ShopItemList> list = shopList();
  if (!item || !list) return false;
  if (listHoldsContact(*list, item->shop(), [](const ShopItem& s) { return s.shop(); })) return false;
  list->push_back(item);
  return true;
}

// --- Storing -------------------------------------------------------------------------------

bool BuddyData::updateBuddyItem(const std::shared_ptr<BuddyItem>& item) {
  static const StoreRecipe<BuddyItem> recipe{kInsertBuddy,       kUpdateBuddy,
                                             kUpdateBuddyKeepingPhoto, bindBuddyRecordValues,
                                             BuddyItemAddedNotification, BuddyItemChangedNotification};
  return item && storeRecord(item, recipe);
}

bool BuddyData::updateShopItem(const std::shared_ptr<ShopItem>& item) {
  static const StoreRecipe<ShopItem> recipe{kInsertShop,       kUpdateShop,
                                            kUpdateShopKeepingPhoto, bindShopRecordValues,
                                            ShopItemAddedNotification, ShopItemChangedNotification};
  return item && storeRecord(item, recipe);
}

// --- Removing ------------------------------------------------------------------------------

template <class Item>
void BuddyData::removeFromLoadedList(ListState<Item>& state, const std::shared_ptr<Item>& item) {
  // Only a list already loaded: a removal never starts a load.
  if (std::shared_ptr<std::vector<std::shared_ptr<Item>>> list = currentList(state))
    std::erase(*list, item);
}

bool BuddyData::removeBuddyItem(const std::shared_ptr<BuddyItem>& item, std::vector<int64_t>* inUseDiveNumberArray,
                                std::vector<std::string>* inUseTripNameArray) {
  if (inUseDiveNumberArray) inUseDiveNumberArray->clear();
  if (inUseTripNameArray) inUseTripNameArray->clear();
  if (!item) return false;
  if (item->primaryKey() < 0) {
    removeFromLoadedList(buddies_, item);
    return true;
  }
  if (usersOfRow(item->primaryKey(), kBuddyRemoval, inUseDiveNumberArray, inUseTripNameArray) != InUse::No)
    return false;
  if (!forciblyRemoveBuddyItem(item)) return false;
  foundation::NotificationCenter::defaultCenter().post(kBuddyRemoval.removedNotification, item);
  return true;
}

bool BuddyData::removeShopItem(const std::shared_ptr<ShopItem>& item, std::vector<int64_t>* inUseDiveNumberArray,
                               std::vector<std::string>* inUseTripNameArray) {
  if (inUseDiveNumberArray) inUseDiveNumberArray->clear();
  if (inUseTripNameArray) inUseTripNameArray->clear();
  if (!item) return false;
  if (item->primaryKey() < 0) {
    removeFromLoadedList(shops_, item);
    return true;
  }
  if (usersOfRow(item->primaryKey(), kShopRemoval, inUseDiveNumberArray, inUseTripNameArray) != InUse::No)
    return false;
  if (!forciblyRemoveShopItem(item)) return false;
  foundation::NotificationCenter::defaultCenter().post(kShopRemoval.removedNotification, item);
  return true;
}

bool BuddyData::forciblyRemoveBuddyItem(const std::shared_ptr<BuddyItem>& item) {
  if (!item || !RowDeletion::deleteRowLoggingUUID(*this, item->primaryKey(), kBuddyRemoval.deleteRow, kBuddyRemoval.selectUUID)) return false;
  removeFromLoadedList(buddies_, item);
  return true;
}

bool BuddyData::forciblyRemoveShopItem(const std::shared_ptr<ShopItem>& item) {
  if (!item || !RowDeletion::deleteRowLoggingUUID(*this, item->primaryKey(), kShopRemoval.deleteRow, kShopRemoval.selectUUID)) return false;
  removeFromLoadedList(shops_, item);
  return true;
}

// --- Shop types ----------------------------------------------------------------------------

std::optional<std::vector<std::string>> BuddyData::shopTypesStartingWithString(const std::string& prefix) {
  sqlite3* db = commonLogbookDatabaseHandle();
  if (!db) return std::nullopt;
  SQLStatement stmt(db,
                    "SELECT shopType FROM Shop WHERE substr(lower(shopType), 1, ?) = ? GROUP BY shopType "
                    "ORDER BY shopType ASC");
  if (!stmt) return std::nullopt;
  // SQLite's lower() folds ASCII letters only and substr() counts characters; the prefix is
  // prepared the same way so that both sides agree.
  std::string lowered = prefix;
  for (char& ch : lowered) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  stmt.bindInt64(1, static_cast<int64_t>(foundation::codePointCount(prefix)));
  stmt.bindText(2, lowered);
  std::vector<std::string> types;
  while (stmt.stepRow())
    if (std::optional<std::string> type = stmt.columnText(0); type && !type->empty()) types.push_back(*type);
  return types;
}
