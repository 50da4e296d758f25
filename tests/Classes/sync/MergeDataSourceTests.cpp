#include "sync/BNMergeDataSource.h"

#include <gtest/gtest.h>

#include "Classes/database/LogbookTestSupport.h"
#include "support/TestImages.h"
#include "database/BuddyItem.h"
#include "database/CityItem.h"
#include "database/CountryItem.h"
#include "database/DBInfoItem.h"
#include "database/DiveItem.h"
#include "database/DiveSiteItem.h"
#include "database/DiveTypeItem.h"
#include "database/EquipmentItem.h"
#include "database/PersonalItem.h"
#include "database/PictureItem.h"
#include "database/ShopItem.h"
#include "database/TankItem.h"
#include "database/TripItem.h"
#include "database/UserdefinedFieldsItem.h"

using namespace benthar::test;

namespace {

class MergeDataSourceTest : public LogbookTest {
protected:
  std::filesystem::path file() const { return home() / "Other.sql"; }
  void SetUp() override {
    LogbookTest::SetUp();
    makeCurrentLogbook(file());
  }
  bool open() { return source.initWithFilename(file()); }
  BNMergeDataSource source;
};

TEST_F(MergeDataSourceTest, OpensOnlyAnExistingCheckedFileAndNeverCreatesOne) {
  std::filesystem::remove(file());
  EXPECT_FALSE(open());
  EXPECT_FALSE(std::filesystem::exists(file()));
  makeCurrentLogbook(file());
  execOnFile(file(), "CREATE TRIGGER t AFTER INSERT ON Buddy BEGIN DELETE FROM Logbook; END");
  EXPECT_FALSE(open());
  EXPECT_EQ(source.database(), nullptr);
  makeCurrentLogbook(file());
  EXPECT_TRUE(open());
  EXPECT_EQ(source.dbFilename(), file());
  // Nothing of the file can be written through the source's connection.
  EXPECT_NE(sqlite3_exec(source.database(), "DELETE FROM DBInfo", nullptr, nullptr, nullptr), SQLITE_OK);
  source.closeDB();
  EXPECT_EQ(source.newDiveListByKey(), nullptr);
  EXPECT_EQ(source.newDiveItemForKey(1), nullptr);
}

TEST_F(MergeDataSourceTest, TheFileStaysAsCheckedUntilTheSourceCloses) {
  ASSERT_TRUE(open());
  // Another program's write would fall between the check and the reads: it waits for the source.
  sqlite3* writer = nullptr;
  ASSERT_EQ(sqlite3_open(file().c_str(), &writer), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(writer, "INSERT INTO Buddy (UUID) VALUES ('late')", nullptr, nullptr, nullptr), SQLITE_BUSY);
  auto buddies = source.newBuddyListByKey();
  ASSERT_NE(buddies, nullptr);
  EXPECT_TRUE(buddies->empty());
  source.closeDB();
  EXPECT_EQ(sqlite3_exec(writer, "INSERT INTO Buddy (UUID) VALUES ('late')", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(writer);
  ASSERT_TRUE(open());
  buddies = source.newBuddyListByKey();
  ASSERT_NE(buddies, nullptr);
  ASSERT_EQ(buddies->size(), 1u);
  EXPECT_EQ(buddies->front()->recUUID(), "late");
}

TEST_F(MergeDataSourceTest, ChangeListsReadLargeKeysWholeAndOnlyPlainStamps) {
  execOnFile(file(), "INSERT INTO Buddy (ID, UUID, Updated) VALUES (5000000001, 'big', '2024-02-03T04:05:06'), "
                     "(2, NULL, '2024-02-03T04:05:06.000001'), (3, 'c', '04:05:06 PM'), (4, 'd', NULL);"
                     "INSERT INTO DeletedRecords (UUID, Updated) VALUES ('gone', '2024-01-01T00:00:00'), (NULL, 'x')");
  ASSERT_TRUE(open());
  auto list = source.newBuddyListByKey();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->size(), 4u);
  EXPECT_EQ((*list)[0]->primaryKey(), 2);
  EXPECT_EQ((*list)[3]->primaryKey(), 5000000001);
  EXPECT_EQ((*list)[3]->tableType(), TableType::Buddy);
  EXPECT_EQ((*list)[3]->recUUID(), "big");
  ASSERT_TRUE((*list)[3]->recUpdated());
  EXPECT_EQ(LogbookDB::timeStampStringForDate((*list)[3]->recUpdated()), "2024-02-03T04:05:06");
  EXPECT_FALSE((*list)[0]->recUpdated());
  EXPECT_FALSE((*list)[0]->recUUID());
  EXPECT_FALSE((*list)[1]->recUpdated());
  EXPECT_FALSE((*list)[2]->recUpdated());

  auto deleted = source.deletedRecordsList();
  ASSERT_TRUE(deleted);
  ASSERT_EQ(deleted->size(), 2u);
  EXPECT_EQ((*deleted)[0]->UUID(), "gone");
  EXPECT_FALSE((*deleted)[1]->UUID());
  EXPECT_FALSE((*deleted)[1]->updated());
}

TEST_F(MergeDataSourceTest, AnOldFileWithoutDeletedRecordsHasAnEmptyLog) {
  makeOldLogbook(file());
  ASSERT_TRUE(open());
  auto deleted = source.deletedRecordsList();
  ASSERT_TRUE(deleted);
  EXPECT_TRUE(deleted->empty());
}

TEST_F(MergeDataSourceTest, ContainsCutsAtCommasOnly) {
  ASSERT_TRUE(open());
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"contains(12, '3,12,5')", "1"}, {"contains(12, '3, 12')", "0"}, {"contains(12, '112')", "0"},
      {"contains(12, NULL)", "0"},     {"contains(NULL, '12')", "0"},  {"contains(12, ',,12,')", "1"}};
  for (const auto& [sql, expected] : cases) EXPECT_EQ(queryValue(source.database(), std::string("SELECT ") + sql), expected) << sql;
}

