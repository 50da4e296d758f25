// The records of dive types, equipment, trips, pictures, user-defined fields and the
// information row: what their setters mark and what the photo rules keep.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "database/DBInfoItem.h"
#include "database/DiveTypeItem.h"
#include "database/EquipmentItem.h"
#include "database/PictureItem.h"
#include "database/TripItem.h"
#include "database/UserdefinedFieldsItem.h"
#include "support/TestImages.h"

using namespace benthar::test;
using foundation::Date;

namespace {

TEST(RecordItemTest, NewRecordsAreUnstoredAndDirty) {
  DiveTypeItem type;
  EquipmentItem equipment;
  TripItem trip;
  PictureItem picture;
  UserdefinedFieldsItem fields;
  DBInfoItem info;
  EXPECT_EQ(type.primaryKey(), -1);
  EXPECT_EQ(equipment.primaryKey(), -1);
  EXPECT_EQ(trip.primaryKey(), -1);
  EXPECT_EQ(picture.primaryKey(), -1);
  EXPECT_EQ(fields.primaryKey(), -1);
  EXPECT_EQ(info.primaryKey(), -1);
  EXPECT_TRUE(type.dirty() && equipment.dirty() && trip.dirty() && picture.dirty() && fields.dirty() && info.dirty());
  EXPECT_EQ(type.name(), std::optional<std::string>(""));
  EXPECT_EQ(equipment.name(), std::optional<std::string>(""));
  EXPECT_EQ(trip.name(), std::optional<std::string>(""));
  EXPECT_FALSE(equipment.imageDataDirty() || equipment.checkedPhoto() || equipment.hasPhoto());
  EXPECT_EQ(DiveTypeItem(7).primaryKey(), 7);
}

// Each case starts from a clean record whose fields were set once; the setter either gives the
// same value again (no change) or a different one.
template <class Record>
struct SetterCase {
  const char* what;
  std::function<void(Record&)> set;
  bool dirty;
};

template <class Record>
void checkSetters(const std::function<void(Record&)>& start, const std::vector<SetterCase<Record>>& cases) {
  for (const auto& c : cases) {
    Record record(5);
    start(record);
    record.setDirty(false);
    c.set(record);
    EXPECT_EQ(record.dirty(), c.dirty) << c.what;
  }
}

TEST(RecordItemTest, SettersMarkDirtyOnlyOnARealChange) {
  checkSetters<DiveTypeItem>([](DiveTypeItem& t) { t.setName(std::string("Wreck")); },
                             {{"same name", [](DiveTypeItem& t) { t.setName(std::string("Wreck")); }, false},
                              {"new name", [](DiveTypeItem& t) { t.setName(std::string("Cave")); }, true},
                              {"missing name", [](DiveTypeItem& t) { t.setName(std::nullopt); }, true},
                              {"sort order", [](DiveTypeItem& t) { t.setSortOrder(9); }, false}});

  const Date day = Date::fromTimeIntervalSince1970(86400 * 100);
  checkSetters<EquipmentItem>(
      [&](EquipmentItem& e) {
        e.setName(std::string("Regulator"));
        e.setPurchasePrice(19.99);
        e.setNextServiceDate(day);
      },
      {{"same name", [](EquipmentItem& e) { e.setName(std::string("Regulator")); }, false},
       {"same price", [](EquipmentItem& e) { e.setPurchasePrice(19.99); }, false},
       {"new price", [](EquipmentItem& e) { e.setPurchasePrice(20.0); }, true},
       {"price removed", [](EquipmentItem& e) { e.setPurchasePrice(std::nullopt); }, true},
       {"same date", [&](EquipmentItem& e) { e.setNextServiceDate(day); }, false},
       {"new date", [&](EquipmentItem& e) { e.setNextServiceDate(day.addingTimeInterval(86400)); }, true},
       {"missing weight again", [](EquipmentItem& e) { e.setWeight(std::nullopt); }, false},
       {"retired", [](EquipmentItem& e) { e.setInactive(true); }, true},
       {"still active", [](EquipmentItem& e) { e.setInactive(false); }, false},
       {"photo path", [](EquipmentItem& e) { e.setPhotoURL(std::string("a.png")); }, false},
       {"photo", [](EquipmentItem& e) { e.setPhoto(letterGrid(2)); }, false}});

  checkSetters<TripItem>(
      [](TripItem& t) {
        t.setBuddyIDs(std::vector<int64_t>{4, 9});
        t.setRating(3);
      },
      {{"same buddies", [](TripItem& t) { t.setBuddyIDs(std::vector<int64_t>{4, 9}); }, false},
       {"buddies reordered", [](TripItem& t) { t.setBuddyIDs(std::vector<int64_t>{9, 4}); }, true},
       {"no buddies", [](TripItem& t) { t.setBuddyIDs(std::vector<int64_t>{}); }, true},
       {"same rating", [](TripItem& t) { t.setRating(3); }, false},
       {"no rating", [](TripItem& t) { t.setRating(std::nullopt); }, true},
       {"shop", [](TripItem& t) { t.setShopID(2); }, true}});

  auto bytes = [](std::initializer_list<uint8_t> b) { return std::make_shared<const foundation::Data>(b); };
  checkSetters<PictureItem>(
      [&](PictureItem& p) {
        p.setLogbookID(3);
        p.setGraphic(bytes({1, 2, 3}));
      },
      {{"same dive", [](PictureItem& p) { p.setLogbookID(3); }, false},
       {"other dive", [](PictureItem& p) { p.setLogbookID(4); }, true},
       {"equal bytes in another object", [&](PictureItem& p) { p.setGraphic(bytes({1, 2, 3})); }, false},
       {"other bytes", [&](PictureItem& p) { p.setGraphic(bytes({1, 2, 4})); }, true},
       {"graphic removed", [](PictureItem& p) { p.setGraphic(nullptr); }, true},
       {"description", [](PictureItem& p) { p.setPictureDescription(std::string("shark")); }, true}});

  checkSetters<UserdefinedFieldsItem>(
      [](UserdefinedFieldsItem& u) { u.setField(10, std::string("x")); },
      {{"same tenth field", [](UserdefinedFieldsItem& u) { u.setField(10, std::string("x")); }, false},
       {"first field", [](UserdefinedFieldsItem& u) { u.setField(1, std::string("x")); }, true},
       {"missing first field again", [](UserdefinedFieldsItem& u) { u.setField(1, std::nullopt); }, false}});

  checkSetters<DBInfoItem>([](DBInfoItem& i) { i.setDiveTimeOffset(600.0); },
                           {{"same offset", [](DBInfoItem& i) { i.setDiveTimeOffset(600.0); }, false},
                            {"other offset", [](DBInfoItem& i) { i.setDiveTimeOffset(601.0); }, true},
                            {"no offset", [](DBInfoItem& i) { i.setDiveTimeOffset(std::nullopt); }, true}});
}

TEST(RecordItemTest, PhotoRulesOfEquipmentAndTrips) {
  auto first = letterGrid(2);
  auto small = letterGrid(1);

  EquipmentItem item(3);
  item.setDirty(false);
  item.setPhoto(first);
  item.setThumbnail(small);
  item.setImageDataDirty(false);
  EXPECT_TRUE(item.checkedPhoto());

  item.setPhoto(first);  // the same photo object: nothing happens
  EXPECT_FALSE(item.imageDataDirty());
  EXPECT_EQ(item.thumbnail(), small);

  item.setPhoto(letterGrid(2));  // another photo drops the old thumbnail
  EXPECT_TRUE(item.imageDataDirty());
  EXPECT_EQ(item.thumbnail(), nullptr);
  EXPECT_FALSE(item.dirty());

  // Clearing a photo is written each time, even when none was held.
  TripItem trip(4);
  for (int i = 0; i < 2; ++i) {
    trip.setImageDataDirty(false);
    trip.setPhoto(nullptr);
    EXPECT_TRUE(trip.imageDataDirty()) << i;
  }

  // Purging frees clean images only, and forgets nothing about the row.
  trip.setPhoto(first);
  trip.setThumbnail(small);
  trip.setHasPhoto(true);
  trip.purgeImages();
  EXPECT_EQ(trip.photo(), first) << "an unsaved photo is kept";
  trip.setImageDataDirty(false);
  trip.purgeImages();
  EXPECT_EQ(trip.photo(), nullptr);
  EXPECT_EQ(trip.thumbnail(), nullptr);
  EXPECT_TRUE(trip.hasPhoto() && trip.checkedPhoto());
}

TEST(RecordItemTest, EquipmentItemsAreEqualByRowId) {
  EquipmentItem a(12), b(12), c(13);
  b.setName(std::string("Other"));
  EXPECT_TRUE(a.isEqual(b));
  EXPECT_FALSE(a.isEqual(c));
  EXPECT_EQ(EquipmentItem((int64_t{1} << 32) + 5).hash(), 5u);
}

}  // namespace
