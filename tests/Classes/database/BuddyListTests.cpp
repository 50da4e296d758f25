#include "database/BuddyData.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "Classes/database/BuddyTestSupport.h"
#include "Platform/graphics/Image.h"

using namespace benthar::test;
using contacts::Property;

namespace {

constexpr contacts::RecordID kNoMatch = -1;

std::string firstNameOf(const BuddyItem& item) {
  return item.buddy() ? item.buddy()->value(Property::FirstName).value_or("") : "<no contact>";
}

// A PNG large enough that decoding and reducing it takes a moment.
foundation::Data largePNG(int width, int height, uint32_t colour = 0xFF3366AA) {
  auto image = graphics::Image::imageWithPixels(width, height, std::vector<uint32_t>(size_t(width) * height, colour));
  return image->pngData();
}

void insertRow(sqlite3* db, const std::string& sql, int64_t id, const std::string& name,
               const std::optional<foundation::Data>& photo) {
  sqlite3_stmt* stmt = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_bind_int64(stmt, 1, id);
  sqlite3_bind_text(stmt, 2, name.c_str(), -1, SQLITE_TRANSIENT);
  if (photo)
    sqlite3_bind_blob(stmt, 3, photo->data(), int(photo->size()), SQLITE_TRANSIENT);
  else
    sqlite3_bind_null(stmt, 3);
  EXPECT_EQ(sqlite3_step(stmt), SQLITE_DONE) << sqlite3_errmsg(db);
  sqlite3_finalize(stmt);
}

}  // namespace

TEST_F(BuddyDataTest, RowsLinkWithContactsByNameKeys) {
  const std::vector<contacts::RecordID> ids = storeContacts(
      {
          {"annemarie", "BERG"},    // 0
          {"Émile", "Zola"},        // 1
          {"Tom", "Reef"},          // 2: linked with 3, one unified contact
          {"Tom", "Reef"},          // 3
          {"Lena", "Holm"},         // 4: unrelated to 5
          {"Lena", "Holm"},         // 5
          {"Anna", "Bergström"},    // 6
      },
      {{2, 3}});
  struct Case {
    const char* first;
    const char* last;
    int contact;  // index of the contact the row links with, or kNoMatch
  } cases[] = {
      {"Anne Marie", "Berg", 0},       // case and every white space ignored
      {" anne marie ", "berg ", 0},
      {"ÉMILE", "ZOLA", 1},            // accented capitals lower-case to the contact's
      {"Emile", "Zola", kNoMatch},     // the search finds Émile, but an accent is part of the name
      {"Tom", "Reef", 2},              // linked cards of one contact: the first card
      {"Lena", "Holm", kNoMatch},      // two different people of that name
      {"Anna", "", kNoMatch},          // found by the search, but the last names differ
      {"Nobody", "Here", kNoMatch},
  };
  int64_t key = 1;
  for (const Case& c : cases) {
    exec("INSERT INTO Buddy (ID, FirstName, LastName) VALUES (" + std::to_string(key++) + ", '" + c.first + "', '" +
         c.last + "')");
  }

  std::shared_ptr<BuddyItemList> list = data().buddyList();
  ASSERT_TRUE(list);
  ASSERT_EQ(list->size(), std::size(cases));
  auto shared = SharedAddressBook::shared().addressBook();
  ASSERT_TRUE(shared);
  for (size_t i = 0; i < list->size(); ++i) {
    const Case& c = cases[i];
    const BuddyItem& item = *(*list)[i];
    SCOPED_TRACE(std::string(c.first) + " " + c.last);
    EXPECT_EQ(item.primaryKey(), int64_t(i + 1)) << "table order";
    EXPECT_EQ(item.addressBookRecordID(), contacts::kInvalidRecordID) << "nothing pending once resolved";
    ASSERT_TRUE(item.buddy());
    if (c.contact == kNoMatch) {
      EXPECT_FALSE(item.isLinked());
      EXPECT_EQ(firstNameOf(item), c.first) << "an in-memory contact from the row";
      EXPECT_FALSE(item.dirty());
      continue;
    }
    EXPECT_TRUE(item.isLinked());
    EXPECT_EQ(item.buddy()->recordID(), ids[size_t(c.contact)]);
    EXPECT_EQ(item.buddy()->addressBook(), shared.get()) << "the shared address book's record";
    EXPECT_TRUE(item.dirty()) << "the next store copies the contact's fields";
  }
}