TEST_F(MergeDataSourceTest, LoadersFollowTheRowRules) {
  const std::string degree = "\xC2\xB0";
  execOnFile(file(),
             "INSERT INTO City (ID, City, Type, CountryID) VALUES (1, 'Null type', NULL, NULL), (2, 'Island', 1, 4);"
             "INSERT INTO Personal (ID, FirstName, Street) VALUES (1, 'Ada', 'One' || char(10) || 'Two' || char(10) || "
             "'Three'), (2, 'Bo', 'Only');"
             "INSERT INTO Logbook (ID, Number, Entrytime, BuddyIDs, Divetype, CityID, CountryID, ShopID, O2) VALUES "
             "(1, 1, '14:05', '4, 7', '3,,12', 0, NULL, NULL, NULL), (2, NULL, '02:05 PM', '3,,12', NULL, 2, 5, 0, 32);"
             "INSERT INTO Place (ID, Place, Lat, Lon) VALUES "
             "(1, 'dms', '12" + degree + "30''0.00\"S', '12.5'), (2, 'blank S', '12" + degree +
                 "30''0.00\" S', '10" + degree + "30'), (3, 'minutes mark', '12" + degree + "30''', '1'), "
                 "(4, 'empty', '', '1'), (5, 'text', 'north', '1');"
             "INSERT INTO Trip (ID, TripName, BuddyIDs) VALUES (1, 'Trip', '');");
  ASSERT_TRUE(open());

  EXPECT_EQ(source.newCityItemForKey(1)->cityType(), -1);
  EXPECT_EQ(source.newCityItemForKey(1)->defaultCountryID(), 0);
  EXPECT_EQ(source.newCityItemForKey(2)->defaultCountryID(), 4);

  auto ada = source.newPersonalItemForKey(1);
  EXPECT_EQ(ada->street(), "One");
  EXPECT_EQ(ada->address2(), "Two\nThree");
  auto bo = source.newPersonalItemForKey(2);
  EXPECT_EQ(bo->street(), "Only");
  EXPECT_FALSE(bo->address2());

  auto first = source.newDiveItemForKey(1);
  auto second = source.newDiveItemForKey(2);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->entryTime(), second->entryTime());
  EXPECT_EQ(first->entryTime(), LogbookDB::gmtDateForTimeString("14:05"));
  EXPECT_EQ(second->diveNumber(), 0);
  EXPECT_EQ(first->buddyIDs(), (std::vector<int64_t>{4, 7}));
  EXPECT_EQ(second->buddyIDs(), (std::vector<int64_t>{3, 12}));
  EXPECT_EQ(first->diveType(), "3,,12");
  EXPECT_FALSE(first->cityID());
  EXPECT_FALSE(first->countryID());
  EXPECT_EQ(second->cityID(), 2);
  EXPECT_EQ(second->countryID(), 5);
  EXPECT_FALSE(first->shopID());
  EXPECT_EQ(second->shopID(), 0);
  EXPECT_FALSE(first->percentO2());
  EXPECT_EQ(second->percentO2(), 32.0);
  EXPECT_TRUE(first->expanded());

  struct Position {
    int64_t key;
    std::optional<std::pair<double, double>> expected;
  };
  const std::vector<Position> positions = {{1, std::make_pair(-12.5, 12.5)},
                                           {2, std::make_pair(-12.5, 10.5)},
                                           {3, std::nullopt},
                                           {4, std::nullopt},
                                           {5, std::nullopt}};
  for (const Position& p : positions) {
    auto site = source.newDiveSiteItemForKey(p.key);
    ASSERT_TRUE(site);
    SCOPED_TRACE(site->name().value_or(""));
    ASSERT_EQ(site->gpsLocation().has_value(), p.expected.has_value());
    if (p.expected) {
      EXPECT_DOUBLE_EQ(site->gpsLocation()->coordinate().latitude, p.expected->first);
      EXPECT_DOUBLE_EQ(site->gpsLocation()->coordinate().longitude, p.expected->second);
    }
  }
  EXPECT_FALSE(source.newTripItemForKey(1)->buddyIDs());
}

