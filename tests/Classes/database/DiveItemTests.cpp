#include "database/DiveItem.h"

#include <gtest/gtest.h>

#include <functional>

#include "database/CityItem.h"
#include "database/CountryItem.h"
#include "database/DiveSiteItem.h"
#include "database/TankItem.h"
#include "support/TestEnvironment.h"

namespace {

using foundation::Date;

class DiveItemTest : public benthar::test::BentharTest {};

// A stored dive with every group loaded and clean, as after the loads.
std::shared_ptr<DiveItem> cleanDive() {
  auto dive = std::make_shared<DiveItem>(7, 12, Date{86400.0 * 100}, Date{3600.0 * 9});
  dive->setDiveDepth(18.5);
  dive->setDiveTime(42.0);
  dive->setDiveSiteID(3);
  dive->setCity(std::string("Dahab"));
  dive->setBuddy(std::string("Ana"));
  dive->setBuddyIDs(std::vector<int64_t>{3, 12});
  dive->setWaterTemp(24.0);
  dive->setWaterType(WaterTypeSalt);
  dive->setDeco(true);
  dive->setBaseDataLoaded(true);
  dive->setExpanded(true);
  dive->setBaseDiveDataDirty(false);
  dive->setLocationDataDirty(false);
  dive->setExpandedDataDirty(false);
  dive->setDiveItemSortOrderChanged(0);
  return dive;
}

struct SetterCase {
  const char* what;
  std::function<void(DiveItem&)> set;
  bool base, location, expanded;
  int32_t sortBits;
};

TEST_F(DiveItemTest, SettersMarkTheirGroupOnlyWhenTheValueChanges) {
  const SetterCase cases[] = {
      {"same number", [](DiveItem& d) { d.setDiveNumber(12); }, false, false, false, 0},
      {"new number", [](DiveItem& d) { d.setDiveNumber(13); }, true, false, false, kDiveNumberSortChanged},
      {"number to none", [](DiveItem& d) { d.setDiveNumber(std::nullopt); }, true, false, false, kDiveNumberSortChanged},
      {"same date", [](DiveItem& d) { d.setDiveDate(Date{86400.0 * 100}); }, false, false, false, 0},
      {"new date", [](DiveItem& d) { d.setDiveDate(Date{86400.0 * 101}); }, true, false, false, kDiveDateSortChanged},
      {"new entry time", [](DiveItem& d) { d.setEntryTime(Date{3600.0 * 10}); }, true, false, false, kEntryTimeSortChanged},
      {"same depth", [](DiveItem& d) { d.setDiveDepth(18.5); }, false, false, false, 0},
      {"new depth", [](DiveItem& d) { d.setDiveDepth(19.0); }, true, false, false, 0},
      {"new dive time", [](DiveItem& d) { d.setDiveTime(41.5); }, true, false, false, 0},
      {"site none to empty", [](DiveItem& d) { d.setDiveSite(std::nullopt); d.setLocationDataDirty(false); d.setDiveSite(std::string()); }, false, true, false, 0},
      {"same site id", [](DiveItem& d) { d.setDiveSiteID(3); }, false, false, false, 0},
      {"new site id", [](DiveItem& d) { d.setDiveSiteID(4); }, false, true, false, 0},
      {"same city", [](DiveItem& d) { d.setCity(std::string("Dahab")); }, false, false, false, 0},
      {"new country id", [](DiveItem& d) { d.setCountryID(9); }, false, true, false, 0},
      {"same buddy", [](DiveItem& d) { d.setBuddy(std::string("Ana")); }, false, false, false, 0},
      {"none over none", [](DiveItem& d) { d.setGas(std::nullopt); }, false, false, false, 0},
      {"text none to empty", [](DiveItem& d) { d.setGas(std::string()); }, false, false, true, 0},
      {"same buddy ids", [](DiveItem& d) { d.setBuddyIDs(std::vector<int64_t>{3, 12}); }, false, false, false, 0},
      {"other buddy ids", [](DiveItem& d) { d.setBuddyIDs(std::vector<int64_t>{12, 3}); }, false, false, true, 0},
      {"same water temperature", [](DiveItem& d) { d.setWaterTemp(24.0); }, false, false, false, 0},
      {"same water type", [](DiveItem& d) { d.setWaterType(WaterTypeSalt); }, false, false, false, 0},
      {"new visibility", [](DiveItem& d) { d.setVisibility(VisibilityTypeBad); }, false, false, true, 0},
      {"same deco", [](DiveItem& d) { d.setDeco(true); }, false, false, false, 0},
      {"first tank O2", [](DiveItem& d) { d.setPercentO2(32.0); }, false, false, true, 0},
      {"first tank supply", [](DiveItem& d) { d.setSupplyType(SupplyTypeCCR); }, false, false, true, 0},
      {"trip id", [](DiveItem& d) { d.setTripID(0); }, false, false, true, 0},
      {"derived tank figures", [](DiveItem& d) { d.setTankAverageDepth(10.0); d.setTankDiveTime(30.0); }, false, false, false, 0},
      {"profile block", [](DiveItem& d) { d.setProfile1Data(std::make_shared<foundation::Data>(24)); }, false, false, false, 0},
      {"tank list", [](DiveItem& d) { d.setTanksUsed(DiveItem::TankList{std::make_shared<TankItem>()}); }, false, false, false, 0},
  };
  for (const SetterCase& c : cases) {
    auto dive = cleanDive();
    c.set(*dive);
    EXPECT_EQ(dive->baseDiveDataDirty(), c.base) << c.what;
    EXPECT_EQ(dive->locationDataDirty(), c.location) << c.what;
    EXPECT_EQ(dive->expandedDataDirty(), c.expanded) << c.what;
    EXPECT_EQ(dive->diveItemSortOrderChanged(), c.sortBits) << c.what;
  }
}

TEST_F(DiveItemTest, InitialValuesOfNewAndListRecords) {
  DiveItem fresh;
  EXPECT_EQ(fresh.primaryKey(), -1);
  EXPECT_FALSE(fresh.isStored());
  EXPECT_TRUE(fresh.baseDiveDataDirty());
  EXPECT_FALSE(fresh.locationDataDirty());
  EXPECT_FALSE(fresh.expandedDataDirty());
  EXPECT_EQ(fresh.diveSite(), std::optional<std::string>(""));
  EXPECT_FALSE(fresh.diveNumber());
  EXPECT_FALSE(fresh.buddy());
  EXPECT_EQ(fresh.supplyType(), SupplyTypeOpenCircuit);
  EXPECT_FALSE(fresh.tanksUsed());

  DiveItem listed(5, 3, Date{0}, std::nullopt);
  EXPECT_TRUE(listed.baseDiveDataDirty());
  EXPECT_EQ(listed.diveItemSortOrderChanged(), 0);
  EXPECT_EQ(listed.diveNumber(), std::optional<int64_t>(3));
  EXPECT_FALSE(listed.baseDataLoaded());
}

TEST_F(DiveItemTest, ProfileBlocksCountWholeSamples) {
  DiveItem dive;
  dive.setProfile1Data(std::make_shared<foundation::Data>(25));
  dive.setProfile5Data(std::make_shared<foundation::Data>(47));
  EXPECT_EQ(dive.profile1Points(), 2u);
  EXPECT_EQ(dive.profile5Points(), 1u);
  EXPECT_EQ(dive.profile2Points(), 0u);
  dive.setProfile1Data(nullptr);
  EXPECT_EQ(dive.profile1Points(), 0u);
}

TEST_F(DiveItemTest, HoldsProtectAndPurgeKeepsDirtyGroups) {
  auto dive = cleanDive();
  dive->okayToPurge();
  EXPECT_EQ(dive->holdCount(), 0);
  dive->doNotPurge();
  dive->doNotPurge();
  dive->okayToPurge();
  dive->setProfile1Data(std::make_shared<foundation::Data>(12));
  dive->purgeAdditionalData();
  EXPECT_TRUE(dive->expanded());
  EXPECT_TRUE(dive->profile1Data());
  dive->okayToPurge();

  // Clean: everything that can be read again goes; the list fields stay.
  dive->setDiveSiteItem(std::make_shared<DiveSiteItem>());
  dive->setExpandedLocationData(true);
  dive->purgeAdditionalData();
  EXPECT_FALSE(dive->profile1Data());
  EXPECT_FALSE(dive->diveSiteItem());
  EXPECT_FALSE(dive->expandedLocationData());
  EXPECT_FALSE(dive->expanded());
  EXPECT_FALSE(dive->buddy());
  EXPECT_FALSE(dive->waterTemp());
  EXPECT_FALSE(dive->city());
  EXPECT_TRUE(dive->deco()) << "integer and boolean fields keep their values";
  EXPECT_EQ(dive->waterType(), WaterTypeSalt);
  EXPECT_FALSE(dive->baseDataLoaded());
  EXPECT_FALSE(dive->diveDepth());
  EXPECT_FALSE(dive->diveSiteID());
  EXPECT_EQ(dive->diveNumber(), std::optional<int64_t>(12));
  EXPECT_TRUE(dive->diveDate());

  // Dirty expanded group: kept, base group dropped.
  dive = cleanDive();
  dive->setComments(std::string("note"));
  dive->purgeAdditionalData();
  EXPECT_TRUE(dive->expanded());
  EXPECT_EQ(dive->comments(), std::optional<std::string>("note"));
  EXPECT_FALSE(dive->baseDataLoaded());

  // Dirty location group: both groups kept.
  dive = cleanDive();
  dive->setCity(std::string("Nuweiba"));
  dive->purgeAdditionalData();
  EXPECT_TRUE(dive->expanded());
  EXPECT_TRUE(dive->baseDataLoaded());
  EXPECT_EQ(dive->city(), std::optional<std::string>("Nuweiba"));
  EXPECT_EQ(dive->diveDepth(), std::optional<double>(18.5));
}

// The presence of number, date and entry time shares one word with the base block: setting or
// clearing either, before or after the other is made, leaves the other as it was.
TEST_F(DiveItemTest, ListFieldsAndGroupsStayApartInTheirSharedWord) {
  const Date date{86400.0 * 3}, time{3600.0 * 7};
  for (bool baseFirst : {false, true}) {
    SCOPED_TRACE(baseFirst ? "base made first" : "list fields first");
    DiveItem dive(4, 9, std::nullopt, std::nullopt);
    EXPECT_EQ(dive.holdCount(), 0);
    EXPECT_TRUE(dive.baseDiveDataDirty()) << "a list entry without a base reads as a new record";
    if (baseFirst) {
      dive.doNotPurge();
      dive.setDiveSite(std::string("Arch"));
      dive.setHasProfile(true);
    }
    dive.setDiveDate(date);
    dive.setEntryTime(time);
    dive.setDiveNumber(std::nullopt);
    if (!baseFirst) {
      dive.doNotPurge();
      dive.setDiveSite(std::string("Arch"));
      dive.setHasProfile(true);
    }
    EXPECT_EQ(dive.diveNumber(), std::nullopt);
    EXPECT_EQ(dive.diveDate(), std::optional(date));
    EXPECT_EQ(dive.entryTime(), std::optional(time));
    EXPECT_EQ(dive.diveSite(), std::optional<std::string>("Arch"));
    EXPECT_TRUE(dive.hasProfile());
    EXPECT_EQ(dive.holdCount(), 1);
    EXPECT_EQ(dive.diveItemSortOrderChanged(), kDiveNumberSortChanged | kDiveDateSortChanged | kEntryTimeSortChanged);

    dive.setDiveDate(std::nullopt);
    dive.setEntryTime(std::nullopt);
    dive.setDiveNumber(3);
    EXPECT_EQ(dive.diveNumber(), std::optional<int64_t>(3));
    EXPECT_EQ(dive.diveDate(), std::nullopt);
    EXPECT_EQ(dive.entryTime(), std::nullopt);
    EXPECT_EQ(dive.diveSite(), std::optional<std::string>("Arch"));
    EXPECT_TRUE(dive.locationDataDirty());
    dive.okayToPurge();
    EXPECT_EQ(dive.holdCount(), 0);
  }
}

TEST_F(DiveItemTest, CodedFieldsHaveDisplayTexts) {
  struct Case {
    std::string (*text)(int32_t);
    int32_t code;
    std::string expected;
  };
  const Case cases[] = {
      {DiveItem::stringForWaterType, 1, "Salt"},      {DiveItem::stringForWaterType, 3, "Brackish"},
      {DiveItem::stringForWaterType, 0, ""},          {DiveItem::stringForWaterType, 4, ""},
      {DiveItem::stringForEntryType, 2, "Boat"},      {DiveItem::stringForEntryType, -1, ""},
      {DiveItem::stringForTankType, 1, "Aluminum"},   {DiveItem::stringForTankType, 3, "Carbon"},
      {DiveItem::stringForVisibilityType, 2, "Average"}, {DiveItem::stringForVisibilityType, 0, ""},
      {DiveItem::stringForSupplyType, 0, "Open Circuit"}, {DiveItem::stringForSupplyType, 2, "CCR"},
      {DiveItem::stringForSupplyType, 3, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(c.text(c.code), c.expected) << c.code;
}

}  // namespace