TEST_F(BuddyDataTest, ShopsLinkByOrganisationOrCompositeName) {
  const std::vector<contacts::RecordID> ids = storeContacts(
      {
          {"blue", "reef"},                            // 0: a person whose composite name is the shop's
          {"", "", "Coral Divers", true},              // 1: an organisation ...
          {"Coral", "Divers"},                         // 2: ... and a person of the same name
          {"", "", "Wreck Hub", true},                 // 3: two unrelated organisations
          {"", "", "Wreck Hub", true},                 // 4
          {"", "", "Deep Blue", true},                 // 5: linked with 6
          {"", "", "Deep Blue", true},                 // 6
      },
      {{5, 6}});
  struct Case {
    const char* name;
    int contact;
  } cases[] = {
      {"Blue Reef", 0},
      {"coral  divers", 1},  // the single organisation wins
      {"Wreck Hub", kNoMatch},
      {"Deep Blue", 5},
      {"Nowhere", kNoMatch},
  };
  int64_t key = 1;
  for (const Case& c : cases)
    exec("INSERT INTO Shop (ID, ShopName) VALUES (" + std::to_string(key++) + ", '" + c.name + "')");

  std::shared_ptr<ShopItemList> list = data().shopList();
  ASSERT_TRUE(list);
  ASSERT_EQ(list->size(), std::size(cases));
  for (size_t i = 0; i < list->size(); ++i) {
    const Case& c = cases[i];
    const ShopItem& item = *(*list)[i];
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(item.shop());
    if (c.contact == kNoMatch) {
      EXPECT_FALSE(item.isLinked());
      EXPECT_EQ(item.shop()->value(Property::Organization), c.name);
      EXPECT_EQ(item.shop()->kind(), contacts::PersonKind::Organization);
      continue;
    }
    EXPECT_TRUE(item.isLinked());
    EXPECT_EQ(item.shop()->recordID(), ids[size_t(c.contact)]);
  }
}

