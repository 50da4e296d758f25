#include <gtest/gtest.h>

#include <unicode/timezone.h>

#include <atomic>
#include <thread>

#include "Classes/database/LogbookTestSupport.h"
#include "database/BNDateFormatter.h"
#include "database/LogbookDB.h"

using foundation::Date;
using namespace benthar::test;

namespace {

class TimeStampTest : public BentharTest {};

// Sets ICU's default (the device's) time zone for one test.
class DeviceTimeZone {
public:
  explicit DeviceTimeZone(const char* id) : saved_(icu::TimeZone::createDefault()) {
    icu::TimeZone::adoptDefault(icu::TimeZone::createTimeZone(id));
  }
  ~DeviceTimeZone() { icu::TimeZone::adoptDefault(saved_); }

private:
  icu::TimeZone* saved_;
};

}  // namespace

TEST_F(TimeStampTest, HandBuiltFormsOfMoments) {
  struct Case {
    double seconds;
    const char* stamp;
    const char* date;
    const char* time;
  };
  const Case cases[] = {
      {0, "1970-01-01T00:00:00", "1970-01-01", "00:00"},
      {1336867200 + 3 * 3600 + 4 * 60 + 5, "2012-05-13T03:04:05", "2012-05-13", "03:04"},  // May
      {1339027200, "2012-06-07T00:00:00", "2012-06-07", "00:00"},                           // June, day below 10
      {1341151509.999, "2012-07-01T14:05:09", "2012-07-01", "14:05"},                       // fraction dropped
      {2147483647, "2038-01-19T03:14:07", "2038-01-19", "03:14"},
      {2147483648, "2038-01-19T03:14:08", "2038-01-19", "03:14"},  // no wrap past 2038
      {4102444800, "2100-01-01T00:00:00", "2100-01-01", "00:00"},
      {-1, "1969-12-31T23:59:59", "1969-12-31", "23:59"},
      {-0.5, "1970-01-01T00:00:00", "1970-01-01", "00:00"},  // truncated toward zero
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    const Date d = Date::fromTimeIntervalSince1970(c.seconds);
    EXPECT_EQ(LogbookDB::timeStampStringForDate(d), c.stamp);
    EXPECT_EQ(LogbookDB::gmtDateStringForDate(d), c.date);
    EXPECT_EQ(LogbookDB::gmtTimeStringForDate(d), c.time);
  }
  // No date means now: the virtual clock's 2026-01-01 12:00:00 GMT.
  EXPECT_EQ(LogbookDB::timeStampStringForDate(std::nullopt), "2026-01-01T12:00:00");
  EXPECT_EQ(LogbookDB::timeStampString(), "2026-01-01T12:00:00");
}

TEST_F(TimeStampTest, ExtendedStampsHaveSixFractionDigitsOrNone) {
  EXPECT_EQ(LogbookDB::extendedTimeStampStringForDate(Date::fromTimeIntervalSince1970(1341151509.25)),
            "2012-07-01T14:05:09.250000");
  EXPECT_EQ(LogbookDB::extendedTimeStampString(), "2026-01-01T12:00:00.000000");
  for (double s : {0.0, 0.001, 59.999, 1e9 + 0.5, 2147483648.123, 4102444800.75}) {
    const std::string stamp = LogbookDB::extendedTimeStampStringForDate(Date::fromTimeIntervalSince1970(s));
    EXPECT_EQ(stamp.size(), 26u) << stamp;
    EXPECT_EQ(stamp.substr(0, 19), LogbookDB::timeStampStringForDate(Date::fromTimeIntervalSince1970(s)));
  }
  // Read back: the extended formatter keeps the milliseconds.
  auto back = LogbookDB::extendedTimeStampFormatter().dateFromString("2012-07-01T14:05:09.250000");
  ASSERT_TRUE(back.has_value());
  EXPECT_DOUBLE_EQ(back->timeIntervalSince1970(), 1341151509.25);
}

TEST_F(TimeStampTest, EntryTimesAreMomentsOfTheFirstDayOf1970) {
  struct Case {
    const char* text;
    double seconds;
  };
  const Case cases[] = {
      {"09:30", 9 * 3600 + 30 * 60}, {"00:00", 0}, {"23:59", 23 * 3600 + 59 * 60},
      {"7:05", 7 * 3600 + 5 * 60},   {"14", 14 * 3600},  // the minute does not read: stays 0
      {"", 0},                       {"noon", 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LogbookDB::gmtDateForTimeString(c.text).timeIntervalSince1970(), c.seconds) << c.text;
  // And back: the entry time of the moment.
  EXPECT_EQ(LogbookDB::gmtTimeStringForDate(LogbookDB::gmtDateForTimeString("09:30")), "09:30");
}

TEST_F(TimeStampTest, SharedFormattersReadTheirForms) {
  DeviceTimeZone zone("America/New_York");
  struct Case {
    BNDateFormatter& formatter;
    const char* text;
    std::optional<double> seconds;
  };
  const Case cases[] = {
      {LogbookDB::gmtDateIOFormatter(), "2012-07-01", 1341100800},
      {LogbookDB::dateIOFormatter(), "2012-07-01", 1341100800 + 4 * 3600},  // midnight in New York (EDT)
      {LogbookDB::gmtDateIOFormatter(), "2012-13-01", std::nullopt},
      {LogbookDB::gmtDateIOFormatter(), "2012-07-01T00:00:00", std::nullopt},
      {LogbookDB::timeStampFormatter(), "2012-07-01T14:05:09", 1341151509},
      {LogbookDB::timeStampFormatter(), "2012-07-01T02:05:09 PM", std::nullopt},
      {LogbookDB::timeStampFormatter(), "2012-07-01T14:05:09.250000", std::nullopt},
      {LogbookDB::extendedTimeStampFormatter(), "2012-07-01T14:05:09", std::nullopt},
      {LogbookDB::badGmtTimeIOFormatter(), "09:15 PM", 21 * 3600 + 15 * 60},
      {LogbookDB::badGmtTimeIOFormatter(), "12:05 AM", 5 * 60},
      {LogbookDB::badGmtTimeIOFormatter(), "21:15", std::nullopt},
      {LogbookDB::badTimeStampFormatter(), "2011-03-04T09:15:00 PM", 1299273300},
      {LogbookDB::badTimeStampFormatter(), "2011-03-04T21:15:00", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.formatter.dateFormat()) + " <- " + c.text);
    auto date = c.formatter.dateFromString(c.text);
    ASSERT_EQ(date.has_value(), c.seconds.has_value());
    if (date) {
      EXPECT_DOUBLE_EQ(date->timeIntervalSince1970(), *c.seconds);
    }
  }
  EXPECT_EQ(&LogbookDB::timeStampFormatter(), &LogbookDB::timeStampFormatter()) << "made once, then shared";
  EXPECT_EQ(LogbookDB::gmtDateIOFormatter().stringFromDate(Date::fromTimeIntervalSince1970(1341100800)), "2012-07-01");
  EXPECT_EQ(LogbookDB::dateIOFormatter().stringFromDate(Date::fromTimeIntervalSince1970(1341100800)), "2012-06-30");
}

