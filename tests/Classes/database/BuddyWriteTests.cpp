#include "database/BuddyData.h"

#include <gtest/gtest.h>

#include <functional>

#include "Classes/database/BuddyTestSupport.h"
#include "Platform/graphics/Image.h"
#include "Platform/foundation/UUID.h"
#include "database/RecordImage.h"
#include "Classes/database/ImageTestSupport.h"

using namespace benthar::test;
using contacts::Address;
using contacts::MultiValue;
using contacts::Person;
using contacts::Property;

namespace {

template <class T>
MultiValue<T> multi(std::initializer_list<std::pair<const char*, T>> entries) {
  MultiValue<T> values;
  for (const auto& [label, value] : entries) values.add(value, label);
  return values;
}

Address street(const std::string& lines, const std::string& city = "") {
  Address a{{contacts::kAddressStreetKey, lines}};
  if (!city.empty()) a[contacts::kAddressCityKey] = city;
  return a;
}

void insertWithPhoto(sqlite3* db, const std::string& sql, const foundation::Data& photo) {
  sqlite3_stmt* stmt = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr), SQLITE_OK);
  sqlite3_bind_blob(stmt, 1, photo.data(), int(photo.size()), SQLITE_TRANSIENT);
  EXPECT_EQ(sqlite3_step(stmt), SQLITE_DONE);
  sqlite3_finalize(stmt);
}

}  // namespace