TEST_F(BuddyDataTest, RowsWithoutContactGetInMemoryContactsThatStoreBackTheSameRow) {
  exec("INSERT INTO Buddy (ID, FirstName, LastName, Street, Address2, Zip, City, State, Country, Phone, Mobile, Fax, "
       "Email, Birthdate, Comments, URL, LinkID) VALUES (4, 'Ines', 'Kahl', 'Hafenweg 3', 'Haus B', '24103', 'Kiel', "
       "'SH', 'Germany', '0431 1', '0170 2', '0431 3', 'ines@example.org', '1980-05-17', 'Rescue diver', "
       "'https://ines.example.org', 12)");
  exec("INSERT INTO Buddy (ID, FirstName, LastName, Address2, Birthdate) VALUES (5, 'Olaf', '', 'Only line', 'soon')");
  exec("INSERT INTO Shop (ID, ShopName, Street, Zip, City, Country, Phone, Mobile, Fax, Email, URL, Comments, "
       "ShopType, Rating) VALUES (6, 'Reef Base', 'Pier 1', '4000', 'Cairns', 'Australia', '07 1', '04 2', '07 3', "
       "'info@reef.example', 'https://reef.example', 'Boats daily', 'Dive centre', 4)");

  std::shared_ptr<BuddyItemList> buddies = data().buddyList();
  ASSERT_TRUE(buddies);
  ASSERT_EQ(buddies->size(), 2u);
  const contacts::Person& ines = *(*buddies)[0]->buddy();
  EXPECT_EQ((*buddies)[0]->linkID(), 12);
  ASSERT_EQ(ines.addresses().count(), 1u);
  EXPECT_EQ(ines.addresses().labelAtIndex(0), contacts::kHomeLabel);
  EXPECT_EQ(ines.addresses().valueAtIndex(0),
            (contacts::Address{{contacts::kAddressStreetKey, "Hafenweg 3\nHaus B"},
                               {contacts::kAddressZIPKey, "24103"},
                               {contacts::kAddressCityKey, "Kiel"},
                               {contacts::kAddressStateKey, "SH"},
                               {contacts::kAddressCountryKey, "Germany"}}));
  ASSERT_EQ(ines.phones().count(), 3u);
  EXPECT_EQ(ines.phones().labelAtIndex(0), contacts::kHomeLabel);
  EXPECT_EQ(ines.phones().labelAtIndex(1), contacts::kMobileLabel);
  EXPECT_EQ(ines.phones().labelAtIndex(2), contacts::kHomeFaxLabel);
  EXPECT_EQ(ines.emails().labelAtIndex(0), contacts::kHomeLabel);
  EXPECT_EQ(ines.urls().labelAtIndex(0), contacts::kHomePageLabel);
  EXPECT_EQ(ines.value(Property::Note), "Rescue diver");
  ASSERT_TRUE(ines.birthday());
  EXPECT_EQ(LogbookDB::timeStampStringForDate(ines.birthday()), "1980-05-17T12:00:00") << "noon GMT of that day";

  const contacts::Person& olaf = *(*buddies)[1]->buddy();
  EXPECT_FALSE(olaf.value(Property::LastName)) << "empty columns set nothing";
  EXPECT_EQ(olaf.addresses().valueAtIndex(0).at(contacts::kAddressStreetKey), "Only line");
  EXPECT_FALSE(olaf.birthday()) << "a birth date that does not read gives none";
  EXPECT_TRUE(olaf.phones().empty());

  std::shared_ptr<ShopItemList> shops = data().shopList();
  ASSERT_TRUE(shops);
  const ShopItem& reef = *shops->front();
  EXPECT_EQ(reef.shopType(), "Dive centre");
  EXPECT_EQ(reef.shopRating(), 4);
  EXPECT_EQ(reef.shop()->kind(), contacts::PersonKind::Organization);
  EXPECT_EQ(reef.shop()->addresses().labelAtIndex(0), contacts::kWorkLabel);
  EXPECT_EQ(reef.shop()->phones().labelAtIndex(0), contacts::kWorkLabel);
  EXPECT_EQ(reef.shop()->phones().labelAtIndex(2), contacts::kWorkFaxLabel);
  EXPECT_EQ(reef.shop()->emails().labelAtIndex(0), contacts::kWorkLabel);

  // Storing a full row again writes the very columns it came from.
  const std::string buddyColumns =
      "SELECT FirstName, LastName, Street, Address2, Zip, City, State, Country, Phone, Mobile, Fax, Email, "
      "Birthdate, Comments, URL, LinkID, Photo, PhotoPath FROM Buddy ORDER BY ID";
  const std::string shopColumns =
      "SELECT ShopName, Street, Address2, Zip, City, State, Country, Phone, Mobile, Fax, Email, URL, Comments, "
      "ShopType, Rating, Photo, PhotoPath FROM Shop ORDER BY ID";
  const auto buddyRows = rows(buddyColumns);
  const auto shopRows = rows(shopColumns);
  buddies->front()->setBuddy(buddies->front()->buddy());
  EXPECT_TRUE(data().updateBuddyItem(buddies->front()));
  shops->front()->setShop(shops->front()->shop());
  EXPECT_TRUE(data().updateShopItem(shops->front()));
  EXPECT_EQ(rows(buddyColumns), buddyRows);
  EXPECT_EQ(rows(shopColumns), shopRows);
}