TEST_F(MergeDataSourceTest, NegativeKeysAndMissingRows) {
  ASSERT_TRUE(open());
  EXPECT_EQ(source.newDiveItemForKey(-1), nullptr);
  EXPECT_EQ(source.newTankItemForKey(-3), nullptr);
  EXPECT_EQ(source.newDiveItemForKey(99), nullptr);
  EXPECT_EQ(source.newDiveSiteItemForKey(99), nullptr);
  EXPECT_EQ(source.newCityItemForKey(99), nullptr);
  EXPECT_EQ(source.newCountryItemForKey(99), nullptr);
  EXPECT_EQ(source.newBuddyItemForKey(99), nullptr);
  EXPECT_EQ(source.newShopItemForKey(99), nullptr);
  EXPECT_EQ(source.newDiveTypeItemForKey(99)->primaryKey(), -1);
  EXPECT_EQ(source.newEquipmentItemForKey(99)->primaryKey(), -1);
  EXPECT_EQ(source.newTripItemForKey(99)->primaryKey(), -1);
  EXPECT_EQ(source.newPictureItemForKey(99)->primaryKey(), -1);
  EXPECT_EQ(source.rowExistsForKey(TableType::Trip, 99), false);
}

TEST_F(MergeDataSourceTest, UserdefinedColumnsAreNamedByTheFile) {
  struct Case {
    const char* table;
    std::optional<std::string> field10;
  };
  const std::vector<Case> cases = {
      {"CREATE TABLE Userdefined (ID INTEGER PRIMARY KEY, LogID, \"Note \"\"A\"\"\", F2, F3, F4, F5, F6, F7, F8, F9, "
       "\"Last; DROP TABLE Logbook\", UUID, Updated)",
       "ten"},
      // Fewer than twelve columns: the standard names, of which this table lacks Field10.
      {"CREATE TABLE Userdefined (ID INTEGER PRIMARY KEY, LogID, Field1, Field2, Field3, Field4, Field5, Field6, "
       "Field7, Field8, Field9)",
       std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table);
    source.closeDB();
    makeCurrentLogbook(file());
    execOnFile(file(), std::string("DROP TABLE Userdefined;") + c.table + ";");
    const bool wide = c.field10.has_value();
    execOnFile(file(), wide ? "INSERT INTO Userdefined VALUES (1, 3, 'one', 2, 3, 4, 5, 6, 7, 8, 9, 'ten', 'U', NULL)"
                            : "INSERT INTO Userdefined VALUES (1, 3, 'one', 2, 3, 4, 5, 6, 7, 8, 9)");
    ASSERT_TRUE(open());
    auto fields = source.newUserdefinedFieldsItemForKey(1);
    if (!wide) {
      EXPECT_EQ(fields, nullptr);
      continue;
    }
    ASSERT_TRUE(fields);
    EXPECT_EQ(fields->logbookID(), 3);
    EXPECT_EQ(fields->field1(), "one");
    EXPECT_EQ(fields->field10(), c.field10);
    EXPECT_EQ(queryValue(file(), "SELECT count(*) FROM sqlite_schema WHERE name='Logbook'"), "1");
  }
}

