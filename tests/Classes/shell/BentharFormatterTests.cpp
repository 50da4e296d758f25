#include "Classes/shell/BentharDateFormatter.h"
#include "Classes/shell/BentharNumberFormatter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "support/TestEnvironment.h"

// The shared formatters take the locale and zone of their first use, and every test runs in a
// process of its own, so each test pins both before touching them.
namespace {

using foundation::Date;
using foundation::Locale;
using foundation::NumberFormatter;
using foundation::TimeZone;
using Getter = const NumberFormatter& (*)();

struct NumberCase {
  const char* formatter;
  Getter get;
  double value;
  const char* expected;
};

#define FORMATTER(name) #name, &BentharNumberFormatter::name

void expectNumbers(const std::vector<NumberCase>& cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.formatter) + " of " + std::to_string(c.value));
    EXPECT_EQ(c.get().stringFromNumber(c.value), c.expected);
  }
}

class BentharFormatterTest : public benthar::test::BentharTest {};

TEST_F(BentharFormatterTest, NumberFormattersInUSEnglish) {
  Locale::setCurrent("en_US");
  expectNumbers({
      {FORMATTER(zeroDecimalFormatter), 0, "0"},
      {FORMATTER(zeroDecimalFormatter), 12.5, "13"},
      {FORMATTER(zeroDecimalFormatter), -12.5, "-13"},
      {FORMATTER(zeroDecimalFormatter), 1234.4, "1234"},
      {FORMATTER(zeroDecimalFormatter), 123456.7, "123460"},
      {FORMATTER(zeroDecimalFloorFormatter), 0, "0"},
      {FORMATTER(zeroDecimalFloorFormatter), 56.99, "56"},
      {FORMATTER(zeroDecimalFloorFormatter), -56.99, "-56"},
      {FORMATTER(zeroDecimalCeilingFormatter), 0, "0"},
      {FORMATTER(zeroDecimalCeilingFormatter), 12.01, "13"},
      {FORMATTER(zeroDecimalCeilingFormatter), -12.01, "-13"},
      {FORMATTER(oneDecimalFormatter), 0, "0"},
      {FORMATTER(oneDecimalFormatter), 3.14159, "3.1"},
      {FORMATTER(oneDecimalFormatter), 3.25, "3.3"},
      {FORMATTER(oneDecimalFormatter), 18, "18"},
      {FORMATTER(oneDecimalFormatter), 12345.67, "12346"},
      {FORMATTER(oneDecimalFloorFormatter), 3.19, "3.1"},
      {FORMATTER(twoDecimalFormatter), 0, "0"},
      {FORMATTER(twoDecimalFormatter), 2.675, "2.68"},
      {FORMATTER(twoDecimalFormatter), 1.5, "1.5"},
      {FORMATTER(twoDecimalFormatter), 207.123, "207.12"},
      {FORMATTER(twoDecimalFormatter), 1207.126, "1207.1"},
      {FORMATTER(decimalStyleFormatter), 1234, "1,234"},
      {FORMATTER(hoursMinutesFormatter), 5, "05"},
      {FORMATTER(hoursMinutesFormatter), 0, "00"},
      {FORMATTER(hoursMinutesFormatter), 59, "59"},
      {FORMATTER(hoursMinutesFormatter), 123, "123"},
      {FORMATTER(currencyFormatter), 12.5, "$12.50"},
  });
}

TEST_F(BentharFormatterTest, NumberFormattersInGerman) {
  Locale::setCurrent("de_DE");
  expectNumbers({
      {FORMATTER(zeroDecimalFormatter), 1234.5, "1235"},
      {FORMATTER(oneDecimalFormatter), 3.14159, "3,1"},
      {FORMATTER(twoDecimalFormatter), 2.675, "2,68"},
      {FORMATTER(decimalStyleFormatter), 1234, "1.234"},
      {FORMATTER(hoursMinutesFormatter), 7, "07"},
      {FORMATTER(currencyFormatter), 12.5, "12,50\u00A0\u20AC"},
  });
}

TEST_F(BentharFormatterTest, FloorAndCeilingBoundTheValueAndRoundersShowAtMostFiveDigits) {
  Locale::setCurrent("en_US");
  const std::vector<double> values = {0.2, 0.99, 1, 12.5, 39.99999, 40.00001, 187.3, -3.7, 99999.5, 123456.789};
  const std::vector<Getter> rounders = {
      &BentharNumberFormatter::zeroDecimalFormatter, &BentharNumberFormatter::zeroDecimalFloorFormatter,
      &BentharNumberFormatter::zeroDecimalCeilingFormatter, &BentharNumberFormatter::oneDecimalFormatter,
      &BentharNumberFormatter::oneDecimalFloorFormatter, &BentharNumberFormatter::twoDecimalFormatter};
  for (double v : values) {
    SCOPED_TRACE(v);
    const double floor = std::stod(BentharNumberFormatter::zeroDecimalFloorFormatter().stringFromNumber(v));
    const double ceiling = std::stod(BentharNumberFormatter::zeroDecimalCeilingFormatter().stringFromNumber(v));
    EXPECT_LE(std::fabs(floor), std::fabs(v));
    EXPECT_GE(std::fabs(ceiling), std::fabs(v));
    EXPECT_EQ(floor, std::trunc(floor));
    EXPECT_EQ(ceiling, std::trunc(ceiling));
    for (Getter rounder : rounders) {
      std::string text = rounder().stringFromNumber(v);
      int digits = 0;
      bool leading = true;
      for (char c : text) {
        if (c == '0' && leading) continue;
        if (c >= '0' && c <= '9') leading = false, ++digits;
      }
      // Trailing zeros of a large whole number are placeholders, not significant digits.
      while (!text.empty() && text.find('.') == std::string::npos && text.back() == '0') text.pop_back(), --digits;
      EXPECT_LE(digits, 5) << text;
    }
  }
}

