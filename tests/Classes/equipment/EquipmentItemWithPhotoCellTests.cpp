// The equipment row: the due colour of the next service date by calendar day and window, and
// the one thumbnail it waits for.
#include <gtest/gtest.h>

#include "Platform/foundation/Calendar.h"
#include "Platform/foundation/TimeZone.h"
#include "Platform/ui/Application.h"
#include "database/EquipmentItem.h"
#include "equipment/EquipmentItemWithPhotoCell.h"
#include "support/TestEnvironment.h"
#include "support/TestImages.h"

namespace benthar::test {
namespace {

using Cell = EquipmentItemWithPhotoCell;

class EquipmentCellTest : public BentharTest {
protected:
  void SetUp() override {
    BentharTest::SetUp();
    ui::Application::resetForTesting();
  }
  void TearDown() override {
    foundation::setWallClock({});
    foundation::TimeZone::setLocal(std::nullopt);
    Cell::resetTodayAtMidnight();
    BentharTest::TearDown();
  }
  // GMT midnight of a calendar day, as the logbook keeps service dates.
  static foundation::Date gmtDay(int year, int month, int day) {
    foundation::DateComponents c;
    c.year = year;
    c.month = month;
    c.day = day;
    return *foundation::Calendar(foundation::TimeZone::gmt()).dateFromComponents(c);
  }
  // Today is `year-month-day` at `hour` o'clock in `zone`.
  static void setToday(const std::string& zone, int year, int month, int day, int hour) {
    auto tz = foundation::TimeZone::named(zone);
    ASSERT_TRUE(tz);
    foundation::TimeZone::setLocal(*tz);
    foundation::DateComponents c;
    c.year = year;
    c.month = month;
    c.day = day;
    c.hour = hour;
    const double now = foundation::Calendar(*tz).dateFromComponents(c)->timeIntervalSince1970();
    foundation::setWallClock([now] { return now; });
    Cell::resetTodayAtMidnight();
  }
};

TEST_F(EquipmentCellTest, TheDueColourFollowsTheCalendarDaysAndTheWindow) {
  struct Case {
    const char* what;
    const char* zone;
    int today[3];
    int service[3];
    int64_t window;
    int64_t days;
    ui::Color colour;
  };
  const Case cases[] = {
      {"due today, no window", "UTC", {2026, 5, 10}, {2026, 5, 10}, -1, 0, Cell::kDueSoonColor},
      {"due tomorrow, no window", "UTC", {2026, 5, 10}, {2026, 5, 11}, -1, 1, Cell::kLaterColor},
      {"yesterday whatever the window", "UTC", {2026, 5, 10}, {2026, 5, 9}, 30, -1, Cell::kOverdueColor},
      {"last day of the window", "UTC", {2026, 5, 10}, {2026, 5, 17}, 7, 7, Cell::kDueSoonColor},
      {"a day past the window", "UTC", {2026, 5, 10}, {2026, 5, 18}, 7, 8, Cell::kLaterColor},
      {"west of GMT late in the day", "America/Los_Angeles", {2026, 5, 10}, {2026, 5, 11}, 0, 1, Cell::kLaterColor},
      {"east of GMT early in the day", "Asia/Tokyo", {2026, 5, 10}, {2026, 5, 10}, 0, 0, Cell::kDueSoonColor},
      // Summer time ends between today and the service day.
      {"across the autumn change in Berlin", "Europe/Berlin", {2026, 10, 24}, {2026, 10, 26}, 1, 2, Cell::kLaterColor},
      {"across the spring change in Berlin", "Europe/Berlin", {2026, 3, 28}, {2026, 3, 30}, 1, 2, Cell::kLaterColor},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const int hour = std::string(c.zone) == "Asia/Tokyo" ? 1 : 23;
    setToday(c.zone, c.today[0], c.today[1], c.today[2], hour);
    auto item = std::make_shared<EquipmentItem>(7);
    item->setName(std::string("Regulator"));
    item->setNextServiceDate(gmtDay(c.service[0], c.service[1], c.service[2]));
    auto shared = std::make_shared<Cell>(ui::TableViewCellStyle::Default, "EquipmentItemCell");
    Cell& cell = *shared;
    cell.setItem(item);
    cell.setAlertDaysBefore(c.window);
    EXPECT_EQ(Cell::daysFromTodayToServiceDate(*item->nextServiceDate()), c.days);
    EXPECT_EQ(cell.nextServiceDateLabel()->textColor(), c.colour);
    EXPECT_EQ(cell.nextServiceDateLabel()->accessibilityLabel(), "Next Service: " + cell.nextServiceDateLabel()->text());
  }
}

TEST_F(EquipmentCellTest, NoServiceDateShowsNoDateAndTheManufacturerTakesTheWidth) {
  auto item = std::make_shared<EquipmentItem>(3);
  item->setName(std::string("Mask"));
  item->setManufacturer(std::string("Acme"));
  item->setInactive(true);
  auto shared = std::make_shared<Cell>(ui::TableViewCellStyle::Default, "EquipmentItemCell");
  Cell& cell = *shared;
  cell.setFrame(ui::Rect{0, 0, 320, 44});
  cell.setItem(item);
  cell.layoutIfNeeded();
  EXPECT_EQ(cell.nextServiceDateLabel()->text(), "");
  EXPECT_EQ(cell.nextServiceDateLabel()->accessibilityLabel(), "");
  EXPECT_EQ(cell.manufacturerLabel()->frame().width(), cell.contentView()->bounds().width() - 65);
  EXPECT_EQ(cell.nameLabel()->textColor(), ui::Color::grayColor()) << "retired items are grey";
  EXPECT_EQ(cell.manufacturerLabel()->textColor(), ui::Color::lightGrayColor());
}

TEST_F(EquipmentCellTest, ACellWaitsForItsOwnRecordsThumbnailOnly) {
  auto first = std::make_shared<EquipmentItem>(1);
  first->setHasPhoto(true);
  first->setCheckedPhoto(true);
  auto second = std::make_shared<EquipmentItem>(2);  // not looked at yet: may have a photo
  auto shared = std::make_shared<Cell>(ui::TableViewCellStyle::Default, "EquipmentItemCell");
  Cell& cell = *shared;
  cell.setItem(first);
  EXPECT_TRUE(cell.observingThumbnail());
  EXPECT_EQ(cell.equipmentImage()->image(), Cell::defaultImage());

  // Reused before the first thumbnail came: that thumbnail no longer reaches the cell.
  cell.setItem(second);
  auto late = makeImage(40, 40, [](int, int) { return 0xFF0000FFu; });
  first->setThumbnail(late);
  EXPECT_EQ(cell.equipmentImage()->image(), Cell::defaultImage());
  EXPECT_TRUE(cell.observingThumbnail());

  auto own = makeImage(40, 40, [](int, int) { return 0xFF00FF00u; });
  second->setThumbnail(own);
  EXPECT_EQ(cell.equipmentImage()->image(), own);
  EXPECT_FALSE(cell.observingThumbnail()) << "one arrival is enough";

  cell.setItem(first);
  EXPECT_EQ(cell.equipmentImage()->image(), late) << "a record with a thumbnail shows it at once";
  EXPECT_FALSE(cell.observingThumbnail());
  cell.prepareForReuse();
  EXPECT_FALSE(cell.observingThumbnail());
}

}  // namespace
}  // namespace benthar::test