TEST_F(MergeDataSourceTest, BuddiesAndShopsComeWithContactsOfTheirOwn) {
  execOnFile(file(), "INSERT INTO Buddy (ID, FirstName, LastName, Street, Address2, Phone, Birthdate, LinkID) VALUES "
                     "(1, 'Anna', 'Berg', 'Main 1', 'Back', '123', '1990-05-06', 7);"
                     "INSERT INTO Shop (ID, ShopName, ShopType, Rating, Email) VALUES (1, 'Blue', 'Centre', 4, 'a@b')");
  ASSERT_TRUE(open());
  auto buddy = source.newBuddyItemForKey(1);
  ASSERT_TRUE(buddy && buddy->buddy());
  EXPECT_EQ(buddy->buddy()->value(contacts::Property::FirstName), "Anna");
  EXPECT_EQ(buddy->buddy()->recordID(), contacts::kInvalidRecordID);
  EXPECT_EQ(buddy->linkID(), 7);
  ASSERT_EQ(buddy->buddy()->addresses().count(), 1u);
  EXPECT_EQ(buddy->buddy()->addresses().valueAtIndex(0).at(contacts::kAddressStreetKey), "Main 1\nBack");
  ASSERT_TRUE(buddy->buddy()->birthday());
  EXPECT_EQ(LogbookDB::timeStampStringForDate(buddy->buddy()->birthday()), "1990-05-06T12:00:00");
  auto shop = source.newShopItemForKey(1);
  ASSERT_TRUE(shop && shop->shop());
  EXPECT_EQ(shop->shop()->value(contacts::Property::Organization), "Blue");
  EXPECT_EQ(shop->shopType(), "Centre");
  EXPECT_EQ(shop->shopRating(), 4);
}

}  // namespace

namespace {

TEST_F(MergeDataSourceTest, BuddyShopAndTripPicturesAreFittedOthersKeptWhole) {
  const foundation::Data big = makeImage(860, 400, [](int, int) { return opaque(10, 20, 30); })->pngData();
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file().c_str(), &db), SQLITE_OK);
  for (const char* sql : {"INSERT INTO Buddy (ID, FirstName, Photo) VALUES (1, 'A', ?)",
                          "INSERT INTO Shop (ID, ShopName, Photo) VALUES (1, 'S', ?)",
                          "INSERT INTO Trip (ID, TripName, Photo) VALUES (1, 'T', ?)",
                          "INSERT INTO Place (ID, Place, Map) VALUES (1, 'P', ?)",
                          "INSERT INTO Equipment (ID, Object, Photo) VALUES (1, 'E', ?)"}) {
    sqlite3_stmt* insert = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, sql, -1, &insert, nullptr), SQLITE_OK);
    sqlite3_bind_blob(insert, 1, big.data(), static_cast<int>(big.size()), SQLITE_TRANSIENT);
    EXPECT_EQ(sqlite3_step(insert), SQLITE_DONE);
    sqlite3_finalize(insert);
  }
  sqlite3_close(db);
  ASSERT_TRUE(open());

  auto fitted = [](const std::shared_ptr<graphics::Image>& image) {
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelWidth(), 430);
    EXPECT_EQ(image->scale(), 1.0);
  };
  fitted(source.newBuddyItemForKey(1)->photo());
  fitted(source.newShopItemForKey(1)->photo());
  fitted(source.newTripItemForKey(1)->photo());
  auto site = source.newDiveSiteItemForKey(1);
  ASSERT_TRUE(site->photo());
  EXPECT_TRUE(site->hasPhoto());
  EXPECT_EQ(site->photo()->pixelWidth(), 860);
  auto item = source.newEquipmentItemForKey(1);
  ASSERT_TRUE(item->photo());
  EXPECT_EQ(item->photo()->pixelWidth(), 860);
}

}  // namespace