TEST_F(BuddyDataTest, ListsLoadInTheBackgroundWhileTheMainThreadReadsThem) {
  storeContacts({{"Anna", "Berg"}, {"", "", "Reef Base", true}});
  for (int i = 1; i <= 40; ++i) {
    exec("INSERT INTO Buddy (ID, FirstName, LastName) VALUES (" + std::to_string(i) + ", 'Anna', '" +
         (i == 1 ? "Berg" : "Other " + std::to_string(i)) + "')");
    exec("INSERT INTO Shop (ID, ShopName) VALUES (" + std::to_string(i) + ", '" +
         (i == 1 ? std::string("Reef Base") : "Shop " + std::to_string(i)) + "')");
  }
  NotificationRecorder loaded({BuddyDataBuddyListLoadedNotification, BuddyDataShopListLoadedNotification});

  EXPECT_EQ(data().buddyListNoWait(), nullptr) << "a fresh start has no list yet";
  EXPECT_EQ(data().shopListNoWait(), nullptr);
  // Asking again starts no second load (there is one loaded notification below); by now the
  // running load may have delivered its list.
  data().buddyListNoWait();
  // The blocking getters wait for the loads already running.
  std::shared_ptr<BuddyItemList> buddies = data().buddyList();
  std::shared_ptr<ShopItemList> shops = data().shopList();
  ASSERT_TRUE(buddies);
  ASSERT_TRUE(shops);
  EXPECT_EQ(buddies->size(), 40u);
  EXPECT_EQ(shops->size(), 40u);
  EXPECT_TRUE(buddies->front()->isLinked());
  EXPECT_TRUE(shops->front()->isLinked());
  EXPECT_TRUE(loaded.posted.empty()) << "the completions run on the main loop";

  ASSERT_TRUE(dispatch::RunLoop::main().runUntil(
      [&] { return loaded.count(BuddyDataBuddyListLoadedNotification) && loaded.count(BuddyDataShopListLoadedNotification); },
      30));
  runUntilIdle();
  EXPECT_EQ(loaded.count(BuddyDataBuddyListLoadedNotification), 1u);
  EXPECT_EQ(loaded.count(BuddyDataShopListLoadedNotification), 1u);
  EXPECT_EQ(data().buddyListNoWait(), buddies) << "the loaded list, not a new load";
  EXPECT_EQ(data().shopListNoWait(), shops);
  EXPECT_EQ(loaded.posted.size(), 2u);
}

TEST_F(BuddyDataTest, ReloadKeepsNoRowOfAReplacedFile) {
  // Shop rows with large photos keep the shop load busy well after the buddy load is done.
  sqlite3* db = LogbookDB::commonLogbookDatabaseHandle();
  const foundation::Data photo = largePNG(1600, 1200);
  insertRow(db, "INSERT INTO Buddy (ID, FirstName, Photo) VALUES (?, ?, ?)", 1, "Old buddy", std::nullopt);
  for (int i = 1; i <= 6; ++i)
    insertRow(db, "INSERT INTO Shop (ID, ShopName, Photo) VALUES (?, ?, ?)", i, "Old shop", photo);
  const std::filesystem::path replacement = documents() / "replacement.sql";
  makeCurrentLogbook(replacement);
  execOnFile(replacement, "INSERT INTO Buddy (ID, FirstName) VALUES (7, 'New buddy');"
                          "INSERT INTO Shop (ID, ShopName) VALUES (8, 'New shop')");

  NotificationRecorder loaded({BuddyDataBuddyListLoadedNotification, BuddyDataShopListLoadedNotification});
  EXPECT_EQ(data().buddyListNoWait(), nullptr);
  EXPECT_EQ(data().shopListNoWait(), nullptr);
  // The hand-over: statements finalised, connection closed, file replaced, data reloaded.
  BuddyData::finalizeStatements();
  LogbookDB::closeDB();
  std::filesystem::rename(replacement, activePath());
  data().reloadData();
  settle();

  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass == 0 ? "first read" : "after every completion ran");
    std::shared_ptr<BuddyItemList> buddies = data().buddyList();
    std::shared_ptr<ShopItemList> shops = data().shopList();
    ASSERT_TRUE(buddies);
    ASSERT_TRUE(shops);
    ASSERT_EQ(buddies->size(), 1u);
    ASSERT_EQ(shops->size(), 1u);
    EXPECT_EQ(buddies->front()->primaryKey(), 7);
    EXPECT_EQ(shops->front()->primaryKey(), 8);
    ASSERT_TRUE(dispatch::RunLoop::main().runUntil(
        [&] { return loaded.count(BuddyDataBuddyListLoadedNotification) >= 2 && loaded.count(BuddyDataShopListLoadedNotification) >= 2; },
        30));
    runUntilIdle();
  }
  EXPECT_EQ(loaded.count(BuddyDataBuddyListLoadedNotification), 2u) << "one for each load, the dropped one too";
  EXPECT_EQ(loaded.count(BuddyDataShopListLoadedNotification), 2u);
}

