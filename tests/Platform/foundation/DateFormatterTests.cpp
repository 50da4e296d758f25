#include "Platform/foundation/DateFormatter.h"

#include <gtest/gtest.h>
#include <unicode/timezone.h>

#include <memory>

#include <optional>
#include <string>
#include <vector>

#include "support/TestEnvironment.h"

namespace {

using foundation::Date;
using foundation::DateFormatter;
using foundation::Locale;
using foundation::TimeZone;
using Style = DateFormatter::Style;

// 2012-07-01 14:05:09 GMT.
constexpr double kJulyFirst = 1341151509;
// The narrow no-break space that the locale data puts before AM and PM.
const std::string kBeforeAmPm = "\u202F";

class DateFormatterTest : public benthar::test::BentharTest {};

TEST_F(DateFormatterTest, StylesFollowLocaleAndZone) {
  struct Case {
    const char* locale;
    Style date, time;
    const char* zone;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"en_US", Style::Medium, Style::None, "GMT", "Jul 1, 2012"},
      {"en_US", Style::Long, Style::None, "GMT", "July 1, 2012"},
      {"en_US", Style::Short, Style::None, "GMT", "7/1/12"},
      {"en_US", Style::None, Style::Short, "GMT", "2:05" + kBeforeAmPm + "PM"},
      {"en_US", Style::None, Style::Short, "Europe/Berlin", "4:05" + kBeforeAmPm + "PM"},
      {"en_US", Style::Medium, Style::None, "America/Los_Angeles", "Jul 1, 2012"},
      {"de_DE", Style::Medium, Style::None, "GMT", "01.07.2012"},
      {"de_DE", Style::Long, Style::None, "GMT", "1. Juli 2012"},
      {"de_DE", Style::None, Style::Medium, "Europe/Berlin", "16:05:09"},
      {"de_DE", Style::None, Style::None, "GMT", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.locale) + " " + c.zone + " " + c.expected);
    Locale::setCurrent(c.locale);
    DateFormatter f;
    f.setDateStyle(c.date);
    f.setTimeStyle(c.time);
    f.setTimeZone(*TimeZone::named(c.zone));
    EXPECT_EQ(f.stringFromDate(Date{kJulyFirst}), c.expected);
  }
}

TEST_F(DateFormatterTest, PatternsFormatAndParseStrictlyAndWhole) {
  Locale::setCurrent("de_DE");
  DateFormatter stamp;
  stamp.setLocale(Locale("en_US_POSIX"));
  stamp.setTimeZone(TimeZone::gmt());
  stamp.setDateFormat("yyyy-MM-dd'T'HH:mm:ss");
  EXPECT_EQ(stamp.stringFromDate(Date{kJulyFirst}), "2012-07-01T14:05:09");
  EXPECT_EQ(stamp.dateFromString("2012-07-01T14:05:09"), Date{kJulyFirst});

  const std::vector<std::string> rejected = {"", "2012-07-01", "2012-07-01T14:05:09x", "2012-13-01T14:05:09",
                                             "2012-02-30T14:05:09", "2012-07-01T25:05:09", "yesterday"};
  for (const auto& text : rejected) EXPECT_EQ(stamp.dateFromString(text), std::nullopt) << text;

  DateFormatter fraction;
  fraction.setLocale(Locale("en_US_POSIX"));
  fraction.setTimeZone(TimeZone::gmt());
  fraction.setDateFormat("yyyy-MM-dd'T'HH:mm:ss.SSSSSS");
  EXPECT_EQ(fraction.stringFromDate(Date{kJulyFirst + 0.25}), "2012-07-01T14:05:09.250000");
  EXPECT_EQ(fraction.dateFromString("2012-07-01T14:05:09.250000"), Date{kJulyFirst + 0.25});
}

TEST_F(DateFormatterTest, MissingFieldsComeFromTheEpochDayInTheFormattersZone) {
  DateFormatter time;
  time.setLocale(Locale("en_US_POSIX"));
  time.setTimeZone(TimeZone::gmt());
  time.setDateFormat("HH:mm");
  EXPECT_EQ(time.dateFromString("09:30"), Date{9 * 3600 + 30 * 60});

  DateFormatter day;
  day.setLocale(Locale("en_US_POSIX"));
  day.setTimeZone(*TimeZone::named("Europe/Berlin"));
  day.setDateFormat("yyyy-MM-dd");
  // Midnight in Berlin, two hours before midnight GMT in summer.
  EXPECT_EQ(day.dateFromString("2012-07-01"), Date{1341100800 - 7200});
}

TEST_F(DateFormatterTest, TakesTheCurrentLocaleAndDeviceZoneWhenMadeAndStyleReplacesPattern) {
  Locale::setCurrent("de_DE");
  TimeZone::setLocal(TimeZone::named("Asia/Tokyo"));
  DateFormatter f;
  Locale::setCurrent("en_US");
  TimeZone::setLocal(TimeZone::gmt());
  EXPECT_EQ(f.locale().identifier(), "de_DE");
  EXPECT_EQ(f.timeZone().identifier(), "Asia/Tokyo");

  f.setDateFormat("HH:mm");
  EXPECT_EQ(f.stringFromDate(Date{kJulyFirst}), "23:05");
  f.setTimeStyle(Style::Short);
  EXPECT_EQ(f.dateFormat(), "HH:mm");
  f.setDateStyle(Style::Medium);
  EXPECT_EQ(f.stringFromDate(Date{kJulyFirst}), "01.07.2012, 23:05");
}

TEST_F(DateFormatterTest, TimeZonesByNameAndOffset) {
  EXPECT_EQ(TimeZone::named("Nowhere/Atlantis"), std::nullopt);
  EXPECT_EQ(TimeZone::gmt().secondsFromGMT(Date{kJulyFirst}), 0);
  EXPECT_EQ(TimeZone::named("Europe/Berlin")->secondsFromGMT(Date{kJulyFirst}), 7200);
  EXPECT_EQ(TimeZone::named("Europe/Berlin")->secondsFromGMT(Date{kJulyFirst - 180 * 86400}), 3600);
  EXPECT_EQ(TimeZone::forSecondsFromGMT(-5 * 3600 - 1800).secondsFromGMT(Date{kJulyFirst}), -5 * 3600 - 1800);
  const TimeZone host = TimeZone::local();
  TimeZone::setLocal(TimeZone::forSecondsFromGMT(3600));
  EXPECT_EQ(TimeZone::local().secondsFromGMT(Date{0}), 3600);
  // Formatters made without a zone of their own, outside this layer too, follow the device's.
  std::unique_ptr<icu::TimeZone> icuDefault(icu::TimeZone::createDefault());
  EXPECT_EQ(icuDefault->getRawOffset(), 3600 * 1000);
  TimeZone::setLocal(std::nullopt);
  EXPECT_EQ(TimeZone::local(), host);
}

}  // namespace
