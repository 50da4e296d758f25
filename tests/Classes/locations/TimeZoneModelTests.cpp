#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/foundation/Calendar.h"
#include "Platform/foundation/Locale.h"
#include "locations/Region.h"
#include "locations/TimeZoneWrapper.h"
#include "support/TestEnvironment.h"

using namespace benthar::test;

namespace {

foundation::Date gmt(int year, int month, int day, int hour, int minute) {
  foundation::DateComponents c;
  c.year = year;
  c.month = month;
  c.day = day;
  c.hour = hour;
  c.minute = minute;
  return *foundation::Calendar(foundation::TimeZone::gmt()).dateFromComponents(c);
}

std::shared_ptr<TimeZoneWrapper> entry(const std::string& identifier) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t slash; (slash = identifier.find('/', start)) != std::string::npos; start = slash + 1)
    parts.push_back(identifier.substr(start, slash - start));
  parts.push_back(identifier.substr(start));
  auto wrapper = std::make_shared<TimeZoneWrapper>(std::nullopt, identifier, parts);
  wrapper->setCalendar(std::make_shared<foundation::Calendar>());
  return wrapper;
}

class TimeZoneModelTest : public BentharTest {
protected:
  void SetUp() override {
    BentharTest::SetUp();
    foundation::Locale::setCurrent("en_US");
    TimeZoneWrapper::setSharedSystemTimeZone(foundation::TimeZone::gmt());
  }
  void TearDown() override {
    TimeZoneWrapper::setSharedSystemTimeZone(std::nullopt);
    BentharTest::TearDown();
  }
};

TEST_F(TimeZoneModelTest, RegionsGroupIdentifiersByTheirFirstPartWithoutMakingZones) {
  auto calendar = std::make_shared<foundation::Calendar>();
  auto regions = Region::regionsForTimeZoneNames(
      {"Europe/Paris", "America/Indiana/Indianapolis", "GMT", "Mars/Olympus_Mons", "America/Argentina/La_Rioja", "Europe/Berlin"},
      calendar);
  EXPECT_FALSE(Region::hasRegistry()) << "the registry lives only while the list is built";
  std::vector<std::string> names;
  for (const auto& region : regions) names.push_back(region->name());
  EXPECT_EQ(names, (std::vector<std::string>{"America", "Europe", "GMT"})) << "an identifier without a zone is left out";

  struct Expected {
    size_t region;
    std::vector<std::string> keys;
  };
  for (const auto& e : {Expected{0, {"Indianapolis (Indiana)", "La_Rioja (Argentina)"}}, Expected{1, {"Paris", "Berlin"}},
                        Expected{2, {"GMT"}}}) {
    std::vector<std::string> keys;
    for (const auto& wrapper : regions[e.region]->timeZoneWrappers()) {
      keys.push_back(wrapper->timeZoneLocaleName());
      EXPECT_FALSE(wrapper->hasTimeZone()) << wrapper->timeZoneName();
      EXPECT_EQ(wrapper->calendar(), calendar);
    }
    EXPECT_EQ(keys, e.keys);
  }
  EXPECT_EQ(regions[0]->timeZoneWrappers()[1]->localizedTimeZoneLocaleName(), "La Rioja (Argentina)");
  EXPECT_EQ(Region("Pacific").localizedName(), "Pacific Ocean");
  EXPECT_EQ(Region("Nowhere").localizedName(), "Nowhere");
}

TEST_F(TimeZoneModelTest, EveryKnownIdentifierMakesAnEntryWithAZone) {
  auto names = foundation::TimeZone::knownTimeZoneNames();
  ASSERT_GT(names.size(), 300u);
  EXPECT_NE(std::find(names.begin(), names.end(), "GMT"), names.end());
  EXPECT_NE(std::find(names.begin(), names.end(), "Europe/Paris"), names.end());
  EXPECT_EQ(std::find(names.begin(), names.end(), "US/Eastern"), names.end()) << "links are not listed";
  size_t entries = 0;
  for (const auto& region : Region::regionsForTimeZoneNames(names, std::make_shared<foundation::Calendar>()))
    for (const auto& wrapper : region->timeZoneWrappers()) {
      ++entries;
      ASSERT_EQ(wrapper->timeZone().identifier(), wrapper->timeZoneName());
    }
  EXPECT_EQ(entries, names.size());
}

