#include "dives/DiveTextHelpers.h"

#include <gtest/gtest.h>

#include "support/TestEnvironment.h"

namespace benthar::test {
namespace {

using namespace DiveTextHelpers;

class DiveTextHelpersTest : public BentharTest {};

TEST_F(DiveTextHelpersTest, FreeDiveTimesAsMinutesAndSeconds) {
  const std::pair<double, const char*> cases[] = {{1.5, "1:30"}, {0.75, "0:45"}, {0.05, "0:03"},  {10, "10:00"},
                                                  {75, "75:00"}, {2.0833, "2:05"}, {0.0, "0:00"}, {59.9999, "60:00"}};
  for (const auto& [minutes, text] : cases) EXPECT_EQ(timeWithSecondsFromNumber(minutes), text) << minutes;
}

TEST_F(DiveTextHelpersTest, SurfaceIntervalsReadWrittenAndSpoken) {
  const std::pair<const char*, int64_t> read[] = {{"1:02:30", 1590}, {"2:15", 135}, {"45", 45}, {"", 0}, {"1:2:3:4", 0},
                                                  {":45", 45},        {" 1:30 ", 90}, {"2:01:30", 2970}, {"abc", 0}};
  for (const auto& [text, minutes] : read) EXPECT_EQ(numberFromSurfaceInterval(text), minutes) << text;

  struct Case {
    int64_t minutes;
    const char* stored;
    const char* spoken;
  } cases[] = {{45, "00:45", "45 minutes"},
               {90, "01:30", "1 hour, 30 minutes"},
               {1, "00:01", "1 minute"},
               {61, "01:01", "1 hour, 1 minute"},
               {120, "02:00", "2 hours, 0 minutes"},
               {1440, "1:00:00", "1 day, 0 hours, 0 minutes"},
               {2880, "2:00:00", "2 days, 0 hours, 0 minutes"},
               {2970, "2:01:30", "2 days, 1 hour, 30 minutes"},
               {70, "01:10", "1 hour, 10 minutes"},
               {0, "00:00", "0 minutes"}};
  for (const auto& c : cases) {
    EXPECT_EQ(surfaceIntervalFromNumber(c.minutes), c.stored) << c.minutes;
    EXPECT_EQ(accessibilityDaysHoursMinutesFromNumber(c.minutes), c.spoken) << c.minutes;
    EXPECT_EQ(numberFromSurfaceInterval(surfaceIntervalFromNumber(c.minutes)), c.minutes) << c.minutes;
  }
}

TEST_F(DiveTextHelpersTest, NoBuddyIdsGiveTheEmptyText) {
  EXPECT_EQ(buddyStringFromBuddyIDs(std::nullopt), "");
  EXPECT_EQ(buddyStringFromBuddyIDs(std::vector<int64_t>{}), "");
}

}  // namespace
}  // namespace benthar::test

#include "Classes/database/BuddyTestSupport.h"

namespace benthar::test {
namespace {

TEST_F(BuddyDataTest, BuddyNamesComeInTheContactsOrderJoinedByCommas) {
  exec("INSERT INTO Buddy (ID, FirstName, LastName) VALUES (4, 'Cy', 'Gamma'), (5, 'Ann', 'Alpha'), (6, 'Bob', 'Beta')");
  EXPECT_EQ(DiveTextHelpers::buddyStringFromBuddyIDs(std::vector<int64_t>{4, 6, 5}), "Ann Alpha, Bob Beta, Cy Gamma");
  EXPECT_EQ(DiveTextHelpers::buddyStringFromBuddyIDs(std::vector<int64_t>{6}), "Bob Beta");
  EXPECT_EQ(DiveTextHelpers::buddyStringFromBuddyIDs(std::vector<int64_t>{41, 42}), "");
}

}  // namespace
}  // namespace benthar::test
