#include "Platform/foundation/Calendar.h"

#include <gtest/gtest.h>

#include "support/TestEnvironment.h"

using namespace foundation;

namespace {

class CalendarTest : public benthar::test::BentharTest {};

// 2024-03-05 06:00:00 GMT, a Tuesday.
const Date kMorningInGreenwich = Date::fromTimeIntervalSince1970(1709618400);

TEST_F(CalendarTest, ComponentsDependOnTheZone) {
  struct Case {
    const char* zone;
    DateComponents expected;
  };
  const Case cases[] = {
      {"GMT", {1, 2024, 3, 5, 6, 0, 0, 3}},
      {"GMT+14:00", {1, 2024, 3, 5, 20, 0, 0, 3}},
      {"GMT-10:00", {1, 2024, 3, 4, 20, 0, 0, 2}},
      {"Asia/Kolkata", {1, 2024, 3, 5, 11, 30, 0, 3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.zone);
    Calendar calendar(*TimeZone::named(c.zone));
    EXPECT_EQ(calendar.components(kMorningInGreenwich), c.expected);
    EXPECT_EQ(calendar.component(CalendarUnit::Day, kMorningInGreenwich), *c.expected.day);
    // And back: the components name the same moment in that zone.
    DateComponents back = c.expected;
    back.weekday.reset();
    EXPECT_EQ(calendar.dateFromComponents(back), kMorningInGreenwich);
  }
}

TEST_F(CalendarTest, DatesFromComponentsCarryOverAndRefuseImpossibleYears) {
  Calendar gmt(TimeZone::gmt());
  DateComponents thirteenth;
  thirteenth.year = 2023;
  thirteenth.month = 13;
  thirteenth.day = 5;
  auto carried = gmt.dateFromComponents(thirteenth);
  ASSERT_TRUE(carried);
  EXPECT_EQ(gmt.components(*carried).year, 2024);
  EXPECT_EQ(gmt.components(*carried).month, 1);
  // Missing fields take their lowest value.
  DateComponents yearOnly;
  yearOnly.year = 1970;
  EXPECT_EQ(gmt.dateFromComponents(yearOnly), Date{0});
  DateComponents far;
  far.year = 10000;
  EXPECT_FALSE(gmt.dateFromComponents(far));
  far.year = 0;
  EXPECT_FALSE(gmt.dateFromComponents(far));
}

TEST_F(CalendarTest, AddingUnitsAndRanges) {
  Calendar gmt(TimeZone::gmt());
  DateComponents endOfJanuary;
  endOfJanuary.year = 2024;
  endOfJanuary.month = 1;
  endOfJanuary.day = 31;
  endOfJanuary.hour = 12;
  Date jan31 = *gmt.dateFromComponents(endOfJanuary);
  Date feb = gmt.dateByAdding(CalendarUnit::Month, 1, jan31);
  EXPECT_EQ(gmt.components(feb).month, 2);
  EXPECT_EQ(gmt.components(feb).day, 29);
  EXPECT_EQ(gmt.components(feb).hour, 12);
  EXPECT_EQ(gmt.dateByAdding(CalendarUnit::Day, 7, jan31), jan31.addingTimeInterval(7 * 86400));
  EXPECT_EQ(gmt.components(gmt.dateByAdding(CalendarUnit::Year, -1, feb)).day, 28);
  EXPECT_EQ(gmt.rangeOfUnit(CalendarUnit::Day, feb), (std::pair<int, int>{1, 29}));
  EXPECT_EQ(gmt.rangeOfUnit(CalendarUnit::Day, jan31), (std::pair<int, int>{1, 31}));
  EXPECT_EQ(gmt.rangeOfUnit(CalendarUnit::Weekday, feb), (std::pair<int, int>{1, 7}));
  EXPECT_EQ(gmt.rangeOfUnit(CalendarUnit::Month, feb), (std::pair<int, int>{1, 12}));
  EXPECT_EQ(gmt.startOfDay(jan31), jan31.addingTimeInterval(-12 * 3600));
  // A day in a zone with daylight-saving time: the spring day has 23 hours.
  Calendar berlin(*TimeZone::named("Europe/Berlin"));
  DateComponents spring;
  spring.year = 2024;
  spring.month = 3;
  spring.day = 31;
  Date start = *berlin.dateFromComponents(spring);
  EXPECT_DOUBLE_EQ(berlin.dateByAdding(CalendarUnit::Day, 1, start).timeIntervalSince(start), 23 * 3600);
}

TEST_F(CalendarTest, DeviceZoneAndLocaleWeekStart) {
  TimeZone::setLocal(TimeZone::forSecondsFromGMT(-10 * 3600));
  EXPECT_EQ(Calendar().components(kMorningInGreenwich).day, 4);
  TimeZone::setLocal(std::nullopt);
  EXPECT_EQ(Calendar(TimeZone::gmt(), Locale("en_US")).firstWeekday(), 1);
  EXPECT_EQ(Calendar(TimeZone::gmt(), Locale("de_DE")).firstWeekday(), 2);
}

}  // namespace