TEST_F(TimeStampTest, OldTwelveHourFormsNeedTheRegionsMarkers) {
  // The old forms are read with the device's region setting, as they were written with it.
  BNDateFormatter english("hh:mm a", "en_US", "GMT");
  BNDateFormatter korean("hh:mm a", "ko_KR", "GMT");
  const double evening = 21 * 3600 + 15 * 60;
  EXPECT_EQ(english.dateFromString("09:15 PM"), Date{evening});
  EXPECT_EQ(korean.dateFromString(korean.stringFromDate(Date{evening})), Date{evening});
}

TEST_F(TimeStampTest, ParsingIsSafeFromSeveralThreads) {
  std::vector<std::thread> threads;
  std::atomic<int> wrong{0};
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&wrong, t] {
      for (int i = 0; i < 200; ++i) {
        const double s = 1e9 + t * 86400 + i * 61;
        auto d = LogbookDB::timeStampFormatter().dateFromString(LogbookDB::timeStampStringForDate(Date{s}));
        if (!d || d->timeIntervalSince1970() != s) ++wrong;
      }
    });
  for (auto& th : threads) th.join();
  EXPECT_EQ(wrong.load(), 0);
}

TEST_F(TimeStampTest, StoredDiveTimeAsAMomentOfTheDevicesZone) {
  DeviceTimeZone zone("Europe/Berlin");
  const Date date = *LogbookDB::gmtDateIOFormatter().dateFromString("2012-07-01");
  const Date time = LogbookDB::gmtDateForTimeString("14:05");
  // 14:05 in Berlin in summer is 12:05 GMT.
  EXPECT_DOUBLE_EQ(LogbookDB::localTimeInterval1970ForGMTDate(date, time), 1341100800 + 12 * 3600 + 5 * 60);
  const Date winter = *LogbookDB::gmtDateIOFormatter().dateFromString("2012-01-15");
  EXPECT_DOUBLE_EQ(LogbookDB::localTimeInterval1970ForGMTDate(winter, time), 1326585600 + 13 * 3600 + 5 * 60);
}

TEST_F(TimeStampTest, TheQuickStampReaderAgreesWithTheFormatter) {
  const std::vector<std::string> texts = {
      "2024-02-29T23:59:59", "2023-02-29T10:00:00", "1901-12-13T20:45:52", "1970-01-01T00:00:00",
      "2038-01-19T03:14:08", "0001-01-01T00:00:00", "2024-13-01T00:00:00", "2024-04-31T00:00:00",
      "2024-01-01T24:00:00", "2024-01-01T10:60:00", "2024-01-01T10:00:60", "2024-01-01 10:00:00",
      "2024-01-01T10:00:00.000001", "2024-1-01T10:00:00", "20x4-01-01T10:00:00", "", "2000-02-29T12:00:00",
      "1900-02-29T12:00:00", "1600-03-01T00:00:00", "1582-10-20T00:00:00"};
  for (const std::string& text : texts)
    EXPECT_EQ(LogbookDB::dateFromTimeStampString(text), LogbookDB::timeStampFormatter().dateFromString(text)) << text;
}

TEST_F(TimeStampTest, TheQuickDateReaderAgreesWithTheFormatter) {
  const std::vector<std::string> texts = {
      "2024-02-29", "2023-02-29", "1901-12-13", "1970-01-01", "2038-01-19", "0001-01-01", "2024-13-01",
      "2024-00-10", "2024-04-31", "2024-04-00", "2024-1-01",  "2024-01-1",  "20x4-01-01", "2024/01/01",
      "2024-01-01T00:00:00", " 2024-01-01", "2024-01-01 ", "", "2000-02-29", "1900-02-29", "1600-03-01",
      "1599-12-31", "1582-10-20", "9999-12-31", "+024-01-01", "2024--1-01"};
  for (const std::string& text : texts)
    EXPECT_EQ(LogbookDB::dateFromGmtDateString(text), LogbookDB::gmtDateIOFormatter().dateFromString(text)) << text;
}