TEST_F(TimeZoneModelTest, DayWordsLookFromTheSystemZoneAcrossMidnightAndTheWeeksEnd) {
  struct Case {
    foundation::Date when;
    const char* zone;
    const char* word;
  };
  const Case cases[] = {
      {gmt(2024, 6, 1, 23, 30), "Europe/Paris", "Tomorrow"},       // Saturday here, Sunday there
      {gmt(2024, 6, 2, 0, 30), "America/New_York", "Yesterday"},   // Sunday here, Saturday there
      {gmt(2024, 6, 5, 23, 30), "Europe/Paris", "Tomorrow"},       // Wednesday to Thursday
      {gmt(2024, 6, 5, 0, 30), "America/New_York", "Yesterday"},
      {gmt(2024, 6, 5, 12, 0), "America/New_York", "Today"},
      {gmt(2024, 6, 1, 12, 0), "Pacific/Kiritimati", "Tomorrow"},  // Saturday noon is Sunday 02:00 at +14
  };
  for (const auto& c : cases) {
    auto wrapper = entry(c.zone);
    wrapper->setDate(c.when);
    EXPECT_EQ(wrapper->whichDay(), c.word) << c.zone << " " << c.when.secondsSince1970;
  }
}

TEST_F(TimeZoneModelTest, ThePictureFollowsTheZonesHour) {
  struct Case {
    int hour, minute;
    const char* picture;
  };
  for (auto c : {Case{0, 0, "12-6AM.png"}, Case{5, 59, "12-6AM.png"}, Case{6, 0, "6-12AM.png"}, Case{11, 59, "6-12AM.png"},
                 Case{12, 0, "12-6PM.png"}, Case{17, 59, "12-6PM.png"}, Case{18, 0, "6-12PM.png"}, Case{23, 59, "6-12PM.png"}}) {
    auto wrapper = entry("Asia/Tokyo");  // GMT+9, no daylight saving
    wrapper->setDate(gmt(2024, 1, 10, c.hour, c.minute).addingTimeInterval(-9 * 3600));
    EXPECT_EQ(wrapper->imageName(), c.picture) << c.hour << ":" << c.minute;
    EXPECT_NE(wrapper->image(), nullptr) << c.picture;
  }
}

TEST_F(TimeZoneModelTest, ValuesAreCachedPerMomentAndAvailableBeforeDisplay) {
  auto wrapper = entry("America/New_York");
  foundation::Date summer = gmt(2024, 7, 1, 12, 0);
  wrapper->setDate(summer);
  EXPECT_EQ(wrapper->abbreviation(), "EDT");
  EXPECT_EQ(wrapper->gmtOffset(), "EST");
  EXPECT_EQ(wrapper->whichDay(), "Today");
  EXPECT_EQ(wrapper->imageName(), "6-12AM.png");

  // The same moment keeps every value, even though the day would now read differently.
  TimeZoneWrapper::setSharedSystemTimeZone(foundation::TimeZone::named("Pacific/Kiritimati"));
  wrapper->setDate(summer);
  EXPECT_EQ(wrapper->whichDay(), "Today");
  // A later moment recomputes all four.
  wrapper->setDate(gmt(2025, 1, 1, 20, 0));
  EXPECT_EQ(wrapper->whichDay(), "Yesterday");
  EXPECT_EQ(wrapper->abbreviation(), "EST");
  EXPECT_EQ(wrapper->imageName(), "12-6PM.png");
}

}  // namespace
