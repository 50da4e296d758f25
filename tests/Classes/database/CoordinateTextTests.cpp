#include "database/CoordinateText.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

const std::string kDeg = "\xC2\xB0";

struct WriteCase {
  double value;
  bool latitude;
  std::string text;
};

TEST(CoordinateText, WriterCarriesSecondsAndMinutesAndMarksTheHemisphere) {
  const WriteCase cases[] = {
      {47.5, true, "47" + kDeg + "30'0.00\"N"},
      {-47.5, true, "47" + kDeg + "30'0.00\"S"},
      {-122.4194, false, "122" + kDeg + "25'9.84\"W"},
      {90, true, "90" + kDeg + "0'0.00\"N"},
      {12.999999, true, "13" + kDeg + "0'0.00\"N"},
      {-0.0, true, "0" + kDeg + "0'0.00\"S"},
      {0.0, false, "0" + kDeg + "0'0.00\"E"},
      {179.999999, false, "180" + kDeg + "0'0.00\"E"},
      // Seconds that round to 60.00 carry into the minutes without touching the degrees.
      {10.0 + 29.0 / 60 + 59.999 / 3600, true, "10" + kDeg + "30'0.00\"N"},
      {90.0001, true, ""},
      {-180.5, false, ""},
      {NAN, true, ""},
  };
  for (const WriteCase& c : cases) {
    std::string text = c.latitude ? CoordinateText::latitudeToCoordinateString(c.value)
                                  : CoordinateText::longitudeToCoordinateString(c.value);
    EXPECT_EQ(text, c.text) << c.value;
  }
}

TEST(CoordinateText, WrittenTextsReadBack) {
  for (double v : {47.5, -47.5, 90.0, 12.999999, 0.0, -33.856784}) {
    std::optional<double> back = CoordinateText::coordinateStringToDegrees(CoordinateText::latitudeToCoordinateString(v));
    ASSERT_TRUE(back.has_value()) << v;
    EXPECT_NEAR(*back, v, 0.005 / 3600) << v;
  }
  std::optional<double> lon = CoordinateText::coordinateStringToDegrees(CoordinateText::longitudeToCoordinateString(-122.4194));
  ASSERT_TRUE(lon.has_value());
  EXPECT_NEAR(*lon, -122.4194, 0.005 / 3600);
}

struct ReadCase {
  std::string text;
  std::optional<double> degrees;
};

TEST(CoordinateText, ReaderByPartCount) {
  const ReadCase cases[] = {
      // one part: decimal degrees with their own sign; a trailing letter means nothing here
      {"-12.5", -12.5},
      {" 12.5S", 12.5},
      {"1e1", 10.0},
      // two parts: degrees and decimal minutes; a leading minus applies to the whole value
      {"12" + kDeg + "30.5", 12.0 + 30.5 / 60},
      {"-12" + kDeg + "30.5", -(12.0 + 30.5 / 60)},
      {"-0" + kDeg + "30", -0.5},
      // four parts: the hemisphere letter S or W makes the value negative
      {"47" + kDeg + "30'0.00\"S", -47.5},
      {"122" + kDeg + "25'9.84\"W", -(122.0 + 25.0 / 60 + 9.84 / 3600)},
      {"47" + kDeg + "30'0.00\"s", 47.5},
      {"47" + kDeg + "30'0.00\"", 47.5},
      {"47" + kDeg + "30'0.00\"N", 47.5},
      {"-47" + kDeg + "30'0.00\"S", -47.5},
      {"47" + kDeg + "30'0.00\" S", -47.5},
      {"122" + kDeg + "30'0.00\"  W", -122.5},
      {"47" + kDeg + "x'0.00\"N", 47.0},
      // unusable: no position at all, never 0,0
      {"", std::nullopt},
      {"abc", std::nullopt},
      {"12" + kDeg + "30'", std::nullopt},
      {"N 47" + kDeg + " 30.000'", std::nullopt},
      {"1" + kDeg + "2'3\"N'5", std::nullopt},
      {kDeg + "30'0.00\"N", std::nullopt},
      {"--5", std::nullopt},
      {"1e999", std::nullopt},
  };
  for (const ReadCase& c : cases) {
    std::optional<double> read = CoordinateText::coordinateStringToDegrees(c.text);
    ASSERT_EQ(read.has_value(), c.degrees.has_value()) << c.text;
    if (c.degrees) {
      EXPECT_NEAR(*read, *c.degrees, 1e-9) << c.text;
    }
  }
}

TEST(CoordinateText, DecompositionCarriesForBothDisplayForms) {
  CoordinateText::DegreesMinutesSeconds dms = CoordinateText::degreesMinutesSeconds(-12.999999);
  EXPECT_EQ(dms.degrees, 13);
  EXPECT_EQ(dms.minutes, 0);
  EXPECT_LT(dms.seconds, 0.005);
  CoordinateText::DegreesMinutes dm = CoordinateText::degreesDecimalMinutes(12.999999);
  EXPECT_EQ(dm.degrees, 13);
  EXPECT_LT(dm.minutes, 0.0005);
  dm = CoordinateText::degreesDecimalMinutes(47.5);
  EXPECT_EQ(dm.degrees, 47);
  EXPECT_DOUBLE_EQ(dm.minutes, 30);
}

}  // namespace