TEST_F(BentharFormatterTest, GmtDateAndTimeFormattersIgnoreTheDeviceZone) {
  Locale::setCurrent("en_US");
  TimeZone::setLocal(TimeZone::named("America/Los_Angeles"));
  // 2012-07-01 00:30 GMT, still June 30 in Los Angeles.
  const Date halfPastMidnight{1341102600};
  EXPECT_EQ(BentharDateFormatter::gmtDateStringFormatter().stringFromDate(halfPastMidnight), "Jul 1, 2012");
  EXPECT_EQ(BentharDateFormatter::gmtShortDateStringFormatter().stringFromDate(halfPastMidnight), "7/1/12");
  EXPECT_EQ(BentharDateFormatter::gmtLongDateStringFormatter().stringFromDate(halfPastMidnight), "July 1, 2012");
  EXPECT_EQ(BentharDateFormatter::gmtTimeStringFormatter().stringFromDate(halfPastMidnight), "12:30\u202FAM");
  // The device-zone formatters do shift.
  EXPECT_EQ(BentharDateFormatter::longDateAndTimeStringFormatter().stringFromDate(halfPastMidnight),
            "June 30, 2012 at 5:30\u202FPM");
  EXPECT_EQ(BentharDateFormatter::mediumDateAndTimeWithSecondsStringFormatter().stringFromDate(halfPastMidnight),
            "Jun 30, 2012, 5:30:00\u202FPM");
  EXPECT_EQ(BentharDateFormatter::gmtOffsetFormatter().stringFromDate(halfPastMidnight), "Pacific Daylight Time");
}

TEST_F(BentharFormatterTest, GermanDatesInAZoneEastOfGmt) {
  Locale::setCurrent("de_DE");
  TimeZone::setLocal(TimeZone::named("Europe/Berlin"));
  const Date lateEvening{1341185400};  // 2012-07-01 23:30 GMT, July 2 in Berlin
  EXPECT_EQ(BentharDateFormatter::gmtDateStringFormatter().stringFromDate(lateEvening), "01.07.2012");
  EXPECT_EQ(BentharDateFormatter::gmtTimeStringFormatter().stringFromDate(lateEvening), "23:30");
  EXPECT_EQ(BentharDateFormatter::longDateAndTimeStringFormatter().stringFromDate(lateEvening),
            "2. Juli 2012 um 01:30");
  EXPECT_EQ(BentharDateFormatter::gmtOffsetFormatter().stringFromDate(lateEvening),
            "Mitteleurop\u00E4ische Sommerzeit");
}

TEST_F(BentharFormatterTest, ElapsedTimeInAnyZone) {
  Locale::setCurrent("de_DE");
  TimeZone::setLocal(TimeZone::named("Pacific/Honolulu"));
  const auto& elapsed = BentharDateFormatter::hoursMinutesSecondsFormatter();
  EXPECT_EQ(elapsed.stringFromDate(Date{3723}), "01:02:03");
  EXPECT_EQ(elapsed.stringFromDate(Date{0}), "00:00:00");
  EXPECT_EQ(elapsed.stringFromDate(Date{25 * 3600 + 59}), "01:00:59");  // wraps to the hour of the day
}

TEST_F(BentharFormatterTest, EachFormatterIsMadeOnceEvenWhenFirstUsedFromSeveralThreads) {
  std::vector<std::function<const void*()>> getters = {
      [] { return &BentharDateFormatter::gmtDateStringFormatter(); },
      [] { return &BentharDateFormatter::hoursMinutesSecondsFormatter(); },
      [] { return &BentharNumberFormatter::oneDecimalFormatter(); },
      [] { return &BentharNumberFormatter::currencyFormatter(); },
  };
  for (const auto& get : getters) {
    std::vector<const void*> seen(8);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < seen.size(); ++i) threads.emplace_back([&, i] { seen[i] = get(); });
    for (auto& t : threads) t.join();
    EXPECT_EQ(std::set<const void*>(seen.begin(), seen.end()).size(), 1u);
    EXPECT_EQ(get(), seen.front());
  }
  EXPECT_NE(static_cast<const void*>(&BentharNumberFormatter::zeroDecimalFormatter()),
            static_cast<const void*>(&BentharNumberFormatter::zeroDecimalFloorFormatter()));
}

}  // namespace