TEST_F(BuddyDataTest, ReducedPhotosAreReadForDisplay) {
  sqlite3* db = LogbookDB::commonLogbookDatabaseHandle();
  insertRow(db, "INSERT INTO Buddy (ID, FirstName, Photo) VALUES (?, ?, ?)", 1, "Wide", largePNG(860, 400));
  insertRow(db, "INSERT INTO Buddy (ID, FirstName, Photo) VALUES (?, ?, ?)", 2, "Small", largePNG(200, 100));
  insertRow(db, "INSERT INTO Buddy (ID, FirstName, Photo) VALUES (?, ?, ?)", 3, "Garbage",
            foundation::Data{'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'});
  std::shared_ptr<BuddyItemList> list = data().buddyList();
  ASSERT_TRUE(list);
  ASSERT_EQ(list->size(), 3u);
  ASSERT_TRUE((*list)[0]->photo());
  EXPECT_EQ((*list)[0]->photo()->size(), (graphics::Size{430, 200}));
  ASSERT_TRUE((*list)[1]->photo());
  EXPECT_EQ((*list)[1]->photo()->size(), (graphics::Size{200, 100}));
  EXPECT_FALSE((*list)[2]->photo()) << "bytes that form no image give no photo";
}

TEST_F(BuddyDataTest, AnUnopenableLogbookGivesNoListsButStillTellsTheLoadsEnded) {
  std::filesystem::create_directories(activePath());
  NotificationRecorder loaded({BuddyDataBuddyListLoadedNotification, BuddyDataShopListLoadedNotification});
  EXPECT_EQ(data().buddyList(), nullptr);
  EXPECT_EQ(data().shopList(), nullptr);
  runUntilIdle();
  EXPECT_EQ(loaded.count(BuddyDataBuddyListLoadedNotification), 1u);
  EXPECT_EQ(loaded.count(BuddyDataShopListLoadedNotification), 1u);
}

TEST_F(BuddyDataTest, WithoutContactsAccessEveryRowGetsItsOwnContact) {
  storeContacts({{"Anna", "Berg"}});
  exec("INSERT INTO Buddy (ID, FirstName, LastName) VALUES (1, 'Anna', 'Berg')");
  for (auto status : {contacts::AuthorizationStatus::Denied, contacts::AuthorizationStatus::Restricted}) {
    contacts::AddressBook::setAuthorizationStatusForTesting(status);
    data().reloadData();
    std::shared_ptr<BuddyItemList> list = data().buddyList();
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 1u);
    EXPECT_FALSE(list->front()->isLinked());
    EXPECT_EQ(firstNameOf(*list->front()), "Anna");
  }
}

TEST_F(BuddyDataTest, ALoadBeforeAccessIsDecidedAsksForItAndAGrantRelinksTheRows) {
  storeContacts({{"Anna", "Berg"}});
  exec("INSERT INTO Buddy (ID, FirstName, LastName) VALUES (1, 'Anna', 'Berg')");
  contacts::AddressBook::setAuthorizationStatusForTesting(contacts::AuthorizationStatus::NotDetermined);
  NotificationRecorder recorder({AddressBookWillReloadNotification, AddressBookDidReloadNotification});

  std::shared_ptr<BuddyItemList> before = data().buddyList();
  ASSERT_TRUE(before);
  EXPECT_FALSE(before->front()->isLinked()) << "nothing is matched while access is undecided";
  settle();  // the load's request reaches the main queue, the user grants, the grant comes back
  EXPECT_EQ(recorder.posted,
            (std::vector<std::string>{AddressBookWillReloadNotification, AddressBookDidReloadNotification}));
  std::shared_ptr<BuddyItemList> after = data().buddyList();
  ASSERT_TRUE(after);
  EXPECT_NE(after, before);
  EXPECT_TRUE(after->front()->isLinked());
}