TEST_F(BuddyDataTest, StoringCopiesTheContactByTheLabelRules) {
  struct Case {
    const char* name;
    std::function<void(Person&)> fill;
    std::map<std::string, std::string> expected;  // column -> stored text ("NULL" for NULL)
  } cases[] = {
      {"an empty contact stores empty names and note, and NULL elsewhere",
       [](Person&) {},
       {{"FirstName", ""}, {"LastName", ""}, {"Comments", ""}, {"Street", "NULL"}, {"Phone", "NULL"},
        {"Email", "NULL"}, {"URL", "NULL"}, {"Birthdate", "NULL"}, {"LinkID", "0"}, {"Photo", "NULL"}}},
      {"a third street line is dropped",
       [](Person& p) { p.setAddresses(multi<Address>({{"home", street("Line 1\nLine 2\nLine 3", "Oslo")}})); },
       {{"Street", "Line 1"}, {"Address2", "Line 2"}, {"City", "Oslo"}, {"Zip", "NULL"}}},
      {"a one-line street leaves Address2 NULL",
       [](Person& p) { p.setAddresses(multi<Address>({{"other", street("Single")}})); },
       {{"Street", "Single"}, {"Address2", "NULL"}}},
      {"home before work, whatever the label's case",
       [](Person& p) {
         p.setAddresses(multi<Address>({{"work", street("Office", "Bergen")}, {"HOME", street("House", "Oslo")}}));
       },
       {{"Street", "House"}, {"City", "Oslo"}}},
      {"work before other",
       [](Person& p) { p.setAddresses(multi<Address>({{"other", street("Cabin")}, {"work", street("Office")}})); },
       {{"Street", "Office"}}},
      {"of two other addresses, the first",
       [](Person& p) { p.setAddresses(multi<Address>({{"summer", street("Cabin")}, {"other", street("Boat")}})); },
       {{"Street", "Cabin"}}},
      {"work, mobile and work fax",
       [](Person& p) {
         p.setPhones(multi<std::string>({{"work", "111"}, {"mobile", "222"}, {"work fax", "333"}}));
       },
       {{"Phone", "111"}, {"Mobile", "222"}, {"Fax", "333"}}},
      {"home and home fax come before other numbers and work fax",
       [](Person& p) {
         p.setPhones(multi<std::string>({{"work", "1"}, {"work fax", "2"}, {"Home", "3"}, {"home fax", "4"}}));
       },
       {{"Phone", "3"}, {"Mobile", "NULL"}, {"Fax", "4"}}},
      {"a further mobile stands in for the phone; unlabelled numbers are passed over",
       [](Person& p) { p.setPhones(multi<std::string>({{"", "0"}, {"mobile", "5"}, {"mobile", "6"}})); },
       {{"Phone", "6"}, {"Mobile", "5"}, {"Fax", "NULL"}}},
      {"only unlabelled numbers",
       [](Person& p) { p.setPhones(multi<std::string>({{"", "7"}})); },
       {{"Phone", "NULL"}, {"Mobile", "NULL"}, {"Fax", "NULL"}}},
      {"the home e-mail of several, the home page of several web addresses",
       [](Person& p) {
         p.setEmails(multi<std::string>({{"work", "w@example.org"}, {"home", "h@example.org"}}));
         p.setURLs(multi<std::string>({{"work", "https://w.example"}, {"homepage", "https://h.example"}}));
       },
       {{"Email", "h@example.org"}, {"URL", "https://h.example"}}},
      {"a single e-mail and web address, whatever their labels",
       [](Person& p) {
         p.setEmails(multi<std::string>({{"work", "w@example.org"}}));
         p.setURLs(multi<std::string>({{"blog", "https://b.example"}}));
       },
       {{"Email", "w@example.org"}, {"URL", "https://b.example"}}},
      {"names, birthday and note",
       [](Person& p) {
         p.setValue(Property::FirstName, "Ines");
         p.setValue(Property::LastName, "Kahl");
         p.setBirthday(foundation::Date{327844800});  // 1980-05-22 12:00 GMT
         p.setValue(Property::Note, "Rescue diver");
       },
       {{"FirstName", "Ines"}, {"LastName", "Kahl"}, {"Birthdate", "1980-05-22"}, {"Comments", "Rescue diver"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto contact = Person::create();
    c.fill(*contact);
    auto item = std::make_shared<BuddyItem>();
    item->setBuddy(contact);
    ASSERT_TRUE(data().updateBuddyItem(item));
    ASSERT_GT(item->primaryKey(), 0);
    for (const auto& [column, expected] : c.expected)
      EXPECT_EQ(value("SELECT " + column + " FROM Buddy WHERE ID=" + std::to_string(item->primaryKey())), expected)
          << column;
  }
}

TEST_F(BuddyDataTest, StoringShopsTakesTheOrganisationOrTheCompositeName) {
  struct Case {
    const char* name;
    std::function<void(Person&)> fill;
    std::optional<std::string> shopType;
    std::optional<int64_t> rating;
    std::map<std::string, std::string> expected;
  } cases[] = {
      {"organisation", [](Person& p) { p.setValue(Property::Organization, "Reef Base"); }, "Dive centre", 4,
       {{"ShopName", "Reef Base"}, {"ShopType", "Dive centre"}, {"Rating", "4"}}},
      {"a person without organisation: the composite name",
       [](Person& p) {
         p.setValue(Property::FirstName, "Blue");
         p.setValue(Property::LastName, "Reef");
       },
       "Liveaboard · Über", std::nullopt, {{"ShopName", "Blue Reef"}, {"ShopType", "Liveaboard · Über"}, {"Rating", "NULL"}}},
      {"no name at all", [](Person&) {}, std::nullopt, 0,
       {{"ShopName", ""}, {"ShopType", "NULL"}, {"Rating", "0"}, {"Comments", ""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto contact = Person::create();
    c.fill(*contact);
    auto item = std::make_shared<ShopItem>();
    item->setShop(contact);
    item->setShopType(c.shopType);
    item->setShopRating(c.rating);
    ASSERT_TRUE(data().updateShopItem(item));
    for (const auto& [column, expected] : c.expected)
      EXPECT_EQ(value("SELECT " + column + " FROM Shop WHERE ID=" + std::to_string(item->primaryKey())), expected)
          << column;
  }
  // The type reads back as the same text.
  data().reloadData();
  auto shops = data().shopList();
  ASSERT_TRUE(shops);
  ASSERT_EQ(shops->size(), 3u);
  EXPECT_EQ((*shops)[1]->shopType(), "Liveaboard · Über");
  EXPECT_EQ((*shops)[0]->shopRating(), 4);
  EXPECT_EQ((*shops)[1]->shopRating(), std::nullopt);
}

TEST_F(BuddyDataTest, NotificationsFollowOnlyWritesThatSucceeded) {
  NotificationRecorder recorder({BuddyItemAddedNotification, BuddyItemChangedNotification, ShopItemAddedNotification,
                                 ShopItemChangedNotification});
  int64_t keyWhenAdded = -1;
  foundation::ScopedObserver keyWatch(BuddyItemAddedNotification, nullptr, [&](const foundation::Notification& n) {
    keyWhenAdded = n.objectAs<BuddyItem>()->primaryKey();
  });
  auto buddy = std::make_shared<BuddyItem>();
  buddy->setBuddy(newContact({"Anna", "Berg"}));
  auto shop = std::make_shared<ShopItem>();
  shop->setShop(newContact({"", "", "Reef Base", true}));

  // Writes that fail leave the records unsaved and dirty, and announce nothing.
  exec("CREATE TRIGGER refuseBuddy BEFORE INSERT ON Buddy BEGIN SELECT RAISE(ABORT, 'refused'); END;"
       "CREATE TRIGGER refuseShop BEFORE INSERT ON Shop BEGIN SELECT RAISE(ABORT, 'refused'); END");
  EXPECT_FALSE(data().updateBuddyItem(buddy));
  EXPECT_FALSE(data().updateShopItem(shop));
  EXPECT_EQ(buddy->primaryKey(), -1);
  EXPECT_TRUE(buddy->dirty());
  EXPECT_EQ(shop->primaryKey(), -1);
  EXPECT_TRUE(recorder.posted.empty());
  exec("DROP TRIGGER refuseBuddy; DROP TRIGGER refuseShop");

  // The retry inserts: a new UUID, the current stamp, the new row id before anyone hears of it.
  ASSERT_TRUE(data().updateBuddyItem(buddy));
  ASSERT_TRUE(data().updateShopItem(shop));
  EXPECT_GT(buddy->primaryKey(), 0);
  EXPECT_EQ(keyWhenAdded, buddy->primaryKey());
  EXPECT_FALSE(buddy->dirty());
  EXPECT_EQ(recorder.posted, (std::vector<std::string>{BuddyItemAddedNotification, ShopItemAddedNotification}));
  EXPECT_EQ(recorder.objects[0].get(), buddy.get());
  const auto row = rows("SELECT UUID, Updated FROM Buddy WHERE ID=" + std::to_string(buddy->primaryKey()));
  ASSERT_EQ(row.size(), 1u);
  EXPECT_TRUE(foundation::isUUIDString(row[0][0])) << row[0][0];
  EXPECT_EQ(row[0][1], LogbookDB::timeStampString());

  // A clean record stores nothing and says nothing.
  recorder.posted.clear();
  EXPECT_TRUE(data().updateBuddyItem(buddy));
  EXPECT_TRUE(recorder.posted.empty());

  // An update that fails keeps the record dirty and silent; one that succeeds says "changed".
  exec("CREATE TRIGGER refuseChange BEFORE UPDATE ON Buddy BEGIN SELECT RAISE(ABORT, 'refused'); END");
  buddy->setLinkID(3);
  EXPECT_FALSE(data().updateBuddyItem(buddy));
  EXPECT_TRUE(buddy->dirty());
  EXPECT_TRUE(recorder.posted.empty());
  exec("DROP TRIGGER refuseChange");
  advance(5);
  EXPECT_TRUE(data().updateBuddyItem(buddy));
  EXPECT_EQ(recorder.posted, (std::vector<std::string>{BuddyItemChangedNotification}));
  EXPECT_EQ(value("SELECT LinkID || ' ' || Updated FROM Buddy WHERE ID=" + std::to_string(buddy->primaryKey())),
            "3 " + LogbookDB::timeStampString());
}

TEST_F(BuddyDataTest, StoredPhotosStayUnlessThePhotoItselfChanged) {
  sqlite3* db = LogbookDB::commonLogbookDatabaseHandle();
  const foundation::Data original = solidImage(900, 600, 0xFF204060)->pngData();
  insertWithPhoto(db, "INSERT INTO Buddy (ID, FirstName, PhotoPath, Photo) VALUES (1, 'Anna', 'camera/1.png', ?)",
                  original);
  insertWithPhoto(db, "INSERT INTO Shop (ID, ShopName, Photo) VALUES (2, 'Reef Base', ?)", original);
  const std::string stored = hexOf(original);

  auto buddies = data().buddyList();
  auto shops = data().shopList();
  ASSERT_TRUE(buddies && shops);
  auto buddy = buddies->front();
  auto shop = shops->front();
  ASSERT_TRUE(buddy->photo());
  EXPECT_EQ(buddy->photo()->size().width, 430) << "the list holds the reduced copy";

  // Name and path edits store everything but the photo.
  buddy->buddy()->setValue(Property::LastName, "Berg");
  buddy->setBuddy(buddy->buddy());
  buddy->setPhotoURL("camera/1-edited.png");
  ASSERT_TRUE(data().updateBuddyItem(buddy));
  shop->setShop(shop->shop());
  ASSERT_TRUE(data().updateShopItem(shop));
  EXPECT_EQ(value("SELECT hex(Photo) FROM Buddy WHERE ID=1"), stored);
  EXPECT_EQ(value("SELECT LastName || ' ' || PhotoPath FROM Buddy WHERE ID=1"), "Berg camera/1-edited.png");
  EXPECT_EQ(value("SELECT hex(Photo) FROM Shop WHERE ID=2"), stored);

  // The same image set again is no change; a new one, or none, is written.
  buddy->setPhoto(graphics::Image::imageWithImage(*buddy->photo(), buddy->photo()->scale(),
                                                  buddy->photo()->imageOrientation()));
  EXPECT_FALSE(buddy->dirty());
  auto replacement = solidImage(40, 30, 0xFFFF0000);
  buddy->setPhoto(replacement);
  ASSERT_TRUE(data().updateBuddyItem(buddy));
  EXPECT_EQ(value("SELECT hex(Photo) FROM Buddy WHERE ID=1"), hexOf(replacement->pngData()));
  shop->setPhoto(nullptr);
  ASSERT_TRUE(data().updateShopItem(shop));
  EXPECT_EQ(value("SELECT Photo IS NULL FROM Shop WHERE ID=2"), "1");
}

TEST_F(BuddyDataTest, RecordsInUseAreNotRemoved) {
  exec("INSERT INTO Buddy (ID, FirstName, UUID) VALUES (7, 'Used', 'UUID-7'), (8, 'Free', 'UUID-8');"
       "INSERT INTO Shop (ID, ShopName, UUID) VALUES (4, 'Used shop', 'UUID-4'), (5, 'Free shop', 'UUID-5');"
       "INSERT INTO Logbook (Number, BuddyIDs, ShopID) VALUES (11, '3,7', 4), (12, '7', NULL), (13, '17,78', NULL);"
       "INSERT INTO Trip (TripName, BuddyIDs, ShopID) VALUES ('Red Sea', '7,9', NULL), (NULL, '2', 4)");
  auto buddies = data().buddyList();
  auto shops = data().shopList();
  ASSERT_TRUE(buddies && shops);
  ASSERT_EQ(buddies->size(), 2u);
  NotificationRecorder removed({BuddyItemRemovedNotification, ShopItemRemovedNotification});

  std::vector<int64_t> diveNumbers{99};
  std::vector<std::string> tripNames{"stale"};
  EXPECT_FALSE(data().removeBuddyItem((*buddies)[0], &diveNumbers, &tripNames));
  EXPECT_EQ(diveNumbers, (std::vector<int64_t>{11, 12}));
  EXPECT_EQ(tripNames, (std::vector<std::string>{"Red Sea"}));
  EXPECT_FALSE(data().removeShopItem((*shops)[0], &diveNumbers, &tripNames));
  EXPECT_EQ(diveNumbers, (std::vector<int64_t>{11}));
  EXPECT_EQ(tripNames, (std::vector<std::string>{""})) << "a trip without name";
  EXPECT_FALSE(data().removeBuddyItem((*buddies)[0])) << "the arrays are optional";
  EXPECT_EQ(value("SELECT count(*) FROM Buddy WHERE ID=7"), "1");
  EXPECT_EQ(buddies->size(), 2u);
  EXPECT_TRUE(removed.posted.empty());

  // Buddy 8 is in no id list ("78" is another buddy); shop 5 is in no dive or trip.
  auto freeBuddy = (*buddies)[1];
  auto freeShop = (*shops)[1];
  EXPECT_TRUE(data().removeBuddyItem(freeBuddy, &diveNumbers, &tripNames));
  EXPECT_TRUE(diveNumbers.empty());
  EXPECT_TRUE(data().removeShopItem(freeShop));
  EXPECT_EQ(value("SELECT count(*) FROM Buddy WHERE ID=8"), "0");
  EXPECT_EQ(value("SELECT count(*) FROM Shop WHERE ID=5"), "0");
  EXPECT_EQ(buddies->size(), 1u);
  EXPECT_EQ(shops->size(), 1u);
  EXPECT_TRUE(data().deletedRecordsContains("UUID-8"));
  EXPECT_TRUE(data().deletedRecordsContains("UUID-5"));
  EXPECT_EQ(removed.posted, (std::vector<std::string>{BuddyItemRemovedNotification, ShopItemRemovedNotification}));

  // An unsaved record leaves the list without a word and without touching the logbook.
  auto unsaved = std::make_shared<BuddyItem>();
  unsaved->setBuddy(newContact({"New", "Buddy"}));
  ASSERT_TRUE(data().addBuddyItem(unsaved));
  const std::string before = value("SELECT count(*) FROM DeletedRecords");
  EXPECT_TRUE(data().removeBuddyItem(unsaved));
  EXPECT_EQ(buddies->size(), 1u);
  EXPECT_EQ(value("SELECT count(*) FROM DeletedRecords"), before);
  EXPECT_EQ(removed.posted.size(), 2u);

  // The forcible removal asks no one and says nothing.
  EXPECT_TRUE(data().forciblyRemoveBuddyItem((*buddies)[0]));
  EXPECT_EQ(value("SELECT count(*) FROM Buddy"), "0");
  EXPECT_TRUE(buddies->empty());
  EXPECT_TRUE(data().deletedRecordsContains("UUID-7"));
  EXPECT_EQ(removed.posted.size(), 2u);
}

TEST_F(BuddyDataTest, AListHoldsEachContactOnce) {
  const auto ids = storeContacts({{"Tom", "Reef"}, {"Tom", "Reef"}, {"Anna", "Berg"}}, {{0, 1}});
  exec("INSERT INTO Buddy (ID, FirstName, LastName) VALUES (1, 'Tom', 'Reef'), (2, 'Ola', 'Nordmann')");
  auto list = data().buddyList();
  ASSERT_TRUE(list);
  auto book = SharedAddressBook::shared().addressBook();
  auto secondCard = book->personWithRecordID(ids[1]);
  auto anna = book->personWithRecordID(ids[2]);

  // The record of a card linked with a listed contact is the listed one.
  EXPECT_EQ(data().buddyItemFor(secondCard), list->front());
  auto again = std::make_shared<BuddyItem>();
  again->setBuddy(secondCard);
  EXPECT_FALSE(data().addBuddyItem(again)) << "a card linked with a listed contact";
  auto sameInMemory = std::make_shared<BuddyItem>();
  sameInMemory->setBuddy((*list)[1]->buddy());
  EXPECT_FALSE(data().addBuddyItem(sameInMemory)) << "the very same in-memory contact";

  std::shared_ptr<BuddyItem> annaItem = data().buddyItemFor(anna);
  EXPECT_EQ(annaItem->primaryKey(), -1) << "a contact not listed gives a new record";
  EXPECT_EQ(list->size(), 2u) << "... that is not added by the lookup";
  EXPECT_TRUE(data().addBuddyItem(annaItem));
  EXPECT_FALSE(data().addBuddyItem(data().buddyItemFor(anna)));
  auto twin = std::make_shared<BuddyItem>();
  twin->setBuddy(newContact({"Ola", "Nordmann"}));
  EXPECT_TRUE(data().addBuddyItem(twin)) << "another in-memory person, even of the same name";
  EXPECT_EQ(list->size(), 4u);
}

TEST_F(BuddyDataTest, BuddiesFromAFreeTextBuddyString) {
  storeContacts({{"Lena", "Holm"}});
  exec("INSERT INTO Buddy (ID, FirstName, LastName) VALUES (1, 'Anna', 'Berg'), (2, 'Tom', '')");
  auto list = data().buddyList();
  ASSERT_TRUE(list);
  struct Expected {
    int64_t key;  // -1: a new record
    const char* first;
    const char* last;
    bool linked;
  };
  struct Case {
    const char* text;
    std::vector<Expected> expected;
  } cases[] = {
      {"Anna Berg; Tom", {{1, "Anna", "Berg", false}, {2, "Tom", "", false}}},
      {"   ", {}},
      {"Jean Paul de Vries", {{-1, "Jean", "Paul de Vries", false}}},
      {"anna  berg + ANNA BERG", {{1, "Anna", "Berg", false}, {1, "Anna", "Berg", false}}},
      {"Lena Holm & Kim", {{-1, "Lena", "Holm", true}, {-1, "Kim", "", false}}},
      {", / \\ | : ; &", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    BuddyItemList found = data().buddyListForBuddyString(c.text);
    ASSERT_EQ(found.size(), c.expected.size());
    for (size_t i = 0; i < found.size(); ++i) {
      const Expected& e = c.expected[i];
      EXPECT_EQ(found[i]->primaryKey(), e.key);
      EXPECT_EQ(found[i]->buddy()->value(Property::FirstName).value_or(""), e.first);
      EXPECT_EQ(found[i]->buddy()->value(Property::LastName).value_or(""), e.last);
      EXPECT_EQ(found[i]->isLinked(), e.linked);
    }
  }
  EXPECT_EQ(list->size(), 2u) << "nothing is added to the list";
}

TEST_F(BuddyDataTest, LookupsByRowIdUseTheWholeKey) {
  const int64_t big = (int64_t{1} << 32) + 5;
  exec("INSERT INTO Buddy (ID, FirstName) VALUES (3, 'Three'), (5, 'Five'), (7, 'Seven'), (" + std::to_string(big) +
       ", 'Big');"
       "INSERT INTO Shop (ID, ShopName) VALUES (5, 'Small shop'), (" + std::to_string(big) + ", 'Big shop')");
  auto byIDs = [&](std::vector<int64_t> ids) {
    std::vector<int64_t> keys;
    for (const auto& item : data().buddyListForBuddyIDs(ids)) keys.push_back(item->primaryKey());
    return keys;
  };
  EXPECT_EQ(byIDs({7, 3}), (std::vector<int64_t>{3, 7})) << "in list order";
  EXPECT_EQ(byIDs({big, 99, 7, 7}), (std::vector<int64_t>{7, big})) << "each once, unknown ids left out";
  EXPECT_TRUE(byIDs({}).empty());

  ASSERT_TRUE(data().shopItemForShopID(big));
  EXPECT_EQ(data().shopItemForShopID(big)->primaryKey(), big);
  EXPECT_EQ(data().shopItemForShopID(std::to_string(big)), data().shopItemForShopID(big));
  EXPECT_EQ(data().shopItemForShopID(5)->primaryKey(), 5);
  EXPECT_EQ(data().shopItemForShopID(6), nullptr);
  EXPECT_EQ(data().shopItemForShopID("not a number"), nullptr);
}

TEST_F(BuddyDataTest, ShopTypesCompleteAPrefix) {
  exec("INSERT INTO Shop (ShopName, ShopType) VALUES ('a', 'Dive centre'), ('b', 'dive boat'), ('c', 'Dive centre'),"
       "('d', 'Liveaboard'), ('e', ''), ('f', NULL), ('g', 'École')");
  EXPECT_EQ(data().shopTypesStartingWithString("DIVE"), (std::vector<std::string>{"Dive centre", "dive boat"}));
  EXPECT_EQ(data().shopTypesStartingWithString("l"), (std::vector<std::string>{"Liveaboard"}));
  EXPECT_EQ(data().shopTypesStartingWithString("Éc"), (std::vector<std::string>{"École"}));
  EXPECT_EQ(data().shopTypesStartingWithString("x"), (std::vector<std::string>{}));
  EXPECT_EQ(data().shopTypesStartingWithString("")->size(), 4u) << "every type that is not empty";
}

TEST_F(BuddyDataTest, KeptStatementsAreFinalisedForTheHandOver) {
  auto item = std::make_shared<BuddyItem>();
  item->setBuddy(newContact({"Anna", "Berg"}));
  ASSERT_TRUE(data().updateBuddyItem(item));
  item->setLinkID(2);
  ASSERT_TRUE(data().updateBuddyItem(item));
  EXPECT_EQ(BuddyData::statementCache().preparedCount(), 2u);
  BuddyData::finalizeStatements();
  EXPECT_EQ(BuddyData::statementCache().preparedCount(), 0u);
  EXPECT_EQ(sqlite3_next_stmt(LogbookDB::commonLogbookDatabaseHandle(), nullptr), nullptr);
  // The change lists see the stored rows.
  auto changes = data().newBuddyListByKey();
  ASSERT_TRUE(changes);
  ASSERT_EQ(changes->size(), 1u);
  EXPECT_EQ(changes->front()->primaryKey(), item->primaryKey());
  EXPECT_EQ(changes->front()->tableType(), TableType::Buddy);
}

TEST_F(BuddyDataTest, AnObserverOfAnInsertMayStoreAnotherRecord) {
  struct Kind {
    const char* name;
    const char* notification;
    const char* table;
    const char* nameColumns;  // as the rows are read back
    std::function<std::shared_ptr<void>(const ContactSpec&)> make;
    std::function<bool(const std::shared_ptr<void>&)> store;
    std::function<int64_t(const std::shared_ptr<void>&)> key;
  };
  BuddyData& buddies = data();
  const Kind kinds[] = {
      {"buddies", BuddyItemAddedNotification, "Buddy", "FirstName || ' ' || LastName",
       [](const ContactSpec& spec) {
         auto item = std::make_shared<BuddyItem>();
         item->setBuddy(newContact(spec));
         return std::static_pointer_cast<void>(item);
       },
       [&](const std::shared_ptr<void>& item) { return buddies.updateBuddyItem(std::static_pointer_cast<BuddyItem>(item)); },
       [](const std::shared_ptr<void>& item) { return std::static_pointer_cast<BuddyItem>(item)->primaryKey(); }},
      {"shops", ShopItemAddedNotification, "Shop", "ShopName",
       [](const ContactSpec& spec) {
         auto item = std::make_shared<ShopItem>();
         item->setShop(newContact(spec));
         return std::static_pointer_cast<void>(item);
       },
       [&](const std::shared_ptr<void>& item) { return buddies.updateShopItem(std::static_pointer_cast<ShopItem>(item)); },
       [](const std::shared_ptr<void>& item) { return std::static_pointer_cast<ShopItem>(item)->primaryKey(); }},
  };
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.name);
    const std::shared_ptr<void> first = kind.make({"Anna", "First", "First Dive"});
    const std::shared_ptr<void> second = kind.make({"Ben", "Second", "Second Dive"});
    int64_t firstKeyWhenAnnounced = 0;
    bool nestedStored = false;
    foundation::ScopedObserver observer(kind.notification, nullptr, [&](const foundation::Notification& n) {
      if (n.objectRef != first) return;
      firstKeyWhenAnnounced = kind.key(first);
      nestedStored = kind.store(second);
    });
    ASSERT_TRUE(kind.store(first));
    EXPECT_TRUE(nestedStored);
    EXPECT_EQ(firstKeyWhenAnnounced, kind.key(first));
    const std::shared_ptr<void> third = kind.make({"Cleo", "Third", "Third Dive"});
    ASSERT_TRUE(kind.store(third));

    const std::string table = kind.table;
    const bool shops = table == "Shop";
    auto expectedName = [&](const char* first, const char* last, const char* shop) {
      return shops ? std::string(shop) : std::string(first) + " " + last;
    };
    const std::vector<std::vector<std::string>> expected{
        {std::to_string(kind.key(first)), expectedName("Anna", "First", "First Dive")},
        {std::to_string(kind.key(second)), expectedName("Ben", "Second", "Second Dive")},
        {std::to_string(kind.key(third)), expectedName("Cleo", "Third", "Third Dive")}};
    EXPECT_EQ(rows(std::string("SELECT ID, ") + kind.nameColumns + " FROM " + table + " ORDER BY ID"), expected);
    EXPECT_EQ(value("SELECT count(DISTINCT UUID) || '/' || count(*) FROM " + table), "3/3");
  }
}
