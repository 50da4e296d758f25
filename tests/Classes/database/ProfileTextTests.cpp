#include "database/ProfileText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "database/Profile1Sample.h"
#include "database/Profile2Sample.h"
#include "database/Profile3Sample.h"
#include "database/Profile4Sample.h"
#include "database/Profile5Sample.h"

namespace {

template <class Sample>
foundation::Data bytesOf(const std::vector<Sample>& samples) {
  foundation::Data bytes(samples.size() * sizeof(Sample));
  if (!samples.empty()) std::memcpy(bytes.data(), samples.data(), bytes.size());
  return bytes;
}

template <class Sample>
std::vector<Sample> samplesOf(const foundation::Data& bytes) {
  std::vector<Sample> samples(bytes.size() / sizeof(Sample));
  if (!samples.empty()) std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(Sample));
  return samples;
}

template <class Sample>
std::string encodeOne(int block, const Sample& sample) {
  return ProfileText::encode(block, bytesOf(std::vector<Sample>{sample}));
}

template <class Sample>
Sample decodeOne(int block, const std::string& text) {
  auto samples = samplesOf<Sample>(ProfileText::decode(block, text));
  EXPECT_EQ(samples.size(), 1u) << text;
  return samples.empty() ? Sample{} : samples[0];
}

Profile1Sample depthSample(float depth, uint8_t deco = 0, uint8_t rbt = 0, uint8_t ascent = 0, uint8_t error = 0,
                           uint8_t workload = 0, char code1 = '0', char code2 = '0') {
  Profile1Sample s;
  s.depth = depth;
  s.deco = deco;
  s.rbt = rbt;
  s.ascent = ascent;
  s.error = error;
  s.workload = workload;
  s.code1 = code1;
  s.code2 = code2;
  return s;
}

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

}  // namespace

TEST(ProfileTextTest, DepthSamplesWriteDepthFlagsAndCodes) {
  struct Case {
    Profile1Sample sample;
    const char* text;
    float depthRead;
    char code1Read, code2Read;
  };
  const Case cases[] = {
      {depthSample(12.3f, 1, 0, 0, 1), "012301001000", 12.3f, '0', '0'},
      {depthSample(12.34f), "012340000000", 12.34f, '0', '0'},
      {depthSample(0.0f, 1, 1, 1, 1, 1, 'A', 'z'), "0000011111Az", 0.0f, 'A', 'z'},
      // Only the lowest bit of a flag counts.
      {depthSample(5.0f, 3, 2, 255, 4, 1), "005001010100", 5.0f, '0', '0'},
      // Codes that would not stay one ASCII character of the text.
      {depthSample(1.0f, 0, 0, 0, 0, 0, '\0', '\x7f'), "001000000000", 1.0f, '0', '0'},
      {depthSample(1.0f, 0, 0, 0, 0, 0, static_cast<char>(0xc3), '\n'), "001000000000", 1.0f, '0', '0'},
      {depthSample(1.0f, 0, 0, 0, 0, 0, ' ', '~'), "0010000000 ~", 1.0f, ' ', '~'},
      // Values outside the field are clamped to its range, never cut.
      {depthSample(-1.5f), "-01500000000", -1.5f, '0', '0'},
      {depthSample(1000.5f), "999990000000", 999.99f, '0', '0'},
      {depthSample(-150.0f), "-99990000000", -99.99f, '0', '0'},
      {depthSample(kInfinity), "999990000000", 999.99f, '0', '0'},
      {depthSample(kNaN), "000000000000", 0.0f, '0', '0'},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string text = encodeOne(1, c.sample);
    ASSERT_EQ(text.size(), 12u);
    EXPECT_EQ(text, c.text);
    const auto back = decodeOne<Profile1Sample>(1, text);
    EXPECT_EQ(back.depth, c.depthRead);
    EXPECT_EQ(back.deco, c.sample.deco & 1);
    EXPECT_EQ(back.rbt, c.sample.rbt & 1);
    EXPECT_EQ(back.ascent, c.sample.ascent & 1);
    EXPECT_EQ(back.error, c.sample.error & 1);
    EXPECT_EQ(back.workload, c.sample.workload & 1);
    EXPECT_EQ(back.code1, c.code1Read);
    EXPECT_EQ(back.code2, c.code2Read);
    EXPECT_EQ(back.filler, 0);
  }
}

