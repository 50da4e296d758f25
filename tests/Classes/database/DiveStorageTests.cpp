#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <thread>

#include "Classes/database/LogbookTestSupport.h"
#include "Classes/database/RecordStorageSupport.h"
#include "Platform/dispatch/RunLoop.h"
#include "Platform/foundation/NotificationCenter.h"
#include "database/CityItem.h"
#include "database/CoordinateText.h"
#include "database/CountryItem.h"
#include "database/DiveItem.h"
#include "database/DiveSiteItem.h"
#include "database/DivesData.h"
#include "database/TankItem.h"

using namespace benthar::test;
using foundation::Date;

namespace {

// Records the dive and tank notifications: name and the identity of the object.
class DiveNotifications : public NotificationLog {
public:
  DiveNotifications()
      : NotificationLog({DiveItemAddedNotification, DiveItemSortOrderChangedNotification, DiveItemChangedNotification,
                         DiveItemRemovedNotification, TankItemAddedNotification, TankItemChangedNotification,
                         TankItemRemovedNotification}) {}
};

class DiveStorageTest : public RecordStorageTest {
protected:
  // A stored dive with the given list fields.
  std::shared_ptr<DiveItem> storeDive(int64_t number, std::optional<Date> date = std::nullopt,
                                      std::optional<Date> entry = std::nullopt) {
    auto dive = std::make_shared<DiveItem>();
    dive->setDiveNumber(number);
    dive->setDiveDate(date);
    dive->setEntryTime(entry);
    EXPECT_TRUE(data().updateDiveItemValues(dive));
    return dive;
  }
  // A fresh record of a stored dive, as the list and the loads make it.
  std::shared_ptr<DiveItem> reread(int64_t primaryKey) {
    data().reloadData();
    for (const auto& dive : *data().diveList()) {
      if (dive->primaryKey() != primaryKey) continue;
      EXPECT_TRUE(data().loadBasicDataForDiveItem(*dive));
      EXPECT_TRUE(data().loadExpandedDataForItem(*dive));
      return dive;
    }
    ADD_FAILURE() << "dive " << primaryKey << " is not listed";
    return std::make_shared<DiveItem>();
  }
  std::vector<int64_t> listedKeys() {
    std::vector<int64_t> keys;
    for (const auto& dive : *data().diveList()) keys.push_back(dive->primaryKey());
    return keys;
  }
};

Date day(int daysSince1970) { return Date{86400.0 * daysSince1970}; }
Date clock(int hour, int minute) { return Date{hour * 3600.0 + minute * 60.0}; }

// Every field of the three writable groups, with values that differ between the two rounds.
void fillEveryField(DiveItem& d, int round) {
  const double r = round;
  const std::string t = std::to_string(round);
  d.setDiveNumber(40 + round);
  d.setDiveDate(day(18000 + round));
  d.setEntryTime(clock(9 + round, 5));
  d.setDiveDepth(20.5 + r);
  d.setDiveTime(45.25 + r);
  d.setDiveSite("Site " + t);
  d.setCity("City " + t);
  d.setCountry("Country " + t);
  d.setBuddy("Buddy " + t);
  d.setBuddyIDs(std::vector<int64_t>{3, 12 + round});
  d.setDeco(round == 1);
  d.setRepetitive(round == 2);
  d.setSurfaceInterval("6" + t);
  d.setComputerType("Computer " + t);
  d.setAltitude("Alt " + t);
  d.setWaterTemp(24.5 + r);
  d.setAirTemp(30.0 + r);
  d.setGas("EAN3" + t);
  d.setDecoStops("3m " + t);
  d.setStartPressure(200.0 + r);
  d.setEndingPressure(50.0 + r);
  d.setWorkingPressure(232.0 + r);
  d.setTankType(round == 1 ? TankTypeSteel : TankTypeCarbon);
  d.setTankSize(12.0 + r);
  d.setDiveType("1," + t);
  d.setVisibility(round == 1 ? VisibilityTypeGood : VisibilityTypeBad);
  d.setWaterType(round == 1 ? WaterTypeSalt : WaterTypeFresh);
  d.setEntryType(round == 1 ? EntryTypeShore : EntryTypeBoat);
  d.setWeather("Sun " + t);
  d.setDiveSuit("Suit " + t);
  d.setWeight(6.0 + r);
  d.setUwCurrent("Current " + t);
  d.setSurfaceConditions("Calm " + t);
  d.setEquipment("4," + t);
  d.setComments("Comments " + t);
  d.setStoredAverageDepth(12.5 + r);
  d.setSignature("Sig " + t);
  d.setHorizontalVisibility("20m " + t);
  d.setVerticalVisibility("10m " + t);
  d.setRating(round + 2);
  d.setDiveBoat("Boat " + t);
  d.setDivemaster("Master " + t);
  d.setRepetitiveDiveNumber(round);
  d.setDoubleTanks(round == 2);
  d.setStartPressureGroup("A" + t);
  d.setEndPressureGroup("B" + t);
  d.setPercentO2(32.0 + r);
  d.setPercentHe(5.0 + r);
  d.setSupplyType(round == 1 ? SupplyTypeSCR : SupplyTypeCCR);
  d.setCNS("1" + t + "%");
  d.setMinPPO2(0.2 + r / 10);
  d.setMaxPPO2(1.4 + r / 10);
  d.setShopID(70 + round);
  d.setTripID(80 + round);
}

void expectSameFields(const DiveItem& a, const DiveItem& b) {
  EXPECT_EQ(a.diveNumber(), b.diveNumber());
  EXPECT_EQ(a.diveDate(), b.diveDate());
  EXPECT_EQ(a.entryTime(), b.entryTime());
  EXPECT_EQ(a.diveDepth(), b.diveDepth());
  EXPECT_EQ(a.diveTime(), b.diveTime());
  EXPECT_EQ(a.diveSite(), b.diveSite());
  EXPECT_EQ(a.city(), b.city());
  EXPECT_EQ(a.country(), b.country());
  EXPECT_EQ(a.buddy(), b.buddy());
  EXPECT_EQ(a.buddyIDs(), b.buddyIDs());
  EXPECT_EQ(a.deco(), b.deco());
  EXPECT_EQ(a.repetitive(), b.repetitive());
  EXPECT_EQ(a.surfaceInterval(), b.surfaceInterval());
  EXPECT_EQ(a.computerType(), b.computerType());
  EXPECT_EQ(a.altitude(), b.altitude());
  EXPECT_EQ(a.waterTemp(), b.waterTemp());
  EXPECT_EQ(a.airTemp(), b.airTemp());
  EXPECT_EQ(a.gas(), b.gas());
  EXPECT_EQ(a.decoStops(), b.decoStops());
  EXPECT_EQ(a.startPressure(), b.startPressure());
  EXPECT_EQ(a.endingPressure(), b.endingPressure());
  EXPECT_EQ(a.workingPressure(), b.workingPressure());
  EXPECT_EQ(a.tankType(), b.tankType());
  EXPECT_EQ(a.tankSize(), b.tankSize());
  EXPECT_EQ(a.diveType(), b.diveType());
  EXPECT_EQ(a.visibility(), b.visibility());
  EXPECT_EQ(a.waterType(), b.waterType());
  EXPECT_EQ(a.entryType(), b.entryType());
  EXPECT_EQ(a.weather(), b.weather());
  EXPECT_EQ(a.diveSuit(), b.diveSuit());
  EXPECT_EQ(a.weight(), b.weight());
  EXPECT_EQ(a.uwCurrent(), b.uwCurrent());
  EXPECT_EQ(a.surfaceConditions(), b.surfaceConditions());
  EXPECT_EQ(a.equipment(), b.equipment());
  EXPECT_EQ(a.comments(), b.comments());
  EXPECT_EQ(a.storedAverageDepth(), b.storedAverageDepth());
  EXPECT_EQ(a.signature(), b.signature());
  EXPECT_EQ(a.horizontalVisibility(), b.horizontalVisibility());
  EXPECT_EQ(a.verticalVisibility(), b.verticalVisibility());
  EXPECT_EQ(a.rating(), b.rating());
  EXPECT_EQ(a.diveBoat(), b.diveBoat());
  EXPECT_EQ(a.divemaster(), b.divemaster());
  EXPECT_EQ(a.repetitiveDiveNumber(), b.repetitiveDiveNumber());
  EXPECT_EQ(a.doubleTanks(), b.doubleTanks());
  EXPECT_EQ(a.startPressureGroup(), b.startPressureGroup());
  EXPECT_EQ(a.endPressureGroup(), b.endPressureGroup());
  EXPECT_EQ(a.percentO2(), b.percentO2());
  EXPECT_EQ(a.percentHe(), b.percentHe());
  EXPECT_EQ(a.supplyType(), b.supplyType());
  EXPECT_EQ(a.CNS(), b.CNS());
  EXPECT_EQ(a.minPPO2(), b.minPPO2());
  EXPECT_EQ(a.maxPPO2(), b.maxPPO2());
  EXPECT_EQ(a.shopID(), b.shopID());
  EXPECT_EQ(a.tripID(), b.tripID());
}

TEST_F(DiveStorageTest, EmptyLogbookListsNothingAndNumbersTheFirstDiveOne) {
  ASSERT_NE(data().diveList(), nullptr);
  EXPECT_TRUE(data().diveList()->empty());
  EXPECT_FALSE(data().nextLargestDiveNumber());
  std::shared_ptr<DiveItem> dive = data().newDiveItemFromTemplate(nullptr);
  ASSERT_TRUE(dive);
  EXPECT_EQ(dive->diveNumber(), std::optional<int64_t>(1));
  EXPECT_FALSE(dive->entryTime());
  EXPECT_FALSE(dive->isStored());
  EXPECT_FALSE(data().lastDiveItemWithProfile());
}

TEST_F(DiveStorageTest, EveryGroupRoundTripsThroughTheFileOnInsertAndUpdate) {
  DiveNotifications log;
  data().diveList();
  auto dive = std::make_shared<DiveItem>();
  fillEveryField(*dive, 1);
  ASSERT_TRUE(data().updateDiveItemValues(dive));
  EXPECT_EQ(log.names, (std::vector<std::string>{DiveItemAddedNotification, DiveItemChangedNotification}));
  EXPECT_EQ(log.objects, (std::vector<const void*>{dive.get(), dive.get()}));
  ASSERT_GT(dive->primaryKey(), 0);
  EXPECT_FALSE(dive->baseDiveDataDirty() || dive->locationDataDirty() || dive->expandedDataDirty());
  EXPECT_EQ(listedKeys(), std::vector<int64_t>{dive->primaryKey()});
  const std::string key = std::to_string(dive->primaryKey());
  EXPECT_EQ(value("SELECT length(UUID) FROM Logbook WHERE ID=" + key), "36");
  EXPECT_EQ(value("SELECT length(Updated) FROM Logbook WHERE ID=" + key), "19");
  EXPECT_EQ(value("SELECT Divedate || ' ' || Entrytime FROM Logbook WHERE ID=" + key), "2019-04-15 10:05");

  std::shared_ptr<DiveItem> first = reread(dive->primaryKey());
  expectSameFields(*first, *dive);
  EXPECT_FALSE(first->baseDiveDataDirty() || first->locationDataDirty() || first->expandedDataDirty());

  log.clear();
  fillEveryField(*first, 2);
  ASSERT_TRUE(data().updateDiveItemValues(first));
  EXPECT_EQ(log.names, (std::vector<std::string>{DiveItemSortOrderChangedNotification, DiveItemChangedNotification}));
  std::shared_ptr<DiveItem> second = reread(dive->primaryKey());
  expectSameFields(*second, *first);

  log.clear();
  EXPECT_TRUE(data().updateDiveItemValues(second));
  EXPECT_TRUE(log.names.empty()) << "a dive with no dirty group writes and posts nothing";
}

TEST_F(DiveStorageTest, MissingValuesAndCodesAreStoredAsTheFileExpects) {
  auto dive = std::make_shared<DiveItem>();
  dive->setComments(std::string());
  ASSERT_TRUE(data().updateDiveItemValues(dive));
  const std::string where = " FROM Logbook WHERE ID=" + std::to_string(dive->primaryKey());
  EXPECT_EQ(queryRows(db(), "SELECT Depth, Divetime, Tanktype, Visibility, Water, Entry, SupplyType, Deco, BuddyIDs, "
                            "Comments, Rating" + where),
            (std::vector<std::vector<std::string>>{{"0.0", "0.0", "NULL", "NULL", "NULL", "NULL", "0", "0", "NULL", "", "NULL"}}));
}

TEST_F(DiveStorageTest, IdListsReadTheirNumbersAndSkipEmptyPieces) {
  auto dive = storeDive(1);
  const std::string key = std::to_string(dive->primaryKey());
  struct Case {
    const char* column;
    std::optional<std::vector<int64_t>> ids;
  };
  const Case cases[] = {
      {"'3,12'", std::vector<int64_t>{3, 12}},
      {"'3,,12'", std::vector<int64_t>{3, 12}},
      {"' 7; 8,'", std::vector<int64_t>{7, 8}},
      {"''", std::nullopt},
      {"','", std::nullopt},
      {"NULL", std::nullopt},
      // A run of digits too long for a row id names no row that exists; it must not wrap into one.
      {"'4,99999999999999999999999'", std::vector<int64_t>{4, std::numeric_limits<int64_t>::max()}},
  };
  for (const Case& c : cases) {
    exec(std::string("UPDATE Logbook SET BuddyIDs=") + c.column + " WHERE ID=" + key);
    ASSERT_TRUE(data().loadExpandedDataForItem(*dive));
    EXPECT_EQ(dive->buddyIDs(), c.ids) << c.column;
  }
}

TEST_F(DiveStorageTest, ListOrderIsNumberDateEntryTimeThenRowId) {
  // Inserted out of order; the list and a fresh read agree.
  auto laterTime = storeDive(2, day(100), clock(14, 5));
  auto earlierTime = storeDive(2, day(100), clock(9, 0));
  auto sameAsEarlier = storeDive(2, day(100), clock(9, 0));
  auto earlierDay = storeDive(2, day(99), clock(20, 0));
  auto first = storeDive(1, day(300));
  const std::vector<int64_t> expected = {first->primaryKey(), earlierDay->primaryKey(), earlierTime->primaryKey(),
                                         sameAsEarlier->primaryKey(), laterTime->primaryKey()};
  data().reloadData();
  EXPECT_EQ(listedKeys(), expected);

  // An old 12-hour entry time is read through its own form.
  const std::string laterKey = std::to_string(laterTime->primaryKey());
  exec("UPDATE Logbook SET Entrytime='02:05 PM' WHERE ID=" + laterKey);
  data().reloadData();
  for (const auto& listed : *data().diveList()) {
    if (listed->primaryKey() == laterTime->primaryKey()) {
      EXPECT_EQ(listed->entryTime(), clock(14, 5));
    }
  }
  exec("UPDATE Logbook SET Entrytime='14:05' WHERE ID=" + laterKey);
  data().reloadData();

  // Changing a number moves the dive at once, in memory, as the stored order says.
  DiveNotifications log;
  std::shared_ptr<DiveItem> listedFirst = data().diveList()->front();
  ASSERT_TRUE(data().loadBasicDataForDiveItem(*listedFirst));
  listedFirst->setDiveNumber(3);
  ASSERT_TRUE(data().updateDiveItemValues(listedFirst));
  EXPECT_EQ(data().diveList()->back(), listedFirst);
  EXPECT_EQ(log.names, (std::vector<std::string>{DiveItemSortOrderChangedNotification, DiveItemChangedNotification}));
  std::vector<int64_t> inMemory = listedKeys();
  data().reloadData();
  EXPECT_EQ(listedKeys(), inMemory);

  log.clear();
  listedFirst->setDiveDepth(12.0);
  ASSERT_TRUE(data().updateDiveItemValues(listedFirst));
  EXPECT_EQ(log.names, std::vector<std::string>{DiveItemChangedNotification});
  EXPECT_EQ(data().nextLargestDiveNumber(), std::optional<int64_t>(4));
}

TEST_F(DiveStorageTest, SavingAListEntryNeverWritesUnreadValuesOverTheRow) {
  auto dive = std::make_shared<DiveItem>();
  dive->setDiveNumber(8);
  dive->setDiveDepth(31.5);
  dive->setDiveTime(52.0);
  dive->setDiveSite(std::string("Blue Hole"));
  dive->setCity(std::string("Dahab"));
  dive->setCountryID(4);
  dive->setComments(std::string("Deep"));
  dive->setWaterTemp(24.0);
  dive->setDeco(true);
  dive->setSupplyType(SupplyTypeCCR);
  dive->setVisibility(VisibilityTypeGood);
  ASSERT_TRUE(data().updateDiveItemValues(dive));
  const std::string where = " FROM Logbook WHERE ID=" + std::to_string(dive->primaryKey());
  const std::string columns = "SELECT Depth, Divetime, Place, City, CountryID, Comments, Watertemp, Deco, SupplyType, "
                              "Visibility";
  const auto before = queryRows(db(), columns + where);

  // A list entry still carries the base flag of its creation and none of the row's values.
  data().reloadData();
  std::shared_ptr<DiveItem> entry = data().diveList()->front();
  ASSERT_TRUE(entry->baseDiveDataDirty());
  entry->setDiveNumber(9);
  entry->setDivemaster(std::string("Sam"));
  entry->setLocationDataDirty(true);
  ASSERT_TRUE(data().updateDiveItemValues(entry));
  EXPECT_EQ(queryRows(db(), columns + where), before);
  EXPECT_EQ(value("SELECT Number" + where), "9");
  EXPECT_EQ(value("SELECT Divemaster" + where), "Sam");

  // What the caller did set on the entry is written.
  data().reloadData();
  entry = data().diveList()->front();
  entry->setDiveDepth(40.0);
  entry->setCity(std::string("Nuweiba"));
  ASSERT_TRUE(data().updateDiveItemValues(entry));
  EXPECT_EQ(queryRows(db(), "SELECT Depth, Divetime, Place, City" + where),
            (std::vector<std::vector<std::string>>{{"40.0", "52.0", "Blue Hole", "Nuweiba"}}));
}

TEST_F(DiveStorageTest, FailedWritesPostNothingAndStayDirty) {
  data().diveList();
  auto a = storeDive(1);
  auto b = storeDive(2);
  exec("CREATE TRIGGER refuse BEFORE UPDATE ON Logbook BEGIN SELECT RAISE(ABORT, 'refused'); END");
  DiveNotifications log;
  a->setDiveNumber(5);
  a->setComments(std::string("x"));
  EXPECT_FALSE(data().updateDiveItemValues(a));
  EXPECT_TRUE(log.names.empty());
  EXPECT_TRUE(a->baseDiveDataDirty());
  EXPECT_TRUE(a->expandedDataDirty());
  EXPECT_EQ(a->diveItemSortOrderChanged(), kDiveNumberSortChanged);
  EXPECT_EQ(listedKeys(), (std::vector<int64_t>{a->primaryKey(), b->primaryKey()}));

  exec("DROP TRIGGER refuse");
  EXPECT_TRUE(data().updateDiveItemValues(a));
  EXPECT_EQ(log.names, (std::vector<std::string>{DiveItemSortOrderChangedNotification, DiveItemChangedNotification}));
  EXPECT_EQ(listedKeys(), (std::vector<int64_t>{b->primaryKey(), a->primaryKey()}));

  exec("CREATE TRIGGER refuse BEFORE INSERT ON Logbook BEGIN SELECT RAISE(ABORT, 'refused'); END");
  log.clear();
  auto fresh = std::make_shared<DiveItem>();
  EXPECT_FALSE(data().updateDiveItemValues(fresh));
  EXPECT_FALSE(fresh->isStored());
  EXPECT_TRUE(fresh->baseDiveDataDirty());
  EXPECT_TRUE(log.names.empty());
  EXPECT_EQ(data().diveList()->size(), 2u);
}

TEST_F(DiveStorageTest, RemovalTakesTanksPicturesAndUserFieldsAndLogsEveryUUID) {
  auto keep = storeDive(1);
  auto dive = storeDive(2);
  const std::string key = std::to_string(dive->primaryKey());
  DiveItem::TankList tanks;
  for (int i = 1; i <= 3; ++i) {
    auto tank = std::make_shared<TankItem>();
    tank->setTankID(i);
    tanks.push_back(tank);
  }
  dive->setTanksUsed(tanks);
  ASSERT_TRUE(data().updateDiveItemTanks(*dive));
  exec("INSERT INTO Pictures (LogID, Path, UUID) VALUES (" + key + ", 'p.png', 'PIC-UUID')");
  exec("INSERT INTO Userdefined (LogID, Field1, UUID) VALUES (" + key + ", 'x', 'USER-UUID')");
  exec("INSERT INTO Tank (LogID, TankID, UUID) VALUES (" + std::to_string(keep->primaryKey()) + ", 1, 'OTHER-TANK')");
  const std::string diveUUID = value("SELECT UUID FROM Logbook WHERE ID=" + key);
  std::vector<std::string> expectedLog = {diveUUID, "PIC-UUID", "USER-UUID"};
  for (const auto& row : queryRows(db(), "SELECT UUID FROM Tank WHERE LogID=" + key)) expectedLog.push_back(row[0]);
  ASSERT_EQ(expectedLog.size(), 6u);

  data().diveList();
  DiveNotifications log;
  ASSERT_TRUE(data().removeDiveItem(dive));
  EXPECT_EQ(log.names, std::vector<std::string>{DiveItemRemovedNotification});
  EXPECT_EQ(log.objects, std::vector<const void*>{dive.get()});
  EXPECT_EQ(listedKeys(), std::vector<int64_t>{keep->primaryKey()});
  EXPECT_EQ(dive->primaryKey(), std::stoll(key));
  for (const char* table : {"Logbook", "Tank", "Pictures", "Userdefined"})
    EXPECT_EQ(value(std::string("SELECT count(*) FROM ") + table + " WHERE " +
                    (std::string(table) == "Logbook" ? "ID=" : "LogID=") + key),
              "0")
        << table;
  EXPECT_EQ(value("SELECT count(*) FROM Tank WHERE UUID='OTHER-TANK'"), "1");
  std::vector<std::string> logged;
  for (const auto& row : queryRows(db(), "SELECT UUID FROM DeletedRecords")) logged.push_back(row[0]);
  std::sort(logged.begin(), logged.end());
  std::sort(expectedLog.begin(), expectedLog.end());
  EXPECT_EQ(logged, expectedLog);

  log.clear();
  EXPECT_TRUE(data().removeDiveItem(std::make_shared<DiveItem>()));
  EXPECT_TRUE(log.names.empty());
}

TEST_F(DiveStorageTest, FailedRemovalLeavesEverythingInPlace) {
  auto dive = storeDive(2);
  const std::string key = std::to_string(dive->primaryKey());
  exec("INSERT INTO Tank (LogID, TankID, UUID) VALUES (" + key + ", 1, 'TANK-UUID')");
  exec("INSERT INTO Pictures (LogID, UUID) VALUES (" + key + ", 'PIC-UUID')");
  exec("CREATE TRIGGER refuse BEFORE DELETE ON Pictures BEGIN SELECT RAISE(ABORT, 'refused'); END");
  data().diveList();
  DiveNotifications log;
  EXPECT_FALSE(data().removeDiveItem(dive));
  EXPECT_TRUE(log.names.empty());
  EXPECT_EQ(data().diveList()->size(), 1u);
  EXPECT_EQ(value("SELECT count(*) FROM Logbook WHERE ID=" + key), "1");
  EXPECT_EQ(value("SELECT count(*) FROM Tank WHERE LogID=" + key), "1");
  EXPECT_EQ(value("SELECT count(*) FROM DeletedRecords"), "0");
}

TEST_F(DiveStorageTest, LocationRecordsComeFromTheLinkedRowsOrTheDivesOwnText) {
  exec("INSERT INTO Country (ID, Country, Gmt, Currency, CurFactor, Comments) VALUES (4, 'Egypt', 7200, 'EGP', 0.05, 'c')");
  exec("INSERT INTO City (ID, CountryID, City, Type, Comments) VALUES (6, 4, 'Dahab', NULL, '')");
  exec("INSERT INTO Place (ID, CountryID, Place, Rating, MaxDepth, Lat, Lon, Water, Difficulty) VALUES "
       "(3, 6, 'Blue Hole', 5, 100.5, '28" "\xC2\xB0" "34''19.20\"N', '34" "\xC2\xB0" "32''13.20\"E', 1, 'hard'),"
       "(9, 6, 'Canyon', NULL, NULL, 'abc', '34.5', NULL, NULL)");
  auto dive = std::make_shared<DiveItem>();
  dive->setDiveSiteID(3);
  dive->setDiveSite(std::string("old name"));
  dive->setCityID(6);
  dive->setCountryID(4);
  ASSERT_TRUE(data().updateDiveItemValues(dive));
  dive = reread(dive->primaryKey());
  EXPECT_EQ(dive->diveSite(), std::optional<std::string>("Blue Hole")) << "the linked row's name wins";
  ASSERT_TRUE(data().loadLocationDataForItem(*dive));
  EXPECT_TRUE(dive->expandedLocationData());
  const auto& site = dive->diveSiteItem();
  ASSERT_TRUE(site);
  EXPECT_EQ(site->primaryKey(), 3);
  EXPECT_EQ(site->defaultCityID(), 6);
  EXPECT_EQ(site->rating(), std::optional<int64_t>(5));
  EXPECT_EQ(site->difficulty(), std::optional<std::string>("hard"));
  ASSERT_TRUE(site->gpsLocation());
  EXPECT_NEAR(site->coordinate().latitude, 28.572, 1e-6);
  EXPECT_NEAR(site->coordinate().longitude, 34.537, 1e-6);
  EXPECT_FALSE(site->dirty());
  EXPECT_TRUE(site->checkedPhoto());
  EXPECT_FALSE(site->hasPhoto());
  ASSERT_TRUE(dive->cityItem());
  EXPECT_EQ(dive->cityItem()->cityType(), CityTypeNone);
  EXPECT_EQ(dive->cityItem()->defaultCountryID(), 4);
  ASSERT_TRUE(dive->countryItem());
  EXPECT_EQ(dive->countryItem()->gmtOffset(), std::optional<int64_t>(7200));
  EXPECT_EQ(dive->countryItem()->exchangeRate(), std::optional<double>(0.05));
  EXPECT_FALSE(dive->locationDataDirty());

  // Unusable coordinate text gives no position, and the stored text is left alone.
  dive->setDiveSiteID(9);
  dive->purgeExpandedLocationData();
  ASSERT_TRUE(data().loadLocationDataForItem(*dive));
  EXPECT_FALSE(dive->diveSiteItem()->gpsLocation());
  EXPECT_EQ(value("SELECT Lat FROM Place WHERE ID=9"), "abc");

  // A link to a missing row is cleared and the dive's own text makes the record.
  exec("DELETE FROM City WHERE ID=6");
  dive->setDiveSiteID(77);
  dive->setLocationDataDirty(false);
  dive->purgeExpandedLocationData();
  EXPECT_FALSE(data().loadLocationDataForItem(*dive));
  EXPECT_FALSE(dive->diveSiteID());
  EXPECT_FALSE(dive->cityID());
  EXPECT_TRUE(dive->locationDataDirty());
  ASSERT_TRUE(dive->diveSiteItem());
  EXPECT_EQ(dive->diveSiteItem()->primaryKey(), -1);
  EXPECT_EQ(dive->diveSiteItem()->name(), std::optional<std::string>("Canyon"));
  ASSERT_TRUE(dive->cityItem());
  EXPECT_EQ(dive->cityItem()->name(), std::optional<std::string>("Dahab"));
  EXPECT_TRUE(dive->cityItem()->dirty());
}

// A site record read through a dive is as stored: saving an edit of it rewrites no dive's copy
// of the name, and keeps position text it could not read until the user sets a position.
TEST_F(DiveStorageTest, SitesReadThroughADiveSaveOnlyWhatTheUserChanged) {
  exec("INSERT INTO Place (ID, Place, Lat, Lon) VALUES (9, 'Canyon', 'abc', '34.5'), "
       "(10, 'Lighthouse', '12.5', '34.5')");
  auto dive = std::make_shared<DiveItem>();
  dive->setDiveSiteID(9);
  ASSERT_TRUE(data().updateDiveItemValues(dive));
  dive = reread(dive->primaryKey());
  exec("UPDATE Logbook SET Updated='2000-01-01T00:00:00'");
  ASSERT_TRUE(data().loadLocationDataForItem(*dive));
  const std::shared_ptr<DiveSiteItem> site = dive->diveSiteItem();
  ASSERT_TRUE(site);
  EXPECT_FALSE(site->nameChanged());
  EXPECT_FALSE(site->gpsLocation());

  DiveNotifications log;
  site->setComments(std::string("edited"));
  ASSERT_TRUE(data().updateDiveSiteItem(site, true));
  EXPECT_EQ(value("SELECT Lat || '|' || Lon || '|' || Comments FROM Place WHERE ID=9"), "abc|34.5|edited");
  EXPECT_EQ(value("SELECT Updated FROM Logbook"), "2000-01-01T00:00:00") << "the dive's copy of the name was rewritten";
  EXPECT_TRUE(log.names.empty());

  site->setGpsLocation(location::Location(1.5, 2.5));
  ASSERT_TRUE(data().updateDiveSiteItem(site, true));
  EXPECT_EQ(value("SELECT Lat || '|' || Lon FROM Place WHERE ID=9"),
            CoordinateText::latitudeToCoordinateString(1.5) + "|" + CoordinateText::longitudeToCoordinateString(2.5));

  // A readable position the user clears is cleared in the file.
  auto readable = data().newDiveSiteItemForID(10);
  ASSERT_TRUE(readable && readable->gpsLocation());
  readable->setGpsLocation(std::nullopt);
  ASSERT_TRUE(data().updateDiveSiteItem(readable, true));
  EXPECT_EQ(value("SELECT Lat || '|' || Lon FROM Place WHERE ID=10"), "|");
}

TEST_F(DiveStorageTest, TemplateCopiesConditionsAndTanksButNotThePerDiveRecord) {
  auto source = std::make_shared<DiveItem>();
  fillEveryField(*source, 1);
  ASSERT_TRUE(data().updateDiveItemValues(source));
  auto tank = std::make_shared<TankItem>();
  tank->setTankID(1);
  tank->setPercentO2(50.0);
  source->setTanksUsed(DiveItem::TankList{tank});
  ASSERT_TRUE(data().updateDiveItemTanks(*source));

  std::shared_ptr<DiveItem> templateDive = reread(source->primaryKey());
  std::shared_ptr<DiveItem> dive = data().newDiveItemFromTemplate(templateDive);
  ASSERT_TRUE(dive);
  EXPECT_FALSE(dive->isStored());
  EXPECT_EQ(dive->diveNumber(), std::optional<int64_t>(42));
  EXPECT_FALSE(dive->entryTime());
  EXPECT_FALSE(dive->diveDate());
  EXPECT_FALSE(dive->diveDepth());
  EXPECT_EQ(dive->diveSite(), source->diveSite());
  EXPECT_EQ(dive->buddyIDs(), source->buddyIDs());
  EXPECT_EQ(dive->weather(), source->weather());
  EXPECT_EQ(dive->tankSize(), source->tankSize());
  EXPECT_EQ(dive->rating(), source->rating());
  EXPECT_EQ(dive->supplyType(), source->supplyType());
  EXPECT_EQ(dive->tripID(), source->tripID());
  EXPECT_EQ(dive->surfaceInterval(), std::optional<std::string>(""));
  EXPECT_EQ(dive->decoStops(), std::optional<std::string>(""));
  EXPECT_FALSE(dive->deco());
  EXPECT_FALSE(dive->signature() || dive->CNS() || dive->startPressureGroup() || dive->endPressureGroup() ||
               dive->repetitiveDiveNumber());
  ASSERT_TRUE(dive->tanksUsed());
  ASSERT_EQ(dive->tanksUsed()->size(), 1u);
  EXPECT_EQ((*dive->tanksUsed())[0]->primaryKey(), -1);
  EXPECT_EQ((*dive->tanksUsed())[0]->tankID(), std::optional<int64_t>(1));
  EXPECT_EQ((*dive->tanksUsed())[0]->percentO2(), std::optional<double>(50.0));

  ASSERT_TRUE(data().updateDiveItemValues(dive));
  ASSERT_TRUE(data().updateDiveItemTanks(*dive));
  EXPECT_EQ(value("SELECT count(*) FROM Tank WHERE LogID=" + std::to_string(dive->primaryKey())), "1");
}

TEST_F(DiveStorageTest, TanksStoreLoadAndRemoveWithTheirNotifications) {
  auto dive = storeDive(1);
  DiveNotifications log;
  auto tank = std::make_shared<TankItem>();
  tank->setLogbookID(dive->primaryKey());
  tank->setTankID(2);
  tank->setSortOrder(3);
  tank->setTankType(TankTypeSteel);
  tank->setTankSize(15.0);
  tank->setStartPressure(210.0);
  tank->setEndingPressure(60.0);
  tank->setWorkingPressure(232.0);
  tank->setPercentO2(32.0);
  tank->setPercentHe(10.0);
  tank->setDoubleTanks(true);
  tank->setSupplyType(SupplyTypeCCR);
  tank->setMinPPO2(0.4);
  tank->setMaxPPO2(1.3);
  ASSERT_TRUE(data().updateTankItem(tank));
  EXPECT_EQ(log.names, std::vector<std::string>{TankItemAddedNotification});
  EXPECT_FALSE(tank->dirty());
  const std::string key = std::to_string(tank->primaryKey());
  EXPECT_EQ(queryRows(db(), "SELECT LogID, TankID, SortOrd, Tanktype, Tanksize, PresS, PresE, PresW, O2, He, DblTank, "
                            "SupplyType, MinPPO2, MaxPPO2, length(UUID), length(Updated) FROM Tank WHERE ID=" + key),
            (std::vector<std::vector<std::string>>{{std::to_string(dive->primaryKey()), "2", "3", "2", "15.0", "210.0",
                                                    "60.0", "232.0", "32.0", "10.0", "1", "2", "0.4", "1.3", "36", "19"}}));

  log.clear();
  EXPECT_TRUE(data().updateTankItem(tank)) << "a clean tank is not written";
  EXPECT_TRUE(log.names.empty());

  // A NULL measurement keeps what the record holds; a missing row leaves the record alone.
  exec("UPDATE Tank SET Tanksize=NULL, O2=21 WHERE ID=" + key);
  auto loaded = std::make_shared<TankItem>(tank->primaryKey());
  loaded->setTankSize(11.0);
  ASSERT_TRUE(data().loadDataForTankItem(*loaded));
  EXPECT_EQ(loaded->tankSize(), std::optional<double>(11.0));
  EXPECT_EQ(loaded->percentO2(), std::optional<double>(21.0));
  EXPECT_EQ(loaded->supplyType(), SupplyTypeCCR);
  EXPECT_FALSE(loaded->dirty());
  auto missing = std::make_shared<TankItem>(9999);
  missing->setTankSize(5.0);
  EXPECT_TRUE(data().loadDataForTankItem(*missing));
  EXPECT_TRUE(missing->dirty());
  EXPECT_EQ(missing->tankSize(), std::optional<double>(5.0));

  loaded->setPercentO2(36.0);
  ASSERT_TRUE(data().updateTankItem(loaded));
  EXPECT_EQ(log.names, std::vector<std::string>{TankItemChangedNotification});

  ASSERT_TRUE(data().loadTankDataForItem(*dive));
  ASSERT_TRUE(dive->tanksUsed());
  ASSERT_EQ(dive->tanksUsed()->size(), 1u);
  EXPECT_EQ((*dive->tanksUsed())[0]->primaryKey(), tank->primaryKey());

  log.clear();
  const std::string uuid = value("SELECT UUID FROM Tank WHERE ID=" + key);
  EXPECT_TRUE(data().removeTankItem(std::make_shared<TankItem>()));
  EXPECT_TRUE(log.names.empty());
  ASSERT_TRUE(data().removeTankItem(tank));
  EXPECT_EQ(log.names, std::vector<std::string>{TankItemRemovedNotification});
  EXPECT_EQ(value("SELECT count(*) FROM Tank"), "0");
  EXPECT_EQ(value("SELECT count(*) FROM DeletedRecords WHERE UUID='" + uuid + "'"), "1");
  EXPECT_TRUE(data().removeTanksWithLogID(dive->primaryKey()));
  EXPECT_EQ(value("SELECT count(*) FROM DeletedRecords"), "1");
}

TEST_F(DiveStorageTest, TankInsertedButNotUpdatedStaysDirtyAndIsUpdatedNextTime) {
  auto dive = storeDive(1);
  exec("CREATE TRIGGER refuse BEFORE UPDATE ON Tank BEGIN SELECT RAISE(ABORT, 'refused'); END");
  DiveNotifications log;
  auto tank = std::make_shared<TankItem>();
  tank->setLogbookID(dive->primaryKey());
  tank->setTankID(1);
  tank->setTankSize(10.0);
  EXPECT_FALSE(data().updateTankItem(tank));
  EXPECT_GT(tank->primaryKey(), 0);
  EXPECT_TRUE(tank->dirty());
  EXPECT_TRUE(log.names.empty());
  exec("DROP TRIGGER refuse");
  ASSERT_TRUE(data().updateTankItem(tank));
  EXPECT_EQ(log.names, std::vector<std::string>{TankItemChangedNotification});
  EXPECT_EQ(value("SELECT Tanksize FROM Tank WHERE ID=" + std::to_string(tank->primaryKey())), "10.0");
}

TEST_F(DiveStorageTest, LastDiveWithProfileIsASeparateRecord) {
  auto a = storeDive(1);
  auto b = storeDive(2);
  storeDive(3);
  exec("UPDATE Logbook SET Profile='x' WHERE ID IN (" + std::to_string(a->primaryKey()) + "," +
       std::to_string(b->primaryKey()) + ")");
  data().diveList();
  std::shared_ptr<DiveItem> last = data().lastDiveItemWithProfile();
  ASSERT_TRUE(last);
  EXPECT_EQ(last->primaryKey(), b->primaryKey());
  EXPECT_NE(last, b);
  ASSERT_TRUE(data().loadBasicDataForDiveItem(*last));
  EXPECT_TRUE(last->hasProfile());
}

// Whether a dive has a profile is told without reading its text; every load must still answer
// as the text's length would, for every kind of value the column may hold.
TEST_F(DiveStorageTest, EveryBaseLoadTellsAProfileByItsLength) {
  const std::pair<const char*, bool> cases[] = {
      {"NULL", false},        {"''", false},      {"'x'", true},         {"printf('%.*c', 200000, '0')", true},
      {"5", true},            {"x''", false},     {"x'00'", true},
  };
  std::vector<std::pair<int64_t, bool>> expected;
  for (const auto& [profile, has] : cases) {
    auto dive = storeDive(static_cast<int64_t>(expected.size() + 1));
    exec(std::string("UPDATE Logbook SET Profile=") + profile + " WHERE ID=" + std::to_string(dive->primaryKey()));
    expected.emplace_back(dive->primaryKey(), has);
  }
  const std::function<bool()> loads[] = {
      [&] {
        for (const auto& dive : *data().diveList())
          if (!data().loadBasicDataForDiveItem(*dive)) return false;
        return true;
      },
      [&] { return data().loadBasicDataForDiveItemsInRange(0, data().diveList()->size()); },
      [&] { return data().loadBasicDataForAllDiveItems(); },
  };
  for (size_t load = 0; load < std::size(loads); ++load) {
    data().reloadData();
    ASSERT_TRUE(loads[load]()) << load;
    std::vector<std::pair<int64_t, bool>> found;
    for (const auto& dive : *data().diveList()) found.emplace_back(dive->primaryKey(), dive->hasProfile());
    EXPECT_EQ(found, expected) << "load " << load;
  }

  // The latest dive whose profile is not empty, past later ones that hold an empty text or none.
  auto emptyText = storeDive(100);
  exec("UPDATE Logbook SET Profile='' WHERE ID=" + std::to_string(emptyText->primaryKey()));
  storeDive(101);
  std::shared_ptr<DiveItem> last = data().lastDiveItemWithProfile();
  ASSERT_TRUE(last);
  EXPECT_EQ(last->primaryKey(), expected.back().first);
  exec("UPDATE Logbook SET Profile=NULL");
  EXPECT_FALSE(data().lastDiveItemWithProfile());
}

TEST_F(DiveStorageTest, DivesRemovedTogetherTakeOnlyTheirOwnRows) {
  auto keep = storeDive(1);
  auto first = storeDive(2);
  auto second = storeDive(3);
  auto unsaved = std::make_shared<DiveItem>();
  for (const auto& dive : {keep, first, second}) {
    const std::string key = std::to_string(dive->primaryKey());
    exec("INSERT INTO Tank (LogID, TankID, UUID) VALUES (" + key + ", 1, 'TANK-" + key + "')");
    exec("INSERT INTO Pictures (LogID, UUID) VALUES (" + key + ", 'PIC-" + key + "')");
    exec("INSERT INTO Userdefined (LogID, UUID) VALUES (" + key + ", 'USER-" + key + "')");
  }
  std::vector<std::string> expectedLog;
  for (const auto& dive : {first, second}) {
    const std::string key = std::to_string(dive->primaryKey());
    for (const char* prefix : {"TANK-", "PIC-", "USER-"}) expectedLog.push_back(prefix + key);
    expectedLog.push_back(value("SELECT UUID FROM Logbook WHERE ID=" + key));
  }
  std::sort(expectedLog.begin(), expectedLog.end());

  // A refused deletion of one dive's rows keeps every dive's.
  exec("CREATE TRIGGER refuse BEFORE DELETE ON Userdefined WHEN old.LogID=" + std::to_string(second->primaryKey()) +
       " BEGIN SELECT RAISE(ABORT, 'refused'); END");
  data().diveList();
  DiveNotifications log;
  EXPECT_FALSE(data().removeDiveItems({first, second}));
  EXPECT_TRUE(log.names.empty());
  EXPECT_EQ(data().diveList()->size(), 3u);
  EXPECT_EQ(value("SELECT count(*) FROM Logbook") + value("SELECT count(*) FROM Tank") +
                value("SELECT count(*) FROM DeletedRecords"),
            "330");
  exec("DROP TRIGGER refuse");

  ASSERT_TRUE(data().removeDiveItems({first, unsaved, second}));
  EXPECT_EQ(log.names, (std::vector<std::string>{DiveItemRemovedNotification, DiveItemRemovedNotification}));
  EXPECT_EQ(log.objects, (std::vector<const void*>{first.get(), second.get()}));
  EXPECT_EQ(listedKeys(), std::vector<int64_t>{keep->primaryKey()});
  const std::string kept = std::to_string(keep->primaryKey());
  EXPECT_EQ(value("SELECT group_concat(ID) FROM Logbook"), kept);
  for (const char* table : {"Tank", "Pictures", "Userdefined"})
    EXPECT_EQ(value(std::string("SELECT group_concat(LogID) FROM ") + table), kept) << table;
  std::vector<std::string> logged;
  for (const auto& row : rows("SELECT UUID FROM DeletedRecords ORDER BY UUID")) logged.push_back(row[0]);
  EXPECT_EQ(logged, expectedLog);
}

}  // namespace

namespace {

TEST_F(DiveStorageTest, ChangesMadeOffTheMainThreadAreAnnouncedOnIt) {
  auto dive = storeDive(1);
  dispatch::RunLoop::main().runUntilIdle();
  DiveNotifications log;
  std::thread::id observedOn;
  foundation::ScopedObserver observer(TankItemAddedNotification, nullptr,
                                      [&](const foundation::Notification&) { observedOn = std::this_thread::get_id(); });
  auto tank = std::make_shared<TankItem>();
  tank->setLogbookID(dive->primaryKey());
  tank->setTankID(1);
  bool stored = false;
  std::thread worker([&] { stored = data().updateTankItem(tank); });
  worker.join();
  EXPECT_TRUE(stored);
  EXPECT_TRUE(log.names.empty());
  dispatch::RunLoop::main().runUntilIdle();
  EXPECT_EQ(log.names, std::vector<std::string>{TankItemAddedNotification});
  EXPECT_EQ(log.objects, std::vector<const void*>{tank.get()});
  EXPECT_EQ(observedOn, std::this_thread::get_id());
}

}  // namespace
