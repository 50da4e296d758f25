#include <gtest/gtest.h>

#include "Classes/database/RecordStorageSupport.h"
#include "Platform/foundation/Calendar.h"
#include "database/BNDateFormatter.h"
#include "database/EquipmentItem.h"
#include "support/TestImages.h"

using namespace benthar::test;
using foundation::Date;

namespace {

class EquipmentStorageTest : public RecordStorageTest {
protected:
  std::shared_ptr<EquipmentItem> stored(const std::string& name) {
    auto item = std::make_shared<EquipmentItem>();
    item->setName(name);
    EXPECT_TRUE(data().updateEquipmentItem(item));
    return item;
  }
  std::string column(const std::string& name, int64_t id) {
    return value("SELECT " + name + " FROM Equipment WHERE ID=" + std::to_string(id));
  }
  static std::vector<std::string> names(const std::optional<DivesData::EquipmentList>& items) {
    std::vector<std::string> result;
    for (const auto& item : items.value_or(DivesData::EquipmentList{})) result.push_back(item->name().value_or("?"));
    return result;
  }
};

TEST_F(EquipmentStorageTest, StoresEveryFieldAndReadsItBack) {
  NotificationLog log({EquipmentItemAddedNotification, EquipmentItemChangedNotification});
  auto item = std::make_shared<EquipmentItem>();
  item->setName(std::string("Regulator"));
  item->setPurchasePrice(19.99);
  item->setWeight(1.35);
  item->setPurchaseDate(Date{86400.0 * 18000});
  item->setNextServiceDate(Date{86400.0 * 18365});
  item->setInactive(true);
  ASSERT_TRUE(data().updateEquipmentItem(item));
  EXPECT_EQ(log.names, (std::vector<std::string>{EquipmentItemAddedNotification}));
  // The price is kept as entered, not narrowed on the way to the file.
  EXPECT_EQ(column("quote(Price)", item->primaryKey()), "19.99");
  EXPECT_EQ(column("DateP || '|' || DateRN", item->primaryKey()), "2019-04-14|2020-04-13");
  EXPECT_EQ(column("Manufacturer || '|' || Serial || '|' || Comments", item->primaryKey()), "||")
      << "missing texts are stored empty, never NULL";
  EXPECT_EQ(column("quote(DateR) || quote(Photo) || quote(PhotoPath) || Inactive", item->primaryKey()), "NULLNULLNULL1");
  EXPECT_FALSE(item->dirty() || item->hasPhoto());

  auto items = data().equipmentItems();
  ASSERT_TRUE(items);
  ASSERT_EQ(items->size(), 1u);
  const EquipmentItem& read = *items->front();
  EXPECT_EQ(read.purchasePrice(), 19.99);
  EXPECT_EQ(read.weight(), 1.35);
  EXPECT_EQ(read.purchaseDate(), item->purchaseDate());
  EXPECT_EQ(read.nextServiceDate(), item->nextServiceDate());
  EXPECT_EQ(read.lastServiceDate(), std::nullopt);
  EXPECT_EQ(read.serialNumber(), std::optional<std::string>(""));
  EXPECT_TRUE(read.inactive() && read.checkedPhoto());
  EXPECT_FALSE(read.hasPhoto() || read.dirty() || read.imageDataDirty());

  // A failed write keeps the flags and tells no one.
  log.clear();
  exec("CREATE TRIGGER refuse BEFORE UPDATE ON Equipment BEGIN SELECT RAISE(ABORT, 'refused'); END");
  item->setSerialNumber(std::string("X1"));
  EXPECT_FALSE(data().updateEquipmentItem(item));
  EXPECT_TRUE(item->dirty());
  EXPECT_TRUE(log.names.empty());
}

TEST_F(EquipmentStorageTest, APhotoOnlyChangeWritesOnlyThePhoto) {
  auto item = stored("Mask");
  exec("UPDATE Equipment SET Serial='written elsewhere', Updated='old'");
  item->setPhoto(letterGrid(4));
  item->setPhotoURL(std::string("mask.png"));
  EXPECT_FALSE(item->dirty());
  ASSERT_TRUE(data().updateEquipmentItem(item));
  EXPECT_EQ(column("Serial", item->primaryKey()), "written elsewhere");
  EXPECT_EQ(column("PhotoPath", item->primaryKey()), "mask.png");
  EXPECT_NE(column("Updated", item->primaryKey()), "old");
  EXPECT_TRUE(item->hasPhoto());
  EXPECT_FALSE(item->imageDataDirty());

  // Read back: the photo decodes to the same picture; a large one is cut down to the limit and
  // the thumbnail already made stays.
  auto again = data().equipmentItems()->front();
  EXPECT_TRUE(again->hasPhoto());
  auto thumbnail = letterGrid(1);
  again->setThumbnail(thumbnail);
  ASSERT_TRUE(data().loadImageDataForEquipmentItem(*again));
  ASSERT_TRUE(again->photo());
  EXPECT_EQ(readLetterGrid(*again->photo(), 4), "ABC/DEF");
  EXPECT_EQ(again->photoURL(), std::optional<std::string>("mask.png"));
  EXPECT_EQ(again->thumbnail(), thumbnail);
  EXPECT_FALSE(again->imageDataDirty());

  item->setPhoto(makeImage(1000, 800, [](int, int) { return opaque(0, 0, 200); }));
  ASSERT_TRUE(data().updateEquipmentItem(item));
  auto large = data().equipmentItems()->front();
  ASSERT_TRUE(data().loadImageDataForEquipmentItem(*large));
  ASSERT_TRUE(large->photo());
  EXPECT_EQ(large->photo()->size(), (graphics::Size{400, 320}));

  // The synchronous thumbnail: from the held photo, and none without a photo.
  ASSERT_TRUE(data().loadThumbnailForEquipmentItem(*large));
  ASSERT_TRUE(large->thumbnail());
  EXPECT_EQ(large->thumbnail()->size(), (graphics::Size{40, 32}));
  large->setHasPhoto(false);
  ASSERT_TRUE(data().loadThumbnailForEquipmentItem(*large));
  EXPECT_EQ(large->thumbnail(), nullptr);
}

TEST_F(EquipmentStorageTest, OlderLogbooksGainTheNextServiceColumn) {
  exec("DROP TABLE Equipment; CREATE TABLE Equipment (ID INTEGER PRIMARY KEY, Object TEXT, Manufacturer TEXT, "
       "Serial TEXT, Price REAL, Warranty TEXT, Shop TEXT, DateP TEXT, DateR TEXT, Comments TEXT, Photo BLOB, "
       "PhotoPath TEXT, O2ServiceDate TEXT, Inactive INTEGER, Weight REAL, UUID TEXT, Updated TEXT);"
       "INSERT INTO Equipment (Object) VALUES ('Fins')");
  EXPECT_EQ(names(data().equipmentItems()), (std::vector<std::string>{"Fins"}));
  EXPECT_EQ(value("SELECT count(*) FROM pragma_table_info('Equipment') WHERE name='DateRN'"), "1");
}

TEST_F(EquipmentStorageTest, IdListsResolveByNameAndRemovalRefusesItemsInUse) {
  exec("INSERT INTO Equipment (ID, Object, UUID) VALUES (5, 'Wetsuit', 'uuid-5'), (12, 'Computer', 'uuid-12'), "
       "(13, 'Torch', 'uuid-13')");
  EXPECT_EQ(names(data().equipmentListForEquipmentString("12,5")), (std::vector<std::string>{"Computer", "Wetsuit"}));
  EXPECT_FALSE(data().equipmentListForEquipmentString(""));

  exec("INSERT INTO Logbook (Number, UsedEquip) VALUES (3, '5,12'), (4, '112'), (8, '12')");
  NotificationLog log({EquipmentItemRemovedNotification});
  auto items = *data().equipmentListForEquipmentString("12,13");
  std::optional<DivesData::DiveNumbers> numbers;
  EXPECT_FALSE(data().possibleToRemoveEquipmentItem(*items[0], &numbers));
  EXPECT_EQ(numbers, (DivesData::DiveNumbers{3, 8}));
  EXPECT_FALSE(data().removeEquipmentItem(items[0], &numbers));
  EXPECT_EQ(numbers, (DivesData::DiveNumbers{3, 8}));
  EXPECT_FALSE(data().removeEquipmentItem(items[0]));
  EXPECT_EQ(value("SELECT count(*) FROM Equipment"), "3");
  EXPECT_TRUE(log.names.empty());

  EXPECT_TRUE(data().removeEquipmentItem(items[1], &numbers));
  EXPECT_FALSE(numbers);
  EXPECT_TRUE(data().deletedRecordsContains("uuid-13"));
  EXPECT_EQ(log.objects, (std::vector<const void*>{items[1].get()}));
}

// The clock reads 1 January 2026, 12:00 GMT: already the 2nd in Kiritimati (GMT+14), still
// the 1st in Pago Pago (GMT-11). "Today" is the device's date, whatever zone the host is in,
// and the dates come back as midnights of the device's zone.
TEST_F(EquipmentStorageTest, ServiceDueQueriesAroundTheReminderWindowOnTheDevicesCalendar) {
  ASSERT_EQ(Date::now(), Date::fromTimeIntervalSince1970(1767268800.0));
  exec("INSERT INTO Equipment (Object, DateRN) VALUES ('x', '2025-12-31'), ('x', '2026-01-01'), ('x', '2026-01-02'), "
       "('x', '2026-01-03'), ('x', '2026-01-05'), ('x', '2026-01-05'), ('never', NULL), ('blank', '')");
  struct Case {
    const char* zone;
    uint32_t window;
    uint32_t count;
    std::vector<int> within, after;  // days of the dates, December 31 written as 0
  };
  const Case cases[] = {
      {"Pacific/Kiritimati", 0, 3, {0, 1, 2}, {3, 5, 5}},
      {"Pacific/Kiritimati", 1, 4, {0, 1, 2, 3}, {5, 5}},
      {"Pacific/Pago_Pago", 0, 2, {0, 1}, {2, 3, 5, 5}},
      {"Pacific/Pago_Pago", 1, 3, {0, 1, 2}, {3, 5, 5}},
      {"Pacific/Pago_Pago", 4, 6, {0, 1, 2, 3, 5, 5}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.zone) + " " + std::to_string(c.window));
    const auto zone = foundation::TimeZone::named(c.zone);
    ASSERT_TRUE(zone);
    foundation::TimeZone::setLocal(zone);
    auto midnights = [&](const std::vector<int>& days) {
      std::vector<Date> dates;
      for (int d : days) {
        foundation::DateComponents day;
        day.year = d == 0 ? 2025 : 2026;
        day.month = d == 0 ? 12 : 1;
        day.day = d == 0 ? 31 : d;
        dates.push_back(*foundation::Calendar(*zone).dateFromComponents(day));
      }
      return dates;
    };
    EXPECT_EQ(data().countOfEquipmentItemsDueForServiceWithin(c.window), c.count);
    EXPECT_EQ(data().datesForEquipmentItemsDueForServiceWithin(c.window), midnights(c.within));
    EXPECT_EQ(data().datesForEquipmentItemsDueForServiceAfter(c.window), midnights(c.after));
  }
  foundation::TimeZone::setLocal(std::nullopt);
}

}  // namespace