TEST(ProfileTextTest, TemperatureAndTankSamples) {
  struct Case {
    Profile2Sample sample;
    const char* text;
    Profile2Sample read;
  };
  const Case cases[] = {
      {{23.5f, 200.5f, 3, 42}, "23520053042", {23.5f, 200.5f, 3, 42}},
      {{8.2f, 0.0f, 0, 0}, "08200000000", {8.2f, 0.0f, 0, 0}},
      {{-1.5f, 12.0f, 1, 7}, "-1501201007", {-1.5f, 12.0f, 1, 7}},
      {{5.0f, 99.9f, 9, 999}, "05009999999", {5.0f, 99.9f, 9, 999}},
      // -10.5 °C is below the field: it reads back as the lowest value it holds, not as -1.0.
      {{-10.5f, 0.0f, 0, 0}, "-9900000000", {-9.9f, 0.0f, 0, 0}},
      {{150.0f, 1200.0f, 12, 1234}, "99999999999", {99.9f, 999.9f, 9, 999}},
      {{0.0f, -250.0f, -1, -500}, "000-9990-99", {0.0f, -99.9f, 0, -99}},
      {{0.0f, -0.5f, 0, -5}, "000-0050-05", {0.0f, -0.5f, 0, -5}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string text = encodeOne(2, c.sample);
    ASSERT_EQ(text.size(), 11u);
    EXPECT_EQ(text, c.text);
    const auto back = decodeOne<Profile2Sample>(2, text);
    EXPECT_EQ(back.temperature, c.read.temperature);
    EXPECT_EQ(back.tankPressure, c.read.tankPressure);
    EXPECT_EQ(back.tankID, c.read.tankID);
    EXPECT_EQ(back.rbt, c.read.rbt);
  }
}

TEST(ProfileTextTest, UninterpretedAndDecompressionSamples) {
  {
    const Profile3Sample cases[][2] = {
        {{12.5f, -3.2f, 7, -12}, {12.5f, -3.2f, 7, -12}},
        {{1000.0f, -100.0f, 1000, -100}, {999.9f, -99.9f, 999, -99}},
    };
    const char* texts[] = {"0125-032007-12", "9999-999999-99"};
    for (size_t i = 0; i < std::size(cases); ++i) {
      SCOPED_TRACE(texts[i]);
      const std::string text = encodeOne(3, cases[i][0]);
      EXPECT_EQ(text, texts[i]);
      const auto back = decodeOne<Profile3Sample>(3, text);
      EXPECT_EQ(back.value1, cases[i][1].value1);
      EXPECT_EQ(back.value2, cases[i][1].value2);
      EXPECT_EQ(back.int1, cases[i][1].int1);
      EXPECT_EQ(back.int2, cases[i][1].int2);
    }
  }
  {
    const Profile4Sample cases[][2] = {
        {{99, 3, 6}, {99, 3, 6}},
        {{0, -7, 1500}, {0, -7, 999}},
    };
    const char* texts[] = {"099003006", "000-07999"};
    for (size_t i = 0; i < std::size(cases); ++i) {
      SCOPED_TRACE(texts[i]);
      const std::string text = encodeOne(4, cases[i][0]);
      EXPECT_EQ(text, texts[i]);
      const auto back = decodeOne<Profile4Sample>(4, text);
      EXPECT_EQ(back.noDecoTime, cases[i][1].noDecoTime);
      EXPECT_EQ(back.timeFirstDeco, cases[i][1].timeFirstDeco);
      EXPECT_EQ(back.depthFirstDeco, cases[i][1].depthFirstDeco);
    }
  }
}

TEST(ProfileTextTest, FifthBlockEndsInItsLastValue) {
  struct Case {
    Profile5Sample sample;
    const char* text;
    Profile5Sample read;
  };
  const Case cases[] = {
      {{1.23f, 0.5f, 9.99f, 123.4f, 0.0f, 1.5f}, "1230509991234000015", {1.23f, 0.5f, 9.99f, 123.4f, 0.0f, 1.5f}},
      {{0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 9.9f}, "0000000000000000099", {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 9.9f}},
      // The two-decimal values and the last one have no room for a sign: below 0 they read 0.
      {{-0.5f, 12.0f, -0.001f, -50.5f, 5000.0f, 12.0f}, "000999000-505999999", {0.0f, 9.99f, 0.0f, -50.5f, 999.9f, 9.9f}},
      {{0.0f, 0.0f, 0.0f, 0.0f, 0.0f, -1.0f}, "0000000000000000000", {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string text = encodeOne(5, c.sample);
    ASSERT_EQ(text.size(), 19u);
    EXPECT_EQ(text, c.text);
    const auto back = decodeOne<Profile5Sample>(5, text);
    EXPECT_EQ(back.value1, c.read.value1);
    EXPECT_EQ(back.value2, c.read.value2);
    EXPECT_EQ(back.value3, c.read.value3);
    EXPECT_EQ(back.value4, c.read.value4);
    EXPECT_EQ(back.value5, c.read.value5);
    EXPECT_EQ(back.value6, c.read.value6);
  }
}

TEST(ProfileTextTest, OnlyWholeSamplesAndRecordsCount) {
  // 25 characters are two records; the 25th is ignored.
  const auto samples = samplesOf<Profile1Sample>(ProfileText::decode(1, "012301001000005000000000X"));
  ASSERT_EQ(samples.size(), 2u);
  EXPECT_FLOAT_EQ(samples[1].depth, 5.0f);
  EXPECT_TRUE(ProfileText::decode(2, "0123456789").empty());
  EXPECT_EQ(ProfileText::encode(1, {}), "");

  // Trailing bytes short of a whole sample are not written.
  foundation::Data bytes = bytesOf(std::vector<Profile4Sample>{{1, 2, 3}});
  bytes.resize(bytes.size() + 7, 0xff);
  EXPECT_EQ(ProfileText::encode(4, bytes), "001002003");

  for (const auto& [block, size, width] : {std::tuple{1, 12, 12}, {2, 16, 11}, {3, 16, 14}, {4, 12, 9}, {5, 24, 19}}) {
    EXPECT_EQ(ProfileText::sampleSize(block), static_cast<size_t>(size));
    EXPECT_EQ(ProfileText::recordWidth(block), static_cast<size_t>(width));
    EXPECT_EQ(ProfileText::encode(block, foundation::Data(3 * size)).size(), 3u * width);
  }
}

TEST(ProfileTextTest, FieldsThatAreNotDigitsReadAsTheirLeadingNumber) {
  struct Case {
    const char* text;
    int32_t first;
  };
  const Case cases[] = {
      {"012003004", 12},  {" 12003004", 12}, {"+12003004", 12}, {"-12003004", -12}, {"1x3003004", 1},
      {"abc003004", 0},   {"---003004", 0},  {"  -003004", 0},  {"\t-5003004", -5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto back = decodeOne<Profile4Sample>(4, c.text);
    EXPECT_EQ(back.noDecoTime, c.first);
    EXPECT_EQ(back.timeFirstDeco, 3);
    EXPECT_EQ(back.depthFirstDeco, 4);
  }
  EXPECT_FLOAT_EQ(decodeOne<Profile1Sample>(1, "12.3x0000000").depth, 0.12f);
}

// The stored text is an exchange format: every field must be exactly the printf text of its
// conversion with the point taken out, ties and negative zero included.
TEST(ProfileTextTest, FieldsMatchPrintfForValuesInRange) {
  std::mt19937 random(20240611);
  auto printfWithoutPoint = [](const char* format, double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, format, value);
    std::string text(buffer);
    text.erase(std::remove(text.begin(), text.end(), '.'), text.end());
    return text;
  };
  std::uniform_real_distribution<float> depths(-99.99f, 999.99f), temperatures(-9.94f, 99.94f),
      pressures(-99.94f, 999.94f), small(0.0f, 9.99f);
  std::vector<float> specials = {0.0f, -0.0f, 0.125f, 0.375f, -0.004f, 2.5f, 0.05f, 99.945f, -9.9f};
  for (int i = 0; i < 20000; ++i) {
    const size_t k = static_cast<size_t>(i);
    const float depth = k < specials.size() ? specials[k] : depths(random);
    const float temperature = k < specials.size() ? specials[k] : temperatures(random);
    const float pressure = pressures(random);
    const float fraction = small(random);
    const auto one = encodeOne(1, depthSample(depth));
    ASSERT_EQ(one.substr(0, 5), printfWithoutPoint("%06.2f", depth)) << depth;
    const auto two = encodeOne(2, Profile2Sample{temperature, pressure, 0, 0});
    ASSERT_EQ(two.substr(0, 3), printfWithoutPoint("%04.1f", temperature)) << temperature;
    ASSERT_EQ(two.substr(3, 4), printfWithoutPoint("%05.1f", pressure)) << pressure;
    const auto five = encodeOne(5, Profile5Sample{fraction, 0, 0, 0, 0, 0});
    if (printfWithoutPoint("%04.2f", fraction).size() == 3) {
      ASSERT_EQ(five.substr(0, 3), printfWithoutPoint("%04.2f", fraction)) << fraction;
    }
  }
}

TEST(ProfileTextTest, RandomSamplesRoundTrip) {
  std::mt19937 random(7);
  auto hundredths = [&](int low, int high) {
    return static_cast<float>(std::uniform_int_distribution<int>(low, high)(random)) / 100.0f;
  };
  auto tenths = [&](int low, int high) {
    return static_cast<float>(std::uniform_int_distribution<int>(low, high)(random)) / 10.0f;
  };
  auto whole = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  const char printable[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz !#%&*+-.:;=?@^_~";
  const size_t count = 2000;
  std::vector<Profile1Sample> b1(count);
  std::vector<Profile2Sample> b2(count);
  std::vector<Profile3Sample> b3(count);
  std::vector<Profile4Sample> b4(count);
  std::vector<Profile5Sample> b5(count);
  for (size_t i = 0; i < count; ++i) {
    b1[i] = depthSample(hundredths(-9999, 99999), static_cast<uint8_t>(whole(0, 1)), static_cast<uint8_t>(whole(0, 1)),
                        static_cast<uint8_t>(whole(0, 1)), static_cast<uint8_t>(whole(0, 1)),
                        static_cast<uint8_t>(whole(0, 1)), printable[whole(0, sizeof printable - 2)],
                        printable[whole(0, sizeof printable - 2)]);
    b2[i] = {tenths(-99, 999), tenths(-999, 9999), whole(0, 9), whole(-99, 999)};
    b3[i] = {tenths(-999, 9999), tenths(-999, 9999), whole(-99, 999), whole(-99, 999)};
    b4[i] = {whole(-99, 999), whole(-99, 999), whole(-99, 999)};
    b5[i] = {hundredths(0, 999), hundredths(0, 999), hundredths(0, 999), tenths(-999, 9999), tenths(-999, 9999), tenths(0, 99)};
  }
  auto roundTrip = [](int block, const foundation::Data& bytes) {
    const std::string text = ProfileText::encode(block, bytes);
    EXPECT_EQ(text.size(), bytes.size() / ProfileText::sampleSize(block) * ProfileText::recordWidth(block));
    const foundation::Data back = ProfileText::decode(block, text);
    EXPECT_EQ(ProfileText::encode(block, back), text);
    // A buffer reused from a longer block of other bytes, and from a shorter one, reads the same.
    for (size_t size : {bytes.size() + 100, bytes.size() / 2}) {
      foundation::Data reused(size, 0xA5);
      ProfileText::decodeInto(block, text, reused);
      EXPECT_EQ(reused, back) << "block " << block << ", " << size << " bytes before";
    }
    return back;
  };
  // Every in-range value with the field's decimals comes back as the very same bytes.
  EXPECT_EQ(roundTrip(1, bytesOf(b1)), bytesOf(b1));
  EXPECT_EQ(roundTrip(2, bytesOf(b2)), bytesOf(b2));
  EXPECT_EQ(roundTrip(3, bytesOf(b3)), bytesOf(b3));
  EXPECT_EQ(roundTrip(4, bytesOf(b4)), bytesOf(b4));
  EXPECT_EQ(roundTrip(5, bytesOf(b5)), bytesOf(b5));
}

// Reading divides the field's integer by its scale in 32-bit floating point, for every value a
// field can hold.
TEST(ProfileTextTest, EveryFieldValueReadsAsItsFloatQuotient) {
  auto field = [](int n, int width) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, n < 0 ? "-%0*d" : "%0*d", n < 0 ? width - 1 : width, n < 0 ? -n : n);
    return std::string(buffer);
  };
  std::string depths, tanks;
  for (int n = -9999; n <= 99999; ++n) depths += field(n, 5) + "0000000";
  for (int n = -999; n <= 9999; ++n) tanks += field(std::clamp(n / 10, -99, 999), 3) + field(n, 4) + "0000";
  const auto depthSamples = samplesOf<Profile1Sample>(ProfileText::decode(1, depths));
  ASSERT_EQ(depthSamples.size(), 109999u);
  for (int n = -9999; n <= 99999; ++n)
    ASSERT_EQ(depthSamples[static_cast<size_t>(n + 9999)].depth, static_cast<float>(n) / 100.0f) << n;
  const auto tankSamples = samplesOf<Profile2Sample>(ProfileText::decode(2, tanks));
  ASSERT_EQ(tankSamples.size(), 10999u);
  for (int n = -999; n <= 9999; ++n) {
    const auto& s = tankSamples[static_cast<size_t>(n + 999)];
    ASSERT_EQ(s.tankPressure, static_cast<float>(n) / 10.0f) << n;
    ASSERT_EQ(s.temperature, static_cast<float>(std::clamp(n / 10, -99, 999)) / 10.0f) << n;
  }
}

// Long texts of every block, with characters that are not digits in some records, against each
// field read on its own as the stored format says: leading white space, a sign, the digits up to
// the first other character, divided by the field's scale in 32-bit floating point.
TEST(ProfileTextTest, LongTextsReadEveryFieldAsItsOwnText) {
  struct Field {
    size_t offset, width, sampleOffset;
    int scale;  // 0: an integer
  };
  const std::vector<std::vector<Field>> blocks = {
      {{0, 5, 0, 100}},
      {{0, 3, 0, 10}, {3, 4, 4, 10}, {7, 1, 8, 0}, {8, 3, 12, 0}},
      {{0, 4, 0, 10}, {4, 4, 4, 10}, {8, 3, 8, 0}, {11, 3, 12, 0}},
      {{0, 3, 0, 0}, {3, 3, 4, 0}, {6, 3, 8, 0}},
      {{0, 3, 0, 100}, {3, 3, 4, 100}, {6, 3, 8, 100}, {9, 4, 12, 10}, {13, 4, 16, 10}, {17, 2, 20, 10}},
  };
  auto readField = [](const std::string& text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    int32_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) value = value * 10 + (text[i] - '0');
    return negative ? -value : value;
  };
  const std::string junk = " -+x\t/:\x80\xff";
  std::mt19937 random(42);
  for (int block = 1; block <= ProfileText::kBlockCount; ++block) {
    SCOPED_TRACE(block);
    const size_t width = ProfileText::recordWidth(block);
    for (size_t records : {1u, 2u, 3u, 700u}) {
      std::string text;
      for (size_t r = 0; r < records; ++r) {
        std::string record;
        for (size_t c = 0; c < width; ++c) record += static_cast<char>('0' + random() % 10);
        if (random() % 4 == 0) record[random() % width] = junk[random() % junk.size()];
        text += record;
      }
      text += "12";  // not a whole record
      const foundation::Data samples = ProfileText::decode(block, text);
      ASSERT_EQ(samples.size(), records * ProfileText::sampleSize(block));
      for (size_t r = 0; r < records; ++r) {
        const std::string record = text.substr(r * width, width);
        for (const Field& field : blocks[static_cast<size_t>(block - 1)]) {
          const int32_t n = readField(record.substr(field.offset, field.width));
          const uint8_t* at = samples.data() + r * ProfileText::sampleSize(block) + field.sampleOffset;
          if (field.scale) {
            float value;
            std::memcpy(&value, at, sizeof value);
            ASSERT_EQ(value, static_cast<float>(n) / static_cast<float>(field.scale)) << record;
          } else {
            int32_t value;
            std::memcpy(&value, at, sizeof value);
            ASSERT_EQ(value, n) << record;
          }
        }
        if (block == 1) {
          // The flags read '1' as set and anything else as clear; the codes stand as they are.
          const uint8_t* sample = samples.data() + r * ProfileText::sampleSize(1);
          for (size_t flag = 0; flag < 5; ++flag) ASSERT_EQ(sample[4 + flag], record[5 + flag] == '1' ? 1 : 0) << record;
          ASSERT_EQ(static_cast<char>(sample[9]), record[10]) << record;
          ASSERT_EQ(static_cast<char>(sample[10]), record[11]) << record;
          ASSERT_EQ(sample[11], 0) << record;
        }
      }
    }
  }
}