// The equipment list reads every column its store writes, so renaming an item taken from the
// list leaves each other column as the file holds it.
TEST_F(EquipmentStorageTest, ARenameFromTheListKeepsEveryOtherColumn) {
  exec("INSERT INTO Equipment (Object, Manufacturer, Serial, Price, Warranty, Shop, DateP, DateR, DateRN, Comments, "
       "Photo, PhotoPath, O2ServiceDate, Inactive, Weight, UUID, Updated) VALUES ('Old', 'Maker', 'S-1', 399.5, "
       "'2 years', 'Reef Base', '2012-07-01', '2013-01-15', '2014-01-15', 'serviced', X'0102', 'reg.png', '2013-02-01', "
       "1, 1.25, 'u1', 'old')");
  const std::vector<std::string> columns{"Manufacturer", "Serial", "Price", "Warranty", "Shop", "DateP", "DateR",
                                         "DateRN", "Comments", "Photo", "PhotoPath", "O2ServiceDate", "Inactive",
                                         "Weight", "UUID"};
  auto snapshot = [&] {
    std::vector<std::string> values;
    for (const std::string& c : columns) values.push_back(value("SELECT quote(" + c + ") FROM Equipment"));
    return values;
  };
  const std::vector<std::string> before = snapshot();
  auto items = data().equipmentItems();
  ASSERT_TRUE(items && items->size() == 1);
  std::shared_ptr<EquipmentItem> item = items->front();
  item->setName("New");
  ASSERT_TRUE(data().updateEquipmentItem(item));
  EXPECT_EQ(value("SELECT Object FROM Equipment"), "New");
  const std::vector<std::string> after = snapshot();
  for (size_t i = 0; i < columns.size(); ++i) EXPECT_EQ(after[i], before[i]) << columns[i];
}
